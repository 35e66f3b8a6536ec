/*
 * Encodes characters as UTF-8 into a running byte-string build and turns builders into lazy or
 * strict text. The makers only record steps; bytes are written when a builder is run, each step
 * going through a Writer over that run's build state. Encoded characters and short texts ask for
 * all their room first and then advance by the bytes used, so none is split between chunks, which
 * the trusted wrapping of the results relies on.
 */
#include <Data/Text/Lazy/Builder.hpp>

#include <cstring>
#include <ostream>
#include <string>

namespace Data::Text::Lazy::Builder {

namespace BB = ::Data::ByteString::Builder;

void Writer::putWide(Kern::Char c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = Kern::replacementChar;
  // Room for the longest form is taken before the width is known. c is at least 0x80 here, since
  // put handles smaller values.
  std::uint8_t* p = s_.ensure(4);
  if (c < 0x800) {
    p[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    p[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    s_.advance(2);
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC: the top four bits, then six and six.
    p[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    p[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    p[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    s_.advance(3);
  } else {
    p[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
    p[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
    p[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    p[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    s_.advance(4);
  }
}

void Writer::put(const ::Data::Text::Text& t) {
  // A long text becomes a chunk of its own; a short one is copied whole
  // into room asked for at once, so no character is cut.
  if (t.size() > BB::maximalCopySize) {
    s_.insertChunk(t.byteString());
    return;
  }
  std::memcpy(s_.ensure(t.size()), t.data(), t.size());
  s_.advance(t.size());
}

Builder mconcat(std::span<const Builder> bs) {
  Builder out;
  for (const Builder& b : bs) out += b;
  return out;
}

Builder singleton(Kern::Char c) {
  return Builder::step([c](Writer& w) { w.put(c); });
}

Builder fromText(const ::Data::Text::Text& t) {
  if (t.empty()) return Builder();
  return Builder::step([t](Writer& w) { w.put(t); });
}

Builder fromLazyText(const ::Data::Text::Lazy::Text& t) {
  if (t.empty()) return Builder();
  // chunks() collects every chunk now, so an on-demand text is produced in full here and an
  // endless one never finishes.
  return Builder::step([cs = t.chunks()](Writer& w) {
    for (const auto& c : cs) w.put(c);
  });
}

Builder fromString(Kern::StringView s) { return fromText(::Data::Text::pack(s)); }

// Validation happens in this call, not when the builder runs.
Builder fromUtf8(std::string_view utf8) { return fromText(::Data::Text::Text(utf8)); }

::Data::Text::Lazy::Text toLazyText(const Builder& b) {
  return ::Data::Text::Lazy::Text::trusted(BB::toLazyByteString(b.bytes()));
}

::Data::Text::Lazy::Text toLazyTextWith(std::size_t chunkSize, const Builder& b) {
  return ::Data::Text::Lazy::Text::trusted(BB::toLazyByteStringWith({chunkSize, chunkSize, chunkSize}, b.bytes()));
}

::Data::Text::Text toStrictText(const Builder& b) {
  // Short outputs are the common case: start small, grow by doubling.
  BB::BuildState st({128 - 16, 4096 - 64, (1u << 20) - 64});
  b.bytes().run(st);
  return ::Data::Text::Text::trusted(st.finishStrict());
}

void Builder::runTo(std::string& s) const { s += toStrictText(*this).view(); }

std::ostream& operator<<(std::ostream& os, const Builder& b) { return os << toLazyText(b); }

}  // namespace Data::Text::Lazy::Builder
