// Rendering a Scientific straight into a byte-string builder: the bytes of
// formatScientific for the same arguments, one ASCII byte per character.
//
// The pieces of the rendering are computed once, when the builder is made,
// and shared by every run. A single character is written after asking for
// room for 1 byte and an exponent after asking for 20, so neither straddles
// two chunks; runs of digits and zeros are copied into as many buffers as
// they take.
#pragma once

#include <cstdint>
#include <optional>

#include <Data/ByteString/Builder.hpp>
#include <Data/Scientific.hpp>

namespace Data::ByteString::Builder::Scientific {

using ::Data::Scientific::FormatStyle;

[[nodiscard]] Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                              const ::Data::Scientific::Scientific& s);
// The Generic form without a number of decimals: the bytes of show.
[[nodiscard]] Builder scientificBuilder(const ::Data::Scientific::Scientific& s);

}  // namespace Data::ByteString::Builder::Scientific
