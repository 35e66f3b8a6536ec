// The array interfaces, the index checks, the unboxed element layouts and
// the unboxed array records.
#pragma once

#include <Control/Monad/ST.hpp>
#include <Foreign/StablePtr.hpp>
#include <Kern/Exception.hpp>
#include <Kern/IndexIterator.hpp>
#include <Kern/Ix.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/PtrEq.hpp>

#include <atomic>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <Kern/Once.hpp>

namespace Data::Array::Base {

using Int = std::int64_t;
using Kern::Bounds;
using Control::Monad::ST::IO;
using Control::Monad::ST::RealWorld;
using Control::Monad::ST::ST;

// ---- failures (cold, in the library) -----------------------------------------------------

// "Negative range size", with its call-site record.
[[noreturn]] void negativeRangeSize();
// "Error in array index; k not in range [0..n)", with its call-site record.
[[noreturn]] void indexFailure(Int k, Int n);
// "Data.Array.Base.safe_scale: Overflow; scale: s, n: n", with its call-site record.
[[noreturn]] void scaleOverflow(Int scale, Int n);
// "MArray: undefined array element".
[[noreturn]] void undefinedArrayElement();
// The raisers for widths 4 and 8 other code calls by name.
[[noreturn]] void overflowFloat(Int n);
[[noreturn]] void overflowDouble(Int n);
// The call-site record the overflow failure carries.
[[nodiscard]] const Kern::CallStack& overflowCallSite();
// "Data.Array.Base.readIArray: n elements for bounds of size indices".
[[noreturn]] void unpaidBounds(Int elements, Int size);

// ---- the checks --------------------------------------------------------------------------

template <Kern::IxType I>
[[nodiscard]] Int safeRangeSize(const Bounds<I>& b) {
  const Int r = Kern::Ix<I>::rangeSize(b);
  if (r < 0) [[unlikely]]
    negativeRangeSize();
  return r;
}

// The offset of i within bounds holding n elements. n may be a callable
// giving the count, computed only once index has returned.
template <Kern::IxType I, class N>
[[nodiscard]] Int safeIndex(const Bounds<I>& b, N&& n, const std::type_identity_t<I>& i) {
  const Int k = Kern::Ix<I>::index(b, i);
  Int count;
  if constexpr (std::is_invocable_v<N&>)
    count = static_cast<Int>(n());
  else
    count = static_cast<Int>(n);
  if (k < 0 || k >= count) [[unlikely]]
    indexFailure(k, count);
  return k;
}

// ---- byte counts ---------------------------------------------------------------------------

[[nodiscard]] inline Int safe_scale(Int scale, Int n) {
  if (n > INT64_MAX / scale) [[unlikely]]
    scaleOverflow(scale, n);
  return scale * n;
}
[[nodiscard]] inline Int fLOAT_SCALE(Int n) { return safe_scale(4, n); }
[[nodiscard]] inline Int dOUBLE_SCALE(Int n) { return safe_scale(8, n); }
[[nodiscard]] inline Int wORD_SCALE(Int n) { return safe_scale(8, n); }
[[nodiscard]] constexpr Int bOOL_SCALE(Int n) noexcept {
  return static_cast<Int>(((static_cast<std::uint64_t>(n) + 63) >> 6) << 3);
}
[[nodiscard]] constexpr Int bOOL_INDEX(Int i) noexcept { return i >> 6; }
[[nodiscard]] constexpr std::uint64_t bOOL_BIT(Int i) noexcept { return std::uint64_t{1} << (i & 63); }
[[nodiscard]] constexpr std::uint64_t bOOL_NOT_BIT(Int i) noexcept { return ~bOOL_BIT(i); }

// ---- the payload ---------------------------------------------------------------------------

// A byte block that knows its length, 8-byte aligned (Bool words).
class Payload {
 public:
  // Refuses a negative byte count as a negative range (it would otherwise
  // become a huge allocation); zero-fills when asked.
  static std::shared_ptr<Payload> make(Int bytes, bool zero) {
    if (bytes < 0) [[unlikely]]
      negativeRangeSize();
    const std::size_t n = static_cast<std::size_t>(bytes);
    const std::size_t alloc = n == 0 ? 8 : (n + 7) & ~std::size_t{7};
    // The block is freed here until a Payload owns it; the shared_ptr
    // deletes the Payload, and so the block, when its count cannot be had.
    void* p = zero ? std::calloc(alloc, 1) : std::malloc(alloc);
    std::unique_ptr<std::byte, FreeBytes> block(static_cast<std::byte*>(p));
    if (!block) throw std::bad_alloc();
    auto* payload = new Payload(block.get(), bytes);
    block.release();
    return std::shared_ptr<Payload>(payload);
  }
  Payload(const Payload&) = delete;
  Payload& operator=(const Payload&) = delete;
  ~Payload() { std::free(data_); }
  [[nodiscard]] std::byte* data() const noexcept { return data_; }
  [[nodiscard]] Int size() const noexcept { return size_; }
  [[nodiscard]] std::uint64_t* words() const noexcept { return reinterpret_cast<std::uint64_t*>(data_); }

 private:
  struct FreeBytes {
    void operator()(std::byte* p) const noexcept { std::free(p); }
  };
  Payload(std::byte* d, Int s) : data_(d), size_(s) {}
  std::byte* data_;
  Int size_;
};
using PayloadRef = std::shared_ptr<Payload>;

// A copy of the whole block (Bool pad bits included); an empty block for
// the null handle of an empty array.
[[nodiscard]] inline PayloadRef copyPayload(const PayloadRef& p) {
  const Int n = p ? p->size() : 0;
  PayloadRef c = Payload::make(n, false);
  if (n > 0) std::memcpy(c->data(), p->data(), static_cast<std::size_t>(n));
  return c;
}
// The byte length of a block, 0 for the null handle of an empty array.
[[nodiscard]] inline Int payloadBytes(const PayloadRef& p) noexcept { return p ? p->size() : 0; }

// ---- element layouts -----------------------------------------------------------------------

using FunPtr = void (*)();
using Ptr = void*;
using StablePtr = ::Foreign::StablePtr<void>;

// How an unboxed element type sits in a block: width in bytes (0 for the
// packed Bool), the byte count of n elements, load and store.
template <class E>
struct UElem;

template <class E, int W>
struct UElemFixed {
  static constexpr int width = W;
  [[nodiscard]] static Int byteCount(Int n) {
    if constexpr (W == 1)
      return n;
    else
      return safe_scale(W, n);
  }
  // Blocks are 8-byte aligned, so elements are accessed as their own type
  // (which also tells the compiler that an element store leaves the
  // array's own fields alone).
  [[nodiscard]] static E load(const std::byte* d, Int k) noexcept { return reinterpret_cast<const E*>(d)[k]; }
  static void store(std::byte* d, Int k, E v) noexcept { reinterpret_cast<E*>(d)[k] = v; }
  static void fill(std::byte* d, Int n, E v) noexcept {
    for (Int k = 0; k < n; ++k) store(d, k, v);
  }
};

template <> struct UElem<char32_t> : UElemFixed<char32_t, 4> {};
template <> struct UElem<std::int64_t> : UElemFixed<std::int64_t, 8> {};
template <> struct UElem<std::uint64_t> : UElemFixed<std::uint64_t, 8> {};
template <> struct UElem<Ptr> : UElemFixed<Ptr, 8> {};
template <> struct UElem<FunPtr> : UElemFixed<FunPtr, 8> {};
template <> struct UElem<float> : UElemFixed<float, 4> {};
template <> struct UElem<double> : UElemFixed<double, 8> {};
template <> struct UElem<StablePtr> : UElemFixed<StablePtr, 8> {};
template <> struct UElem<std::int8_t> : UElemFixed<std::int8_t, 1> {};
template <> struct UElem<std::int16_t> : UElemFixed<std::int16_t, 2> {};
template <> struct UElem<std::int32_t> : UElemFixed<std::int32_t, 4> {};
template <> struct UElem<std::uint8_t> : UElemFixed<std::uint8_t, 1> {};
template <> struct UElem<std::uint16_t> : UElemFixed<std::uint16_t, 2> {};
template <> struct UElem<std::uint32_t> : UElemFixed<std::uint32_t, 4> {};

template <>
struct UElem<bool> {
  static constexpr int width = 0;
  [[nodiscard]] static Int byteCount(Int n) noexcept { return bOOL_SCALE(n); }
  [[nodiscard]] static bool load(const std::byte* d, Int k) noexcept {
    return (reinterpret_cast<const std::uint64_t*>(d)[bOOL_INDEX(k)] & bOOL_BIT(k)) != 0;
  }
  static void store(std::byte* d, Int k, bool v) noexcept {
    auto* w = reinterpret_cast<std::uint64_t*>(d) + bOOL_INDEX(k);
    *w = v ? (*w | bOOL_BIT(k)) : (*w & bOOL_NOT_BIT(k));
  }
  // The write of the global state: other threads may write the same word.
  static void storeAtomic(std::byte* d, Int k, bool v) noexcept {
    std::atomic_ref<std::uint64_t> w(reinterpret_cast<std::uint64_t*>(d)[bOOL_INDEX(k)]);
    if (v)
      w.fetch_or(bOOL_BIT(k), std::memory_order_relaxed);
    else
      w.fetch_and(bOOL_NOT_BIT(k), std::memory_order_relaxed);
  }
  static void fill(std::byte* d, Int n, bool v) noexcept {
    std::memset(d, v ? 0xFF : 0x00, static_cast<std::size_t>(bOOL_SCALE(n)));
  }
};

template <class E>
concept Unboxed = requires { UElem<E>::width; };

// ---- the unboxed records --------------------------------------------------------------------

// Bounds that name no index, held by an empty array (made by default or
// left by a move): (1, 0) for the integers, characters and other ordered
// types made from an integer, (True, False), (GT, LT), and for a pair or
// tuple those of its components, empty when any component's are. An index
// type with no empty range (the unit) has (I{}, I{}), which name an index
// that the empty array does not hold.
template <class I>
struct EmptyBounds {
  static constexpr bool exists = false;
  static Bounds<I> get() { return {I{}, I{}}; }
};
template <class I>
requires std::constructible_from<I, int> && std::totally_ordered<I>
struct EmptyBounds<I> {
  static constexpr bool exists = true;
  static Bounds<I> get() { return {I(1), I(0)}; }
};
template <>
struct EmptyBounds<bool> {
  static constexpr bool exists = true;
  static constexpr Bounds<bool> get() noexcept { return {true, false}; }
};
template <>
struct EmptyBounds<Kern::Ordering> {
  static constexpr bool exists = true;
  static constexpr Bounds<Kern::Ordering> get() noexcept { return {Kern::Ordering::GT, Kern::Ordering::LT}; }
};
namespace detail {
template <class... C>
struct EmptyProduct {
  static constexpr bool exists = (EmptyBounds<C>::exists || ...);
  template <class T>
  static Bounds<T> get() {
    return {T{EmptyBounds<C>::get().first...}, T{EmptyBounds<C>::get().second...}};
  }
};
}  // namespace detail
template <class A, class B>
struct EmptyBounds<std::pair<A, B>> {
  static constexpr bool exists = detail::EmptyProduct<A, B>::exists;
  static Bounds<std::pair<A, B>> get() { return detail::EmptyProduct<A, B>::template get<std::pair<A, B>>(); }
};
template <class... C>
struct EmptyBounds<std::tuple<C...>> {
  static constexpr bool exists = detail::EmptyProduct<C...>::exists;
  static Bounds<std::tuple<C...>> get() { return detail::EmptyProduct<C...>::template get<std::tuple<C...>>(); }
};

namespace detail {
// The bounds and count of an array record. A move leaves the source
// empty (empty bounds, count 0), as its storage handle is then; the
// records' handles may be null only in that state.
template <class I>
struct Shape {
  I lower = EmptyBounds<I>::get().first;
  I upper = EmptyBounds<I>::get().second;
  Int count = 0;
  [[nodiscard]] std::size_t size() const noexcept { return static_cast<std::size_t>(count); }
  [[nodiscard]] bool empty() const noexcept { return count == 0; }

  Shape() = default;
  Shape(I l, I u, Int n) : lower(std::move(l)), upper(std::move(u)), count(n) {}
  Shape(const Shape&) = default;
  Shape& operator=(const Shape&) = default;
  Shape(Shape&& o) noexcept(std::is_nothrow_move_constructible_v<I> && std::is_nothrow_copy_constructible_v<I>)
      : lower(std::move(o.lower)), upper(std::move(o.upper)), count(std::exchange(o.count, 0)) {
    o.clearBounds();
  }
  Shape& operator=(Shape&& o) noexcept(std::is_nothrow_move_assignable_v<I> && std::is_nothrow_copy_constructible_v<I>) {
    if (this != &o) {
      lower = std::move(o.lower);
      upper = std::move(o.upper);
      count = std::exchange(o.count, 0);
      o.clearBounds();
    }
    return *this;
  }
  ~Shape() = default;

 private:
  void clearBounds() {
    auto [l, u] = EmptyBounds<I>::get();
    lower = std::move(l);
    upper = std::move(u);
  }
};
}  // namespace detail

// The immutable unboxed array: bounds, count and a block no longer written.
template <class I, Unboxed E>
struct UArray : detail::Shape<I> {
  using index_type = I;
  using element_type = E;
  PayloadRef payload;

  UArray() = default;
  UArray(I l, I u, Int n, PayloadRef p) : detail::Shape<I>(std::move(l), std::move(u), n), payload(std::move(p)) {}

  // The elements in offset order.
  struct At {
    const std::byte* d = nullptr;
    E operator()(std::ptrdiff_t k) const noexcept { return UElem<E>::load(d, k); }
  };
  using iterator = Kern::detail::IndexIterator<At>;
  [[nodiscard]] iterator begin() const noexcept { return iterator(At{payload ? payload->data() : nullptr}, 0); }
  [[nodiscard]] iterator end() const noexcept { return iterator(At{payload ? payload->data() : nullptr}, this->count); }
};

// The mutable unboxed array of the state thread S.
template <class S, class I, Unboxed E>
struct STUArray : detail::Shape<I> {
  using state_type = S;
  using index_type = I;
  using element_type = E;
  PayloadRef payload;

  STUArray() = default;
  STUArray(I l, I u, Int n, PayloadRef p) : detail::Shape<I>(std::move(l), std::move(u), n), payload(std::move(p)) {}
  // Identity: the same block.
  friend bool operator==(const STUArray& a, const STUArray& b) noexcept { return a.payload == b.payload; }
};

// ---- the interfaces ---------------------------------------------------------------------------

// IArray<A>: the table of an immutable array type A (index and element type
// included). Slots: bounds, numElements, unsafeArray, unsafeAt,
// unsafeReplace, unsafeAccum, unsafeAccumArray. A list of (offset, value)
// pairs is any input range of them, walked once in order.
template <class A>
struct IArray;

// MArray<A>: the table of a mutable array type A in its context (monad).
// Slots: getBounds, getNumElements, newArray, newArray_, unsafeNewArray_,
// unsafeRead, unsafeWrite.
template <class A>
struct MArray;

template <class A>
concept IArrayType = requires { typename IArray<A>::index_type; };
template <class A>
concept MArrayType = requires { typename MArray<A>::index_type; };

template <class A>
using IndexOf = typename A::index_type;
template <class A>
using ElemOf = typename A::element_type;

// The placeholder of elements created without a value: raises
// "MArray: undefined array element" when demanded. A deferred element type
// holds it as a failing cell; any other type cannot hold it, so asking for
// it raises at once.
template <class E>
E arrEleBottom() {
  if constexpr (Kern::isLazy<E>) {
    // One shared cell; every demand raises the same failure. Failing from
    // the start: a made-once value holds no computation to run.
    static constinit Kern::Once<const E> bottom;
    return bottom.get([] {
      try {
        undefinedArrayElement();
      } catch (...) {
        return E::failing(std::current_exception());
      }
    });
  } else {
    undefinedArrayElement();
  }
}

// Defaults of the MArray slots that a table may leave to them. newArray
// writes the same value into every offset after unsafeNewArray_; newArray_
// and unsafeNewArray_ ask newArray for the placeholder.
template <class D, class A>
struct MArrayDefaults {
  static A newArray(const Bounds<IndexOf<A>>& b, const ElemOf<A>& v) {
    A m = D::unsafeNewArray_(b);
    const Int n = safeRangeSize(b);
    for (Int k = 0; k < n; ++k) D::unsafeWrite(m, k, v);
    return m;
  }
  static A newArray_(const Bounds<IndexOf<A>>& b) { return D::newArray(b, arrEleBottom<ElemOf<A>>()); }
  static A unsafeNewArray_(const Bounds<IndexOf<A>>& b) { return D::newArray(b, arrEleBottom<ElemOf<A>>()); }
};

// ---- the unboxed tables ----------------------------------------------------------------------

namespace detail {
template <class I, class E>
struct URecord {
  I lower;
  I upper;
  Int count;
  PayloadRef payload;
};
// A fresh block for bounds, its elements left as they are; refuses a
// negative count whatever the element type.
template <class E, class I>
URecord<I, E> freshBlock(const Bounds<I>& b, bool zero) {
  const Int n = Kern::Ix<I>::rangeSize(b);
  if (n < 0) [[unlikely]]
    negativeRangeSize();
  return {b.first, b.second, n, Payload::make(UElem<E>::byteCount(n), zero)};
}
}  // namespace detail

// The local-state table, one per element type (through E).
template <class S, class I, Unboxed E>
struct MArray<STUArray<S, I, E>> {
  using A = STUArray<S, I, E>;
  using monad = ST<S>;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> getBounds(const A& a) { return {a.lower, a.upper}; }
  [[nodiscard]] static Int getNumElements(const A& a) noexcept { return a.count; }
  [[nodiscard]] static A newArray(const Bounds<I>& b, const E& v) {
    auto r = detail::freshBlock<E>(b, false);
    UElem<E>::fill(r.payload->data(), r.count, v);
    return A{r.lower, r.upper, r.count, std::move(r.payload)};
  }
  [[nodiscard]] static A newArray_(const Bounds<I>& b) {
    auto r = detail::freshBlock<E>(b, true);
    return A{r.lower, r.upper, r.count, std::move(r.payload)};
  }
  [[nodiscard]] static A unsafeNewArray_(const Bounds<I>& b) {
    auto r = detail::freshBlock<E>(b, false);
    return A{r.lower, r.upper, r.count, std::move(r.payload)};
  }
  [[nodiscard]] static E unsafeRead(const A& a, Int k) noexcept { return UElem<E>::load(a.payload->data(), k); }
  static void unsafeWrite(const A& a, Int k, const E& v) noexcept { UElem<E>::store(a.payload->data(), k, v); }
};

// unsafeNewArraySTUArray_: an uninitialised block of byteCount(n) bytes.
template <class S, class I, Unboxed E, class F>
[[nodiscard]] STUArray<S, I, E> unsafeNewArraySTUArray_(const Bounds<I>& b, F&& byteCount) {
  const Int n = Kern::Ix<I>::rangeSize(b);
  return {b.first, b.second, n, Payload::make(byteCount(n), false)};
}

// The immutable unboxed table: each operation builds its block directly.
template <class I, Unboxed E>
struct IArray<UArray<I, E>> {
  using A = UArray<I, E>;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> bounds(const A& a) { return {a.lower, a.upper}; }
  [[nodiscard]] static Int numElements(const A& a) noexcept { return a.count; }
  [[nodiscard]] static E unsafeAt(const A& a, Int k) noexcept { return UElem<E>::load(a.payload->data(), k); }

  template <class R>
  [[nodiscard]] static A unsafeArray(const Bounds<I>& b, R&& ies) {
    auto r = detail::freshBlock<E>(b, true);
    std::byte* d = r.payload->data();
    for (auto&& [k, e] : ies) UElem<E>::store(d, static_cast<Int>(k), static_cast<E>(e));
    return A{r.lower, r.upper, r.count, std::move(r.payload)};
  }
  template <class R>
  [[nodiscard]] static A unsafeReplace(const A& a, R&& ies) {
    PayloadRef c = copyPayload(a.payload);
    std::byte* d = c->data();
    for (auto&& [k, e] : ies) UElem<E>::store(d, static_cast<Int>(k), static_cast<E>(e));
    return A{a.lower, a.upper, a.count, std::move(c)};
  }
  template <class F, class R>
  [[nodiscard]] static A unsafeAccum(F&& f, const A& a, R&& ies) {
    PayloadRef c = copyPayload(a.payload);
    std::byte* d = c->data();
    for (auto&& [k, v] : ies) {
      const Int o = static_cast<Int>(k);
      UElem<E>::store(d, o, static_cast<E>(f(UElem<E>::load(d, o), v)));
    }
    return A{a.lower, a.upper, a.count, std::move(c)};
  }
  template <class F, class R>
  [[nodiscard]] static A unsafeAccumArray(F&& f, const E& e0, const Bounds<I>& b, R&& ies) {
    auto r = detail::freshBlock<E>(b, false);
    std::byte* d = r.payload->data();
    UElem<E>::fill(d, r.count, e0);
    for (auto&& [k, v] : ies) {
      const Int o = static_cast<Int>(k);
      UElem<E>::store(d, o, static_cast<E>(f(UElem<E>::load(d, o), v)));
    }
    return A{r.lower, r.upper, r.count, std::move(r.payload)};
  }
};

}  // namespace Data::Array::Base

template <class S, class I, class E>
struct Kern::PtrEq<::Data::Array::Base::STUArray<S, I, E>> {
  static bool same(const ::Data::Array::Base::STUArray<S, I, E>& a,
                   const ::Data::Array::Base::STUArray<S, I, E>& b) noexcept {
    return a.payload == b.payload;
  }
};
