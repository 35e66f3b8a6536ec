// Boxed vectors: each element is a C++ object held as given. The immutable
// form; reading an element that holds a bottom raises its failure.
#pragma once

#include <Data/Vector/Generic.hpp>
#include <Data/Vector/Mutable.hpp>
#include <Kern/IndexIterator.hpp>

namespace Data::Vector {

using Generic::Mutable::Int;

template <class T>
class Vector : public Generic::VectorRelations<Vector<T>> {
  using Slot = detail::Slot<T>;
  using View = Generic::Mutable::detail::View<Slot>;

 public:
  using value_type = T;
  // Reading an element through it raises the failure a bottom holds.
  using const_iterator = Kern::detail::SubscriptIterator<Vector>;
  using iterator = const_iterator;

  Vector() : v_(View::fresh(0)) {}
  explicit Vector(View v) noexcept : v_(std::move(v)) {}

  [[nodiscard]] Int length() const noexcept { return v_.len; }
  [[nodiscard]] std::size_t size() const noexcept { return static_cast<std::size_t>(v_.len); }
  [[nodiscard]] bool empty() const noexcept { return v_.len == 0; }
  [[nodiscard]] Int basicLength() const noexcept { return v_.len; }
  // Reading a bottom raises its failure: these are read for that too.
  const T& basicUnsafeIndexM(Int i) const { return detail::slotValue(v_.ptr[i]); }
  const T& operator[](Int i) const { return detail::slotValue(v_.ptr[i]); }
  [[nodiscard]] Vector basicUnsafeSlice(Int off, Int n) const noexcept { return Vector(v_.slice(off, n)); }
  [[nodiscard]] Vector slice(Int off, Int n) const noexcept { return Vector(v_.slice(off, n)); }
  [[nodiscard]] const_iterator begin() const noexcept { return const_iterator({this}, 0); }
  [[nodiscard]] const_iterator end() const noexcept { return const_iterator({this}, v_.len); }
  [[nodiscard]] const View& view() const noexcept { return v_; }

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
#if defined(__cpp_lib_format)
template <class T>
requires Kern::Showable<Data::Vector::Vector<T>>
struct std::formatter<Data::Vector::Vector<T>> : Kern::ShowFormatter<Data::Vector::Vector<T>> {
};
#endif
