/*
 * Manages the counted arrays behind short byte strings and joins strings. Both joins compute the
 * final size, fill a MutableShort of that size and freeze it, so the result takes over the array
 * and its count of 1.
 */
#include <Data/ByteString/Short.hpp>

#include <Data/ByteString.hpp>

#include <cstdlib>
#include <new>

namespace Data::ByteString::Short {

namespace detail {

Array emptyArray{0, 0};

Array* allocate(std::size_t n) {
  if (n == 0) return &emptyArray;
  // Checked by subtraction, so the test cannot wrap and the sum passed to malloc stays within
  // PTRDIFF_MAX.
  if (n > static_cast<std::size_t>(PTRDIFF_MAX) - sizeof(Array)) throw std::bad_alloc();
  void* p = std::malloc(sizeof(Array) + n);
  if (p == nullptr) throw std::bad_alloc();
  return new (p) Array{1, n};
}

void release(Array* a) noexcept {
  if (a->refs == 0) return;
  // A sole owner frees without the atomic subtraction: nobody else can copy it meanwhile.
  if (__atomic_load_n(&a->refs, __ATOMIC_ACQUIRE) == 1 || __atomic_fetch_sub(&a->refs, 1, __ATOMIC_ACQ_REL) == 1)
    std::free(a);
}

void showShort(const ShortByteString& s, Kern::String& out) {
  Data::ByteString::detail::showBytes(s.bytes(), out);
}

}  // namespace detail

ShortByteString operator+(const ShortByteString& a, const ShortByteString& b) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  MutableShort m(a.size() + b.size());
  std::memcpy(m.data(), a.data(), a.size());
  std::memcpy(m.data() + a.size(), b.data(), b.size());
  return m.freeze();
}

ShortByteString append(const ShortByteString& a, const ShortByteString& b) { return a + b; }

ShortByteString concat(std::span<const ShortByteString> parts) {
  std::size_t n = 0;
  for (const ShortByteString& p : parts) n += p.size();
  MutableShort m(n);
  std::size_t at = 0;
  for (const ShortByteString& p : parts) {
    // Parts of 2, 0 and 3 bytes have offsets 0, 2 and 2. If every part is empty, m holds the
    // shared empty array and nothing is written.
    if (!p.empty()) std::memcpy(m.data() + at, p.data(), p.size());
    at += p.size();
  }
  return m.freeze();
}

}  // namespace Data::ByteString::Short
