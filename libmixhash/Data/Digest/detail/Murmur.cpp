/*
 * Appends a name and a word's hexadecimal digits to the caller's string.
 */
#include <Data/Digest/detail/Murmur.hpp>

namespace Data::Digest::detail {

void showHex(const char* name, std::uint64_t w, Kern::String& out) {
  Kern::showString(name, out);
  out.append(U" 0x");
  Kern::Char buf[16];
  int n = 0;
  // Testing after the body lets w = 0 still give one digit.
  do {
    buf[n++] = U"0123456789abcdef"[w & 0xF];
    w >>= 4;
  } while (w != 0);
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace Data::Digest::detail
