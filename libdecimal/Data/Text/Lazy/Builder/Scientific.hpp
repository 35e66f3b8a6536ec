// Rendering a Scientific into a text builder: the characters of
// formatScientific for the same arguments, each one UTF-8 byte.
//
// The builder is the least the rendering needs: its pieces (digits and
// literals, runs of zeros, the exponent) are computed when it is made and
// appended to the text when it is run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <Kern/Char.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Render.hpp>

namespace Data::Text::Lazy::Builder::Scientific {

using ::Data::Scientific::FormatStyle;

class Builder {
 public:
  explicit Builder(std::vector<::Data::Scientific::detail::Piece> pieces) : pieces_(std::move(pieces)) {}
  // Appends the text.
  void runTo(Kern::String& out) const;
  void runTo(std::string& utf8) const;
  // Both builders' texts, one after the other.
  friend Builder operator+(Builder a, const Builder& b) {
    a.pieces_.insert(a.pieces_.end(), b.pieces_.begin(), b.pieces_.end());
    return a;
  }

 private:
  std::vector<::Data::Scientific::detail::Piece> pieces_;
};

[[nodiscard]] Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                              const ::Data::Scientific::Scientific& s);
[[nodiscard]] Builder scientificBuilder(const ::Data::Scientific::Scientific& s);
[[nodiscard]] Kern::String toLazyText(const Builder& b);

}  // namespace Data::Text::Lazy::Builder::Scientific
