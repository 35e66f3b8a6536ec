// Storable vectors: elements stored as their bytes in memory that does not move,
// aligned for the element type. The immutable form.
#pragma once

#include <Data/Vector/Storable/Mutable.hpp>
#include <Data/Vector/Generic.hpp>

namespace Data::Vector::Storable {

// Both bases take this class as their argument, so they can name the finished vector type; only
// the constructors are added here. Whichever of the two Storable headers is included first,
// MVector is already defined at this point.
template <class T>
class Vector : public Generic::Mutable::detail::FlatVector<Vector<T>, T>, public Generic::VectorRelations<Vector<T>> {
  using Base = Generic::Mutable::detail::FlatVector<Vector<T>, T>;

 public:
  Vector() = default;
  // Explicit, so a bare view does not turn into a vector by implicit conversion.
  explicit Vector(Generic::Mutable::detail::View<T> v) noexcept : Base(std::move(v)) {}
};

}  // namespace Data::Vector::Storable

template <class T>
struct Kern::PtrEq<Data::Vector::Storable::Vector<T>>
    : Data::Vector::Generic::Mutable::detail::SameView<Data::Vector::Storable::Vector<T>> {};

template <class T>
requires Kern::Showable<T>
struct Kern::Show<Data::Vector::Storable::Vector<T>> : Kern::ShowDefaults<Data::Vector::Storable::Vector<T>> {
  // The precedence is dropped, so the text is the same at 0 as at 11.
  static void showsPrec(int, const Data::Vector::Storable::Vector<T>& x, String& out) {
    Data::Vector::Generic::showVector(x, out);
  }
};
#if defined(__cpp_lib_format)
template <class T>
requires Kern::Showable<Data::Vector::Storable::Vector<T>>
struct std::formatter<Data::Vector::Storable::Vector<T>> : Kern::ShowFormatter<Data::Vector::Storable::Vector<T>> {
};
#endif
