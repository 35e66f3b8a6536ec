#include <Data/Binary/Put.hpp>

#include <Data/ByteString/Short.hpp>

namespace Data::Binary {

namespace B = ::Data::ByteString::Builder;

LazyBytes runPut(const Put& m) { return B::toLazyByteString(m.builder); }

Put mconcat(std::span<const Put> ps) {
  std::vector<Builder> bs;
  bs.reserve(ps.size());
  for (const Put& p : ps) bs.push_back(p.builder);
  return putBuilder(B::mconcat(bs));
}

Put flush() { return putBuilder(B::flush()); }

Put putStringUtf8(Kern::String s) {
  return putStep([s = std::move(s)](BuildState& b) { detail::writeStringUtf8(b, s); });
}
Put putByteString(const Strict& s) { return putBuilder(B::byteString(s)); }
Put putLazyByteString(const LazyBytes& s) { return putBuilder(B::lazyByteString(s)); }
Put putShortByteString(const ::Data::ByteString::Short::ShortByteString& s) {
  return putBuilder(B::shortByteString(s));
}

}  // namespace Data::Binary
