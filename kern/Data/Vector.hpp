// Boxed vectors: each element is a C++ object held as given. The immutable
// form; reading an element that holds a bottom raises its failure.
#pragma once

#include <Data/Vector/Generic.hpp>
#include <Data/Vector/Mutable.hpp>

namespace Data::Vector {

using Generic::Mutable::Int;

template <class T>
class Vector {
  using Slot = detail::Slot<T>;
  using View = Generic::Mutable::detail::View<Slot>;

 public:
  using value_type = T;

  Vector() : v_(View::fresh(0)) {}
  explicit Vector(View v) noexcept : v_(std::move(v)) {}

  Int length() const noexcept { return v_.len; }
  Int basicLength() const noexcept { return v_.len; }
  const T& basicUnsafeIndexM(Int i) const { return detail::slotValue(v_.ptr[i]); }
  const T& operator[](Int i) const { return detail::slotValue(v_.ptr[i]); }
  Vector basicUnsafeSlice(Int off, Int n) const noexcept { return Vector(v_.slice(off, n)); }
  Vector slice(Int off, Int n) const noexcept { return Vector(v_.slice(off, n)); }
  const View& view() const noexcept { return v_; }

  friend bool operator==(const Vector& x, const Vector& y) { return Generic::vectorEq(x, y); }
  friend Kern::Ordering compare(const Vector& x, const Vector& y) { return Generic::vectorCompare(x, y); }
  friend bool operator<(const Vector& x, const Vector& y) { return compare(x, y) == Kern::Ordering::LT; }

 private:
  View v_;
};

}  // namespace Data::Vector

template <class T>
struct Kern::PtrEq<Data::Vector::Vector<T>>
    : Data::Vector::Generic::Mutable::detail::SameView<Data::Vector::Vector<T>> {};

template <class T>
requires Kern::Showable<T>
struct Kern::Show<Data::Vector::Vector<T>> : Kern::ShowDefaults<Data::Vector::Vector<T>> {
  static void showsPrec(int, const Data::Vector::Vector<T>& x, String& out) {
    Data::Vector::Generic::showVector(x, out);
  }
};
