/*
 * Answers category and simple case-map queries from ICU's character database. The inline functions
 * of the header handle Latin-1 themselves and call in here for the rest. Arguments are compared
 * with kMaxCodePoint before the cast to ICU's signed type, so an out-of-range value gets
 * NotAssigned or maps to itself without reaching ICU. No state is kept between calls.
 */
#include <Kern/Unicode.hpp>

#include <unicode/uchar.h>

namespace Kern::detail {

namespace {

// Translated by name, as the two enumerations are ordered differently: ICU puts the enclosing mark
// before the combining spacing mark, GeneralCategory after it. A plain cast would give wrong
// categories.
constexpr GeneralCategory fromIcu(std::int8_t t) {
  switch (t) {
    case U_UPPERCASE_LETTER:
      return GeneralCategory::UppercaseLetter;
    case U_LOWERCASE_LETTER:
      return GeneralCategory::LowercaseLetter;
    case U_TITLECASE_LETTER:
      return GeneralCategory::TitlecaseLetter;
    case U_MODIFIER_LETTER:
      return GeneralCategory::ModifierLetter;
    case U_OTHER_LETTER:
      return GeneralCategory::OtherLetter;
    case U_NON_SPACING_MARK:
      return GeneralCategory::NonSpacingMark;
    case U_COMBINING_SPACING_MARK:
      return GeneralCategory::SpacingCombiningMark;
    case U_ENCLOSING_MARK:
      return GeneralCategory::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER:
      return GeneralCategory::DecimalNumber;
    case U_LETTER_NUMBER:
      return GeneralCategory::LetterNumber;
    case U_OTHER_NUMBER:
      return GeneralCategory::OtherNumber;
    case U_CONNECTOR_PUNCTUATION:
      return GeneralCategory::ConnectorPunctuation;
    case U_DASH_PUNCTUATION:
      return GeneralCategory::DashPunctuation;
    case U_START_PUNCTUATION:
      return GeneralCategory::OpenPunctuation;
    case U_END_PUNCTUATION:
      return GeneralCategory::ClosePunctuation;
    case U_INITIAL_PUNCTUATION:
      return GeneralCategory::InitialQuote;
    case U_FINAL_PUNCTUATION:
      return GeneralCategory::FinalQuote;
    case U_OTHER_PUNCTUATION:
      return GeneralCategory::OtherPunctuation;
    case U_MATH_SYMBOL:
      return GeneralCategory::MathSymbol;
    case U_CURRENCY_SYMBOL:
      return GeneralCategory::CurrencySymbol;
    case U_MODIFIER_SYMBOL:
      return GeneralCategory::ModifierSymbol;
    case U_OTHER_SYMBOL:
      return GeneralCategory::OtherSymbol;
    case U_SPACE_SEPARATOR:
      return GeneralCategory::Space;
    case U_LINE_SEPARATOR:
      return GeneralCategory::LineSeparator;
    case U_PARAGRAPH_SEPARATOR:
      return GeneralCategory::ParagraphSeparator;
    case U_CONTROL_CHAR:
      return GeneralCategory::Control;
    case U_FORMAT_CHAR:
      return GeneralCategory::Format;
    case U_SURROGATE:
      return GeneralCategory::Surrogate;
    case U_PRIVATE_USE_CHAR:
      return GeneralCategory::PrivateUse;
    // Takes U_UNASSIGNED, and would take a category value not listed above.
    default:
      return GeneralCategory::NotAssigned;
  }
}

constexpr Char kMaxCodePoint = 0x10FFFF;

}  // namespace

GeneralCategory generalCategoryIcu(Char c) noexcept {
  // Without this test a value with the top bit set would turn negative in the cast.
  if (c > kMaxCodePoint) return GeneralCategory::NotAssigned;
  return fromIcu(u_charType(static_cast<UChar32>(c)));
}

Char toUpperIcu(Char c) noexcept {
  // The simple map never grows the text: U+0149, whose full upper case is two characters, comes
  // back unchanged.
  return c > kMaxCodePoint ? c : static_cast<Char>(u_toupper(static_cast<UChar32>(c)));
}
Char toLowerIcu(Char c) noexcept {
  return c > kMaxCodePoint ? c : static_cast<Char>(u_tolower(static_cast<UChar32>(c)));
}
Char toTitleIcu(Char c) noexcept {
  // Differs from upper case for digraphs: U+01C6 gives U+01C5 here, but U+01C4 from toUpperIcu.
  return c > kMaxCodePoint ? c : static_cast<Char>(u_totitle(static_cast<UChar32>(c)));
}

}  // namespace Kern::detail
