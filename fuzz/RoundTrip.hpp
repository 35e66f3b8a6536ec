// What the fuzz targets share: the show/read round trip, a failure that
// says what broke, and the choice of a type from an input byte.
#pragma once

#include <Kern/Char.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// Reports the broken property with the text involved, then aborts, which
// libFuzzer records as a crash with the input that caused it.
[[noreturn]] inline void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz property broken: %s\n  text: %.*s\n", what, int(text.size()), text.data());
  std::abort();
}
[[noreturn]] inline void fail(const char* what, const Kern::String& text) {
  fail(what, std::string_view(Kern::toUtf8(text)));
}

inline void check(bool ok, const char* what, std::string_view text) {
  if (!ok) fail(what, text);
}

// A small input may name a large value (an array's bounds with few of its
// positions: 80 bytes give 4.4 million characters of text), whose reading
// back, linear but slow in an instrumented build, would pass the time limit.
// Longer text forms are shown but not read back.
inline constexpr std::size_t maxRoundTripText = std::size_t(1) << 18;

// Reading s, the text form of x, gives x back, and showing that gives s
// again; a longer s than maxRoundTripText is not read.
template <class T>
void checkRoundTripOf(const T& x, const Kern::String& s) {
  if (s.size() > maxRoundTripText) return;
  const std::optional<T> y = Kern::readMaybe<T>(Kern::StringView(s));
  if (!y) fail("the text form does not read back", s);
  if (!(*y == x)) fail("the text form reads back to another value", s);
  if (Kern::show(*y) != s) fail("the value read back shows differently", s);
}
template <class T>
void checkRoundTrip(const T& x) {
  checkRoundTripOf(x, Kern::show(x));
}

// Reads arbitrary UTF-8 text as a T; where it reads, the value survives the
// round trip. A value that is an error call when built (a reader may accept
// a form whose construction fails, as an array of the wrong stated size
// does) is a legitimate outcome; anything else thrown escapes as a crash.
template <class T>
std::optional<T> readOrNothing(std::string_view text) {
  try {
    return Kern::readMaybe<T>(text);
  } catch (const Kern::ErrorCall&) {
    return std::nullopt;
  }
}
template <class T>
void checkRead(std::string_view text) {
  if (const std::optional<T> v = readOrNothing<T>(text)) checkRoundTrip(*v);
}

// Calls f.template operator()<T>() for the k-th type (modulo their count) of Ts.
template <class... Ts, class F>
void withType(std::size_t k, F&& f) {
  std::size_t i = 0;
  k %= sizeof...(Ts);
  ((i++ == k ? (f.template operator()<Ts>(), 0) : 0), ...);
}

// What the first byte of the targets that read or build picks: an
// upper-case letter builds a value of the type numbered from 'A', any other
// byte reads text as the type numbered from 'a' (or the byte itself below).
struct Pick {
  bool build;
  std::size_t type;
};
inline Pick pick(std::uint8_t k) {
  const bool build = k >= 'A' && k <= 'Z';
  return {build, build ? std::size_t(k - 'A') : k >= 'a' ? std::size_t(k - 'a') : std::size_t(k)};
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The first input byte picks one of Ts (from 'a' on), the rest is read as
// text by checkRead.
struct CheckReadOf {
  std::string_view text;
  template <class T>
  void operator()() const {
    checkRead<T>(text);
  }
};
template <class... Ts>
void checkReadOfPickedType(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::uint8_t k = data[0];
  withType<Ts...>(k >= 'a' ? k - 'a' : k, CheckReadOf{asText(data + 1, size - 1)});
}

}  // namespace fuzz
