// Completion: the candidate record and the completion functions that go into
// the settings of an input context.
//
// A completion function takes (text left of the cursor, reversed; text right
// of the cursor) and gives (what stays of the reversed left text; the
// candidates). Words are split and unescaped on the reversed text; every
// word handed to a candidate function is in reading order. The functions run
// their effects when called (the caller's context is plain I/O).
#pragma once

#include <compare>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace System::Console::Promptly::Completion {

struct Completion {
  Kern::String replacement;
  Kern::String display;
  bool isFinished = true;
  friend bool operator==(const Completion&, const Completion&) = default;
  friend auto operator<=>(const Completion&, const Completion&) = default;
};

using LinePair = std::pair<Kern::String, Kern::String>;
using CompletionResult = std::pair<Kern::String, std::vector<Completion>>;
using CompletionFunc = std::function<CompletionResult(const LinePair&)>;
using CandidateFunc = std::function<std::vector<Completion>(const Kern::String&)>;
// (reversed text left of the word, word) to candidates.
using CandidateWithPrevFunc = std::function<std::vector<Completion>(const Kern::String&, const Kern::String&)>;
using BreakPredicate = std::function<bool(Kern::Char)>;

[[nodiscard]] Completion simpleCompletion(Kern::StringArg s);
[[nodiscard]] CompletionResult noCompletion(const LinePair& line);

[[nodiscard]] CompletionFunc completeWord(std::optional<Kern::Char> esc, Kern::StringArg breaks, CandidateFunc f);
[[nodiscard]] CompletionFunc completeWordPrime(std::optional<Kern::Char> esc, BreakPredicate isBreak, CandidateFunc f);
[[nodiscard]] CompletionFunc completeWordWithPrev(std::optional<Kern::Char> esc, Kern::StringArg breaks,
                                                  CandidateWithPrevFunc f);
[[nodiscard]] CompletionFunc completeWordWithPrevPrime(std::optional<Kern::Char> esc, BreakPredicate isBreak,
                                                       CandidateWithPrevFunc f);
[[nodiscard]] CompletionFunc completeQuotedWord(std::optional<Kern::Char> esc, Kern::StringArg quotes,
                                                CandidateFunc f, CompletionFunc alternative);
[[nodiscard]] CompletionFunc fallbackCompletion(CompletionFunc a, CompletionFunc b);

// File and directory names, with "~/" standing for the home directory.
[[nodiscard]] CompletionResult completeFilename(const LinePair& line);
[[nodiscard]] std::vector<Completion> listFiles(Kern::StringArg prefix);
// The 16 word-break characters of file-name completion.
[[nodiscard]] const Kern::String& filenameWordBreakChars();

// (reversed word after the nearest unescaped quote, reversed text left of it).
[[nodiscard]] std::optional<std::pair<Kern::String, Kern::String>> splitAtQuote(std::optional<Kern::Char> esc,
                                                                               Kern::StringArg quotes,
                                                                               Kern::StringArg reversed);
[[nodiscard]] bool isUnquoted(std::optional<Kern::Char> esc, Kern::StringArg quotes, Kern::StringArg reversed);

std::ostream& operator<<(std::ostream& os, const Completion& c);

}  // namespace System::Console::Promptly::Completion

// "Completion {replacement = \"abc\", display = \"abc\", isFinished = True}"
template <>
struct Kern::Show<System::Console::Promptly::Completion::Completion>
    : Kern::ShowDefaults<System::Console::Promptly::Completion::Completion> {
  static void showsPrec(int d, const System::Console::Promptly::Completion::Completion& c, Kern::String& out);
};
KERN_STD_FORMATTER(System::Console::Promptly::Completion::Completion);
