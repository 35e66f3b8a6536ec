// The rendering of a Scientific as a list of pieces, shared by the string,
// byte-string builder and text builder renderers so that all three write the
// same characters by the same steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <Data/Scientific.hpp>
#include <Kern/Int128.hpp>

namespace Data::Scientific::detail {

// A decimal exponent held exactly: the digit form's may leave 64 bits by a little.
using Exp = Kern::Int128;

struct Piece {
  enum class Kind : std::uint8_t {
    Text,      // a run of characters copied as they are (digits, literals)
    Char,      // one character, written with room for 1
    Zeros,     // count characters '0'
    Exponent,  // an exponent's decimal text (at most 20 characters), written with room for 20
  };
  Kind kind;
  std::string text;
  std::int64_t count = 0;
};

// The pieces of formatScientific style decs s. emptyDigits is the message of
// the (never reached) empty digit list of the exponent form.
[[nodiscard]] std::vector<Piece> render(FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s,
                                        const char* emptyDigits);
// formatScientific's text, written as the pieces are made.
[[nodiscard]] std::string renderText(FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s);
// The characters of the pieces.
[[nodiscard]] std::string concat(const std::vector<Piece>& pieces);

}  // namespace Data::Scientific::detail
