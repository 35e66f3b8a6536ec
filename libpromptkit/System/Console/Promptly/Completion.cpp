/*
 * Builds completion functions from smaller ones and offers file names as candidates. A completion
 * function gets the text left of the cursor reversed, cuts the word off its front, asks for
 * candidates and returns the remaining text, still reversed, with them. Escapes are removed before
 * the candidates are looked up and put back into the replacements afterwards. File name completion
 * joins these parts: a word inside an open quote is tried first, then a plain word.
 */
#include <System/Console/Promptly/Completion.hpp>

#include <algorithm>
#include <ostream>

#include <System/Directory.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/OsPath/Encoding/Internal.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Completion {

using Kern::Char;
using Kern::String;
namespace P = System::FilePath::Posix;
namespace Enc = System::OsPath::Encoding::Internal;

namespace {

// Changes between the cursor-first order of the line and the typing order that candidate functions
// expect.
String reversed(Kern::StringView s) { return String(s.rbegin(), s.rend()); }

// The word at the front of the reversed text, unescaped, and the rest.
std::pair<String, String> splitWord(const std::optional<Char>& esc, const BreakPredicate& isBreak,
                                    Kern::StringView l) {
  String word;
  std::size_t i = 0;
  while (i < l.size()) {
    const Char c = l[i];
    // This test has to come before the break test, or an escaped break character would end the
    // word. An escape before an ordinary character is not removed and stays in the word.
    if (esc && i + 1 < l.size() && l[i + 1] == *esc && (c == *esc || isBreak(c))) {
      word.push_back(c);
      i += 2;
    } else if (!isBreak(c)) {
      word.push_back(c);
      ++i;
    } else {
      break;
    }
  }
  return {std::move(word), String(l.substr(i))};
}

String escapeWith(const std::optional<Char>& esc, const BreakPredicate& isBreak, const String& s) {
  if (!esc) return s;
  String out;
  out.reserve(s.size());
  for (Char c : s) {
    if (c == *esc || isBreak(c)) out.push_back(*esc);
    out.push_back(c);
  }
  return out;
}

// The closure owns a copy of the characters, so it can outlive the view passed in.
BreakPredicate memberOf(Kern::StringView chars) {
  return [set = String(chars)](Char c) { return set.find(c) != String::npos; };
}

}  // namespace

Completion simpleCompletion(Kern::StringArg s) { return Completion{String(s), String(s), true}; }

// Hands back the whole text left of the cursor, so nothing is cut off for replacement.
CompletionResult noCompletion(const LinePair& line) { return {line.first, {}}; }

// The candidate function gets the word in typing order but the text before it still reversed.
// Since the word is missing from the returned rest, a replacement has to be the full word and not
// just its missing end. Only replacements are escaped; display stays readable.
CompletionFunc completeWordWithPrevPrime(std::optional<Char> esc, BreakPredicate isBreak, CandidateWithPrevFunc f) {
  return [esc, isBreak = std::move(isBreak), f = std::move(f)](const LinePair& line) -> CompletionResult {
    auto [word, rest] = splitWord(esc, isBreak, line.first);
    std::vector<Completion> cs = f(rest, reversed(word));
    for (Completion& c : cs) c.replacement = escapeWith(esc, isBreak, c.replacement);
    return {std::move(rest), std::move(cs)};
  };
}

CompletionFunc completeWordWithPrev(std::optional<Char> esc, Kern::StringArg breaks, CandidateWithPrevFunc f) {
  return completeWordWithPrevPrime(esc, memberOf(breaks), std::move(f));
}

CompletionFunc completeWordPrime(std::optional<Char> esc, BreakPredicate isBreak, CandidateFunc f) {
  return completeWordWithPrevPrime(esc, std::move(isBreak),
                                   [f = std::move(f)](const String&, const String& w) { return f(w); });
}

CompletionFunc completeWord(std::optional<Char> esc, Kern::StringArg breaks, CandidateFunc f) {
  return completeWordPrime(esc, memberOf(breaks), std::move(f));
}

// The second function starts from the original line; whatever rest the first one returned is
// dropped with its empty list.
CompletionFunc fallbackCompletion(CompletionFunc a, CompletionFunc b) {
  return [a = std::move(a), b = std::move(b)](const LinePair& line) {
    CompletionResult r = a(line);
    return r.second.empty() ? b(line) : r;
  };
}

// Looks backwards from the cursor for the nearest unescaped quote, which ends up in neither part.
// For say "my fi the word is if ym and the rest is a space and yas. No such quote gives no value.
std::optional<std::pair<String, String>> splitAtQuote(std::optional<Char> esc, Kern::StringArg quotes,
                                                      Kern::StringArg t) {
  const Kern::StringView q = quotes;
  String word;  // reversed, built front to back
  std::size_t i = 0;
  while (i < t.size()) {
    const Char c = t[i];
    const bool isQuote = q.find(c) != Kern::StringView::npos;
    if (esc && i + 1 < t.size() && t[i + 1] == *esc && (c == *esc || isQuote)) {
      word.push_back(c);
      i += 2;
    } else if (isQuote) {
      return std::pair{std::move(word), String(t.substr(i + 1))};
    } else {
      word.push_back(c);
      ++i;
    }
  }
  return std::nullopt;
}

// Text is unquoted when it holds an even number of unescaped quotes: none or two give true, one or
// three false. The loop ends because each pass drops at least the quote it found.
bool isUnquoted(std::optional<Char> esc, Kern::StringArg quotes, Kern::StringArg t) {
  // Each quote found flips the answer; counted in a loop, not by recursion.
  bool unquoted = true;
  String rest(t);
  while (auto found = splitAtQuote(esc, quotes, rest)) {
    unquoted = !unquoted;
    rest = std::move(found->second);
  }
  return unquoted;
}

CompletionFunc completeQuotedWord(std::optional<Char> esc, Kern::StringArg quotes, CandidateFunc f,
                                  CompletionFunc alternative) {
  return [esc, qs = String(quotes), f = std::move(f), alternative = std::move(alternative)](const LinePair& line) {
    // The quote found is an opening one only if the text before it is unquoted. In "a" b the
    // nearest quote has one more before it, so it closes a word and the alternative takes over.
    if (auto found = splitAtQuote(esc, qs, line.first); found && isUnquoted(esc, qs, found->second)) {
      std::vector<Completion> cs = f(reversed(found->first));
      // Between quotes just the quotes and the escape need escaping, so a space in a name stays
      // plain.
      const BreakPredicate inQuotes = memberOf(qs);
      for (Completion& c : cs) {
        // The typed opening quote was cut from the rest, so the replacement has to bring one. The
        // closing quote waits for a finished candidate, which lets a directory path be continued
        // inside the quotes.
        String r = U"\"" + escapeWith(esc, inQuotes, c.replacement);
        if (c.isFinished) r.push_back(U'"');
        c.replacement = std::move(r);
      }
      return CompletionResult{std::move(found->second), std::move(cs)};
    }
    return alternative(line);
  };
}

// The slash is not among these, so a whole path counts as one word.
const String& filenameWordBreakChars() {
  static constinit Kern::Once<const String> breaks;
  return breaks.get([] { return U"\"' \t\n`@$><=;|&{("; });
}

namespace {
// The function runs inside the encoder's callback and should not keep the view after it returns.
template <class F>
decltype(auto) withOsPath(const String& p, F&& f) {
  return Enc::encodeWithBasePosix2(p, [&](const std::uint8_t* b, std::size_t n) {
    return f(std::string_view(reinterpret_cast<const char*>(b), n));
  });
}
}  // namespace

std::vector<Completion> listFiles(Kern::StringArg prefixArg) {
  const String path(prefixArg);
  auto [dir, file] = P::splitFileName(path);
  String x = dir;
  // Just the lookup directory x gets the home path; replacements are built from path, so the typed
  // ~/ survives. A form such as ~name/ is not expanded.
  if (dir.size() >= 2 && dir[0] == U'~' && dir[1] == U'/') {
    const std::string home = System::Directory::getHomeDirectory();
    x = P::combine(Enc::decodeWithBasePosix2(reinterpret_cast<const std::uint8_t*>(home.data()), home.size()),
                   dir.substr(2));
  }
  // A missing directory gives no candidates, and its contents are never requested.
  if (!withOsPath(x, [](std::string_view p) { return System::Directory::doesDirectoryExist(p); })) return {};
  std::vector<std::string> names =
      withOsPath(x, [](std::string_view p) { return System::Directory::getDirectoryContents(p); });
  std::vector<Completion> out;
  for (const std::string& raw : names) {
    String m = Enc::decodeWithBasePosix2(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
    // An empty file part, as after a trailing slash, matches all names except these two.
    if (m == U"." || m == U".." || !m.starts_with(file)) continue;
    bool isDir = false;
    try {
      isDir = withOsPath(P::combine(x, m), [](std::string_view p) { return System::Directory::doesDirectoryExist(p); });
    } catch (const Kern::IOError&) {
      // A name the test cannot ask about counts as no directory.
    }
    // For ~/do, a directory docs gives the replacement ~/docs/, shown as docs and left unfinished
    // so that completion can go on below it; a plain file is finished.
    if (isDir)
      out.push_back(Completion{P::replaceFileName(path, P::addTrailingPathSeparator(m)), m, false});
    else
      out.push_back(Completion{P::replaceFileName(path, m), m, true});
  }
  return out;
}

// Both branches share the same escape and the same lister; they differ in which characters end the
// word and get escaped.
CompletionResult completeFilename(const LinePair& line) {
  static constinit Kern::Once<const CompletionFunc> fOnce;
  const CompletionFunc& f = fOnce.get([] {
    return completeQuotedWord(U'\\', U"\"'", listFiles, completeWord(U'\\', filenameWordBreakChars(), listFiles));
  });
  return f(line);
}

std::ostream& operator<<(std::ostream& os, const Completion& c) { return Kern::showTo(os, c); }

}  // namespace System::Console::Promptly::Completion

// Writes record syntax with the field names; the closing brace comes with the last value.
void Kern::Show<System::Console::Promptly::Completion::Completion>::showsPrec(
    int d, const System::Console::Promptly::Completion::Completion& c, Kern::String& out) {
  Kern::showParen(d >= 11, out, [&] {
    Kern::showString("Completion {replacement = ", out);
    Kern::shows(c.replacement, out);
    Kern::showString(", display = ", out);
    Kern::shows(c.display, out);
    Kern::showString(", isFinished = ", out);
    Kern::showString(c.isFinished ? "True}" : "False}", out);
  });
}
