/*
 * Converts lazy text to and from strict chunks and character lists, and writes it out. Both list
 * directions work in steps: fromCharList encodes one chunk per generator call, and charsFrom
 * decodes one character per forced cell. Chunks are treated as strict texts without a check, so no
 * character may span two chunks.
 */
#include <Data/Text/Lazy.hpp>

#include <ostream>

namespace Data::Text::Lazy {

Text::Text(const std::vector<Strict>& chunks) {
  std::vector<::Data::ByteString::ByteString> bytes;
  bytes.reserve(chunks.size());
  for (const Strict& c : chunks) bytes.push_back(c.byteString());
  b_ = ::Data::ByteString::Lazy::ByteString(std::move(bytes));
}

std::vector<Strict> Text::chunks() const {
  std::vector<Strict> out;
  out.reserve(b_.chunks().size());
  for (const auto& c : b_.chunks()) out.push_back(Strict::trusted(c));
  return out;
}

Kern::String unpack(const Text& t) { return ::Data::Text::unpack(t.toStrict()); }

Text fromCharList(const Kern::LazyList<Kern::Char>& s) {
  auto next = [at = s]() mutable -> std::optional<::Data::ByteString::ByteString> {
    // Tested before a buffer is made, so an empty list yields no chunk.
    if (at.null()) return std::nullopt;
    std::string buf;
    buf.reserve(listChunkSize);
    // A character takes at most 4 bytes: stop while 4 more surely fit.
    while (buf.size() + 4 <= listChunkSize && !at.null()) {
      Kern::Char c = at.head();
      at = at.tail();
      Kern::appendToUtf8(Kern::StringView(&c, 1), buf);
    }
    return ::Data::ByteString::ByteString(std::string_view(buf));
  };
  return Text::trusted(::Data::ByteString::Lazy::ByteString::generate(std::move(next)));
}

namespace {
Kern::LazyList<Kern::Char> charsFrom(::Data::ByteString::Lazy::ByteString rest, Strict chunk, std::size_t i) {
  using L = Kern::LazyList<Kern::Char>;
  return L::defer([rest = std::move(rest), chunk = std::move(chunk), i]() mutable -> L {
    // A loop, so that empty chunks are skipped. toCharList relies on it too: it starts with an
    // empty chunk, which makes the first force fetch real bytes.
    while (i >= chunk.size()) {
      const auto* c = rest.front();
      if (!c) return L::nil();
      chunk = Strict::trusted(c->bytes);
      rest = c->rest;
      i = 0;
    }
    const auto [ch, n] = chunk.charAt(i);
    // The tail is itself deferred, so this call doesn't recurse through the text.
    return L::cons(ch, charsFrom(rest, chunk, i + n));
  });
}
}  // namespace

Kern::LazyList<Kern::Char> toCharList(const Text& t) { return charsFrom(t.byteString(), Strict(), 0); }

std::ostream& operator<<(std::ostream& os, const Text& t) {
  for (const auto& c : t.byteString().chunks()) os.write(reinterpret_cast<const char*>(c.data()), std::streamsize(c.size()));
  return os;
}

}  // namespace Data::Text::Lazy
