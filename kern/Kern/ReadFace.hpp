// Reading values from streams through their readers (Kern/Read.hpp).
//
// readFrom(is, x) skips leading white space, then takes the shortest run of
// white-space-separated words on the current line that reads as one whole
// value: "Just 5 rest" gives Just 5 and leaves " rest". When no run up to the
// end of the line reads, it sets failbit and leaves x as it was; the words it
// examined are consumed, the line end is not.
//
// A type's operator>> is in its main header (Kern/ReadDecl.hpp): a plain
// type's is compiled in its library, a class template's calls readFrom
// through detail::readThrough once its reader header is included.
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

namespace detail {
// readFrom with the parser p in place of T's reader.
template <class T>
std::istream& readFromWith(std::istream& is, const ReadPrec<T>& p, T& x) {
  struct Ctx {
    const ReadPrec<T>& p;
    std::optional<T> got;
  } ctx{p, std::nullopt};
  auto accept = [](void* c, std::string_view s) {
    auto& k = *static_cast<Ctx*>(c);
    k.got.reset();
    if (readWholeWith(k.p, StringView(fromUtf8(s)), k.got) != WholeRead::One) k.got.reset();
    return k.got.has_value();
  };
  readWords(is, accept, &ctx);
  if (ctx.got) x = std::move(*ctx.got);
  return is;
}
}  // namespace detail

template <Readable T>
std::istream& readFrom(std::istream& is, T& x) {
  return detail::readFromWith(is, Read<T>::readPrec(), x);
}

template <class T>
std::istream& detail::readThrough(std::istream& is, T& x) {
  return readFrom(is, x);
}

}  // namespace Kern
