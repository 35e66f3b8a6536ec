// The byte-string and text builder renderings.
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>
#include <Data/Scientific/Render.hpp>

#include <algorithm>
#include <memory>
#include <cstring>

using ::Data::Scientific::detail::Piece;

namespace Data::ByteString::Builder::Scientific {

namespace {

// Handed to render as the error text for an empty digit list in exponent form. A zero coefficient
// still yields the digit 0, so no Scientific leads to it.
constexpr const char* kEmptyDigits = "Data.ByteString.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []";

// Plays the rendered pieces into the byte buffer. It only reads them, so running the same builder
// again writes the same bytes.
void writePieces(BuildState& b, const std::vector<Piece>& pieces) {
  // A block to copy runs of zeros from: a run of 150 goes out as 64, 64 and 22 bytes, with no
  // buffer of the run's own length.
  static constexpr std::uint8_t zeros[64] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Kind::Text:
        b.copyBytes(reinterpret_cast<const std::uint8_t*>(p.text.data()), p.text.size());
        break;
      // A Char piece holds exactly one character, so room for one byte is enough.
      case Piece::Kind::Char:
        *b.ensure(1) = std::uint8_t(p.text[0]);
        b.advance(1);
        break;
      case Piece::Kind::Zeros:
        for (std::uint64_t n = std::uint64_t(p.count); n > 0;) {
          const std::size_t k = std::size_t(n < sizeof zeros ? n : sizeof zeros);
          b.copyBytes(zeros, k);
          n -= k;
        }
        break;
      case Piece::Kind::Exponent:
        // An exponent's text has at most 20 characters, sign included, so the fixed request covers
        // it; advance then counts only the bytes really written.
        std::memcpy(b.ensure(20), p.text.data(), p.text.size());
        b.advance(p.text.size());
        break;
    }
  }
}

}  // namespace

Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                const ::Data::Scientific::Scientific& s) {
  // Rendering happens here, when the builder is made, so a refused scale throws from this call and
  // not while the builder runs. The step holds a shared pointer, so copying it does not copy the
  // pieces.
  auto pieces = std::make_shared<const std::vector<Piece>>(::Data::Scientific::detail::render(style, decs, s, kEmptyDigits));
  return Builder::step([pieces](BuildState& b) { writePieces(b, *pieces); });
}

Builder scientificBuilder(const ::Data::Scientific::Scientific& s) {
  return formatScientificBuilder(FormatStyle::Generic, std::nullopt, s);
}

}  // namespace Data::ByteString::Builder::Scientific

namespace Data::Text::Lazy::Builder::Scientific {

namespace {

constexpr const char* kEmptyDigits = "Data.Text.Lazy.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []";

void writePieces(Writer& w, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    // Zeros is the one kind whose text is empty and whose length is in count; the other kinds
    // carry their characters, all ASCII, in text.
    if (p.kind == Piece::Kind::Zeros) {
      for (std::int64_t n = p.count; n > 0; --n) w.put(U'0');
    } else {
      w.putAscii(p.text);
    }
  }
}

}  // namespace

::Data::Text::Lazy::Builder::Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                                             const ::Data::Scientific::Scientific& s) {
  auto pieces = std::make_shared<const std::vector<Piece>>(::Data::Scientific::detail::render(style, decs, s, kEmptyDigits));
  return ::Data::Text::Lazy::Builder::Builder::step([pieces](Writer& w) { writePieces(w, *pieces); });
}

::Data::Text::Lazy::Builder::Builder scientificBuilder(const ::Data::Scientific::Scientific& s) {
  return formatScientificBuilder(FormatStyle::Generic, std::nullopt, s);
}

}  // namespace Data::Text::Lazy::Builder::Scientific
