// One lens per field of URI and URIAuth. A lens takes a mapping operation
// (the functor's fmap, as a callable map(g, w)), a function f from the field
// to a wrapped field, and a record; it applies f to the field and maps, over
// the result, the rebuilding of the record with the new field in its slot.
// With an identity wrapper that updates the field, with a constant wrapper it
// reads it; view, set and over do both without a wrapper of the caller's.
//
// The lenses add and strip no delimiter: a query set without its '?' is
// stored without it.
#pragma once

#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Network/URI/Record.hpp>

#include <optional>
#include <utility>

namespace Network::URI::Lens {

namespace detail {

template <class R, class A, A R::*Slot>
struct FieldLens {
  using Record = R;
  using Field = A;

  // map(rebuild, f(field)), the field handed to f by reference.
  template <class Map, class F>
  auto operator()(Map&& map, F&& f, const R& r) const {
    auto rebuild = [r](A v) {
      R out = r;
      out.*Slot = std::move(v);
      return out;
    };
    return map(std::move(rebuild), f(r.*Slot));
  }
  // The same over the wrapper's own functor instance (Kern::fmap).
  template <class F>
  auto operator()(F&& f, const R& r) const {
    return (*this)([](auto&& g, auto&& w) { return Kern::fmap(std::forward<decltype(g)>(g), std::forward<decltype(w)>(w)); },
                   std::forward<F>(f), r);
  }
};

// The constant wrapper: it carries the field read and ignores the mapping.
template <class A>
struct Const {
  A value;
};
struct MapConst {
  template <class G, class A>
  Const<A> operator()(G&&, Const<A> c) const {
    return c;
  }
};

}  // namespace detail

inline constexpr detail::FieldLens<URIAuth, String, &URIAuth::uriUserInfo> uriUserInfoLens{};
inline constexpr detail::FieldLens<URIAuth, String, &URIAuth::uriRegName> uriRegNameLens{};
inline constexpr detail::FieldLens<URIAuth, String, &URIAuth::uriPort> uriPortLens{};
inline constexpr detail::FieldLens<URI, String, &URI::uriScheme> uriSchemeLens{};
inline constexpr detail::FieldLens<URI, std::optional<URIAuth>, &URI::uriAuthority> uriAuthorityLens{};
inline constexpr detail::FieldLens<URI, String, &URI::uriPath> uriPathLens{};
inline constexpr detail::FieldLens<URI, String, &URI::uriQuery> uriQueryLens{};
inline constexpr detail::FieldLens<URI, String, &URI::uriFragment> uriFragmentLens{};

// Reading through a lens (the constant wrapper).
template <class L>
[[nodiscard]] typename L::Field view(const L& lens, const typename L::Record& r) {
  return lens(detail::MapConst{}, [](const typename L::Field& a) { return detail::Const<typename L::Field>{a}; }, r)
      .value;
}
// Updating through a lens (the identity wrapper).
template <class L, class F>
[[nodiscard]] typename L::Record over(const L& lens, F&& f, const typename L::Record& r) {
  return lens(
             [](auto&& g, Kern::Identity<typename L::Field>&& w) {
               return Kern::Identity<typename L::Record>{g(std::move(w.value))};
             },
             [&](const typename L::Field& a) { return Kern::Identity<typename L::Field>{f(a)}; }, r)
      .value;
}
template <class L>
[[nodiscard]] typename L::Record set(const L& lens, typename L::Field v, const typename L::Record& r) {
  return over(lens, [&](const typename L::Field&) { return v; }, r);
}

}  // namespace Network::URI::Lens
