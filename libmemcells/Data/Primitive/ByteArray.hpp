// Untyped byte arrays: creation, sizes, element access, copies, fills,
// comparison, folding, freezing and building from ranges.
//
// Byte offsets and counts where an operation is named for bytes, element
// offsets and counts of the Prim type elsewhere. Nothing is bounds-checked:
// every range must lie inside the arrays it names.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/Internal/ListLength.hpp>
#include <Data/Primitive/Internal/Operations.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Data/Primitive/Types.hpp>
#include <Kern/Char.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ordering.hpp>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Primitive {

using Control::Monad::Primitive::PrimBase;
using Control::Monad::Primitive::PrimMonad;
using Control::Monad::Primitive::ST;
using Control::Monad::Primitive::StateOf;

// Allocation. Sizes are in bytes; contents are not initialised.
template <PrimMonad M>
[[nodiscard]] MutableByteArray<StateOf<M>> newByteArray(const M&, Int n) {
  return MutableByteArray<StateOf<M>>(Internal::allocateBlock(n));
}

template <PrimMonad M>
[[nodiscard]] MutableByteArray<StateOf<M>> newPinnedByteArray(const M&, Int n) {
  return MutableByteArray<StateOf<M>>(Internal::allocateBlock(n, true));
}

template <PrimMonad M>
[[nodiscard]] MutableByteArray<StateOf<M>> newAlignedPinnedByteArray(const M&, Int n, Int alignment) {
  return MutableByteArray<StateOf<M>>(Internal::allocateBlock(n, true, alignment));
}

[[nodiscard]] inline const std::uint8_t* byteArrayContents(const ByteArray& a) noexcept { return a.contents(); }

template <class S>
[[nodiscard]] std::uint8_t* mutableByteArrayContents(const MutableByteArray<S>& a) noexcept {
  return a.contents();
}

// The array is held by the caller's reference while f runs.
template <PrimBase M, class F>
decltype(auto) withByteArrayContents(const M&, const ByteArray& a, F&& f) {
  return std::invoke(std::forward<F>(f), a.contents());
}

template <PrimBase M, class S, class F>
decltype(auto) withMutableByteArrayContents(const M&, const MutableByteArray<S>& a, F&& f) {
  return std::invoke(std::forward<F>(f), a.contents());
}

template <class S>
[[nodiscard]] bool sameMutableByteArray(const MutableByteArray<S>& a, const MutableByteArray<S>& b) noexcept {
  return Kern::ptrEq(a, b);
}

[[nodiscard]] inline bool sameByteArray(const ByteArray& a, const ByteArray& b) noexcept { return Kern::ptrEq(a, b); }

template <class S>
[[nodiscard]] Int getSizeofMutableByteArray(const MutableByteArray<S>& a) noexcept {
  return a.size();
}

template <class S>
[[nodiscard]] Int sizeofMutableByteArray(const MutableByteArray<S>& a) noexcept {
  return a.size();
}

[[nodiscard]] inline Int sizeofByteArray(const ByteArray& a) noexcept { return a.size(); }

// Continue with the returned array only; it may be the same storage.
template <class S>
MutableByteArray<S> resizeMutableByteArray(MutableByteArray<S> a, Int n) {
  return MutableByteArray<S>(Internal::resizeBlock(std::move(a).block(), n));
}

// In place; n must not exceed the current size.
template <class S>
void shrinkMutableByteArray(const MutableByteArray<S>& a, Int n) noexcept {
  a.block()->shrink(static_cast<std::size_t>(n));
}

[[nodiscard]] inline bool isByteArrayPinned(const ByteArray& a) noexcept { return a.pinned(); }

template <class S>
[[nodiscard]] bool isMutableByteArrayPinned(const MutableByteArray<S>& a) noexcept {
  return a.pinned();
}

// Freezing and thawing without a copy share the storage.
template <class S>
[[nodiscard]] ByteArray unsafeFreezeByteArray(MutableByteArray<S> a) noexcept {
  return ByteArray(std::move(a).block());
}

template <PrimMonad M>
[[nodiscard]] MutableByteArray<StateOf<M>> unsafeThawByteArray(const M&, ByteArray a) noexcept {
  return MutableByteArray<StateOf<M>>(std::move(a).block());
}

// Copies: destination first. Each is one C library call.
template <class S>
void copyByteArray(const MutableByteArray<S>& dst, Int doff, const ByteArray& src, Int soff, Int n) noexcept {
  std::memcpy(dst.contents() + doff, src.contents() + soff, static_cast<std::size_t>(n));
}

template <class S>
void copyMutableByteArray(const MutableByteArray<S>& dst, Int doff, const MutableByteArray<S>& src, Int soff,
                          Int n) noexcept {
  if (Kern::ptrEq(dst, src))
    std::memmove(dst.contents() + doff, src.contents() + soff, static_cast<std::size_t>(n));
  else
    std::memcpy(dst.contents() + doff, src.contents() + soff, static_cast<std::size_t>(n));
}

template <class S>
void moveByteArray(const MutableByteArray<S>& dst, Int doff, const MutableByteArray<S>& src, Int soff, Int n) noexcept {
  lmprimitive_memmove(dst.contents(), doff, src.contents(), soff, static_cast<std::size_t>(n));
}

template <IsPrim T>
void copyByteArrayToPtr(T* dst, const ByteArray& src, Int soff, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  std::memcpy(dst, src.contents() + soff * w, static_cast<std::size_t>(n * w));
}

template <IsPrim T, class S>
void copyMutableByteArrayToPtr(T* dst, const MutableByteArray<S>& src, Int soff, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  std::memcpy(dst, src.contents() + soff * w, static_cast<std::size_t>(n * w));
}

inline void copyByteArrayToAddr(std::uint8_t* dst, const ByteArray& src, Int soff, Int n) noexcept {
  std::memcpy(dst, src.contents() + soff, static_cast<std::size_t>(n));
}

template <class S>
void copyMutableByteArrayToAddr(std::uint8_t* dst, const MutableByteArray<S>& src, Int soff, Int n) noexcept {
  std::memcpy(dst, src.contents() + soff, static_cast<std::size_t>(n));
}

template <IsPrim T, class S>
void copyPtrToMutableByteArray(const MutableByteArray<S>& dst, Int doff, const T* src, Int n) noexcept {
  const Int w = Prim<T>::sizeOfTypeRaw();
  std::memcpy(dst.contents() + doff * w, src, static_cast<std::size_t>(n * w));
}

template <class S>
[[nodiscard]] MutableByteArray<S> cloneMutableByteArray(const MutableByteArray<S>& src, Int off, Int n) {
  MutableByteArray<S> r(Internal::allocateBlock(n));
  copyMutableByteArray(r, 0, src, off, n);
  return r;
}

template <class S>
[[nodiscard]] ByteArray freezeByteArray(const MutableByteArray<S>& src, Int off, Int n) {
  return unsafeFreezeByteArray(cloneMutableByteArray(src, off, n));
}

template <PrimMonad M>
[[nodiscard]] MutableByteArray<StateOf<M>> thawByteArray(const M&, const ByteArray& src, Int off, Int n) {
  MutableByteArray<StateOf<M>> r(Internal::allocateBlock(n));
  copyByteArray(r, 0, src, off, n);
  return r;
}

[[nodiscard]] inline ByteArray cloneByteArray(const ByteArray& src, Int off, Int n) {
  Internal::BlockRef b = Internal::allocateBlock(n);
  std::memcpy(b->payload(), src.contents() + off, static_cast<std::size_t>(n));
  return ByteArray(std::move(b));
}

// Typed element access.
template <IsPrim T>
[[nodiscard]] T indexByteArray(const ByteArray& a, Int i) {
  return Prim<T>::indexByteArrayRaw(a, i);
}

template <IsPrim T, class S>
[[nodiscard]] T readByteArray(const MutableByteArray<S>& a, Int i) {
  return Prim<T>::readByteArrayRaw(a, i);
}

template <IsPrim T, class S>
void writeByteArray(const MutableByteArray<S>& a, Int i, const T& x) {
  Prim<T>::writeByteArrayRaw(a, i, x);
}

template <IsPrim T, class S>
void setByteArray(const MutableByteArray<S>& a, Int off, Int n, const T& x) {
  Prim<T>::setByteArrayRaw(a, off, n, x);
}

template <class S>
void fillByteArray(const MutableByteArray<S>& a, Int off, Int n, Word8 x) {
  Prim<Word8>::setByteArrayRaw(a, off, n, x);
}

// Bytes as characters 0 to 255.
[[nodiscard]] inline Kern::Char indexCharArray(const ByteArray& a, Int i) noexcept { return a.contents()[i]; }

template <class S>
[[nodiscard]] Kern::Char readCharArray(const MutableByteArray<S>& a, Int i) noexcept {
  return a.contents()[i];
}

template <class S>
void writeCharArray(const MutableByteArray<S>& a, Int i, Kern::Char c) noexcept {
  a.contents()[i] = static_cast<std::uint8_t>(c);
}

// Unsigned lexicographic comparison of two byte ranges.
[[nodiscard]] inline Kern::Ordering compareByteArrays(const ByteArray& a, Int offA, const ByteArray& b, Int offB,
                                                      Int n) noexcept {
  const std::uint8_t* p = a.contents() + offA;
  const std::uint8_t* q = b.contents() + offB;
  if (p == q || n <= 0) return Kern::Ordering::EQ;
  int c = std::memcmp(p, q, static_cast<std::size_t>(n));
  return c < 0 ? Kern::Ordering::LT : c > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

// The rest of a lazy right fold: calling it computes the fold from element
// i on, so a combining function that does not call it stops the fold there.
template <class T, class B, class F>
class FoldrRest {
 public:
  FoldrRest(const F& f, const B& z, const ByteArray& a, Int i, Int n) noexcept : f_(f), z_(z), a_(a), i_(i), n_(n) {}
  B operator()() const {
    if (i_ >= n_) return z_;
    return std::invoke(f_, Prim<T>::indexByteArrayRaw(a_, i_), FoldrRest(f_, z_, a_, i_ + 1, n_));
  }

 private:
  const F& f_;
  const B& z_;
  const ByteArray& a_;
  Int i_, n_;
};

namespace detail {

[[nodiscard]] inline Int elementCount(Int bytes, Int w) {
  if (w == 0) Kern::raiseDivZero();
  if (w == -1 && bytes == INT64_MIN) Kern::raiseOverflow();
  return bytes / w;
}

template <class T, class F, class B>
[[nodiscard]] B foldrLazy(const F& f, const B& z, const ByteArray& a, Int n) {
  return FoldrRest<T, B, F>(f, z, a, 0, n)();
}

[[noreturn]] void byteArrayFromListNError(bool tooShort);

}  // namespace detail

// Lazy right fold over the whole elements: f(x, rest), where rest() gives
// the fold of the elements after x; trailing bytes are ignored.
template <IsPrim T, class F, class B>
[[nodiscard]] B foldrByteArray(const F& f, const B& z, const ByteArray& a) {
  Int n = detail::elementCount(a.size(), Prim<T>::sizeOfTypeRaw());
  return detail::foldrLazy<T>(f, z, a, n);
}

namespace detail {

// The bytes of exactly n elements of a range. The length is checked before
// anything is allocated; on a mismatch the elements a builder would have
// stored are still evaluated, in order, before `lengthError(tooShort)`.
template <IsPrim T, std::ranges::input_range R>
[[nodiscard]] ByteArray elementsFromListN(Int n, R&& xs, void (*lengthError)(bool)) {
  if constexpr (!std::ranges::forward_range<R>) {
    return elementsFromListN<T>(n, Internal::bufferForFit(n, xs), lengthError);
  } else {
    const Internal::ListFit fit = Internal::listFit(n, xs);
    if (fit != Internal::ListFit::Exact) {
      Int i = 0;
      for (auto it = std::ranges::begin(xs); i < n && it != std::ranges::end(xs); ++it, ++i)
        (void)static_cast<T>(Kern::whnf(*it));
      lengthError(fit == Internal::ListFit::TooShort);
      __builtin_unreachable();
    }
    MutableByteArray<RealWorld> a(Internal::allocateBlock(Internal::byteCount(n, Prim<T>::sizeOfTypeRaw())));
    void* base = a.contents();
    Int i = 0;
    for (auto it = std::ranges::begin(xs); i < n; ++it, ++i)
      Prim<T>::writeOffAddrRaw(base, i, static_cast<T>(Kern::whnf(*it)));
    return unsafeFreezeByteArray(std::move(a));
  }
}

}  // namespace detail

// Builds from the first n elements of a range, which must have exactly n.
template <IsPrim T, std::ranges::input_range R>
[[nodiscard]] ByteArray byteArrayFromListN(Int n, R&& xs) {
  return detail::elementsFromListN<T>(n, std::forward<R>(xs), &detail::byteArrayFromListNError);
}

template <IsPrim T>
[[nodiscard]] ByteArray byteArrayFromListN(Int n, std::initializer_list<T> xs) {
  return byteArrayFromListN<T>(n, std::span<const T>(xs.begin(), xs.size()));
}

template <IsPrim T, std::ranges::input_range R>
[[nodiscard]] ByteArray byteArrayFromList(R&& xs) {
  if constexpr (std::ranges::forward_range<R>) {
    Int n = static_cast<Int>(std::ranges::distance(xs));
    return byteArrayFromListN<T>(n, std::forward<R>(xs));
  } else {
    std::vector<std::ranges::range_value_t<R>> buf;
    for (auto&& x : xs) buf.push_back(std::forward<decltype(x)>(x));
    return byteArrayFromListN<T>(static_cast<Int>(buf.size()), buf);
  }
}

template <IsPrim T>
[[nodiscard]] ByteArray byteArrayFromList(std::initializer_list<T> xs) {
  return byteArrayFromListN<T>(static_cast<Int>(xs.size()), std::span<const T>(xs.begin(), xs.size()));
}

// Runs f in a fresh local state thread and yields its array frozen without
// a copy.
template <class F>
ByteArray runByteArray(F&& f) {
  struct Thread {};
  return unsafeFreezeByteArray(std::invoke(std::forward<F>(f), ST<Thread>{}));
}

[[nodiscard]] inline ByteArray emptyByteArray() noexcept { return ByteArray(); }

// Concatenation of byte arrays (the monoid of ByteArray).
[[nodiscard]] ByteArray appendByteArray(const ByteArray& a, const ByteArray& b);
[[nodiscard]] ByteArray concatByteArrays(const std::vector<ByteArray>& xs);
// k copies of a; 0 copies are the empty array, fewer raise an error.
[[nodiscard]] ByteArray stimesByteArray(Int k, const ByteArray& a);

}  // namespace Data::Primitive
