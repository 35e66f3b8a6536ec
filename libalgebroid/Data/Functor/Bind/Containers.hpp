// Apply, Bind, Alt and Plus of kern's containers: the ordered map
// (Data::Map::MapF<K, C>), the integer map (Data::IntMap::IntMapF) and the
// sequence (Data::Sequence::SeqF); Apply and Bind of the rose tree
// (Kern::TreeF), which are kern's applicative and monad.
//
//   maps      <.>, .>, <., liftF2: the keys in both maps, the function given
//             the first map's value, then the second's; >>-: a key kept only
//             where the image map of its value holds the same key; <!>: the
//             left-biased union; zero: the empty map
//   Seq       every combination, the first operand outer; >>- concatenates;
//             <!> appends; zero: the empty sequence
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <Data/IntMap.hpp>
#include <Data/Map.hpp>
#include <Data/Sequence.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Tree.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Plus.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
// m >>- k = mapMaybeWithKey (\key a -> lookup key (k a)) m.
template <class T, class Ops>
struct KeyedBind : BindBase<Bind<T>, T> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return Ops::mapMaybeWithKey([&k](const auto& key, const auto& a) { return Ops::lookup(key, forced(std::invoke(k, a))); },
                                forced(m));
  }
  template <class MM>
  static auto join(const MM& mm) {
    return Ops::mapMaybeWithKey([](const auto& key, const auto& inner) { return Ops::lookup(key, forced(inner)); },
                                forced(mm));
  }
};
struct MapOps {
  // The map's own intersection picks the merge walk or the split by sizes.
  template <class F, class A, class B>
  static auto intersectionWith(F&& f, const A& a, const B& b) {
    return ::Data::Map::intersectionWith(std::forward<F>(f), a, b);
  }
  template <class F, class M>
  static auto mapMaybeWithKey(F&& f, const M& m) {
    return ::Data::Map::mapMaybeWithKey(std::forward<F>(f), m);
  }
  template <class K, class M>
  static auto lookup(const K& k, const M& m) {
    return ::Data::Map::lookup(k, m);
  }
};
struct IntMapOps {
  template <class F, class A, class B>
  static auto intersectionWith(F&& f, const A& a, const B& b) {
    return ::Data::IntMap::intersectionWith(std::forward<F>(f), a, b);
  }
  template <class F, class M>
  static auto mapMaybeWithKey(F&& f, const M& m) {
    return ::Data::IntMap::mapMaybeWithKey(std::forward<F>(f), m);
  }
  template <class K, class M>
  static auto lookup(const K& k, const M& m) {
    return ::Data::IntMap::lookup(k, m);
  }
};
}  // namespace detail

template <class K, class C>
struct Apply<::Data::Map::MapF<K, C>> : detail::KeyedApply<::Data::Map::MapF<K, C>, detail::MapOps> {};
template <class K, class C>
struct Bind<::Data::Map::MapF<K, C>> : detail::KeyedBind<::Data::Map::MapF<K, C>, detail::MapOps> {};
template <>
struct Apply<::Data::IntMap::IntMapF> : detail::KeyedApply<::Data::IntMap::IntMapF, detail::IntMapOps> {};
template <>
struct Bind<::Data::IntMap::IntMapF> : detail::KeyedBind<::Data::IntMap::IntMapF, detail::IntMapOps> {};

// Sequences: every combination, the first operand outer.
template <>
struct Apply<::Data::Sequence::SeqF> : ApplyBase<Apply<::Data::Sequence::SeqF>, ::Data::Sequence::SeqF> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Kern::Applicative<::Data::Sequence::SeqF>::liftA2(f, forced(fa), [&fb]() -> decltype(auto) { return forced(fb); });
  }
};
template <>
struct Bind<::Data::Sequence::SeqF> : BindBase<Bind<::Data::Sequence::SeqF>, ::Data::Sequence::SeqF> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return ::Data::Sequence::concatMap([&k](const auto& a) { return forced(std::invoke(k, a)); }, forced(m));
  }
};

// The rose tree: kern's applicative and monad, which build iteratively.
template <>
struct Apply<Kern::TreeF> : ApplyBase<Apply<Kern::TreeF>, Kern::TreeF> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Kern::Applicative<Kern::TreeF>::liftA2(f, forced(fa), [&fb]() -> decltype(auto) { return forced(fb); });
  }
};
template <>
struct Bind<Kern::TreeF> : BindBase<Bind<Kern::TreeF>, Kern::TreeF> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return Kern::Monad<Kern::TreeF>::bind(forced(m), k);
  }
};

}  // namespace Data::Functor::Bind::Class

namespace Data::Functor::Alt {

template <class K, class C>
struct Alt<::Data::Map::MapF<K, C>> : AltBase<Alt<::Data::Map::MapF<K, C>>, ::Data::Map::MapF<K, C>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return ::Data::Map::union_(forced(x), forced(y));
  }
};
template <>
struct Alt<::Data::IntMap::IntMapF> : AltBase<Alt<::Data::IntMap::IntMapF>, ::Data::IntMap::IntMapF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return ::Data::IntMap::union_(forced(x), forced(y));
  }
};
template <>
struct Alt<::Data::Sequence::SeqF> : AltOwnRepetitions<Alt<::Data::Sequence::SeqF>, ::Data::Sequence::SeqF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return ::Data::Sequence::append(forced(x), forced(y));
  }
};

}  // namespace Data::Functor::Alt

namespace Data::Functor::Plus {

template <class K, class C>
struct Plus<::Data::Map::MapF<K, C>> {
  template <class A>
  static ::Data::Map::Map<K, A, C> zero() {
    return {};
  }
};
template <>
struct Plus<::Data::IntMap::IntMapF> {
  template <class A>
  static ::Data::IntMap::IntMap<A> zero() {
    return {};
  }
};
template <>
struct Plus<::Data::Sequence::SeqF> {
  template <class A>
  static ::Data::Sequence::Seq<A> zero() {
    return {};
  }
};

}  // namespace Data::Functor::Plus
