/*
 * Escapes HTML byte by byte, with one ASCII table behind both the byte and the character entry
 * points. Strict and lazy inputs, and text taken as its UTF-8 bytes, run through htmlBlocks, which
 * walks the chunks and fills the output range from a precomputed table, then with exact stores
 * near the end of the room. A character string goes through a bounded primitive per character
 * instead, where escapeAscii handles values below 0x80 and the UTF-8 store the rest.
 */
#include <Flare/ByteString/Builder/Html/Utf8.hpp>
#include <Flare/ByteString/Builder/Html/Word.hpp>
#include <Kern/Once.hpp>

namespace Flare::ByteString::Builder::Html {

namespace P = ::Data::ByteString::Builder::Internal;

namespace {
template <std::size_t N>
inline std::uint8_t* put(std::uint8_t* p, const char (&s)[N]) noexcept {
  std::memcpy(p, s, N - 1);
  // N counts the literal's closing NUL, which is not stored: "&lt;" has N = 5 and advances p by 4.
  return p + N - 1;
}
// The table for one ASCII value; false when it is not special.
inline std::uint8_t* escapeAscii(std::uint8_t b, std::uint8_t* p) noexcept {
  switch (b) {
    case 0x22: return put(p, "&quot;");
    case 0x26: return put(p, "&amp;");
    case 0x27: return put(p, "&#39;");
    case 0x3C: return put(p, "&lt;");
    case 0x3E: return put(p, "&gt;");
    case 0x09: case 0x0A: case 0x0D: *p = b; return p + 1;
    default:
      // Returning p unmoved is how a control is dropped: its length in Table comes out as 0.
      if (b < 0x20 || b == 0x7F) return p;
      *p = b;
      return p + 1;
  }
}
// Each byte's output padded to 8 bytes, and its length: one unconditional
// 8-byte store and an add per byte.
struct Table {
  std::uint8_t out[256][8];
  std::uint8_t len[256];
  Table() : out{}, len{} {
    for (int b = 0; b < 256; ++b) {
      std::uint8_t tmp[8] = {};
      const auto v = static_cast<std::uint8_t>(b);
      std::uint8_t* e = v >= 0x80 ? (tmp[0] = v, tmp + 1) : escapeAscii(v, tmp);
      std::memcpy(out[b], tmp, 8);
      len[b] = static_cast<std::uint8_t>(e - tmp);
    }
  }
};
const Table& table() {
  static constinit Kern::Once<const Table> t;
  return t.get([] { return Table(); });
}
}  // namespace

namespace Word {
std::uint8_t* StoreHtmlWord::operator()(std::uint8_t b, std::uint8_t* p) const noexcept {
  if (b >= 0x80) {
    *p = b;
    return p + 1;
  }
  return escapeAscii(b, p);
}

Builder htmlBlocks(const ::Data::ByteString::Lazy::ByteString& s) {
  struct Loop {
    ::Data::ByteString::ByteString chunk;  // what is left of the current chunk
    ::Data::ByteString::Lazy::ByteString rest;
    P::BuildStep k;
    P::BuildSignal operator()(P::BufferRange r) const {
      std::uint8_t* op = r.op;
      ::Data::ByteString::ByteString c = chunk;
      ::Data::ByteString::Lazy::ByteString more = rest;
      std::size_t ip = 0;
      for (;;) {
        // Also the way in: chunk starts empty, so the first pass fetches the front chunk, and
        // empty chunks are skipped likewise.
        if (ip >= c.size()) {
          const auto* next = more.front();
          if (!next) return k(P::BufferRange{op, r.ope});
          c = next->bytes;
          more = next->rest;
          ip = 0;
          continue;
        }
        const std::size_t room = static_cast<std::size_t>(r.ope - op);
        // Six bytes is the longest output of one byte (&quot;), so with less room the loop stops
        // before the byte at ip and resumes there in the next buffer.
        if (room < 6) return P::bufferFull(6, op, Loop{c.slice(ip, c.size() - ip), more, k});
        const std::size_t n = std::min(room / 6, c.size() - ip);
        const std::uint8_t* in = c.data() + ip;
        // The padded stores write up to 2 bytes past a 6-byte output: keep
        // them inside the range by leaving the last byte to the exact store.
        const std::size_t fast = room >= 8 ? std::min(n, (room - 2) / 6) : 0;
        const Table& t = table();
        for (std::size_t i = 0; i < fast; ++i) {
          std::memcpy(op, t.out[in[i]], 8);
          op += t.len[in[i]];
        }
        const StoreHtmlWord store;
        for (std::size_t i = fast; i < n; ++i) op = store(in[i], op);
        ip += n;
      }
    }
  };
  return P::Builder([s](P::BuildStep k) -> P::BuildStep { return Loop{{}, s, std::move(k)}; });
}

Builder fromHtmlEscapedByteString(const ::Data::ByteString::ByteString& s) {
  return htmlBlocks(::Data::ByteString::Lazy::fromStrict(s));
}
Builder fromHtmlEscapedLazyByteString(const ::Data::ByteString::Lazy::ByteString& s) { return htmlBlocks(s); }
}  // namespace Word

namespace Utf8 {
std::uint8_t* StoreHtmlChar::operator()(Kern::Char c, std::uint8_t* p) const noexcept {
  if (c < 0x80) return escapeAscii(static_cast<std::uint8_t>(c), p);
  return Char::Utf8::StoreUtf8{}(c, p);
}
Builder fromHtmlEscapedString(Kern::StringView s) {
  return P::primMapListBounded(charHtml, std::vector<Kern::Char>(s.begin(), s.end()));
}
// Escaping by bytes suits UTF-8, since the bytes of a multi-byte sequence are all 0x80 or above
// and pass unchanged.
Builder fromHtmlEscapedText(const ::Data::Text::Text& t) { return Word::htmlBlocks(::Data::ByteString::Lazy::fromStrict(t.byteString())); }
Builder fromHtmlEscapedLazyText(const ::Data::Text::Lazy::Text& t) { return Word::htmlBlocks(t.byteString()); }
}  // namespace Utf8

}  // namespace Flare::ByteString::Builder::Html
