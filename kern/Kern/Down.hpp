// Down<A> (tag DownF): an A whose order is turned round, for sorting and
// choosing the greatest as the least. It holds its value in `value`, as the
// one-value wrappers of Kern/MonoidWrappers.hpp do, and maps as they do.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Down {
  A value;
  friend bool operator==(const Down&, const Down&) = default;
  friend auto operator<=>(const Down& a, const Down& b) requires std::three_way_comparable<A> {
    return b.value <=> a.value;
  }
};
struct DownF {
  template <class A>
  using apply = Down<A>;
};
template <class A>
struct TyCon<Down<A>> {
  using type = DownF;
  using arg = A;
};
template <>
struct Functor<DownF> : FunctorBase<Functor<DownF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return Down<detail::ResultOf<Fn&, const TyConArg<X>&>>{std::invoke(f, x.value)};
  }
};

// Its value alone: turning the order round changes no equality.
template <class A>
requires HashableT<A>
struct Hashable<Down<A>> : HashableBase<Down<A>, Hashable<Down<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Down<A>& x) { return Hashable<A>::hashWithSalt(salt, x.value); }
};

}  // namespace Kern

template <class A>
requires Kern::HashableT<Kern::Down<A>>
struct std::hash<Kern::Down<A>> : Kern::StdHash<Kern::Down<A>> {};
