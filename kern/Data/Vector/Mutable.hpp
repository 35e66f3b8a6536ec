// Boxed vectors: each element is a C++ object held as given (a Lazy<T>
// stays unforced). The mutable form.
//
// A slot holds either a value or a bottom: the failure that reading it
// raises. New slots hold the bottom "uninitialised element"; writeBottom
// stores another one (for Lazy elements, a failing Lazy, so that the
// failure comes at the demand, not at the read).
#pragma once

#include <Data/Vector/Generic/Mutable.hpp>
#include <Kern/Lazy.hpp>

#include <exception>
#include <variant>

namespace Data::Vector {

template <class T>
class Vector;

namespace detail {

struct Bottom {
  std::exception_ptr failure;  // none: never written
};

template <class T>
using Slot = std::variant<Bottom, T>;

[[noreturn]] void raiseBottom(const Bottom& b);

template <class T>
inline const T& slotValue(const Slot<T>& s) {
  if (const T* p = std::get_if<1>(&s)) [[likely]]
    return *p;
  // A slot left empty by an element type whose move throws reads as unwritten.
  const Bottom* b = std::get_if<0>(&s);
  raiseBottom(b ? *b : Bottom{});
}

}  // namespace detail

namespace Mutable {

using Generic::Mutable::Int;

template <class S, class T>
class MVector {
  using Slot = detail::Slot<T>;
  using View = Generic::Mutable::detail::View<Slot>;

 public:
  using value_type = T;
  using state_type = S;
  using Frozen = ::Data::Vector::Vector<T>;

  MVector() : v_(View::fresh(0)) {}
  explicit MVector(View v) noexcept : v_(std::move(v)) {}

  [[nodiscard]] static MVector basicUnsafeNew(Int n) { return plainWhenFresh(View::fresh(n)); }
  // A new vector whose slot i holds fill(i), called first to last: each
  // slot is made once, holding its value.
  template <class Fill>
  [[nodiscard]] static MVector basicUnsafeGenerate(Int n, Fill&& fill) {
    auto construct = [&fill](void* at, Int i) { ::new (at) Slot(std::in_place_index<1>, fill(i)); };
    auto b = Generic::Mutable::detail::Buffer<Slot>::makeWith(n, construct);
    Slot* p = b->data();
    return plainWhenFresh(View(std::move(b), p, n));
  }
  [[nodiscard]] Int basicLength() const noexcept { return v_.len; }
  const T& basicUnsafeRead(Int i) const { return detail::slotValue(v_.ptr[i]); }
  // A hint that slot i is about to be read; reads nothing itself.
  void basicUnsafePrefetch(Int i) const noexcept {
    // Both ends, for an element that straddles two cache lines.
    __builtin_prefetch(v_.ptr + i);
    __builtin_prefetch(reinterpret_cast<const char*>(v_.ptr + i + 1) - 1);
  }
  void basicUnsafeWrite(Int i, const T& x) const {
    if (T* p = std::get_if<1>(&v_.ptr[i]))
      *p = x;
    else
      // Copied aside first: a copy that throws leaves the slot's bottom in
      // place, where an in-place copy would leave the slot empty.
      v_.ptr[i].template emplace<1>(T(x));
  }
  void basicUnsafeWrite(Int i, T&& x) const {
    if (T* p = std::get_if<1>(&v_.ptr[i]))
      *p = std::move(x);
    else
      v_.ptr[i].template emplace<1>(std::move(x));
  }
  // Stores a value that raises e when demanded.
  void basicUnsafeWriteBottom(Int i, const std::exception_ptr& e) const {
    if constexpr (Kern::IsLazy<T>::value)
      basicUnsafeWrite(i, T::failing(e));
    else
      mayFail(v_).ptr[i].template emplace<0>(detail::Bottom{e});
  }
  // New boxed slots already hold their bottom.
  void basicInitialize() const noexcept {}
  [[nodiscard]] MVector basicUnsafeSlice(Int off, Int n) const noexcept { return MVector(v_.slice(off, n)); }
  static void basicUnsafeCopy(const MVector& dst, const MVector& src) {
    if (!plain(src.v_)) mayFail(dst.v_);
    for (Int i = 0; i < src.v_.len; ++i) dst.v_.ptr[i] = src.v_.ptr[i];
  }
  static void basicUnsafeMove(const MVector& dst,
                              const MVector& src) noexcept(std::is_nothrow_move_assignable_v<Slot>) {
    if (!plain(src.v_)) mayFail(dst.v_);
    for (Int i = 0; i < src.v_.len; ++i) dst.v_.ptr[i] = std::move(src.v_.ptr[i]);
  }
  // A new vector by more elements. When this view is the only holder of its
  // storage the elements are moved over and this vector must not be read
  // again (basicUnsafeMove puts them back); otherwise they are copied.
  [[nodiscard]] MVector basicUnsafeGrow(Int by) const {
    MVector r = basicUnsafeNew(v_.len + by);
    if (v_.sole() && std::is_nothrow_move_constructible_v<Slot> && std::is_nothrow_move_assignable_v<Slot>)
      basicUnsafeMove(r.basicUnsafeSlice(0, v_.len), *this);
    else
      basicUnsafeCopy(r.basicUnsafeSlice(0, v_.len), *this);
    return r;
  }
  [[nodiscard]] Frozen basicUnsafeFreeze() const noexcept;
  [[nodiscard]] static MVector basicUnsafeThaw(const Frozen& f) noexcept;

  [[nodiscard]] const View& view() const noexcept { return v_; }

 private:
  // Fresh slots hold values or the unwritten bottom, neither of which needs
  // destroying when the value type needs none; a stored failure does.
  static MVector plainWhenFresh(View v) noexcept {
    v.buf->plain = std::is_trivially_destructible_v<T>;
    return MVector(std::move(v));
  }
  // A moved-from view has no buffer, and no slot to fail.
  static bool plain(const View& v) noexcept { return !v.buf || v.buf->plain; }
  static const View& mayFail(const View& v) noexcept {
    if (v.buf) v.buf->plain = false;
    return v;
  }

  View v_;
};

}  // namespace Mutable
}  // namespace Data::Vector

template <class S, class T>
struct Kern::PtrEq<Data::Vector::Mutable::MVector<S, T>>
    : Data::Vector::Generic::Mutable::detail::SameView<Data::Vector::Mutable::MVector<S, T>> {};

#include <Data/Vector.hpp>

namespace Data::Vector::Mutable {
template <class S, class T>
typename MVector<S, T>::Frozen MVector<S, T>::basicUnsafeFreeze() const noexcept {
  return Frozen(v_);
}
template <class S, class T>
MVector<S, T> MVector<S, T>::basicUnsafeThaw(const Frozen& f) noexcept {
  return MVector(f.view());
}
}  // namespace Data::Vector::Mutable
