// The unboxed mutable array of the I/O context: an STUArray of the global
// state, the same layout and operations, Bool writes made atomic because
// several threads may hold one array.
#pragma once

#include <Data/Array/Base.hpp>

namespace Data::Array::IO::Internals {

using Base::Int;
using Base::Unboxed;
using Kern::Bounds;

template <class I, Unboxed E>
struct IOUArray {
  using index_type = I;
  using element_type = E;
  Base::STUArray<Base::RealWorld, I, E> st;
  [[nodiscard]] std::size_t size() const noexcept { return st.size(); }
  [[nodiscard]] bool empty() const noexcept { return st.empty(); }
  // Identity: the same block.
  friend bool operator==(const IOUArray& a, const IOUArray& b) noexcept { return a.st == b.st; }
};

// castIOUArray: the same block read as another element type; refused when
// the count of the new width would not fit in the block.
template <class E2, class I, class E>
[[nodiscard]] IOUArray<I, E2> castIOUArray(const IOUArray<I, E>& a) {
  return {Base::castSTUArray<E2>(a.st)};
}
template <class I, class E>
[[nodiscard]] IOUArray<I, E> unsafeThawIOUArray(const Base::UArray<I, E>& a) {
  return {Base::unsafeThawSTUArray<Base::RealWorld>(a)};
}
template <class I, class E>
[[nodiscard]] IOUArray<I, E> thawIOUArray(const Base::UArray<I, E>& a) {
  return {Base::thawSTUArray<Base::RealWorld>(a)};
}
template <class I, class E>
[[nodiscard]] Base::UArray<I, E> unsafeFreezeIOUArray(const IOUArray<I, E>& a) {
  return Base::unsafeFreezeSTUArray(a.st);
}
template <class I, class E>
[[nodiscard]] Base::UArray<I, E> freezeIOUArray(const IOUArray<I, E>& a) {
  return Base::freezeSTUArray(a.st);
}

}  // namespace Data::Array::IO::Internals

namespace Data::Array::Base {

// The table: that of the STUArray, but newArray_ is unsafeNewArray_ (the
// block is zero-filled all the same, so no earlier memory shows through)
// and a Bool write is an atomic bit operation on its word.
template <class I, Unboxed E>
struct MArray<::Data::Array::IO::Internals::IOUArray<I, E>> {
  using A = ::Data::Array::IO::Internals::IOUArray<I, E>;
  using ST_ = MArray<STUArray<RealWorld, I, E>>;
  using monad = Base::IO;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> getBounds(const A& a) { return ST_::getBounds(a.st); }
  [[nodiscard]] static Int getNumElements(const A& a) noexcept { return a.st.count; }
  [[nodiscard]] static A newArray(const Bounds<I>& b, const E& v) { return A{ST_::newArray(b, v)}; }
  [[nodiscard]] static A newArray_(const Bounds<I>& b) { return A{ST_::newArray_(b)}; }
  [[nodiscard]] static A unsafeNewArray_(const Bounds<I>& b) { return A{ST_::newArray_(b)}; }
  [[nodiscard]] static E unsafeRead(const A& a, Int k) noexcept {
    if constexpr (std::is_same_v<E, bool>) {
      std::atomic_ref<std::uint64_t> w(a.st.payload->words()[bOOL_INDEX(k)]);
      return (w.load(std::memory_order_relaxed) & bOOL_BIT(k)) != 0;
    } else {
      return ST_::unsafeRead(a.st, k);
    }
  }
  static void unsafeWrite(const A& a, Int k, const E& v) noexcept {
    if constexpr (std::is_same_v<E, bool>)
      UElem<bool>::storeAtomic(a.st.payload->data(), k, v);
    else
      ST_::unsafeWrite(a.st, k, v);
  }
};

}  // namespace Data::Array::Base

template <class I, class E>
struct Kern::PtrEq<::Data::Array::IO::Internals::IOUArray<I, E>> {
  static bool same(const ::Data::Array::IO::Internals::IOUArray<I, E>& a,
                   const ::Data::Array::IO::Internals::IOUArray<I, E>& b) noexcept {
    return a.st.payload == b.st.payload;
  }
};
