// The C++ face of a type with a text form: printing to streams, keys for the
// standard containers and, where the standard library has it, std::format.
//
// Next to a type's Show, its library writes one operator<< in the type's own
// namespace that calls showTo, so that argument-dependent lookup finds it for
// that type alone: a hidden friend of a class template, or a free function
// after the Show specialisation of a plain class (a hidden friend of a plain
// class is compiled where the class ends, before Show knows the type):
//
//   std::ostream& operator<<(std::ostream& os, const Point& p) { return Kern::showTo(os, p); }
//
// showTo itself is in Kern/Show.hpp, so that every text form has it.
#pragma once

#include <version>

#include <Kern/Show.hpp>

#if defined(__cpp_lib_format)
#include <format>
#include <string_view>
#endif

namespace Kern {

#if defined(__cpp_lib_format)
// A std::formatter through the text form; the format spec is that of a string.
template <Showable T>
struct ShowFormatter : std::formatter<std::string_view> {
  template <class Ctx>
  auto format(const T& x, Ctx& ctx) const {
    const std::string s = showUtf8(x);
    return std::formatter<std::string_view>::format(std::string_view(s), ctx);
  }
};
#endif

}  // namespace Kern

// std::hash through Kern::Hashable, for a type that has it (Kern/Hashable.hpp
// holds StdHash). At global namespace; a class template writes its partial
// specialisation deriving from Kern::StdHash<...> itself.
#define KERN_STD_HASH(...) \
  template <>              \
  struct std::hash<__VA_ARGS__> : Kern::StdHash<__VA_ARGS__> {}

// std::formatter through the text form, where <format> exists; else nothing.
#if defined(__cpp_lib_format)
#define KERN_STD_FORMATTER(...) \
  template <>                   \
  struct std::formatter<__VA_ARGS__> : Kern::ShowFormatter<__VA_ARGS__> {}
#else
#define KERN_STD_FORMATTER(...) static_assert(true)
#endif

// Kern's own types of Kern/Show.hpp.
KERN_STD_FORMATTER(Kern::Ordering);
#if defined(__cpp_lib_format)
template <class L, class R>
requires Kern::Showable<Kern::Either<L, R>>
struct std::formatter<Kern::Either<L, R>> : Kern::ShowFormatter<Kern::Either<L, R>> {
};
template <class T>
requires Kern::Showable<Kern::NonEmpty<T>>
struct std::formatter<Kern::NonEmpty<T>> : Kern::ShowFormatter<Kern::NonEmpty<T>> {
};
#endif
