// The checked operations, written once against the IArray and MArray
// tables: construction, access, bulk updates, mutable operations,
// freezing, thawing and casting.
#pragma once

#include <Data/Array/Base/Boxed.hpp>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <type_traits>

namespace Data::Array::Base {

namespace detail {
// The pairs of a list, their indices turned into checked offsets as the
// walk reaches them.
template <class I, class R>
class CheckedPairs {
 public:
  CheckedPairs(const Bounds<I>& b, Int n, const R& ies) : b_(b), n_(n), ies_(&ies) {}
  class Iter {
   public:
    using It = decltype(std::ranges::begin(std::declval<const R&>()));
    Iter(It it, const CheckedPairs* o) : it_(std::move(it)), o_(o) {}
    auto operator*() const {
      const auto& p = *it_;
      return std::pair<Int, const std::remove_cvref_t<decltype(p.second)>&>(safeIndex<I>(o_->b_, o_->n_, p.first),
                                                                           p.second);
    }
    Iter& operator++() {
      ++it_;
      return *this;
    }
    template <class End>
    bool operator==(const End& e) const {
      return it_ == e;
    }

   private:
    It it_;
    const CheckedPairs* o_;
  };
  [[nodiscard]] Iter begin() const { return Iter(std::ranges::begin(*ies_), this); }
  [[nodiscard]] auto end() const { return std::ranges::end(*ies_); }

 private:
  Bounds<I> b_;
  Int n_;
  const R* ies_;
};
template <class I, class R>
CheckedPairs<I, R> checkedPairs(const Bounds<I>& b, Int n, const R& ies) {
  return CheckedPairs<I, R>(b, n, ies);
}
// At most n leading elements of es, paired with offsets 0, 1, ..., walked
// on demand: no element after the n-th is looked at.
template <class R>
class PrefixPairs {
 public:
  PrefixPairs(Int n, const R& es) : n_(n < 0 ? 0 : n), es_(&es) {}
  struct Sentinel {};
  class Iter {
   public:
    using It = decltype(std::ranges::begin(std::declval<const R&>()));
    using End = decltype(std::ranges::end(std::declval<const R&>()));
    Iter(It it, End end, Int n) : it_(std::move(it)), end_(std::move(end)), n_(n) {}
    std::pair<Int, std::ranges::range_reference_t<const R>> operator*() const { return {k_, *it_}; }
    Iter& operator++() {
      ++it_;
      ++k_;
      return *this;
    }
    bool operator==(Sentinel) const { return k_ == n_ || it_ == end_; }

   private:
    It it_;
    End end_;
    Int n_;
    Int k_ = 0;
  };
  [[nodiscard]] Iter begin() const { return Iter(std::ranges::begin(*es_), std::ranges::end(*es_), n_); }
  [[nodiscard]] Sentinel end() const noexcept { return {}; }

 private:
  Int n_;
  const R* es_;
};
template <class R>
PrefixPairs<R> prefixPairs(Int n, const R& es) {
  return PrefixPairs<R>(n, es);
}
}  // namespace detail

template <class I, class E>
using Assocs = std::initializer_list<std::pair<I, E>>;

// ---- defaults of the bulk IArray slots ----------------------------------------------------------

// For a table that fills bounds, numElements, unsafeArray and unsafeAt
// only: the elements go through a boxed copy (stored as given, f applied in
// list order to what the earlier pairs left), then into the table's own
// array type.
template <class D, class A>
struct IArrayDefaults {
  template <class R>
  [[nodiscard]] static A unsafeReplace(const A& a, R&& ies) {
    auto cells = copyOut(a);
    for (auto&& [k, e] : ies) cells[static_cast<std::size_t>(k)] = e;
    return rebuild(D::bounds(a), cells);
  }
  template <class F, class R>
  [[nodiscard]] static A unsafeAccum(F&& f, const A& a, R&& ies) {
    auto cells = copyOut(a);
    for (auto&& [k, v] : ies) cells[static_cast<std::size_t>(k)] = f(cells[static_cast<std::size_t>(k)], v);
    return rebuild(D::bounds(a), cells);
  }
  // The core negative-range failure, as the boxed construction raises it.
  template <class F, class R>
  [[nodiscard]] static A unsafeAccumArray(F&& f, const ElemOf<A>& e0, const Bounds<IndexOf<A>>& b, R&& ies) {
    const Int n = Kern::Ix<IndexOf<A>>::rangeSize(b);
    if (n < 0) negRange();
    std::vector<ElemOf<A>> cells(static_cast<std::size_t>(n), e0);
    for (auto&& [k, v] : ies) cells[static_cast<std::size_t>(k)] = f(cells[static_cast<std::size_t>(k)], v);
    return rebuild(b, cells);
  }

 private:
  static std::vector<ElemOf<A>> copyOut(const A& a) {
    std::vector<ElemOf<A>> out;
    const Int n = D::numElements(a);
    for (Int k = 0; k < n; ++k) out.push_back(D::unsafeAt(a, k));
    return out;
  }
  static A rebuild(const Bounds<IndexOf<A>>& b, const std::vector<ElemOf<A>>& cells) {
    return D::unsafeArray(b, detail::prefixPairs(static_cast<Int>(cells.size()), cells));
  }
};

// ---- immutable construction and access ----------------------------------------------------------

// array bounds [(i, e)]: positions named by no pair hold the table's
// default; the last pair for an index wins.
template <IArrayType A, class R>
[[nodiscard]] A array(const Bounds<IndexOf<A>>& b, const R& ies) {
  const Int n = safeRangeSize(b);
  return IArray<A>::unsafeArray(b, detail::checkedPairs(b, n, ies));
}
template <IArrayType A>
[[nodiscard]] A array(const Bounds<IndexOf<A>>& b, Assocs<IndexOf<A>, ElemOf<A>> ies) {
  return array<A, Assocs<IndexOf<A>, ElemOf<A>>>(b, ies);
}

// listArray bounds es: the first rangeSize elements at offsets 0, 1, ...
template <IArrayType A, class R>
[[nodiscard]] A listArray(const Bounds<IndexOf<A>>& b, const R& es) {
  const Int n = safeRangeSize(b);
  return IArray<A>::unsafeArray(b, detail::prefixPairs(n, es));
}
template <IArrayType A>
[[nodiscard]] A listArray(const Bounds<IndexOf<A>>& b, std::initializer_list<ElemOf<A>> es) {
  return listArray<A, std::initializer_list<ElemOf<A>>>(b, es);
}

// genArray bounds f: f of each index of the range, in order.
template <IArrayType A, class F>
[[nodiscard]] A genArray(const Bounds<IndexOf<A>>& b, F&& f) {
  const Int n = safeRangeSize(b);
  std::vector<std::pair<Int, ElemOf<A>>> ps;
  if (n > 0) {
    Int k = 0;
    for (const auto& i : Kern::Ix<IndexOf<A>>::range(b)) ps.emplace_back(k++, f(i));
  }
  return IArray<A>::unsafeArray(b, ps);
}

// (!): the element at an index, checked.
template <IArrayType A>
[[nodiscard]] decltype(auto) at(const A& a, const std::type_identity_t<IndexOf<A>>& i) {
  using T = IArray<A>;
  return T::unsafeAt(a, safeIndex<IndexOf<A>>(T::bounds(a), [&] { return T::numElements(a); }, i));
}

// (!?): the element at an index within the bounds, or nothing; no count
// test, except over an index type whose empty array has bounds that name
// an index (the unit).
template <IArrayType A>
[[nodiscard]] std::optional<ElemOf<A>> atMaybe(const A& a, const std::type_identity_t<IndexOf<A>>& i) {
  using T = IArray<A>;
  const auto b = T::bounds(a);
  if (!Kern::Ix<IndexOf<A>>::inRange(b, i)) return std::nullopt;
  const Int k = Kern::Ix<IndexOf<A>>::unsafeIndex(b, i);
  if constexpr (!EmptyBounds<IndexOf<A>>::exists)
    if (k >= T::numElements(a)) return std::nullopt;
  return T::unsafeAt(a, k);
}

template <IArrayType A>
[[nodiscard]] Bounds<IndexOf<A>> bounds(const A& a) {
  return IArray<A>::bounds(a);
}
template <IArrayType A>
[[nodiscard]] Int numElements(const A& a) {
  return IArray<A>::numElements(a);
}
template <IArrayType A>
[[nodiscard]] std::vector<IndexOf<A>> indices(const A& a) {
  return Kern::Ix<IndexOf<A>>::range(IArray<A>::bounds(a));
}
template <IArrayType A>
[[nodiscard]] std::vector<ElemOf<A>> elems(const A& a) {
  using T = IArray<A>;
  std::vector<ElemOf<A>> out;
  const Int n = T::numElements(a);
  if (n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) out.push_back(T::unsafeAt(a, k));
  return out;
}
template <IArrayType A>
[[nodiscard]] std::vector<std::pair<IndexOf<A>, ElemOf<A>>> assocs(const A& a) {
  using T = IArray<A>;
  const auto b = T::bounds(a);
  const Int n = T::numElements(a);
  std::vector<std::pair<IndexOf<A>, ElemOf<A>>> out;
  for (const auto& i : Kern::Ix<IndexOf<A>>::range(b)) out.emplace_back(i, T::unsafeAt(a, safeIndex<IndexOf<A>>(b, n, i)));
  return out;
}

// amap f a into the array type B (same bounds and count).
template <IArrayType B, IArrayType A, class F>
[[nodiscard]] B amap(F&& f, const A& a) {
  using T = IArray<A>;
  const Int n = T::numElements(a);
  std::vector<std::pair<Int, ElemOf<B>>> ps;
  if (n > 0) ps.reserve(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) ps.emplace_back(k, f(T::unsafeAt(a, k)));
  return IArray<B>::unsafeArray(T::bounds(a), ps);
}
template <IArrayType A, class F>
[[nodiscard]] A amap(F&& f, const A& a) {
  return amap<A, A>(std::forward<F>(f), a);
}

// ixmap new-bounds f a: the array whose element at i is a ! f(i); B's index
// type is the new one.
template <IArrayType B, IArrayType A, class F>
[[nodiscard]] B ixmap(const Bounds<IndexOf<B>>& nb, F&& f, const A& a) {
  using T = IArray<A>;
  const Int n2 = safeRangeSize(nb);
  const auto ob = T::bounds(a);
  const Int n = T::numElements(a);
  std::vector<std::pair<Int, ElemOf<B>>> ps;
  for (const auto& i : Kern::Ix<IndexOf<B>>::range(nb))
    ps.emplace_back(safeIndex<IndexOf<B>>(nb, n2, i), T::unsafeAt(a, safeIndex<IndexOf<A>>(ob, n, f(i))));
  return IArray<B>::unsafeArray(nb, ps);
}
template <IArrayType A, class F>
[[nodiscard]] A ixmap(const Bounds<IndexOf<A>>& nb, F&& f, const A& a) {
  return ixmap<A, A>(nb, std::forward<F>(f), a);
}

// listArrayST bounds es: a boxed STArray of the thread, the list's elements
// from offset 0 on and arrEleBottom after a short list; a negative range is
// the core failure, raised before anything is read.
template <class S, class I, class R>
[[nodiscard]] auto listArrayST(ST<S>, const Bounds<I>& b, const R& es) {
  using E = std::remove_cvref_t<std::ranges::range_value_t<R>>;
  using T = MArray<STArray<S, I, E>>;
  auto m = T::newArray_(b);
  Int k = 0;
  for (const auto& e : es) {
    if (k == m.count) break;
    T::unsafeWrite(m, k++, e);
  }
  return m;
}
// listUArrayST is newListArray under a second name.
template <MArrayType A, class R>
[[nodiscard]] A listUArrayST(const Bounds<IndexOf<A>>& b, const R& es);

// ---- bulk updates ---------------------------------------------------------------------------------

// (//): a new array with the pairs' elements at their indices, in order.
template <IArrayType A, class R>
[[nodiscard]] A replace(const A& a, const R& ies) {
  using T = IArray<A>;
  return T::unsafeReplace(a, detail::checkedPairs(T::bounds(a), T::numElements(a), ies));
}
template <IArrayType A>
[[nodiscard]] A replace(const A& a, Assocs<IndexOf<A>, ElemOf<A>> ies) {
  return replace<A, Assocs<IndexOf<A>, ElemOf<A>>>(a, ies);
}

// accum f a ies: each element named becomes f(element, value), in order.
template <IArrayType A, class F, class R>
[[nodiscard]] A accum(F&& f, const A& a, const R& ies) {
  using T = IArray<A>;
  return T::unsafeAccum(std::forward<F>(f), a, detail::checkedPairs(T::bounds(a), T::numElements(a), ies));
}
template <IArrayType A, class F, class V = ElemOf<A>>
[[nodiscard]] A accum(F&& f, const A& a, Assocs<IndexOf<A>, V> ies) {
  return accum<A, F, Assocs<IndexOf<A>, V>>(std::forward<F>(f), a, ies);
}

// accumArray f e0 bounds ies: every element starts as e0, then the pairs combine.
template <IArrayType A, class F, class R>
[[nodiscard]] A accumArray(F&& f, const ElemOf<A>& e0, const Bounds<IndexOf<A>>& b, const R& ies) {
  const Int n = safeRangeSize(b);
  return IArray<A>::unsafeAccumArray(std::forward<F>(f), e0, b, detail::checkedPairs(b, n, ies));
}
template <IArrayType A, class F, class V = ElemOf<A>>
[[nodiscard]] A accumArray(F&& f, const ElemOf<A>& e0, const Bounds<IndexOf<A>>& b, Assocs<IndexOf<A>, V> ies) {
  return accumArray<A, F, Assocs<IndexOf<A>, V>>(std::forward<F>(f), e0, b, ies);
}

// ---- mutable operations -----------------------------------------------------------------------------

template <MArrayType A>
[[nodiscard]] Bounds<IndexOf<A>> getBounds(const A& a) {
  return MArray<A>::getBounds(a);
}
template <MArrayType A>
[[nodiscard]] Int getNumElements(const A& a) {
  return MArray<A>::getNumElements(a);
}
template <MArrayType A>
[[nodiscard]] A newArray(const Bounds<IndexOf<A>>& b, const ElemOf<A>& v) {
  return MArray<A>::newArray(b, v);
}
template <MArrayType A>
[[nodiscard]] A newArray_(const Bounds<IndexOf<A>>& b) {
  return MArray<A>::newArray_(b);
}
template <MArrayType A>
[[nodiscard]] A unsafeNewArray_(const Bounds<IndexOf<A>>& b) {
  return MArray<A>::unsafeNewArray_(b);
}

// newListArray bounds es: newArray_, then the list from offset 0 on.
template <MArrayType A, class R>
[[nodiscard]] A newListArray(const Bounds<IndexOf<A>>& b, const R& es) {
  using T = MArray<A>;
  A m = T::newArray_(b);
  Int k = 0, n = -1;
  for (const auto& e : es) {
    if (n < 0) n = safeRangeSize(b);
    if (k == n) break;
    T::unsafeWrite(m, k++, e);
  }
  return m;
}
template <MArrayType A>
[[nodiscard]] A newListArray(const Bounds<IndexOf<A>>& b, std::initializer_list<ElemOf<A>> es) {
  return newListArray<A, std::initializer_list<ElemOf<A>>>(b, es);
}

template <MArrayType A, class R>
A listUArrayST(const Bounds<IndexOf<A>>& b, const R& es) {
  return newListArray<A>(b, es);
}

// newGenArray bounds f: f(i) run for each index in order, then its write.
template <MArrayType A, class F>
[[nodiscard]] A newGenArray(const Bounds<IndexOf<A>>& b, F&& f) {
  using T = MArray<A>;
  A m = T::newArray_(b);
  std::optional<Int> n;
  for (const auto& i : Kern::Ix<IndexOf<A>>::range(b)) {
    ElemOf<A> e = f(i);
    if (!n) n = safeRangeSize(b);
    T::unsafeWrite(m, safeIndex<IndexOf<A>>(b, *n, i), e);
  }
  return m;
}

namespace detail {
template <MArrayType A>
Int checkedOffset(const A& a, const IndexOf<A>& i) {
  using T = MArray<A>;
  const auto b = T::getBounds(a);
  const Int n = T::getNumElements(a);
  return safeIndex<IndexOf<A>>(b, n, i);
}
}  // namespace detail

// The reads have no [[nodiscard]]: a boxed read is also made for the failure a placeholder raises.
template <MArrayType A>
ElemOf<A> readArray(const A& a, const std::type_identity_t<IndexOf<A>>& i) {
  return MArray<A>::unsafeRead(a, detail::checkedOffset(a, i));
}
template <MArrayType A>
void writeArray(const A& a, const std::type_identity_t<IndexOf<A>>& i, const ElemOf<A>& e) {
  MArray<A>::unsafeWrite(a, detail::checkedOffset(a, i), e);
}
// modifyArray: the element becomes f(element); a deferred element type
// keeps f's application deferred.
template <MArrayType A, class F>
void modifyArray(const A& a, const std::type_identity_t<IndexOf<A>>& i, F&& f) {
  using T = MArray<A>;
  const Int k = detail::checkedOffset(a, i);
  ElemOf<A> x = T::unsafeRead(a, k);
  if constexpr (Kern::isLazy<ElemOf<A>>)
    T::unsafeWrite(a, k, ElemOf<A>::defer([f, x]() { return f(x); }));
  else
    T::unsafeWrite(a, k, f(x));
}
// modifyArray': f(element) is evaluated before the write, so a failure leaves the old element.
template <MArrayType A, class F>
void modifyArrayPrime(const A& a, const std::type_identity_t<IndexOf<A>>& i, F&& f) {
  using T = MArray<A>;
  const Int k = detail::checkedOffset(a, i);
  ElemOf<A> y = f(T::unsafeRead(a, k));
  Kern::whnf(y);
  T::unsafeWrite(a, k, y);
}

template <MArrayType A>
[[nodiscard]] std::vector<ElemOf<A>> getElems(const A& a) {
  using T = MArray<A>;
  (void)T::getBounds(a);
  const Int n = T::getNumElements(a);
  std::vector<ElemOf<A>> out;
  if (n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) out.push_back(T::unsafeRead(a, k));
  return out;
}
template <MArrayType A>
[[nodiscard]] std::vector<std::pair<IndexOf<A>, ElemOf<A>>> getAssocs(const A& a) {
  using T = MArray<A>;
  const auto b = T::getBounds(a);
  const Int n = T::getNumElements(a);
  std::vector<std::pair<IndexOf<A>, ElemOf<A>>> out;
  for (const auto& i : Kern::Ix<IndexOf<A>>::range(b)) out.emplace_back(i, T::unsafeRead(a, safeIndex<IndexOf<A>>(b, n, i)));
  return out;
}

// mapArray f a into the mutable array type B.
template <MArrayType B, MArrayType A, class F>
[[nodiscard]] B mapArray(F&& f, const A& a) {
  using T = MArray<A>;
  const auto b = T::getBounds(a);
  const Int n = T::getNumElements(a);
  B r = MArray<B>::newArray_(b);
  for (Int k = 0; k < n; ++k) MArray<B>::unsafeWrite(r, k, f(T::unsafeRead(a, k)));
  return r;
}
template <MArrayType A, class F>
[[nodiscard]] A mapArray(F&& f, const A& a) {
  return mapArray<A, A>(std::forward<F>(f), a);
}

// mapIndices new-bounds f a: the element at i' is a's element at f(i').
template <MArrayType B, MArrayType A, class F>
[[nodiscard]] B mapIndices(const Bounds<IndexOf<B>>& nb, F&& f, const A& a) {
  B r = MArray<B>::newArray_(nb);
  const Int n2 = MArray<B>::getNumElements(r);
  for (const auto& i : Kern::Ix<IndexOf<B>>::range(nb)) {
    ElemOf<A> e = readArray(a, f(i));
    MArray<B>::unsafeWrite(r, safeIndex<IndexOf<B>>(nb, n2, i), e);
  }
  return r;
}
template <MArrayType A, class F>
[[nodiscard]] A mapIndices(const Bounds<IndexOf<A>>& nb, F&& f, const A& a) {
  return mapIndices<A, A>(nb, std::forward<F>(f), a);
}

// ---- freezing, thawing and casting ------------------------------------------------------------------

// freeze: every element read now, the immutable array built as listArray builds it.
template <IArrayType B, MArrayType A>
[[nodiscard]] B freeze(const A& a) {
  using T = MArray<A>;
  const auto b = T::getBounds(a);
  const Int n = T::getNumElements(a);
  std::vector<ElemOf<A>> es;
  for (Int k = 0; k < n; ++k) es.push_back(T::unsafeRead(a, k));
  const Int m = safeRangeSize(b);
  return IArray<B>::unsafeArray(b, detail::prefixPairs(m, es));
}
// thaw: newArray_, then every element written in offset order.
template <MArrayType B, IArrayType A>
[[nodiscard]] B thaw(const A& a) {
  using T = IArray<A>;
  const auto b = T::bounds(a);
  B r = MArray<B>::newArray_(b);
  // The elements a holds: fewer than its bounds name only for the empty
  // array of an index type with no empty range.
  const Int m = std::min(safeRangeSize(b), T::numElements(a));
  for (Int k = 0; k < m; ++k) MArray<B>::unsafeWrite(r, k, T::unsafeAt(a, k));
  return r;
}
// The generic unsafe forms copy as the plain ones do.
template <IArrayType B, MArrayType A>
[[nodiscard]] B unsafeFreeze(const A& a) {
  return freeze<B>(a);
}
template <MArrayType B, IArrayType A>
[[nodiscard]] B unsafeThaw(const A& a) {
  return thaw<B>(a);
}

// The unboxed block forms: a whole-block copy, or the same block.
template <class S, class I, class E>
[[nodiscard]] UArray<I, E> freezeSTUArray(const STUArray<S, I, E>& a) {
  return {a.lower, a.upper, a.count, copyPayload(a.payload)};
}
template <class S, class I, class E>
[[nodiscard]] STUArray<S, I, E> thawSTUArray(const UArray<I, E>& a) {
  return {a.lower, a.upper, a.count, copyPayload(a.payload)};
}
template <class S, class I, class E>
[[nodiscard]] UArray<I, E> unsafeFreezeSTUArray(const STUArray<S, I, E>& a) {
  return {a.lower, a.upper, a.count, a.payload};
}
template <class S, class I, class E>
[[nodiscard]] STUArray<S, I, E> unsafeThawSTUArray(const UArray<I, E>& a) {
  return {a.lower, a.upper, a.count, a.payload};
}
// The context form: thawSTUArray<S> named through the context (st).
template <class S, class I, class E>
[[nodiscard]] STUArray<S, I, E> thawSTUArray(ST<S>, const UArray<I, E>& a) {
  return thawSTUArray<S>(a);
}
template <class S, class I, class E>
[[nodiscard]] STUArray<S, I, E> unsafeThawSTUArray(ST<S>, const UArray<I, E>& a) {
  return unsafeThawSTUArray<S>(a);
}

// castSTUArray: the same block read as another element type. A cast whose
// count of the new width would not fit in the block is refused, since the
// checked operations test offsets against the unchanged count.
[[noreturn]] void castTooWide(Int count, Int bytes, Int needed);
template <class E2, class S, class I, class E>
[[nodiscard]] STUArray<S, I, E2> castSTUArray(const STUArray<S, I, E>& a) {
  const Int need = UElem<E2>::width == 0 ? bOOL_SCALE(a.count) : a.count * UElem<E2>::width;
  if ((UElem<E2>::width > 1 && a.count > INT64_MAX / UElem<E2>::width) || need > payloadBytes(a.payload)) [[unlikely]]
    castTooWide(a.count, payloadBytes(a.payload), need);
  return {a.lower, a.upper, a.count, a.payload};
}

// The boxed forms of the I/O context.
template <class I, class E>
[[nodiscard]] Array<I, E> freezeIOArray(const IOArray<I, E>& a) {
  return {a.st.lower, a.st.upper, a.st.count, detail::copyCells<E>(a.st.elems)};
}
template <class I, class E>
[[nodiscard]] IOArray<I, E> thawIOArray(const Array<I, E>& a) {
  return {{a.lower, a.upper, a.count, detail::copyCells<E>(a.elems)}};
}
template <class I, class E>
[[nodiscard]] Array<I, E> unsafeFreezeIOArray(const IOArray<I, E>& a) {
  return {a.st.lower, a.st.upper, a.st.count, a.st.elems};
}
template <class I, class E>
[[nodiscard]] IOArray<I, E> unsafeThawIOArray(const Array<I, E>& a) {
  return {{a.lower, a.upper, a.count, std::const_pointer_cast<detail::Cells<E>>(a.elems)}};
}

// runSTUArray / runSTArray: run f in a fresh state thread and hand its
// array over as immutable, without a copy.
template <class F>
[[nodiscard]] auto runSTUArray(F&& f) {
  struct Thread {};
  auto m = std::forward<F>(f)(ST<Thread>{});
  using M = decltype(m);
  return UArray<IndexOf<M>, ElemOf<M>>{m.lower, m.upper, m.count, std::move(m.payload)};
}
template <class F>
[[nodiscard]] auto runSTArray(F&& f) {
  struct Thread {};
  auto m = std::forward<F>(f)(ST<Thread>{});
  using M = decltype(m);
  return Array<IndexOf<M>, ElemOf<M>>{m.lower, m.upper, m.count, std::move(m.elems)};
}

// The array types of a context: STUArrayOf<decltype(st), I, E>.
template <class M, class I, class E>
using STUArrayOf = STUArray<Control::Monad::ST::StateOf<M>, I, E>;
template <class M, class I, class E>
using STArrayOf = STArray<Control::Monad::ST::StateOf<M>, I, E>;

}  // namespace Data::Array::Base
