// Zip lists: a list whose applicative combines position by position.
//
// ZipList<A> holds a Kern::LazyList (`getZipList`), so it may be endless:
// `pure` is the endless list of one value, `liftA2` zips as long as the
// shorter operand, and fmap and the zips compute each element and cell when
// they are looked at. Folds, comparison, hashing, traversal and the text
// form "ZipList {getZipList = [1,2]}" walk the whole list (they do not end
// on an endless one; `any` stops at the first hit).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

// f over the two lists in step, as long as the shorter; xs is looked at
// first, and ys only when xs has a cell.
template <class Fn, class A, class B, class C = detail::ResultOf<Fn&, const A&, const B&>>
[[nodiscard]] LazyList<C> zipWithList(Fn f, const LazyList<A>& xs, const LazyList<B>& ys) {
  return LazyList<C>::defer([f, xs, ys]() -> LazyList<C> {
    if (xs.null() || ys.null()) return LazyList<C>::nil();
    auto head = Lazy<C>::defer([f, x = xs.headCell(), y = ys.headCell()]() -> C { return f(x.value(), y.value()); });
    return LazyList<C>::cons(std::move(head), zipWithList(f, xs.tail(), ys.tail()));
  });
}
// x, x, x, ...: each cell made when a walk reaches it.
template <class A>
[[nodiscard]] LazyList<A> repeatList(Lazy<A> x) {
  return LazyList<A>::defer([x]() { return LazyList<A>::cons(x, repeatList(x)); });
}
template <class A>
[[nodiscard]] LazyList<A> fromVectorList(const std::vector<A>& xs) {
  LazyList<A> out = LazyList<A>::nil();
  for (std::size_t i = xs.size(); i-- > 0;) out = LazyList<A>::cons(xs[i], out);
  return out;
}

template <class A>
struct ZipList {
  LazyList<A> getZipList;

  using value_type = A;
  [[nodiscard]] static ZipList fromVector(const std::vector<A>& xs) { return {fromVectorList(xs)}; }
  [[nodiscard]] auto begin() const { return getZipList.begin(); }
  [[nodiscard]] auto end() const { return getZipList.end(); }

  friend bool operator==(const ZipList& a, const ZipList& b) {
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
      if (!(*i == *j)) return false;
    return i == a.end() && j == b.end();
  }
  friend auto operator<=>(const ZipList& a, const ZipList& b) requires std::three_way_comparable<A> {
    using R = std::compare_three_way_result_t<A>;
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
      if (R c = *i <=> *j; c != 0) return c;
    return R((i != a.end()) <=> (j != b.end()));
  }
};

struct ZipListF {
  template <class A>
  using apply = ZipList<A>;
};
template <class A>
struct TyCon<ZipList<A>> {
  using type = ZipListF;
  using arg = A;
};

template <>
struct Functor<ZipListF> : FunctorBase<Functor<ZipListF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& z) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return ZipList<B>{mapList(std::forward<Fn>(f), z.getZipList)};
  }
};

template <>
struct Applicative<ZipListF> : ApplicativeBase<Applicative<ZipListF>> {
  // Endless.
  template <class A>
  static ZipList<std::decay_t<A>> pure(A&& a) {
    return {repeatList(Lazy<std::decay_t<A>>(std::forward<A>(a)))};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using A = TyConArg<FA>;
    using B = TyConArg<detail::Made<MkB>>;
    using C = detail::ResultOf<Fn&, const A&, const B&>;
    auto&& fb = std::invoke(mkb);
    (void)sizeof(C);
    return ZipList<C>{zipWithList(std::forward<Fn>(f), fa.getZipList, fb.getZipList)};
  }
};

template <>
struct Foldable<ZipListF> : FoldableBase<Foldable<ZipListF>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const ZipList<A>& x) {
    const std::vector<A> xs = toVector(x.getZipList);
    return detail::foldrRange(xs.begin(), xs.end(), f, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const ZipList<A>& x) {
    return detail::foldlRange(x.begin(), x.end(), f, std::forward<Z>(z));
  }
  template <class P, class A>
  static bool any(P&& p, const ZipList<A>& x) {
    return detail::anyRange(x.begin(), x.end(), p);
  }
};

template <>
struct Traversable<ZipListF> : TraversableBase<Traversable<ZipListF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using B = TyConArg<detail::ResultOf<Fn&, const TyConArg<X>&>>;
    return Functor<G>::fmap([](const std::vector<B>& bs) { return ZipList<B>::fromVector(bs); },
                            Traversable<VectorF>::template traverse<G>(f, toVector(x.getZipList)));
  }
};

// As a list: each element, then the count.
template <class A>
requires HashableT<A>
struct Hashable<ZipList<A>> : HashableBase<ZipList<A>, Hashable<ZipList<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ZipList<A>& x) {
    std::uint64_t n = 0;
    for (const A& a : x) salt = Hashable<A>::hashWithSalt(salt, a), ++n;
    return hashWord(salt, n);
  }
};

template <Showable A>
struct Show<ZipList<A>> : ShowDefaults<ZipList<A>> {
  static void showsPrec(int d, const ZipList<A>& x, String& out) {
    showParen(d >= 11, out, [&] {
      showString("ZipList {getZipList = ", out);
      showListWith([](const A& a, String& o) { Show<A>::showsPrec(0, a, o); }, x, out);
      out.push_back(U'}');
    });
  }
};

template <class A>
std::ostream& operator<<(std::ostream& os, const ZipList<A>& x) requires Showable<A> {
  return showTo(os, x);
}

}  // namespace Kern

template <class A>
requires Kern::HashableT<Kern::ZipList<A>>
struct std::hash<Kern::ZipList<A>> : Kern::StdHash<Kern::ZipList<A>> {};

#if defined(__cpp_lib_format)
template <class A>
requires Kern::Showable<Kern::ZipList<A>>
struct std::formatter<Kern::ZipList<A>> : Kern::ShowFormatter<Kern::ZipList<A>> {};
#endif
