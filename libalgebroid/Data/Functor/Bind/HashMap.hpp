// Apply, Bind, Alt and Plus of libtriemap's HashMap with its key fixed
// (tag Data::HashMap::Internal::HashMapF<K, H>).
//
//   <.>, .>, <., liftF2   the keys in both maps, the function given the first
//                         map's value, then the second's (intersectionWith)
//   >>-                   a key kept only where the image map of its value
//                         holds the same key, with the image's value
//   <!>                   the left-biased union; zero the empty map
//
// Every map built keeps the trie's invariants: the results come from
// libtriemap's own intersection, union and fromList, so a collision stays a
// collision.
#pragma once

#include <utility>
#include <vector>

#include <Data/HashMap/Classes.hpp>
#include <Data/HashMap/Internal.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Plus.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
struct HashMapOps {
  template <class F, class A, class B>
  static auto intersectionWith(F&& f, const A& a, const B& b) {
    return ::Data::HashMap::Internal::intersectionWith(std::forward<F>(f), a, b);
  }
};
}  // namespace detail

template <class K, class H>
struct Apply<::Data::HashMap::Internal::HashMapF<K, H>>
    : detail::KeyedApply<::Data::HashMap::Internal::HashMapF<K, H>, detail::HashMapOps> {};

// The entries in trie order, each looked up in its own image map.
template <class K, class H>
struct Bind<::Data::HashMap::Internal::HashMapF<K, H>>
    : BindBase<Bind<::Data::HashMap::Internal::HashMapF<K, H>>, ::Data::HashMap::Internal::HashMapF<K, H>> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class Kf>
  static auto bind(const MA& m, Kf k) {
    using V = detail::Arg<MA>;
    using R = detail::Plain<detail::ResultOf<Kf&, const V&>>;
    using B = Kern::TyConArg<R>;
    std::vector<std::pair<K, B>> kept;
    auto step = [&](const ::Data::HashMap::Internal::Leaf<K, V>& l) {
      const R& image = forced(std::invoke(k, l.value));
      if (const B* b = ::Data::HashMap::Internal::lookupRaw(l.key, image)) kept.emplace_back(l.key, *b);
    };
    ::Data::HashMap::Internal::detail::forEachLeaf(forced(m), step);
    return ::Data::HashMap::Internal::fromList<K, B, H>(kept);
  }
};

}  // namespace Data::Functor::Bind::Class

namespace Data::Functor::Alt {
template <class K, class H>
struct Alt<::Data::HashMap::Internal::HashMapF<K, H>>
    : AltBase<Alt<::Data::HashMap::Internal::HashMapF<K, H>>, ::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return ::Data::HashMap::Internal::union_(forced(x), forced(y));
  }
};
}  // namespace Data::Functor::Alt

namespace Data::Functor::Plus {
template <class K, class H>
struct Plus<::Data::HashMap::Internal::HashMapF<K, H>> {
  template <class A>
  static ::Data::HashMap::Internal::HashMap<K, A, H> zero() {
    return {};
  }
};
}  // namespace Data::Functor::Plus
