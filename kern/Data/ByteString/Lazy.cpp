#include <Data/ByteString/Lazy.hpp>

#include <algorithm>
#include <cstring>

namespace Data::ByteString::Lazy {

std::strong_ordering ByteString::compareBytes(const ByteString& a, const ByteString& b) {
  std::size_t i = 0, j = 0, ai = 0, bj = 0;  // chunk and offset in it
  while (i < a.chunks_.size() && j < b.chunks_.size()) {
    const Strict& x = a.chunks_[i];
    const Strict& y = b.chunks_[j];
    const std::size_t n = std::min(x.size() - ai, y.size() - bj);
    if (const int c = std::memcmp(x.data() + ai, y.data() + bj, n); c != 0)
      return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    ai += n, bj += n;
    if (ai == x.size()) ++i, ai = 0;
    if (bj == y.size()) ++j, bj = 0;
  }
  return a.n_ <=> b.n_;
}

}  // namespace Data::ByteString::Lazy
