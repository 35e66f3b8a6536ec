/*
 * Joins byte strings in two passes, one to measure and one to fill a single buffer of exactly that
 * size, and writes bytes out as an escaped literal.
 */
#include <Data/ByteString.hpp>

namespace Data::ByteString {

ByteString concat(std::span<const ByteString> parts) {
  std::size_t n = 0, nonEmpty = 0;
  const ByteString* only = nullptr;
  for (const ByteString& p : parts)
    if (!p.empty()) n += p.size(), ++nonEmpty, only = &p;
  if (nonEmpty == 0) return ByteString();
  if (nonEmpty == 1) return *only;
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[n]);
  std::size_t at = 0;
  // Empty pieces are skipped since their data() may be null, which memcpy does not accept even for
  // a count of zero.
  for (const ByteString& p : parts)
    if (!p.empty()) std::memcpy(buf.get() + at, p.data(), p.size()), at += p.size();
  // Read before the call, because buf is moved from among the same arguments.
  const std::uint8_t* q = buf.get();
  return ByteString::fromShared(std::move(buf), q, n);
}

ByteString append(const ByteString& a, const ByteString& b) {
  const ByteString both[2] = {a, b};
  return concat(both);
}

}  // namespace Data::ByteString

namespace Data::ByteString::detail {

void showBytes(std::span<const std::uint8_t> bytes, Kern::String& out) {
  Kern::String chars(bytes.begin(), bytes.end());
  out.push_back(U'"');
  Kern::showLitString(chars, out);
  out.push_back(U'"');
}

}  // namespace Data::ByteString::detail
