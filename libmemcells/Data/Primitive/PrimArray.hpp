// Typed arrays of unboxed elements: PrimArray<T> (immutable) and
// MutablePrimArray<S, T> (mutable in the state thread S).
//
// Both are one handle to a byte array; the element count is its byte length
// divided by the element width. Offsets and counts are in elements and are
// not checked. Folds, maps and traversals are at the end of this header.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Data/Primitive/Types.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/IndexIterator.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>
#include <Kern/TyCon.hpp>

#include <compare>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Primitive {

namespace detail {

// Elements as the array reads them, by index from a base address.
template <class T>
struct PrimAt {
  const void* base = nullptr;
  T operator()(std::ptrdiff_t i) const { return Prim<T>::indexOffAddrRaw(base, i); }
};
template <class T>
using PrimIterator = Kern::detail::IndexIterator<PrimAt<T>>;

[[noreturn]] void primArrayFromListNError(bool tooShort);

}  // namespace detail

template <IsPrim T>
class PrimArray {
 public:
  using value_type = T;
  using iterator = detail::PrimIterator<T>;

  // The shared empty array.
  PrimArray() noexcept = default;
  explicit PrimArray(ByteArray b) noexcept : b_(std::move(b)) {}
  // The elements of the list in order (primArrayFromList).
  PrimArray(std::initializer_list<T> xs);

  [[nodiscard]] const ByteArray& byteArray() const& noexcept { return b_; }
  [[nodiscard]] ByteArray byteArray() && noexcept { return std::move(b_); }

  [[nodiscard]] Int size() const noexcept { return b_.size() / Prim<T>::sizeOfTypeRaw(); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  T operator[](Int i) const { return Prim<T>::indexByteArrayRaw(b_, i); }
  const void* data() const noexcept { return b_.contents(); }

  [[nodiscard]] iterator begin() const noexcept { return iterator(detail::PrimAt<T>{b_.contents()}, 0); }
  [[nodiscard]] iterator end() const noexcept { return iterator(detail::PrimAt<T>{b_.contents()}, size()); }

  [[nodiscard]] const Internal::BlockRef& block() const noexcept { return b_.block(); }

  // The text form, on a stream.
  // clang-format off
  friend std::ostream& operator<<(std::ostream& os, const PrimArray& x)
      requires Kern::Showable<PrimArray> {
    return Kern::showTo(os, x);
  }
  // clang-format on

 private:
  ByteArray b_;
};

template <class S, IsPrim T>
class MutablePrimArray {
 public:
  using state_type = S;
  using value_type = T;

  MutablePrimArray() noexcept = default;
  explicit MutablePrimArray(MutableByteArray<S> b) noexcept : b_(std::move(b)) {}

  [[nodiscard]] const MutableByteArray<S>& byteArray() const& noexcept { return b_; }
  [[nodiscard]] MutableByteArray<S> byteArray() && noexcept { return std::move(b_); }

  [[nodiscard]] Int size() const noexcept { return b_.size() / Prim<T>::sizeOfTypeRaw(); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  void* data() const noexcept { return b_.contents(); }
  // The elements as they are at each read, in index order.
  [[nodiscard]] detail::PrimIterator<T> begin() const noexcept {
    return detail::PrimIterator<T>(detail::PrimAt<T>{b_.contents()}, 0);
  }
  [[nodiscard]] detail::PrimIterator<T> end() const noexcept {
    return detail::PrimIterator<T>(detail::PrimAt<T>{b_.contents()}, size());
  }

  [[nodiscard]] const Internal::BlockRef& block() const noexcept { return b_.block(); }
  // Identity of storage.
  friend bool operator==(const MutablePrimArray& a, const MutablePrimArray& b) noexcept { return Kern::ptrEq(a, b); }

 private:
  MutableByteArray<S> b_;
};

}  // namespace Data::Primitive

template <class T>
struct Kern::PtrEq<::Data::Primitive::PrimArray<T>>
    : ::Data::Primitive::Internal::SameBlock<::Data::Primitive::PrimArray<T>> {};
template <class S, class T>
struct Kern::PtrEq<::Data::Primitive::MutablePrimArray<S, T>>
    : ::Data::Primitive::Internal::SameBlock<::Data::Primitive::MutablePrimArray<S, T>> {};

namespace Data::Primitive {

// ---- allocation and size ----------------------------------------------------

// Element counts whose byte size overflows raise the arithmetic overflow
// exception instead of wrapping to a small allocation.
template <IsPrim T, PrimMonad M>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> newPrimArray(const M&, Int n) {
  return MutablePrimArray<StateOf<M>, T>(
      MutableByteArray<StateOf<M>>(Internal::allocateBlock(Internal::byteCount(n, Prim<T>::sizeOfTypeRaw()))));
}

template <IsPrim T, PrimMonad M>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> newPinnedPrimArray(const M&, Int n) {
  return MutablePrimArray<StateOf<M>, T>(
      MutableByteArray<StateOf<M>>(Internal::allocateBlock(Internal::byteCount(n, Prim<T>::sizeOfTypeRaw()), true)));
}

template <IsPrim T, PrimMonad M>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> newAlignedPinnedPrimArray(const M&, Int n) {
  return MutablePrimArray<StateOf<M>, T>(MutableByteArray<StateOf<M>>(
      Internal::allocateBlock(Internal::byteCount(n, Prim<T>::sizeOfTypeRaw()), true, Prim<T>::alignmentOfTypeRaw())));
}

// Continue with the returned array only; it may be the same storage.
template <class S, class T>
MutablePrimArray<S, T> resizeMutablePrimArray(MutablePrimArray<S, T> a, Int n) {
  return MutablePrimArray<S, T>(
      resizeMutableByteArray(std::move(a).byteArray(), Internal::byteCount(n, Prim<T>::sizeOfTypeRaw())));
}

// In place; n must not exceed the current count.
template <class S, class T>
void shrinkMutablePrimArray(const MutablePrimArray<S, T>& a, Int n) noexcept {
  shrinkMutableByteArray(a.byteArray(), n * Prim<T>::sizeOfTypeRaw());
}

template <class S, class T>
[[nodiscard]] Int getSizeofMutablePrimArray(const MutablePrimArray<S, T>& a) noexcept {
  return a.size();
}

template <class S, class T>
[[nodiscard]] Int sizeofMutablePrimArray(const MutablePrimArray<S, T>& a) noexcept {
  return a.size();
}

template <class T>
[[nodiscard]] Int sizeofPrimArray(const PrimArray<T>& a) noexcept {
  return a.size();
}

// ---- element access ---------------------------------------------------------

template <class S, class T>
[[nodiscard]] T readPrimArray(const MutablePrimArray<S, T>& a, Int i) {
  return Prim<T>::readByteArrayRaw(a.byteArray(), i);
}

template <class S, class T>
void writePrimArray(const MutablePrimArray<S, T>& a, Int i, const std::type_identity_t<T>& x) {
  Prim<T>::writeByteArrayRaw(a.byteArray(), i, x);
}

template <class T>
[[nodiscard]] T indexPrimArray(const PrimArray<T>& a, Int i) {
  return Prim<T>::indexByteArrayRaw(a.byteArray(), i);
}

// ---- copying and filling ----------------------------------------------------

template <class S, class T>
void copyMutablePrimArray(const MutablePrimArray<S, T>& dst, Int doff, const MutablePrimArray<S, T>& src, Int soff,
                          Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  copyMutableByteArray(dst.byteArray(), doff * w, src.byteArray(), soff * w, n * w);
}

template <class S, class T>
void copyPrimArray(const MutablePrimArray<S, T>& dst, Int doff, const PrimArray<T>& src, Int soff, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  copyByteArray(dst.byteArray(), doff * w, src.byteArray(), soff * w, n * w);
}

template <class T>
void copyPrimArrayToPtr(T* dst, const PrimArray<T>& src, Int soff, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  std::memcpy(static_cast<void*>(dst), src.byteArray().contents() + soff * w, static_cast<std::size_t>(n * w));
}

template <class S, class T>
void copyMutablePrimArrayToPtr(T* dst, const MutablePrimArray<S, T>& src, Int soff, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  std::memcpy(static_cast<void*>(dst), src.byteArray().contents() + soff * w, static_cast<std::size_t>(n * w));
}

template <class S, class T>
void copyPtrToMutablePrimArray(const MutablePrimArray<S, T>& dst, Int doff, const T* src, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  std::memcpy(dst.byteArray().contents() + doff * w, static_cast<const void*>(src), static_cast<std::size_t>(n * w));
}

template <class S, class T>
void setPrimArray(const MutablePrimArray<S, T>& a, Int off, Int n, const std::type_identity_t<T>& x) {
  Prim<T>::setByteArrayRaw(a.byteArray(), off, n, x);
}

// ---- freezing, thawing, cloning ---------------------------------------------

template <class S, class T>
[[nodiscard]] PrimArray<T> unsafeFreezePrimArray(MutablePrimArray<S, T> a) noexcept {
  return PrimArray<T>(unsafeFreezeByteArray(std::move(a).byteArray()));
}

template <PrimMonad M, class T>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> unsafeThawPrimArray(const M& m, PrimArray<T> a) noexcept {
  return MutablePrimArray<StateOf<M>, T>(unsafeThawByteArray(m, std::move(a).byteArray()));
}

template <class S, class T>
[[nodiscard]] MutablePrimArray<S, T> cloneMutablePrimArray(const MutablePrimArray<S, T>& src, Int off, Int n) {
  MutablePrimArray<S, T> r(
      MutableByteArray<S>(Internal::allocateBlock(Internal::byteCount(n, Prim<T>::sizeOfTypeRaw()))));
  copyMutablePrimArray(r, 0, src, off, n);
  return r;
}

template <class S, class T>
[[nodiscard]] PrimArray<T> freezePrimArray(const MutablePrimArray<S, T>& src, Int off, Int n) {
  return unsafeFreezePrimArray(cloneMutablePrimArray(src, off, n));
}

template <PrimMonad M, class T>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> thawPrimArray(const M& m, const PrimArray<T>& src, Int off, Int n) {
  auto r = newPrimArray<T>(m, n);
  copyPrimArray(r, 0, src, off, n);
  return r;
}

template <class T>
[[nodiscard]] PrimArray<T> clonePrimArray(const PrimArray<T>& src, Int off, Int n) {
  const Int w = Prim<T>::sizeOfTypeRaw();
  Internal::BlockRef b = Internal::allocateBlock(Internal::byteCount(n, w));
  if (n > 0) std::memcpy(b->payload(), src.byteArray().contents() + off * w, static_cast<std::size_t>(n * w));
  return PrimArray<T>(ByteArray(std::move(b)));
}

// Runs f in a fresh local state thread and yields its array frozen without
// a copy.
template <class F>
auto runPrimArray(F&& f) {
  struct Thread {};
  auto a = std::invoke(std::forward<F>(f), ST<Thread>{});
  return unsafeFreezePrimArray(std::move(a));
}

// ---- identity, pinning, addresses -------------------------------------------

template <class S, class T>
[[nodiscard]] bool sameMutablePrimArray(const MutablePrimArray<S, T>& a, const MutablePrimArray<S, T>& b) noexcept {
  return Kern::ptrEq(a, b);
}

template <class T>
[[nodiscard]] bool isPrimArrayPinned(const PrimArray<T>& a) noexcept {
  return a.byteArray().pinned();
}

template <class S, class T>
[[nodiscard]] bool isMutablePrimArrayPinned(const MutablePrimArray<S, T>& a) noexcept {
  return a.byteArray().pinned();
}

template <class T>
[[nodiscard]] const T* primArrayContents(const PrimArray<T>& a) noexcept {
  return static_cast<const T*>(a.data());
}

template <class S, class T>
[[nodiscard]] T* mutablePrimArrayContents(const MutablePrimArray<S, T>& a) noexcept {
  return static_cast<T*>(a.data());
}

// The array is held by the caller's reference while f runs.
template <PrimBase M, class T, class F>
decltype(auto) withPrimArrayContents(const M&, const PrimArray<T>& a, F&& f) {
  return std::invoke(std::forward<F>(f), primArrayContents(a));
}

template <PrimBase M, class S, class T, class F>
decltype(auto) withMutablePrimArrayContents(const M&, const MutablePrimArray<S, T>& a, F&& f) {
  return std::invoke(std::forward<F>(f), mutablePrimArrayContents(a));
}

// ---- conversions ------------------------------------------------------------

template <IsPrim T>
[[nodiscard]] PrimArray<T> emptyPrimArray() noexcept {
  return PrimArray<T>();
}

template <class T>
[[nodiscard]] ByteArray primArrayToByteArray(PrimArray<T> a) noexcept {
  return std::move(a).byteArray();
}

template <IsPrim T>
[[nodiscard]] PrimArray<T> byteArrayToPrimArray(ByteArray b) noexcept {
  return PrimArray<T>(std::move(b));
}

// The bare byte array of exactly n elements of a range, raising the length
// errors; a range longer than n is read only to its (n + 1)-th element.
template <IsPrim T, std::ranges::input_range R>
[[nodiscard]] ByteArray primArrayFromListNRaw(Int n, R&& xs) {
  return detail::elementsFromListN<T>(n, std::forward<R>(xs), &detail::primArrayFromListNError);
}

template <IsPrim T, std::ranges::input_range R>
[[nodiscard]] PrimArray<T> primArrayFromListN(Int n, R&& xs) {
  return PrimArray<T>(primArrayFromListNRaw<T>(n, std::forward<R>(xs)));
}

template <IsPrim T>
[[nodiscard]] PrimArray<T> primArrayFromListN(Int n, std::initializer_list<T> xs) {
  return primArrayFromListN<T>(n, std::span<const T>(xs.begin(), xs.size()));
}

// The length is taken first (walking the range, not reading its elements).
template <IsPrim T, std::ranges::input_range R>
[[nodiscard]] PrimArray<T> primArrayFromList(R&& xs) {
  if constexpr (std::ranges::forward_range<R>) {
    Int n = static_cast<Int>(std::ranges::distance(xs));
    return primArrayFromListN<T>(n, std::forward<R>(xs));
  } else {
    std::vector<std::ranges::range_value_t<R>> buf;
    for (auto&& x : xs) buf.push_back(std::forward<decltype(x)>(x));
    return primArrayFromListN<T>(static_cast<Int>(buf.size()), buf);
  }
}

template <IsPrim T>
[[nodiscard]] PrimArray<T> primArrayFromList(std::initializer_list<T> xs) {
  return primArrayFromListN<T>(static_cast<Int>(xs.size()), std::span<const T>(xs.begin(), xs.size()));
}

template <IsPrim T>
PrimArray<T>::PrimArray(std::initializer_list<T> xs) : PrimArray(primArrayFromList<T>(xs)) {}

// The elements in ascending order, each read when it is demanded; the view
// keeps the array alive.
template <IsPrim T>
class PrimArrayList {
 public:
  PrimArrayList() = default;
  explicit PrimArrayList(PrimArray<T> a) noexcept : a_(std::move(a)) {}
  [[nodiscard]] detail::PrimIterator<T> begin() const noexcept { return a_.begin(); }
  [[nodiscard]] detail::PrimIterator<T> end() const noexcept { return a_.end(); }
  [[nodiscard]] Int size() const noexcept { return a_.size(); }
  [[nodiscard]] bool empty() const noexcept { return a_.size() == 0; }
  [[nodiscard]] T operator[](Int i) const { return a_[i]; }

 private:
  PrimArray<T> a_;
};

template <class T>
PrimArrayList<T> primArrayToList(PrimArray<T> a) noexcept {
  return PrimArrayList<T>(std::move(a));
}

// ---- instances: equality and ordering ---------------------------------------

namespace detail {

// The core library's ordering of one element: GT whenever the two are
// neither less nor equal (a NaN on either side).
template <class T>
[[nodiscard]] Kern::Ordering comparePrimElement(const T& a, const T& b) {
  if (a < b) return Kern::Ordering::LT;
  if (a == b) return Kern::Ordering::EQ;
  return Kern::Ordering::GT;
}

template <class T>
[[nodiscard]] Int elementCountChecked(Int bytes) {
  return elementCount(bytes, Prim<T>::sizeOfTypeRaw());
}

}  // namespace detail

// Same storage is equal without reading; else equal byte lengths and equal
// elements, compared from the last to the first.
template <class T>
bool operator==(const PrimArray<T>& x, const PrimArray<T>& y) {
  if (Kern::ptrEq(x, y)) return true;
  const Int bx = x.byteArray().size();
  if (bx != y.byteArray().size()) return false;
  const Int n = detail::elementCountChecked<T>(bx);
  for (Int i = n - 1; i >= 0; --i)
    if (!(Prim<T>::indexOffAddrRaw(x.data(), i) == Prim<T>::indexOffAddrRaw(y.data(), i))) return false;
  return true;
}

// Lexicographic; when one is a prefix of the other, the shorter byte length
// is the smaller.
template <class T>
[[nodiscard]] Kern::Ordering compare(const PrimArray<T>& x, const PrimArray<T>& y) {
  if (Kern::ptrEq(x, y)) return Kern::Ordering::EQ;
  const Int bx = x.byteArray().size(), by = y.byteArray().size();
  const Int n = detail::elementCountChecked<T>(bx < by ? bx : by);
  for (Int i = 0; i < n; ++i) {
    Kern::Ordering o =
        detail::comparePrimElement(Prim<T>::indexOffAddrRaw(x.data(), i), Prim<T>::indexOffAddrRaw(y.data(), i));
    if (o != Kern::Ordering::EQ) return o;
  }
  return bx < by ? Kern::Ordering::LT : bx > by ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

// The relational operators all derive from <= (compare is not GT), so that
// they keep their meaning when an element comparison is unordered.
template <class T>
bool operator<=(const PrimArray<T>& x, const PrimArray<T>& y) {
  return compare(x, y) != Kern::Ordering::GT;
}
template <class T>
bool operator<(const PrimArray<T>& x, const PrimArray<T>& y) {
  return !(y <= x);
}
template <class T>
bool operator>(const PrimArray<T>& x, const PrimArray<T>& y) {
  return !(x <= y);
}
template <class T>
bool operator>=(const PrimArray<T>& x, const PrimArray<T>& y) {
  return y <= x;
}
template <class T>
[[nodiscard]] const PrimArray<T>& max(const PrimArray<T>& x, const PrimArray<T>& y) {
  return x <= y ? y : x;
}
template <class T>
[[nodiscard]] const PrimArray<T>& min(const PrimArray<T>& x, const PrimArray<T>& y) {
  return x <= y ? x : y;
}
// The three-way form of compare; the relational operators above keep their
// own definitions (so their meaning with unordered elements), which overload
// resolution prefers.
template <class T>
std::weak_ordering operator<=>(const PrimArray<T>& x, const PrimArray<T>& y) {
  return Kern::toStd(compare(x, y));
}

// ---- instances: concatenation, deep evaluation ------------------------------

// Always a new array, even when one side is empty; every byte is copied.
template <class T>
[[nodiscard]] PrimArray<T> append(const PrimArray<T>& x, const PrimArray<T>& y) {
  return PrimArray<T>(appendByteArray(x.byteArray(), y.byteArray()));
}

template <class T>
[[nodiscard]] PrimArray<T> mconcat(const std::vector<PrimArray<T>>& xs) {
  std::vector<ByteArray> bs;
  bs.reserve(xs.size());
  for (const PrimArray<T>& x : xs) bs.push_back(x.byteArray());
  return PrimArray<T>(concatByteArrays(bs));
}

template <class T>
[[nodiscard]] PrimArray<T> sconcat(const PrimArray<T>& x, const std::vector<PrimArray<T>>& xs) {
  std::vector<ByteArray> bs;
  bs.reserve(xs.size() + 1);
  bs.push_back(x.byteArray());
  for (const PrimArray<T>& y : xs) bs.push_back(y.byteArray());
  return PrimArray<T>(concatByteArrays(bs));
}

template <class T>
[[nodiscard]] PrimArray<T> stimes(Int k, const PrimArray<T>& x) {
  return PrimArray<T>(stimesByteArray(k, x.byteArray()));
}

// Nothing deeper than the handle to evaluate.
template <class T>
void rnf(const PrimArray<T>&) noexcept {}
template <class S, class T>
void rnf(const MutablePrimArray<S, T>&) noexcept {}

// ---- folds ------------------------------------------------------------------

namespace detail {

template <class T, class B, class F>
class PrimFoldrRest {
 public:
  PrimFoldrRest(const F& f, const B& z, const void* base, Int i, Int n) noexcept
      : f_(f), z_(z), base_(base), i_(i), n_(n) {}
  B operator()() const {
    if (i_ >= n_) return z_;
    return std::invoke(f_, Prim<T>::indexOffAddrRaw(base_, i_), PrimFoldrRest(f_, z_, base_, i_ + 1, n_));
  }

 private:
  const F& f_;
  const B& z_;
  const void* base_;
  Int i_, n_;
};

}  // namespace detail

// Lazy right fold: f(x, rest), where rest() gives the fold of the elements
// after x, computed only when called, so f may stop early. The depth of the
// call chain is the number of elements f goes through; for a fold over every
// element use foldrPrimArrayPrime.
template <class T, class F, class B>
[[nodiscard]] B foldrPrimArray(const F& f, const B& z, const PrimArray<T>& a) {
  return detail::PrimFoldrRest<T, B, F>(f, z, a.data(), 0, a.size())();
}

// Strict right fold: from the last element to the first.
template <class T, class F, class B>
[[nodiscard]] B foldrPrimArrayPrime(F&& f, B z, const PrimArray<T>& a) {
  (void)Kern::whnf(z);
  const void* base = a.data();
  for (Int i = a.size() - 1; i >= 0; --i) {
    z = std::invoke(f, Prim<T>::indexOffAddrRaw(base, i), std::move(z));
    (void)Kern::whnf(z);
  }
  return z;
}

// Left folds from the first element to the last. A C++ accumulator is a
// value, so the lazy fold builds nothing pending; an accumulator of type
// Kern::Lazy<...> keeps its deferral.
template <class T, class F, class B>
[[nodiscard]] B foldlPrimArray(F&& f, B z, const PrimArray<T>& a) {
  const void* base = a.data();
  const Int n = a.size();
  for (Int i = 0; i < n; ++i) z = std::invoke(f, std::move(z), Prim<T>::indexOffAddrRaw(base, i));
  return z;
}

template <class T, class F, class B>
[[nodiscard]] B foldlPrimArrayPrime(F&& f, B z, const PrimArray<T>& a) {
  (void)Kern::whnf(z);
  const void* base = a.data();
  const Int n = a.size();
  for (Int i = 0; i < n; ++i) {
    z = std::invoke(f, std::move(z), Prim<T>::indexOffAddrRaw(base, i));
    (void)Kern::whnf(z);
  }
  return z;
}

namespace detail {

template <class G, class T, class F, class B>
auto foldlM(const F& f, const B& acc, const void* base, Int i, Int n) {
  using R = std::remove_cvref_t<std::invoke_result_t<const F&, B, T>>;
  if (i >= n) return R(Kern::returnM<G>(acc));
  return R(Kern::Monad<G>::bind(std::invoke(f, acc, Prim<T>::indexOffAddrRaw(base, i)), [&](auto&& next) {
    B b = Kern::whnf(std::forward<decltype(next)>(next));
    return foldlM<G, T>(f, b, base, i + 1, n);
  }));
}

}  // namespace detail

// Monadic strict left fold. When f gives a value of a monad of Kern (an
// optional, a vector, ...), the steps are joined with its bind; when f gives
// the next accumulator itself, its effects are direct and the fold is a loop.
template <class T, class F, class B>
auto foldlPrimArrayMPrime(F&& f, B z, const PrimArray<T>& a) {
  (void)Kern::whnf(z);
  using R = std::remove_cvref_t<std::invoke_result_t<F&, B, T>>;
  if constexpr (std::is_convertible_v<R, B>) {
    return foldlPrimArrayPrime(std::forward<F>(f), std::move(z), a);
  } else {
    using G = Kern::TyConOf<R>;
    return detail::foldlM<G, T>(f, z, a.data(), 0, a.size());
  }
}

namespace detail {

template <class G, class T, class F, bool Indexed>
auto traverseUnit(const F& f, const void* base, Int i, Int n) {
  using Unit = std::tuple<>;
  using R = decltype(Kern::Applicative<G>::pure(Unit{}));
  if (i >= n) return R(Kern::Applicative<G>::pure(Unit{}));
  auto act = [&] {
    if constexpr (Indexed)
      return std::invoke(f, i, Prim<T>::indexOffAddrRaw(base, i));
    else
      return std::invoke(f, Prim<T>::indexOffAddrRaw(base, i));
  }();
  return R(Kern::Applicative<G>::liftA2([](auto&&, auto&& r) { return Unit(r); }, std::move(act),
                                        [&] { return traverseUnit<G, T, F, Indexed>(f, base, i + 1, n); }));
}

template <bool Indexed, class F, class T>
struct StepResult {
  using type = std::invoke_result_t<F&, T>;
};
template <class F, class T>
struct StepResult<true, F, T> {
  using type = std::invoke_result_t<F&, Int, T>;
};

template <bool Indexed, class T, class F>
auto traverseUnitFront(F&& f, const PrimArray<T>& a) {
  using R = std::remove_cvref_t<typename StepResult<Indexed, F, T>::type>;
  const void* base = a.data();
  const Int n = a.size();
  if constexpr (std::is_void_v<R>) {
    for (Int i = 0; i < n; ++i) {
      if constexpr (Indexed)
        std::invoke(f, i, Prim<T>::indexOffAddrRaw(base, i));
      else
        std::invoke(f, Prim<T>::indexOffAddrRaw(base, i));
    }
  } else {
    using G = Kern::TyConOf<R>;
    return traverseUnit<G, T, std::remove_cvref_t<F>, Indexed>(f, base, 0, n);
  }
}

}  // namespace detail

// f(x) for each element in order, joined with the applicative's *> ; an f
// that gives nothing performs its effects directly and is called in order.
template <class T, class F>
auto traversePrimArray_(F&& f, const PrimArray<T>& a) {
  return detail::traverseUnitFront<false>(std::forward<F>(f), a);
}

template <class T, class F>
auto itraversePrimArray_(F&& f, const PrimArray<T>& a) {
  return detail::traverseUnitFront<true>(std::forward<F>(f), a);
}

// ---- pure builders ----------------------------------------------------------

template <class T, class F>
[[nodiscard]] auto mapPrimArray(F&& f, const PrimArray<T>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, T>>;
  const Int n = a.size();
  auto m = newPrimArray<B>(Control::Monad::Primitive::IO{}, n);
  const void* src = a.data();
  void* dst = m.data();
  for (Int i = 0; i < n; ++i) Prim<B>::writeOffAddrRaw(dst, i, std::invoke(f, Prim<T>::indexOffAddrRaw(src, i)));
  return unsafeFreezePrimArray(std::move(m));
}

template <class T, class F>
[[nodiscard]] auto imapPrimArray(F&& f, const PrimArray<T>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, Int, T>>;
  const Int n = a.size();
  auto m = newPrimArray<B>(Control::Monad::Primitive::IO{}, n);
  const void* src = a.data();
  void* dst = m.data();
  for (Int i = 0; i < n; ++i) Prim<B>::writeOffAddrRaw(dst, i, std::invoke(f, i, Prim<T>::indexOffAddrRaw(src, i)));
  return unsafeFreezePrimArray(std::move(m));
}

// Room for every element, shrunk once to the number kept.
template <class T, class F>
[[nodiscard]] PrimArray<T> filterPrimArray(F&& p, const PrimArray<T>& a) {
  const Int n = a.size();
  auto m = newPrimArray<T>(Control::Monad::Primitive::IO{}, n);
  const void* src = a.data();
  void* dst = m.data();
  Int j = 0;
  for (Int i = 0; i < n; ++i) {
    T x = Prim<T>::indexOffAddrRaw(src, i);
    if (std::invoke(p, x)) Prim<T>::writeOffAddrRaw(dst, j++, x);
  }
  return unsafeFreezePrimArray(resizeMutablePrimArray(std::move(m), j));
}

template <class T, class F>
[[nodiscard]] auto mapMaybePrimArray(F&& f, const PrimArray<T>& a) {
  using B = typename std::remove_cvref_t<std::invoke_result_t<F&, T>>::value_type;
  const Int n = a.size();
  auto m = newPrimArray<B>(Control::Monad::Primitive::IO{}, n);
  const void* src = a.data();
  void* dst = m.data();
  Int j = 0;
  for (Int i = 0; i < n; ++i) {
    auto r = std::invoke(f, Prim<T>::indexOffAddrRaw(src, i));
    if (r) Prim<B>::writeOffAddrRaw(dst, j++, *r);
  }
  return unsafeFreezePrimArray(resizeMutablePrimArray(std::move(m), j));
}

// A negative count gives the empty array.
template <class F>
[[nodiscard]] auto generatePrimArray(Int k, F&& f) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, Int>>;
  if (k < 0) k = 0;
  auto m = newPrimArray<B>(Control::Monad::Primitive::IO{}, k);
  void* dst = m.data();
  for (Int i = 0; i < k; ++i) Prim<B>::writeOffAddrRaw(dst, i, std::invoke(f, i));
  return unsafeFreezePrimArray(std::move(m));
}

template <IsPrim T>
[[nodiscard]] PrimArray<T> replicatePrimArray(Int k, const std::type_identity_t<T>& v) {
  if (k < 0) k = 0;
  auto m = newPrimArray<T>(Control::Monad::Primitive::IO{}, k);
  Prim<T>::setByteArrayRaw(m.byteArray(), 0, k, v);
  return unsafeFreezePrimArray(std::move(m));
}

// ---- applicative builders ---------------------------------------------------
//
// All effects run first, in ascending index order; the results wait in a
// shared list, and each outcome of the applicative gets its own array,
// allocated and written only after the effects.

namespace detail {

template <class B>
struct Pending : Kern::RefCounted {
  Pending(B v, Kern::Ref<Pending> n) : value(std::move(v)), next(std::move(n)) {}
  B value;
  Kern::Ref<Pending> next;
};

// The results collected so far, first first, and how many.
template <class B>
struct Chain {
  Kern::Ref<Pending<B>> head;
  Int count = 0;
};

template <class B>
Chain<B> cons(B v, const Chain<B>& rest) {
  return Chain<B>{Kern::Ref<Pending<B>>(new Pending<B>(std::move(v), rest.head), Kern::adoptRef), rest.count + 1};
}

// The runner: one array of `room` elements, written from the chain and
// shrunk to what the chain holds.
template <class B>
PrimArray<B> runChain(const Chain<B>& c, Int room) {
  auto m = newPrimArray<B>(Control::Monad::Primitive::IO{}, room);
  void* dst = m.data();
  Int j = 0;
  for (const Pending<B>* p = c.head.get(); p; p = p->next.get()) Prim<B>::writeOffAddrRaw(dst, j++, p->value);
  if (j != room) return unsafeFreezePrimArray(resizeMutablePrimArray(std::move(m), j));
  return unsafeFreezePrimArray(std::move(m));
}

template <class X>
using Inner = Kern::TyConArg<X>;

// g(i) = liftA2(c_i, act(i), g(i + 1)), g(n) = pure(end of chain).
template <class G, class B, class Act, class Combine>
auto chainFrom(const Act& act, const Combine& combine, Int i, Int n) {
  using R = decltype(Kern::Applicative<G>::pure(Chain<B>{}));
  if (i >= n) return R(Kern::Applicative<G>::pure(Chain<B>{}));
  return R(Kern::Applicative<G>::liftA2(
      [&combine, i](auto&& y, auto&& rest) { return combine(i, std::forward<decltype(y)>(y), rest); }, act(i),
      [&] { return chainFrom<G, B>(act, combine, i + 1, n); }));
}

template <class R, class B, class Act, class Combine>
auto runApplicative(const Act& act, const Combine& combine, Int n, Int room) {
  using G = Kern::TyConOf<R>;
  if (n <= 0) return Kern::Applicative<G>::pure(PrimArray<B>());
  return Kern::fmap([room](const Chain<B>& c) { return runChain<B>(c, room); }, chainFrom<G, B>(act, combine, 0, n));
}

}  // namespace detail

template <class T, class F>
auto traversePrimArray(F&& f, const PrimArray<T>& a) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, T>>;
  using B = std::remove_cvref_t<detail::Inner<R>>;
  const void* base = a.data();
  auto act = [&](Int i) { return std::invoke(f, Prim<T>::indexOffAddrRaw(base, i)); };
  auto combine = [](Int, auto&& y, const detail::Chain<B>& rest) { return detail::cons<B>(B(y), rest); };
  return detail::runApplicative<R, B>(act, combine, a.size(), a.size());
}

template <class T, class F>
auto itraversePrimArray(F&& f, const PrimArray<T>& a) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, Int, T>>;
  using B = std::remove_cvref_t<detail::Inner<R>>;
  const void* base = a.data();
  auto act = [&](Int i) { return std::invoke(f, i, Prim<T>::indexOffAddrRaw(base, i)); };
  auto combine = [](Int, auto&& y, const detail::Chain<B>& rest) { return detail::cons<B>(B(y), rest); };
  return detail::runApplicative<R, B>(act, combine, a.size(), a.size());
}

template <class T, class F>
auto filterPrimArrayA(F&& f, const PrimArray<T>& a) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, T>>;
  const void* base = a.data();
  auto act = [&](Int i) { return std::invoke(f, Prim<T>::indexOffAddrRaw(base, i)); };
  auto combine = [base](Int i, bool keep, const detail::Chain<T>& rest) {
    return keep ? detail::cons<T>(Prim<T>::indexOffAddrRaw(base, i), rest) : rest;
  };
  return detail::runApplicative<R, T>(act, combine, a.size(), a.size());
}

template <class T, class F>
auto mapMaybePrimArrayA(F&& f, const PrimArray<T>& a) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, T>>;
  using B = typename std::remove_cvref_t<detail::Inner<R>>::value_type;
  const void* base = a.data();
  auto act = [&](Int i) { return std::invoke(f, Prim<T>::indexOffAddrRaw(base, i)); };
  auto combine = [](Int, const auto& y, const detail::Chain<B>& rest) {
    return y ? detail::cons<B>(B(*y), rest) : rest;
  };
  return detail::runApplicative<R, B>(act, combine, a.size(), a.size());
}

// k must not be negative; a negative k is taken as 0.
template <class F>
auto generatePrimArrayA(Int k, F&& f) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, Int>>;
  using B = std::remove_cvref_t<detail::Inner<R>>;
  if (k < 0) k = 0;
  auto act = [&](Int i) { return std::invoke(f, i); };
  auto combine = [](Int, auto&& y, const detail::Chain<B>& rest) { return detail::cons<B>(B(y), rest); };
  return detail::runApplicative<R, B>(act, combine, k, k);
}

template <class R>
auto replicatePrimArrayA(Int k, const R& action) {
  using B = std::remove_cvref_t<detail::Inner<R>>;
  if (k < 0) k = 0;
  auto act = [&](Int) -> const R& { return action; };
  auto combine = [](Int, auto&& y, const detail::Chain<B>& rest) { return detail::cons<B>(B(y), rest); };
  return detail::runApplicative<R, B>(act, combine, k, k);
}

// ---- state-token builders ---------------------------------------------------
//
// The array is allocated first, and each result is written as soon as its
// step has run; f performs its effects directly and gives the result.

template <PrimMonad M, class T, class F>
auto traversePrimArrayP(const M& m, F&& f, const PrimArray<T>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, T>>;
  const Int n = a.size();
  auto r = newPrimArray<B>(m, n);
  for (Int i = 0; i < n; ++i) writePrimArray(r, i, std::invoke(f, indexPrimArray(a, i)));
  return unsafeFreezePrimArray(std::move(r));
}

template <PrimMonad M, class T, class F>
auto itraversePrimArrayP(const M& m, F&& f, const PrimArray<T>& a) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, Int, T>>;
  const Int n = a.size();
  auto r = newPrimArray<B>(m, n);
  for (Int i = 0; i < n; ++i) writePrimArray(r, i, std::invoke(f, i, indexPrimArray(a, i)));
  return unsafeFreezePrimArray(std::move(r));
}

template <PrimMonad M, class T, class F>
PrimArray<T> filterPrimArrayP(const M& m, F&& f, const PrimArray<T>& a) {
  const Int n = a.size();
  auto r = newPrimArray<T>(m, n);
  Int j = 0;
  for (Int i = 0; i < n; ++i) {
    T x = indexPrimArray(a, i);
    if (std::invoke(f, x)) writePrimArray(r, j++, x);
  }
  return unsafeFreezePrimArray(resizeMutablePrimArray(std::move(r), j));
}

template <PrimMonad M, class T, class F>
auto mapMaybePrimArrayP(const M& m, F&& f, const PrimArray<T>& a) {
  using B = typename std::remove_cvref_t<std::invoke_result_t<F&, T>>::value_type;
  const Int n = a.size();
  auto r = newPrimArray<B>(m, n);
  Int j = 0;
  for (Int i = 0; i < n; ++i) {
    auto y = std::invoke(f, indexPrimArray(a, i));
    if (y) writePrimArray(r, j++, *y);
  }
  return unsafeFreezePrimArray(resizeMutablePrimArray(std::move(r), j));
}

// A negative count gives the empty array.
template <PrimMonad M, class F>
auto generatePrimArrayP(const M& m, Int k, F&& f) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, Int>>;
  if (k < 0) k = 0;
  auto r = newPrimArray<B>(m, k);
  for (Int i = 0; i < k; ++i) writePrimArray(r, i, std::invoke(f, i));
  return unsafeFreezePrimArray(std::move(r));
}

template <PrimMonad M, class F>
auto replicatePrimArrayP(const M& m, Int k, F&& act) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&>>;
  if (k < 0) k = 0;
  auto r = newPrimArray<B>(m, k);
  for (Int i = 0; i < k; ++i) writePrimArray(r, i, std::invoke(act));
  return unsafeFreezePrimArray(std::move(r));
}

}  // namespace Data::Primitive

// ---- interfaces of Kern ------------------------------------------------------

namespace Kern {

template <class T>
struct Monoid<::Data::Primitive::PrimArray<T>> {
  static ::Data::Primitive::PrimArray<T> mempty() noexcept { return ::Data::Primitive::PrimArray<T>(); }
  static ::Data::Primitive::PrimArray<T> mappend(const ::Data::Primitive::PrimArray<T>& a,
                                                 const ::Data::Primitive::PrimArray<T>& b) {
    return ::Data::Primitive::append(a, b);
  }
};

// The element type's list form of the elements; the precedence is ignored.
template <class T>
requires Showable<T>
struct Show<::Data::Primitive::PrimArray<T>> {
  static void showsPrec(int, const ::Data::Primitive::PrimArray<T>& x, String& out) {
    std::vector<T> xs(x.begin(), x.end());
    Kern::showList(xs, out);
  }
  static void showList(const std::vector<::Data::Primitive::PrimArray<T>>& xs, String& out) {
    showListWith([](const ::Data::Primitive::PrimArray<T>& x, String& o) { showsPrec(0, x, o); }, xs, out);
  }
};

}  // namespace Kern

#if defined(__cpp_lib_format)
template <class T>
requires Kern::Showable<::Data::Primitive::PrimArray<T>>
struct std::formatter<::Data::Primitive::PrimArray<T>> : Kern::ShowFormatter<::Data::Primitive::PrimArray<T>> {
};
#endif
