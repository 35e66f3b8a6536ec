// Rendering a Scientific into a text builder: the characters of
// formatScientific for the same arguments.
//
// The rendering's pieces (digits and literals, runs of zeros, the exponent)
// are computed when the builder is made and written when it is run.
#pragma once

#include <cstdint>
#include <optional>

#include <Data/Scientific.hpp>
#include <Data/Text/Lazy/Builder.hpp>

namespace Data::Text::Lazy::Builder::Scientific {

using ::Data::Scientific::FormatStyle;

[[nodiscard]] ::Data::Text::Lazy::Builder::Builder formatScientificBuilder(FormatStyle style,
                                                                           std::optional<std::int64_t> decs,
                                                                           const ::Data::Scientific::Scientific& s);
[[nodiscard]] ::Data::Text::Lazy::Builder::Builder scientificBuilder(const ::Data::Scientific::Scientific& s);

}  // namespace Data::Text::Lazy::Builder::Scientific
