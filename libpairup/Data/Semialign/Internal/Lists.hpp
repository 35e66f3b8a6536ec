// Alignment of optional values, lists (on-demand Kern::LazyList and finite
// std::vector), non-empty lists (on-demand and finite), zip lists and rose
// trees, and the list padding zips.
//
// On-demand lists give every result cell and element when it is looked at,
// so endless lists align and zip; the list index is std::int64_t from 0.
// std::vector is the finite list: its results are built at once, index
// std::size_t as kern's indexed vector map.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <Data/Semialign/Internal/Classes.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Tree.hpp>
#include <Kern/ZipList.hpp>

namespace Data::Semialign::Internal {

// ---- optional values ------------------------------------------------------

template <>
struct Semialign<Kern::MaybeF> : SemialignBase<Kern::MaybeF, Semialign<Kern::MaybeF>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const std::optional<A>& a, const std::optional<B>& b) {
    using T = These<A, B>;
    using C = std::remove_cvref_t<decltype(f(std::declval<const T&>()))>;
    // With both empty the result is empty and f is not run; with b alone f gets a That value.
    if (!a) return b ? std::optional<C>(f(T::mkThat(*b))) : std::optional<C>();
    // Here a holds a value, so f runs exactly once, on both values or on a This value when b is
    // empty.
    return std::optional<C>(f(b ? T(*a, *b) : T::mkThis(*a)));
  }
};
template <>
struct Align<Kern::MaybeF> {
  template <class A>
  static std::optional<A> nil() {
    return std::nullopt;
  }
};
template <>
struct Unalign<Kern::MaybeF> : UnalignBase<Kern::MaybeF, Unalign<Kern::MaybeF>> {
  template <class A, class B>
  static std::pair<std::optional<A>, std::optional<B>> unalign(const std::optional<These<A, B>>& m) {
    // An empty optional gives a pair of two empty optionals, so nothing tells afterwards which
    // side was missing.
    if (!m) return {};
    return detail::padded(*m);
  }
};
template <>
struct Zip<Kern::MaybeF> : ZipBase<Kern::MaybeF, Zip<Kern::MaybeF>> {
  // b is not looked at when a is empty.
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const std::optional<A>& a, const std::optional<B>& b) {
    using C = std::remove_cvref_t<decltype(f(*a, *b))>;
    // The decltype above is unevaluated, so it reads neither optional; this test has to come
    // before the dereferences below.
    if (!a || !b) return std::optional<C>();
    return std::optional<C>(f(*a, *b));
  }
};
template <>
struct Repeat<Kern::MaybeF> {
  template <class A>
  static std::optional<std::decay_t<A>> repeat(A&& x) {
    return std::optional<std::decay_t<A>>(std::forward<A>(x));
  }
};
template <>
struct Unzip<Kern::MaybeF> : UnzipBase<Kern::MaybeF, Unzip<Kern::MaybeF>> {
  template <class A, class B>
  static std::pair<std::optional<A>, std::optional<B>> unzip(const std::optional<std::pair<A, B>>& m) {
    if (!m) return {};
    // m is const, so both parts are copied out of the pair.
    return {m->first, m->second};
  }
};
template <>
struct SemialignWithIndex<Kern::MaybeF> : SemialignWithIndexBase<Kern::MaybeF> {};
template <>
struct ZipWithIndex<Kern::MaybeF> : ZipWithIndexBase<Kern::MaybeF> {};
template <>
struct RepeatWithIndex<Kern::MaybeF> {
  template <class Fn>
  static auto irepeat(Fn f) {
    // An optional has a single position, so its index carries no information: f is called once, at
    // once, with std::monostate.
    return std::optional(f(std::monostate{}));
  }
};

// ---- on-demand lists ------------------------------------------------------

namespace detail {

template <class X>
using List = Kern::LazyList<X>;

// The list of f(k, x_k) from k on, each element made when looked at.
template <class Fn, class T, class R = std::remove_cvref_t<std::invoke_result_t<Fn&, std::int64_t, const T&>>>
List<R> numberFrom(Fn f, std::int64_t k, const List<T>& xs) {
  // Deferring the whole body makes the call return before xs is looked at. The lambdas are not
  // mutable, so f is called as a const object and needs a const call operator. For k = 1 and the
  // list a, b the result is f(1, a), f(2, b).
  return List<R>::defer([f, k, xs]() -> List<R> {
    if (xs.null()) return List<R>::nil();
    // Takes the element's cell, not its value: walking the result finds its length without running
    // f or evaluating an element.
    auto h = Kern::Lazy<R>::defer([f, k, x = xs.headCell()]() -> R { return f(k, x.value()); });
    // The recursive call returns a deferred list at once, which is why an endless xs does not
    // recurse without end.
    return List<R>::cons(std::move(h), numberFrom(f, k + 1, xs.tail()));
  });
}

template <class A, class B>
List<These<A, B>> alignList(const List<A>& xs, const List<B>& ys) {
  using T = These<A, B>;
  // For xs = 1, 2, 3 and ys = 9 the first cell pairs 1 with 9; at the next cell ys is empty, so 2
  // and 3 follow as This values. The result is as long as the longer list, and two empty lists
  // give an empty one through the mapping of an empty xs.
  return List<T>::defer([xs, ys]() -> List<T> {
    // ys first: a list aligned with an empty one is never walked twice.
    if (ys.null()) return Kern::mapList([](const A& x) { return T::mkThis(x); }, xs);
    // From here on just one list is left, so the rest is a plain map and no longer tests both
    // sides at each cell.
    if (xs.null()) return Kern::mapList([](const B& y) { return T::mkThat(y); }, ys);
    // Which constructor applies is settled by the cells alone; the two values are evaluated when
    // this element is looked at.
    auto h = Kern::Lazy<T>::defer([x = xs.headCell(), y = ys.headCell()]() { return T(x.value(), y.value()); });
    return List<T>::cons(std::move(h), alignList(xs.tail(), ys.tail()));
  });
}

// The two halves share one deferred split of the rest.
template <class Fn, class C, class P = std::remove_cvref_t<std::invoke_result_t<Fn&, const C&>>>
std::pair<List<typename P::first_type>, List<typename P::second_type>> unzipListWith(Fn f, const List<C>& xs) {
  using A = typename P::first_type;
  using B = typename P::second_type;
  // Not deferred: the call itself looks at the first cell of xs and, if there is one, runs f on
  // its element. Callers that must leave their input untouched wrap the call in a Kern::Lazy.
  if (xs.null()) return {List<A>::nil(), List<B>::nil()};
  P p = f(xs.head());
  // One step of recursion, held back until either half is walked past its first element. Calling
  // it directly here would run through all of xs and not come back for an endless one.
  auto rest = Kern::Lazy<std::pair<List<A>, List<B>>>::defer([f, t = xs.tail()] { return unzipListWith(f, t); });
  // Each tail reads its side of rest, so both halves stay in step with the same split, whichever
  // is walked first. The sides are copied out, as the other half still needs the pair.
  return {List<A>::cons(std::move(p.first), List<A>::defer([rest] { return rest.value().first; })),
          List<B>::cons(std::move(p.second), List<B>::defer([rest] { return rest.value().second; }))};
}

}  // namespace detail

template <>
struct Semialign<Kern::LazyListF> : SemialignBase<Kern::LazyListF, Semialign<Kern::LazyListF>> {
  template <class A, class B>
  static auto align(const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
    return detail::alignList(xs, ys);
  }
};
template <>
struct Align<Kern::LazyListF> {
  template <class A>
  static Kern::LazyList<A> nil() {
    return Kern::LazyList<A>::nil();
  }
};
template <>
struct Zip<Kern::LazyListF> : ZipBase<Kern::LazyListF, Zip<Kern::LazyListF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
    return Kern::zipWithList(std::move(f), xs, ys);
  }
};
template <>
struct Repeat<Kern::LazyListF> {
  template <class A>
  static Kern::LazyList<std::decay_t<A>> repeat(A&& x) {
    return Kern::repeatList(Kern::Lazy<std::decay_t<A>>(std::forward<A>(x)));
  }
};
template <>
struct Unzip<Kern::LazyListF> : UnzipBase<Kern::LazyListF, Unzip<Kern::LazyListF>> {
  template <class Fn, class C>
  static auto unzipWith(Fn f, const Kern::LazyList<C>& xs) {
    // The split starts at once, so this call looks at the first cell of xs and applies f to the
    // first element. The zip list and on-demand non-empty versions defer that step.
    return detail::unzipListWith(std::move(f), xs);
  }
};
template <>
struct SemialignWithIndex<Kern::LazyListF> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
    // Aligning comes first, so the index counts positions of the longer list: for xs = a and ys =
    // p, q, f gets 0 with both a and p, then 1 with q as a That value.
    return detail::numberFrom(std::move(f), 0, detail::alignList(xs, ys));
  }
};
template <>
struct ZipWithIndex<Kern::LazyListF> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
    // Zips into pairs, numbers the pairs, and unpacks each for f. The numbering ends with the
    // shorter list.
    return detail::numberFrom([f](std::int64_t k, const std::pair<A, B>& p) { return f(k, p.first, p.second); }, 0,
                              Zip<Kern::LazyListF>::zip(xs, ys));
  }
};
template <>
struct RepeatWithIndex<Kern::LazyListF> {
  template <class Fn>
  static auto irepeat(Fn f) {
    // The repeated element is the function itself and numberFrom supplies the index, so the lambda
    // captures nothing. The elements are g(0), g(1), g(2) and so on without end; g is called
    // through a const reference.
    return detail::numberFrom([](std::int64_t k, const Fn& g) { return g(k); }, 0,
                              Repeat<Kern::LazyListF>::repeat(std::move(f)));
  }
};

// This must stay the type numberFrom passes to f; the same holds for the two index types below.
template <>
struct IndexOf<Kern::LazyListF> {
  using type = std::int64_t;
};
template <>
struct IndexOf<Kern::LazyNonEmptyF> {
  using type = std::int64_t;
};
template <>
struct IndexOf<Kern::ZipListF> {
  using type = std::int64_t;
};

// ---- finite lists ---------------------------------------------------------

template <>
struct Semialign<Kern::VectorF> : SemialignBase<Kern::VectorF, Semialign<Kern::VectorF>> {
  // f runs in order of position, on These values over the common length and then on the surplus.
  // Sizes 3 and 1 give one These and two This values.
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const std::vector<A>& xs, const std::vector<B>& ys) {
    using T = These<A, B>;
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, T>>;
    std::vector<C> out;
    // The result is as long as the longer input, so this one allocation is enough for all three
    // loops.
    out.reserve(std::max(xs.size(), ys.size()));
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < n; ++i) out.push_back(f(T(xs[i], ys[i])));
    // Of the two surplus loops at most one runs, since n equals the size of at least one input.
    // With equal sizes neither does.
    for (std::size_t i = n; i < xs.size(); ++i) out.push_back(f(T::mkThis(xs[i])));
    for (std::size_t i = n; i < ys.size(); ++i) out.push_back(f(T::mkThat(ys[i])));
    return out;
  }
};
template <>
struct Align<Kern::VectorF> {
  template <class A>
  static std::vector<A> nil() {
    return {};
  }
};
template <>
struct Zip<Kern::VectorF> : ZipBase<Kern::VectorF, Zip<Kern::VectorF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const std::vector<A>& xs, const std::vector<B>& ys) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>;
    // Stops at the shorter input: the surplus is dropped without f seeing it, and either input
    // being empty gives an empty result.
    const std::size_t n = std::min(xs.size(), ys.size());
    std::vector<C> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(f(xs[i], ys[i]));
    return out;
  }
};
template <>
struct Unzip<Kern::VectorF> : UnzipBase<Kern::VectorF, Unzip<Kern::VectorF>> {
  template <class Fn, class C>
  static auto unzipWith(Fn f, const std::vector<C>& xs) {
    using P = std::remove_cvref_t<std::invoke_result_t<Fn&, const C&>>;
    // Both vectors grow by one element per step, so they end with the same size as xs.
    std::pair<std::vector<typename P::first_type>, std::vector<typename P::second_type>> out;
    out.first.reserve(xs.size());
    out.second.reserve(xs.size());
    for (const C& x : xs) {
      // f is called once per element and its pair kept in a local, so that each side can be moved
      // out on its own.
      P p = f(x);
      out.first.push_back(std::move(p.first));
      out.second.push_back(std::move(p.second));
    }
    return out;
  }
};
template <>
struct SemialignWithIndex<Kern::VectorF> : SemialignWithIndexBase<Kern::VectorF> {};
template <>
struct ZipWithIndex<Kern::VectorF> : ZipWithIndexBase<Kern::VectorF> {};

// ---- finite non-empty lists -----------------------------------------------
//
// The heads, then the tails as finite lists; numbered as kern numbers them
// (the head 0, the tail from 1). Finite, so no repeat.

template <>
struct Semialign<Kern::NonEmptyF> : SemialignBase<Kern::NonEmptyF, Semialign<Kern::NonEmptyF>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const Kern::NonEmpty<A>& a, const Kern::NonEmpty<B>& b) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, These<A, B>>>;
    // The heads always exist, so the first element is always a These value. f sees them before any
    // tail element.
    C h = f(These<A, B>(a.head, b.head));
    // The tail version takes f by value and so works on a copy made after the head call. Lengths 3
    // and 1 give the two heads together, then two This values.
    return Kern::NonEmpty<C>{std::move(h), Semialign<Kern::VectorF>::alignWith(f, a.tail, b.tail)};
  }
};
template <>
struct Zip<Kern::NonEmptyF> : ZipBase<Kern::NonEmptyF, Zip<Kern::NonEmptyF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const Kern::NonEmpty<A>& a, const Kern::NonEmpty<B>& b) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>;
    C h = f(a.head, b.head);
    // Heads are paired without a length test, so the result has at least one element; the tails
    // stop at the shorter one.
    return Kern::NonEmpty<C>{std::move(h), Zip<Kern::VectorF>::zipWith(f, a.tail, b.tail)};
  }
};
template <>
struct Unzip<Kern::NonEmptyF> : UnzipBase<Kern::NonEmptyF, Unzip<Kern::NonEmptyF>> {
  template <class Fn, class C>
  static auto unzipWith(Fn f, const Kern::NonEmpty<C>& a) {
    // Head and tail are split separately, then regrouped by side; both results keep the length of
    // a.
    auto h = f(a.head);
    auto t = Unzip<Kern::VectorF>::unzipWith(f, a.tail);
    using A = typename decltype(h)::first_type;
    using B = typename decltype(h)::second_type;
    return std::pair(Kern::NonEmpty<A>{std::move(h.first), std::move(t.first)},
                     Kern::NonEmpty<B>{std::move(h.second), std::move(t.second)});
  }
};
template <>
struct SemialignWithIndex<Kern::NonEmptyF> : SemialignWithIndexBase<Kern::NonEmptyF> {};
template <>
struct ZipWithIndex<Kern::NonEmptyF> : ZipWithIndexBase<Kern::NonEmptyF> {};

// ---- on-demand non-empty lists --------------------------------------------

template <>
struct Semialign<Kern::LazyNonEmptyF> : SemialignBase<Kern::LazyNonEmptyF, Semialign<Kern::LazyNonEmptyF>> {
  template <class A, class B>
  static auto align(const Kern::LazyNonEmpty<A>& a, const Kern::LazyNonEmpty<B>& b) {
    using T = These<A, B>;
    // Takes the two head cells without evaluating them. As alignList also defers its work, the
    // call looks at no element and no tail cell.
    auto h = Kern::Lazy<T>::defer([x = a.head, y = b.head] { return T(x.value(), y.value()); });
    return Kern::LazyNonEmpty<T>{std::move(h), detail::alignList(a.tail, b.tail)};
  }
};
template <>
struct Zip<Kern::LazyNonEmptyF> : ZipBase<Kern::LazyNonEmptyF, Zip<Kern::LazyNonEmptyF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const Kern::LazyNonEmpty<A>& a, const Kern::LazyNonEmpty<B>& b) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>;
    // C has reference and const removed, so the stated result type makes the cell hold a value
    // even where f returns a reference.
    auto h = Kern::Lazy<C>::defer([f, x = a.head, y = b.head]() -> C { return f(x.value(), y.value()); });
    return Kern::LazyNonEmpty<C>{std::move(h), Kern::zipWithList(f, a.tail, b.tail)};
  }
};
template <>
struct Repeat<Kern::LazyNonEmptyF> {
  template <class A>
  static Kern::LazyNonEmpty<std::decay_t<A>> repeat(A&& x) {
    // Head and tail are made from the same cell, so x is stored there once and not built again for
    // the tail.
    Kern::Lazy<std::decay_t<A>> h(std::forward<A>(x));
    return {h, Kern::repeatList(h)};
  }
};
template <>
struct Unzip<Kern::LazyNonEmptyF> : UnzipBase<Kern::LazyNonEmptyF, Unzip<Kern::LazyNonEmptyF>> {
  // The four parts are deferred: nothing of a is looked at here.
  template <class Fn, class C>
  static auto unzipWith(Fn f, const Kern::LazyNonEmpty<C>& a) {
    using P = std::remove_cvref_t<std::invoke_result_t<Fn&, const C&>>;
    using A = typename P::first_type;
    using B = typename P::second_type;
    // The pair for the head is one deferred cell from which both results read, so the two heads
    // come from the same call of f.
    auto h = a.head.map(f);
    // The defer is needed because unzipListWith looks at the first cell of its list as soon as it
    // is called. Both tails share t.
    auto t = Kern::Lazy<std::pair<Kern::LazyList<A>, Kern::LazyList<B>>>::defer(
        [f, xs = a.tail] { return detail::unzipListWith(f, xs); });
    return std::pair(
        Kern::LazyNonEmpty<A>{h.map([](const P& p) { return p.first; }),
                              Kern::LazyList<A>::defer([t] { return t.value().first; })},
        Kern::LazyNonEmpty<B>{h.map([](const P& p) { return p.second; }),
                              Kern::LazyList<B>::defer([t] { return t.value().second; })});
  }
};
// Numbered as kern numbers non-empty lists: the head 0, the tail from 1.
template <>
struct SemialignWithIndex<Kern::LazyNonEmptyF> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const Kern::LazyNonEmpty<A>& a, const Kern::LazyNonEmpty<B>& b) {
    // Aligned first and numbered afterwards, so surplus elements of the longer list get indices as
    // well.
    const auto t = Semialign<Kern::LazyNonEmptyF>::align(a, b);
    using R = std::remove_cvref_t<std::invoke_result_t<Fn&, std::int64_t, const These<A, B>&>>;
    // The head is not part of the list numberFrom walks: it gets 0 here, and the tail must start
    // from 1 to follow on without a gap or a repeat.
    return Kern::LazyNonEmpty<R>{t.head.map([f](const These<A, B>& x) { return f(std::int64_t{0}, x); }),
                                 detail::numberFrom(f, 1, t.tail)};
  }
};
template <>
struct ZipWithIndex<Kern::LazyNonEmptyF> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const Kern::LazyNonEmpty<A>& a, const Kern::LazyNonEmpty<B>& b) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, std::int64_t, const A&, const B&>>;
    auto h = Kern::Lazy<C>::defer([f, x = a.head, y = b.head]() -> C { return f(std::int64_t{0}, x.value(), y.value()); });
    // The tails are zipped into pairs and numbered from 1, so f gets the second elements of a and
    // b with index 1; the numbering ends with the shorter tail.
    return Kern::LazyNonEmpty<C>{
        std::move(h), detail::numberFrom([f](std::int64_t k, const std::pair<A, B>& p) { return f(k, p.first, p.second); },
                                         1, Zip<Kern::LazyListF>::zip(a.tail, b.tail))};
  }
};
template <>
struct RepeatWithIndex<Kern::LazyNonEmptyF> {
  template <class Fn>
  static auto irepeat(Fn f) {
    using R = std::remove_cvref_t<std::invoke_result_t<Fn&, std::int64_t>>;
    // f is copied into the head's cell and into the repeated list, so both stay usable after the
    // call returns. The head is f(0) and the tail runs f(1), f(2) and on without end.
    return Kern::LazyNonEmpty<R>{Kern::Lazy<R>::defer([f]() -> R { return f(std::int64_t{0}); }),
                                 detail::numberFrom([](std::int64_t k, const Fn& g) { return g(k); }, 1,
                                                    Repeat<Kern::LazyListF>::repeat(f))};
  }
};

// ---- zip lists ------------------------------------------------------------

template <>
struct Semialign<Kern::ZipListF> : SemialignBase<Kern::ZipListF, Semialign<Kern::ZipListF>> {
  template <class A, class B>
  static auto align(const Kern::ZipList<A>& xs, const Kern::ZipList<B>& ys) {
    return Kern::ZipList<These<A, B>>{detail::alignList(xs.getZipList, ys.getZipList)};
  }
};
template <>
struct Align<Kern::ZipListF> {
  template <class A>
  static Kern::ZipList<A> nil() {
    return {Kern::LazyList<A>::nil()};
  }
};
template <>
struct Zip<Kern::ZipListF> : ZipBase<Kern::ZipListF, Zip<Kern::ZipListF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const Kern::ZipList<A>& xs, const Kern::ZipList<B>& ys) {
    return Kern::ZipList<std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>>{
        Kern::zipWithList(std::move(f), xs.getZipList, ys.getZipList)};
  }
};
template <>
struct Repeat<Kern::ZipListF> {
  template <class A>
  static Kern::ZipList<std::decay_t<A>> repeat(A&& x) {
    return {Repeat<Kern::LazyListF>::repeat(std::forward<A>(x))};
  }
};
template <>
struct Unzip<Kern::ZipListF> : UnzipBase<Kern::ZipListF, Unzip<Kern::ZipListF>> {
  // The pair is there at once; z is split when a half is looked at.
  template <class Fn, class C>
  static auto unzipWith(Fn f, const Kern::ZipList<C>& z) {
    using Halves = decltype(detail::unzipListWith(f, z.getZipList));
    using A = typename Halves::first_type::value_type;
    using B = typename Halves::second_type::value_type;
    // z is captured by value, so the halves may outlive the argument. Both lists read this one
    // split, and the first to be looked at starts it.
    auto t = Kern::Lazy<Halves>::defer([f, z] { return detail::unzipListWith(f, z.getZipList); });
    return std::pair(Kern::ZipList<A>{Kern::LazyList<A>::defer([t] { return t.value().first; })},
                     Kern::ZipList<B>{Kern::LazyList<B>::defer([t] { return t.value().second; })});
  }
};
template <>
struct SemialignWithIndex<Kern::ZipListF> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const Kern::ZipList<A>& xs, const Kern::ZipList<B>& ys) {
    // The numbering is the plain list's, from 0; the wrapper is added afterwards, its element type
    // read from the result.
    auto r = SemialignWithIndex<Kern::LazyListF>::ialignWith(std::move(f), xs.getZipList, ys.getZipList);
    return Kern::ZipList<typename decltype(r)::value_type>{std::move(r)};
  }
};
template <>
struct ZipWithIndex<Kern::ZipListF> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const Kern::ZipList<A>& xs, const Kern::ZipList<B>& ys) {
    auto r = ZipWithIndex<Kern::LazyListF>::izipWith(std::move(f), xs.getZipList, ys.getZipList);
    return Kern::ZipList<typename decltype(r)::value_type>{std::move(r)};
  }
};
template <>
struct RepeatWithIndex<Kern::ZipListF> {
  template <class Fn>
  static auto irepeat(Fn f) {
    auto r = RepeatWithIndex<Kern::LazyListF>::irepeat(std::move(f));
    return Kern::ZipList<typename decltype(r)::value_type>{std::move(r)};
  }
};

// ---- rose trees -----------------------------------------------------------
//
// Where both forests at a node are vectors, the result's forest is built at
// once as a vector; where either is on demand, so is the result's, made as
// far as it is walked. The on-demand parts hold one copy of the subtrees
// they still read (and of the function), taken at the first such node.

namespace detail {

// The walk over a forest of either kind. On-demand parts need this, because one of their two
// forests may still be a vector.
template <class X>
using TreeWalk = typename Kern::Forest<X>::const_iterator;

// Both node functions and buildPairs decide by this one test, and they have to agree: node leaves
// the forest empty exactly where buildPairs will fill it. If they differed, a forest would be left
// out or written twice.
template <class A, class B>
bool vectorForests(const Kern::Tree<A>& u, const Kern::Tree<B>& v) noexcept {
  return !u.subForest.onDemand() && !v.subForest.onDemand();
}

// Below out, while both forests at a pair of nodes are vectors:
// each(xs, ys, forest, more) fills the forest of the node made for them,
// reserving room for all its trees first (the pairs left to do point at
// them), and calls more(u, v, node) for each pair of children made.
template <class A, class B, class C, class Each>
void buildPairs(const Kern::Tree<A>& s, const Kern::Tree<B>& t, Kern::Tree<C>& out, Each each) {
  // The pointers are borrowed: u and v from the input trees, dst from the tree being built. None
  // outlives the buildPairs call.
  struct Frame {
    const Kern::Tree<A>* u;
    const Kern::Tree<B>* v;
    Kern::Tree<C>* dst;
  };
  // An explicit stack in place of recursion, so the depth of vector-built trees is not bounded by
  // the call stack. The last pair pushed is taken first, so below a node the last child's forest
  // is filled before the first child's.
  std::vector<Frame> todo;
  auto more = [&todo](const Kern::Tree<A>& u, const Kern::Tree<B>& v, Kern::Tree<C>& d) {
    // Pairs with an on-demand forest are left out, as node has already given them a finished,
    // deferred forest.
    if (vectorForests(u, v)) todo.push_back({&u, &v, &d});
  };
  more(s, t, out);
  while (!todo.empty()) {
    const Frame fr = todo.back();
    todo.pop_back();
    each(fr.u->subForest, fr.v->subForest, fr.dst->subForest, more);
  }
}

// Builds the union of two trees: a node present in both gets a These label, a subtree present in
// one is copied with This or That labels. build makes everything reachable through vector forests
// at once, and children defers a further build for each pair of subtrees below an on-demand
// forest.
template <class A, class B>
struct AlignTree {
  using T = These<A, B>;
  using Out = Kern::Tree<T>;
  using L = Kern::LazyList<Out>;
  // Owns what the pointers of the on-demand parts point into.
  using Keep = std::shared_ptr<const void>;

  // An empty keep means s and t are the caller's trees, valid just for this call. A set keep means
  // they lie inside trees it holds.
  static Out build(const Keep& keep, const Kern::Tree<A>& s, const Kern::Tree<B>& t) {
    Out out = node(keep, s, t);
    buildPairs(s, t, out, [&keep](const auto& xs, const auto& ys, auto& dst, auto& more) {
      const std::size_t n = std::min(xs.size(), ys.size());
      // Room for pairs and surplus together. more stores the address of dst.back(), and a later
      // push_back that reallocated would leave that pointer dangling. With 2 and 3 children, 3
      // slots are reserved: two paired nodes and one That tree.
      dst.reserve(std::max(xs.size(), ys.size()));
      for (std::size_t i = 0; i < n; ++i) {
        dst.push_back(node(keep, xs[i], ys[i]));
        // Must follow the push_back, since it records the node's final place in the vector.
        more(xs[i], ys[i], dst.back());
      }
      // A surplus subtree has no partner, so it is mapped whole and not queued for pairing.
      for (std::size_t i = n; i < xs.size(); ++i) dst.push_back(Kern::fmap(This{}, xs[i]));
      for (std::size_t i = n; i < ys.size(); ++i) dst.push_back(Kern::fmap(That{}, ys[i]));
    });
    return out;
  }

 private:
  struct This {
    T operator()(const A& x) const { return T::mkThis(x); }
  };
  struct That {
    T operator()(const B& y) const { return T::mkThat(y); }
  };

  static Out node(const Keep& keep, const Kern::Tree<A>& u, const Kern::Tree<B>& v) {
    Out n{T(u.rootLabel, v.rootLabel), {}};
    // The forest is still empty here; buildPairs fills it once the node stands in its final place.
    if (vectorForests(u, v)) return n;
    // The kept trees already cover u and v, so deeper on-demand nodes add a reference and no
    // further copy.
    if (keep) {
      n.subForest = Kern::Forest<T>(children(keep, u.subForest.begin(), v.subForest.begin()));
    } else {
      // The deferred forest may be walked after the caller's trees are gone, so both subtrees are
      // copied into shared storage here. own stays local: on-demand nodes reached with an empty
      // keep each take their own copy.
      auto own = std::make_shared<const std::pair<Kern::Tree<A>, Kern::Tree<B>>>(u, v);
      // The walks must start in the copies, not in u and v; they and the pointers later taken from
      // them are valid while keep holds the copies.
      n.subForest = Kern::Forest<T>(children(own, own->first.subForest.begin(), own->second.subForest.begin()));
    }
    return n;
  }
  // The second forest's cell is looked at first, as the list union does.
  static L children(Keep keep, TreeWalk<A> xs, TreeWalk<B> ys) {
    return L::defer([keep, xs, ys]() -> L {
      // This covers both ends at once too: rest then finds xs done and gives an empty list.
      if (ys.done()) return rest(keep, xs, This{});
      if (xs.done()) return rest(keep, ys, That{});
      const Kern::Tree<A>* u = &*xs;
      const Kern::Tree<B>* v = &*ys;
      // Captures keep beside the raw pointers, as a head may be looked at after the list around it
      // is gone. keep is set, so build takes no new copy of the trees.
      auto head = Kern::Lazy<Out>::defer([keep, u, v] { return build(keep, *u, *v); });
      return L::cons(std::move(head), children(keep, std::next(xs), std::next(ys)));
    });
  }
  // The trees of one side only, each with every label wrapped.
  template <class Walk, class Wrap>
  static L rest(Keep keep, Walk xs, Wrap wrap) {
    // Wrap decides the side, so one function serves both; the mapping of each tree waits until
    // that tree is looked at.
    return L::defer([keep, xs, wrap]() -> L {
      if (xs.done()) return L::nil();
      const auto* u = &*xs;
      auto head = Kern::Lazy<Out>::defer([keep, u, wrap] { return Kern::fmap(wrap, *u); });
      return L::cons(std::move(head), rest(keep, std::next(xs), wrap));
    });
  }
};

// The intersection of two trees: nodes present in both are combined by f and surplus children are
// dropped at every level. It follows the scheme of AlignTree, but the storage shared by on-demand
// parts also has to hold f.
template <class Fn, class A, class B, class C>
struct ZipTree {
  using Out = Kern::Tree<C>;
  using L = Kern::LazyList<Out>;
  // Held through a pointer to non-const, because build takes Fn& and f may have a non-const call
  // operator. On-demand parts under one Held therefore share one f and its state.
  struct Held {
    Fn f;
    Kern::Tree<A> s;
    Kern::Tree<B> t;
  };
  using Keep = std::shared_ptr<Held>;

  // f is keep's own once keep is set.
  static Out build(Fn& f, const Keep& keep, const Kern::Tree<A>& s, const Kern::Tree<B>& t) {
    Out out = node(f, keep, s, t);
    buildPairs(s, t, out, [&f, &keep](const auto& xs, const auto& ys, auto& dst, auto& more) {
      const std::size_t n = std::min(xs.size(), ys.size());
      // Exactly n nodes are pushed, so the addresses given to more stay valid.
      dst.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        dst.push_back(node(f, keep, xs[i], ys[i]));
        more(xs[i], ys[i], dst.back());
      }
    });
    return out;
  }

 private:
  static Out node(Fn& f, const Keep& keep, const Kern::Tree<A>& u, const Kern::Tree<B>& v) {
    // The label is computed when the node is made. A tree with just vector forests has therefore
    // run all its calls of f before zipWith returns.
    Out n{f(u.rootLabel, v.rootLabel), {}};
    if (vectorForests(u, v)) return n;
    if (keep) {
      n.subForest = Kern::Forest<C>(children(keep, u.subForest.begin(), v.subForest.begin()));
    } else {
      // Copies f as it stands now, with the subtrees. Calls made later from the deferred forest
      // act on this copy, since the caller's f is gone by then.
      auto own = std::make_shared<Held>(Held{f, u, v});
      n.subForest = Kern::Forest<C>(children(own, own->s.subForest.begin(), own->t.subForest.begin()));
    }
    return n;
  }
  // In step: the first forest's next cell, and only if there is one the second's.
  static L children(Keep keep, TreeWalk<A> xs, TreeWalk<B> ys) {
    return L::defer([keep, xs, ys]() -> L {
      if (xs.done() || ys.done()) return L::nil();
      const Kern::Tree<A>* u = &*xs;
      const Kern::Tree<B>* v = &*ys;
      // Passes f by reference into the held storage; the captured keep makes that reference
      // outlive the build.
      auto head = Kern::Lazy<Out>::defer([keep, u, v] { return build(keep->f, keep, *u, *v); });
      return L::cons(std::move(head), children(keep, std::next(xs), std::next(ys)));
    });
  }
};

// Splits one tree into two of the same shape with one call of f per node made. Vector forests are
// filled at once from a stack of pending nodes; an on-demand forest becomes two deferred lists
// over one shared list of split children.
template <class Fn, class C, class A, class B>
struct UnzipTree {
  using Halves = std::pair<Kern::Tree<A>, Kern::Tree<B>>;

  // held: the copy of f that on-demand splits share, made at the first one.
  static Halves build(Fn& f, std::shared_ptr<Fn>& held, const Kern::Tree<C>& t) {
    struct Frame {
      const Kern::Tree<C>* src;
      Kern::Tree<A>* l;
      Kern::Tree<B>* r;
    };
    Halves out = node(f, held, t);
    std::vector<Frame> todo;
    // An on-demand forest is complete when node returns; only a vector forest still has to be
    // filled.
    if (!t.subForest.onDemand()) todo.push_back({&t, &out.first, &out.second});
    while (!todo.empty()) {
      const Frame fr = todo.back();
      todo.pop_back();
      const auto& cs = fr.src->subForest;
      // Both reservations are needed: the frames pushed below point at nodes in each of the two
      // vectors, and growth would move them. size() is asked of vector forests only.
      fr.l->subForest.reserve(cs.size());
      fr.r->subForest.reserve(cs.size());
      for (const Kern::Tree<C>& c : cs) {
        Halves h = node(f, held, c);
        fr.l->subForest.push_back(std::move(h.first));
        fr.r->subForest.push_back(std::move(h.second));
        if (!c.subForest.onDemand()) todo.push_back({&c, &fr.l->subForest.back(), &fr.r->subForest.back()});
      }
    }
    return out;
  }

 private:
  // An on-demand forest is split once per child, that split shared by both halves.
  static Halves node(Fn& f, std::shared_ptr<Fn>& held, const Kern::Tree<C>& t) {
    auto p = f(t.rootLabel);
    Halves out{Kern::Tree<A>{std::move(p.first), {}}, Kern::Tree<B>{std::move(p.second), {}}};
    if (t.subForest.onDemand()) {
      // held is passed by reference through the whole build, so later on-demand nodes find it set
      // and share the same copy of f.
      if (!held) held = std::make_shared<Fn>(f);
      auto split = Kern::mapList(
          [held](const Kern::Tree<C>& c) {
            // The closure is const, and build wants a non-const reference to the pointer, hence
            // the local copy. It is already set, so no node below copies f again.
            std::shared_ptr<Fn> h = held;
            return build(*h, h, c);
          },
          t.subForest.list());
      // Each half is copied from the split pair, not moved, because the other projection reads the
      // same pair.
      out.first.subForest = Kern::Forest<A>(Kern::mapList([](const Halves& h) { return h.first; }, split));
      out.second.subForest = Kern::Forest<B>(Kern::mapList([](const Halves& h) { return h.second; }, split));
    }
    return out;
  }
};

// x at every node: the trees of one level are one node, made when a walk
// first goes below the level above.
template <class A>
Kern::Tree<A> repeatTree(const A& x) {
  // Without the defer this would call itself without end. x is captured by value, so the tree does
  // not depend on the argument's lifetime.
  auto below = Kern::Lazy<Kern::Tree<A>>::defer([x] { return repeatTree(x); });
  return Kern::Tree<A>{x, Kern::Forest<A>(Kern::repeatList(std::move(below)))};
}

}  // namespace detail

template <>
struct Semialign<Kern::TreeF> : SemialignBase<Kern::TreeF, Semialign<Kern::TreeF>> {
  template <class A, class B>
  static Kern::Tree<These<A, B>> align(const Kern::Tree<A>& s, const Kern::Tree<B>& t) {
    // nullptr says that nothing is held yet: the vector part reads s and t directly, and copies
    // are taken only if an on-demand forest turns up.
    return detail::AlignTree<A, B>::build(nullptr, s, t);
  }
};
template <>
struct Zip<Kern::TreeF> : ZipBase<Kern::TreeF, Zip<Kern::TreeF>> {
  template <class Fn, class A, class B, class C = std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>>
  static Kern::Tree<C> zipWith(Fn f, const Kern::Tree<A>& s, const Kern::Tree<B>& t) {
    // f is this call's own parameter and is used by reference while building; deferred forests
    // work on the copy in Held.
    return detail::ZipTree<Fn, A, B, C>::build(f, nullptr, s, t);
  }
};
template <>
struct Repeat<Kern::TreeF> {
  template <class A>
  static Kern::Tree<std::decay_t<A>> repeat(A&& x) {
    return detail::repeatTree<std::decay_t<A>>(std::forward<A>(x));
  }
};
template <>
struct Unzip<Kern::TreeF> : UnzipBase<Kern::TreeF, Unzip<Kern::TreeF>> {
  template <class Fn, class C, class P = std::remove_cvref_t<std::invoke_result_t<Fn&, const C&>>,
            class A = typename P::first_type, class B = typename P::second_type>
  static std::pair<Kern::Tree<A>, Kern::Tree<B>> unzipWith(Fn f, const Kern::Tree<C>& t) {
    // Stays empty, with no allocation, for a tree of vector forests alone. Otherwise the deferred
    // lists share ownership, so the copy of f outlives this local.
    std::shared_ptr<Fn> held;
    return detail::UnzipTree<Fn, C, A, B>::build(f, held, t);
  }
};

// ---- list padding zips ----------------------------------------------------

// One element per element of ys: f(optional x, y); the surplus of xs is dropped.
template <class Fn, class A, class B>
[[nodiscard]] auto lpadZipWith(Fn f, const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
  using T = These<A, B>;
  using C = std::remove_cvref_t<std::invoke_result_t<Fn&, std::optional<A>, const B&>>;
  // A local struct, because the walk has to call itself by name and a lambda cannot do that
  // directly.
  struct Walk {
    static Kern::LazyList<C> go(Fn f, Kern::LazyList<T> ts) {
      // mutable because the loop below moves the captured ts forward.
      return Kern::LazyList<C>::defer([f, ts]() mutable -> Kern::LazyList<C> {
        // This values give nothing; after the first one only This values follow.
        while (!ts.null() && ts.head().isThis()) ts = ts.tail();
        if (ts.null()) return Kern::LazyList<C>::nil();
        // A value that gets here is These or That, so right() is present and just the left side
        // needs a test. For xs = 1 and ys = a, b the calls are f(1, a) and f(empty, b).
        auto h = Kern::Lazy<C>::defer([f, t = ts.headCell()]() -> C {
          const T& x = t.value();
          return f(x.isThese() ? std::optional<A>(x.left()) : std::nullopt, x.right());
        });
        return Kern::LazyList<C>::cons(std::move(h), go(f, ts.tail()));
      });
    }
  };
  return Walk::go(std::move(f), detail::alignList(xs, ys));
}
template <class A, class B>
[[nodiscard]] auto lpadZip(const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
  return lpadZipWith([](std::optional<A> x, const B& y) { return std::pair(std::move(x), y); }, xs, ys);
}
// One element per element of xs: f(x, optional y).
template <class Fn, class A, class B>
[[nodiscard]] auto rpadZipWith(Fn f, const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
  // The lists are passed in swapped order so that xs sets the length; the lambda swaps the
  // arguments back for f.
  return lpadZipWith([f](std::optional<B> y, const A& x) { return f(x, std::move(y)); }, ys, xs);
}
template <class A, class B>
[[nodiscard]] auto rpadZip(const Kern::LazyList<A>& xs, const Kern::LazyList<B>& ys) {
  // Also swapped, with each pair put back in the order x, y: xs = 1, 2 and ys = a give (1, a) and
  // (2, empty).
  return lpadZipWith([](std::optional<B> y, const A& x) { return std::pair(x, std::move(y)); }, ys, xs);
}

}  // namespace Data::Semialign::Internal
