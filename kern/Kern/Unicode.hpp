// Unicode character properties and simple (one-to-one) case maps.
// Latin-1 is answered from a table in this header; the rest comes from ICU.
#pragma once

#include <array>
#include <cstdint>

#include <Kern/Char.hpp>

namespace Kern {

// The general categories, in this order.
enum class GeneralCategory : std::uint8_t {
  // The position matters: detail::gc::bit shifts by it, so the values run from 0 here to 29 for
  // NotAssigned and must stay below 32 to fit a mask.
  UppercaseLetter,       // Lu
  LowercaseLetter,       // Ll
  TitlecaseLetter,       // Lt
  ModifierLetter,        // Lm
  OtherLetter,           // Lo
  NonSpacingMark,        // Mn
  SpacingCombiningMark,  // Mc
  EnclosingMark,         // Me
  DecimalNumber,         // Nd
  LetterNumber,          // Nl
  OtherNumber,           // No
  ConnectorPunctuation,  // Pc
  DashPunctuation,       // Pd
  OpenPunctuation,       // Ps
  ClosePunctuation,      // Pe
  InitialQuote,          // Pi
  FinalQuote,            // Pf
  OtherPunctuation,      // Po
  MathSymbol,            // Sm
  CurrencySymbol,        // Sc
  ModifierSymbol,        // Sk
  OtherSymbol,           // So
  Space,                 // Zs
  LineSeparator,         // Zl
  ParagraphSeparator,    // Zp
  Control,               // Cc
  Format,                // Cf
  Surrogate,             // Cs
  PrivateUse,            // Co
  NotAssigned,           // Cn
};

namespace detail {

// Defined out of line, which keeps the ICU headers out of this one. They accept values beyond
// U+10FFFF too.
[[nodiscard]] GeneralCategory generalCategoryIcu(Char c) noexcept;
[[nodiscard]] Char toUpperIcu(Char c) noexcept;
[[nodiscard]] Char toLowerIcu(Char c) noexcept;
[[nodiscard]] Char toTitleIcu(Char c) noexcept;

// The ranges below ascend and together cover 0x00 to 0xFF without a gap. Keep it so: a code left
// out would silently stay at the zero value, which is UppercaseLetter.
constexpr std::array<GeneralCategory, 256> makeLatin1Categories() {
  using G = GeneralCategory;
  std::array<G, 256> t{};
  // Both ends are inclusive. An end above 0xFF would index past the array, which the compiler
  // rejects as the table is built in a constant expression.
  auto set = [&t](unsigned lo, unsigned hi, G g) {
    for (unsigned i = lo; i <= hi; ++i) t[i] = g;
  };
  set(0x00, 0x1F, G::Control);
  set(0x20, 0x20, G::Space);
  set(0x21, 0x23, G::OtherPunctuation);
  set(0x24, 0x24, G::CurrencySymbol);
  set(0x25, 0x27, G::OtherPunctuation);
  set(0x28, 0x28, G::OpenPunctuation);
  set(0x29, 0x29, G::ClosePunctuation);
  set(0x2A, 0x2A, G::OtherPunctuation);
  set(0x2B, 0x2B, G::MathSymbol);
  set(0x2C, 0x2C, G::OtherPunctuation);
  set(0x2D, 0x2D, G::DashPunctuation);
  set(0x2E, 0x2F, G::OtherPunctuation);
  set(0x30, 0x39, G::DecimalNumber);
  set(0x3A, 0x3B, G::OtherPunctuation);
  set(0x3C, 0x3E, G::MathSymbol);
  set(0x3F, 0x40, G::OtherPunctuation);
  set(0x41, 0x5A, G::UppercaseLetter);
  set(0x5B, 0x5B, G::OpenPunctuation);
  set(0x5C, 0x5C, G::OtherPunctuation);
  set(0x5D, 0x5D, G::ClosePunctuation);
  set(0x5E, 0x5E, G::ModifierSymbol);
  set(0x5F, 0x5F, G::ConnectorPunctuation);
  set(0x60, 0x60, G::ModifierSymbol);
  set(0x61, 0x7A, G::LowercaseLetter);
  set(0x7B, 0x7B, G::OpenPunctuation);
  set(0x7C, 0x7C, G::MathSymbol);
  set(0x7D, 0x7D, G::ClosePunctuation);
  set(0x7E, 0x7E, G::MathSymbol);
  set(0x7F, 0x9F, G::Control);
  set(0xA0, 0xA0, G::Space);
  set(0xA1, 0xA1, G::OtherPunctuation);
  set(0xA2, 0xA5, G::CurrencySymbol);
  set(0xA6, 0xA6, G::OtherSymbol);
  set(0xA7, 0xA7, G::OtherPunctuation);
  set(0xA8, 0xA8, G::ModifierSymbol);
  set(0xA9, 0xA9, G::OtherSymbol);
  set(0xAA, 0xAA, G::OtherLetter);
  set(0xAB, 0xAB, G::InitialQuote);
  set(0xAC, 0xAC, G::MathSymbol);
  set(0xAD, 0xAD, G::Format);
  set(0xAE, 0xAE, G::OtherSymbol);
  set(0xAF, 0xAF, G::ModifierSymbol);
  set(0xB0, 0xB0, G::OtherSymbol);
  set(0xB1, 0xB1, G::MathSymbol);
  set(0xB2, 0xB3, G::OtherNumber);
  set(0xB4, 0xB4, G::ModifierSymbol);
  set(0xB5, 0xB5, G::LowercaseLetter);
  set(0xB6, 0xB7, G::OtherPunctuation);
  set(0xB8, 0xB8, G::ModifierSymbol);
  set(0xB9, 0xB9, G::OtherNumber);
  set(0xBA, 0xBA, G::OtherLetter);
  set(0xBB, 0xBB, G::FinalQuote);
  set(0xBC, 0xBE, G::OtherNumber);
  set(0xBF, 0xBF, G::OtherPunctuation);
  set(0xC0, 0xD6, G::UppercaseLetter);
  set(0xD7, 0xD7, G::MathSymbol);
  set(0xD8, 0xDE, G::UppercaseLetter);
  set(0xDF, 0xF6, G::LowercaseLetter);
  set(0xF7, 0xF7, G::MathSymbol);
  set(0xF8, 0xFF, G::LowercaseLetter);
  return t;
}

// Built at compile time, so it is ready even for code that runs during static initialisation.
inline constexpr std::array<GeneralCategory, 256> latin1Categories = makeLatin1Categories();

namespace gc {

// One bit per category: DecimalNumber is 8, so its bit is 0x100.
constexpr std::uint32_t bit(GeneralCategory g) { return std::uint32_t{1} << static_cast<unsigned>(g); }

template <class... G>
constexpr std::uint32_t mask(G... gs) {
  // Needs at least one argument, since a fold over | has no value for an empty pack. Upper and
  // title case, 0 and 2, give 1 | 4 = 5.
  return (bit(gs) | ...);
}

using GC = GeneralCategory;
// The five letter categories are the values 0 to 4, so this is 0x1F.
inline constexpr std::uint32_t letterMask =
    mask(GC::UppercaseLetter, GC::LowercaseLetter, GC::TitlecaseLetter, GC::ModifierLetter, GC::OtherLetter);
inline constexpr std::uint32_t markMask = mask(GC::NonSpacingMark, GC::SpacingCombiningMark, GC::EnclosingMark);
// Wider than the decimal digits: U+00B2 (superscript two) is an OtherNumber, so isNumber accepts
// it while isDigit does not.
inline constexpr std::uint32_t numberMask = mask(GC::DecimalNumber, GC::LetterNumber, GC::OtherNumber);
inline constexpr std::uint32_t punctuationMask =
    mask(GC::ConnectorPunctuation, GC::DashPunctuation, GC::OpenPunctuation, GC::ClosePunctuation, GC::InitialQuote,
         GC::FinalQuote, GC::OtherPunctuation);
inline constexpr std::uint32_t symbolMask =
    mask(GC::MathSymbol, GC::CurrencySymbol, GC::ModifierSymbol, GC::OtherSymbol);
// Tab and newline are not in here, as their category is Control; isSpace adds them by itself.
inline constexpr std::uint32_t separatorMask = mask(GC::Space, GC::LineSeparator, GC::ParagraphSeparator);
// Space is left out on purpose of the test in isPrint: U+0020 and U+00A0 print, while U+00AD, a
// Format character, does not.
inline constexpr std::uint32_t unprintableMask = mask(GC::LineSeparator, GC::ParagraphSeparator, GC::Control,
                                                      GC::Format, GC::Surrogate, GC::PrivateUse, GC::NotAssigned);
inline constexpr std::uint32_t upperMask = mask(GC::UppercaseLetter, GC::TitlecaseLetter);

}  // namespace gc
}  // namespace detail

[[nodiscard]] inline GeneralCategory generalCategory(Char c) noexcept {
  // The bound is the table's size, so the index is always in range.
  return c < 256 ? detail::latin1Categories[c] : detail::generalCategoryIcu(c);
}

namespace detail::gc {
// A character has exactly one category, so one lookup and one AND test it against a whole set.
inline bool inMask(Char c, std::uint32_t m) noexcept { return (bit(generalCategory(c)) & m) != 0; }
}  // namespace detail::gc

[[nodiscard]] inline bool isLetter(Char c) noexcept { return detail::gc::inMask(c, detail::gc::letterMask); }
[[nodiscard]] inline bool isAlpha(Char c) noexcept { return isLetter(c); }
[[nodiscard]] inline bool isMark(Char c) noexcept { return detail::gc::inMask(c, detail::gc::markMask); }
[[nodiscard]] inline bool isNumber(Char c) noexcept { return detail::gc::inMask(c, detail::gc::numberMask); }
[[nodiscard]] inline bool isAlphaNum(Char c) noexcept {
  // The joined mask answers both questions with a single category lookup.
  return detail::gc::inMask(c, detail::gc::letterMask | detail::gc::numberMask);
}
[[nodiscard]] inline bool isPunctuation(Char c) noexcept { return detail::gc::inMask(c, detail::gc::punctuationMask); }
[[nodiscard]] inline bool isSymbol(Char c) noexcept { return detail::gc::inMask(c, detail::gc::symbolMask); }
[[nodiscard]] inline bool isSeparator(Char c) noexcept { return detail::gc::inMask(c, detail::gc::separatorMask); }
// Values beyond U+10FFFF come back as NotAssigned, which is in the mask, so they are not
// printable.
[[nodiscard]] inline bool isPrint(Char c) noexcept { return !detail::gc::inMask(c, detail::gc::unprintableMask); }
[[nodiscard]] inline bool isControl(Char c) noexcept { return generalCategory(c) == GeneralCategory::Control; }
// Upper case includes the title-case letters (the digraphs such as U+01C5).
[[nodiscard]] inline bool isUpper(Char c) noexcept { return detail::gc::inMask(c, detail::gc::upperMask); }
// Goes by category alone: U+00AA is an OtherLetter and so not lower case.
[[nodiscard]] inline bool isLower(Char c) noexcept { return generalCategory(c) == GeneralCategory::LowercaseLetter; }

// ASCII digits only.
[[nodiscard]] inline bool isDigit(Char c) noexcept { return c - U'0' < 10; }
// The subtraction is unsigned, so one comparison checks both ends: '/' lies just below '0' and
// wraps to a huge value, and '8' gives 8 and fails.
[[nodiscard]] inline bool isOctDigit(Char c) noexcept { return c - U'0' < 8; }
// Setting bit 0x20 folds 'A' to 'F' onto 'a' to 'f'. 'G' becomes 'g', gives 6 and fails.
[[nodiscard]] inline bool isHexDigit(Char c) noexcept { return isDigit(c) || (c | 0x20) - U'a' < 6; }

// White space: space, \t \n \v \f \r, U+00A0 and every other space separator
// (not the line and paragraph separators, nor U+0085).
[[nodiscard]] inline bool isSpace(Char c) noexcept {
  // Below this bound U+0020 and U+00A0 are the only space separators, so no category lookup is
  // needed. The middle test covers U+0009 to U+000D, which are Control characters and would be
  // missed by the category test below.
  if (c < 0x378) return c == U' ' || c - U'\t' <= 4 || c == 0xA0;
  return generalCategory(c) == GeneralCategory::Space;
}

// Simple case maps: one code point to one; a character without a mapping
// (and a surrogate or a value beyond U+10FFFF) maps to itself.
[[nodiscard]] inline Char toUpper(Char c) noexcept {
  // The unsigned difference picks out 'a' to 'z': 'k' gives 10 and becomes 'K', while '[' wraps
  // and is returned as it is.
  if (c < 0x80) return c - U'a' < 26 ? c - 0x20 : c;
  if (c < 0x100) {
    // Lower case sits 0x20 above upper case here: 0xE9 becomes 0xC9. The division sign 0xF7 has no
    // case, and 0xFF has its capital elsewhere. 0xDF falls below the range and stays, as its full
    // upper case is two letters.
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return c - 0x20;
    // The micro sign goes to the Greek capital mu, outside Latin-1. Lowering that gives U+03BC, so
    // the round trip does not restore 0xB5.
    if (c == 0xB5) return 0x39C;
    if (c == 0xFF) return 0x178;
    return c;
  }
  return detail::toUpperIcu(c);
}
[[nodiscard]] inline Char toLower(Char c) noexcept {
  if (c < 0x80) return c - U'A' < 26 ? c + 0x20 : c;
  // 0xD7 is the multiplication sign and has no case. 0xB5, 0xDF and 0xFF are lower case already
  // and lie outside the range.
  if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
  return detail::toLowerIcu(c);
}
// No Latin-1 character has a title form that differs from its upper case, so toUpper serves for
// both.
[[nodiscard]] inline Char toTitle(Char c) noexcept { return c < 0x100 ? toUpper(c) : detail::toTitleIcu(c); }

}  // namespace Kern
