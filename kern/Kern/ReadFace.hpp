// Reading values from streams through their readers (Kern/Read.hpp).
//
// readFrom(is, x) skips leading white space, then takes the shortest run of
// white-space-separated words on the current line that reads as one whole
// value: "Just 5 rest" gives Just 5 and leaves " rest". When no run up to the
// end of the line reads, it sets failbit and leaves x as it was; the words it
// examined are consumed, the line end is not.
//
// Next to a type's Read, its library writes one operator>> in the type's own
// namespace that calls readFrom, in the header that holds the reader.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>
#include <utility>

#include <Kern/Read.hpp>

namespace Kern {

namespace detail {
// Calls accept(run) on each longer run of words of the current line until it
// returns true; sets failbit when it never does.
void readWords(std::istream& is, bool (*accept)(void*, std::string_view), void* ctx);
}  // namespace detail

template <Readable T>
std::istream& readFrom(std::istream& is, T& x) {
  std::optional<T> got;
  auto accept = [](void* p, std::string_view s) {
    auto& g = *static_cast<std::optional<T>*>(p);
    g = readMaybe<T>(s);
    return g.has_value();
  };
  detail::readWords(is, accept, &got);
  if (got) x = std::move(*got);
  return is;
}

// Kern's own types with readers.
inline std::istream& operator>>(std::istream& is, Ordering& o) { return readFrom(is, o); }
template <Readable L, Readable R>
std::istream& operator>>(std::istream& is, Either<L, R>& e) {
  return readFrom(is, e);
}
template <Readable T>
std::istream& operator>>(std::istream& is, NonEmpty<T>& n) {
  return readFrom(is, n);
}

}  // namespace Kern
