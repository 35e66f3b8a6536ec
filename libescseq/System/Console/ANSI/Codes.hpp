// The texts of ANSI (ECMA-48) control sequences and operating-system
// commands. Every builder is pure and returns UTF-8: the characters it adds
// are ASCII; caller texts (titles, link targets, texts, parameters) are
// taken as UTF-8 or as Kern::String.
//
// Safe forms: titles lose their unprintable characters (control, format,
// surrogate, private use, unassigned, line and paragraph separators); so do
// hyperlink targets, keys and values, which also lose ":" and ";" (and keys
// "="), so that an outside URL cannot end the command and inject another.
// Link texts pass unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <System/Console/ANSI/Types.hpp>

namespace System::Console::ANSI::Codes {

using namespace System::Console::ANSI::Types;

// A parameter with sub-parameters: "4:3", "58:2::10:20:30" (an absent one empty).
struct Parameter {
  std::int64_t value;
  std::vector<std::optional<std::int64_t>> subs;
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

namespace detail {
char* writeDecimal(std::int64_t n, char* p);
void appendDecimal(std::int64_t n, std::string& out);
void appendParameter(const Parameter& p, std::string& out);
}  // namespace detail

// ESC "[", the parameters rendered by render(p, out) and joined by ";", then final.
template <class P, class F>
[[nodiscard]] std::string renderCsi(F&& render, const std::vector<P>& params, std::string_view final) {
  std::string out = "\x1b[";
  bool first = true;
  for (const auto& p : params) {
    if (!first) out.push_back(';');
    first = false;
    render(p, out);
  }
  out.append(final);
  return out;
}
[[nodiscard]] std::string csi(const std::vector<std::int64_t>& params, std::string_view final);
[[nodiscard]] std::string csiPrime(const std::vector<Parameter>& params, std::string_view final);
// ESC "]", code, ";", payload, ESC "\".
[[nodiscard]] std::string osc(std::string_view code, Kern::StringArg payload);

// A zero count gives the empty text; negative counts are written as they are.
[[nodiscard]] std::string cursorUpCode(std::int64_t n);
[[nodiscard]] std::string cursorDownCode(std::int64_t n);
[[nodiscard]] std::string cursorForwardCode(std::int64_t n);
[[nodiscard]] std::string cursorBackwardCode(std::int64_t n);
// Zero: column 1 of the current line.
[[nodiscard]] std::string cursorDownLineCode(std::int64_t n);
[[nodiscard]] std::string cursorUpLineCode(std::int64_t n);
// 0-based column and row, written 1-based without a check.
[[nodiscard]] std::string setCursorColumnCode(std::int64_t n);
[[nodiscard]] std::string setCursorPositionCode(std::int64_t row, std::int64_t column);
[[nodiscard]] const std::string& saveCursorCode();
[[nodiscard]] const std::string& restoreCursorCode();
[[nodiscard]] const std::string& reportCursorPositionCode();
[[nodiscard]] const std::string& clearFromCursorToScreenEndCode();
[[nodiscard]] const std::string& clearFromCursorToScreenBeginningCode();
[[nodiscard]] const std::string& clearScreenCode();
[[nodiscard]] const std::string& clearFromCursorToLineEndCode();
[[nodiscard]] const std::string& clearFromCursorToLineBeginningCode();
[[nodiscard]] const std::string& clearLineCode();
[[nodiscard]] std::string scrollPageUpCode(std::int64_t n);
[[nodiscard]] std::string scrollPageDownCode(std::int64_t n);
[[nodiscard]] const std::string& useAlternateScreenBufferCode();
[[nodiscard]] const std::string& useNormalScreenBufferCode();
[[nodiscard]] const std::string& hideCursorCode();
[[nodiscard]] const std::string& showCursorCode();

[[nodiscard]] std::string setTitleCode(Kern::StringArg title);
[[nodiscard]] std::string hyperlinkWithParamsCode(const std::vector<std::pair<Kern::String, Kern::String>>& params,
                                                  Kern::StringArg target, Kern::StringArg text);
[[nodiscard]] std::string hyperlinkCode(Kern::StringArg target, Kern::StringArg text);
[[nodiscard]] std::string hyperlinkWithIdCode(Kern::StringArg id, Kern::StringArg target, Kern::StringArg text);
// The colour query of a layer; the underline layer has none (the empty text).
[[nodiscard]] const std::string& reportLayerColorCode(Layer layer);

[[nodiscard]] constexpr std::int64_t colorToCode(Color c) noexcept { return std::int64_t(c); }
// The one parameter with sub-parameters (left) or the plain parameters (right).
[[nodiscard]] Kern::Either<Parameter, std::vector<std::int64_t>> sgrToCodePrime(const SGR& sgr);
// The plain parameters; none for a command of the sub-parameter form.
[[nodiscard]] std::vector<std::int64_t> sgrToCode(const SGR& sgr);
[[nodiscard]] std::string setSGRCode(const std::vector<SGR>& sgrs);
// The same text appended to out.
void appendSGRCode(const std::vector<SGR>& sgrs, std::string& out);

}  // namespace System::Console::ANSI::Codes
