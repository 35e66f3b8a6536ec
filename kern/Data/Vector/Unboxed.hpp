// Unboxed vectors: elements stored as their bytes, side by side. The immutable form.
#pragma once

#include <Data/Vector/Unboxed/Mutable.hpp>
#include <Data/Vector/Generic.hpp>

namespace Data::Vector::Unboxed {

// Uses the same base template as the Storable vector but passes itself as the argument, so the two
// have distinct bases and neither converts to the other through them.
template <class T>
class Vector : public Generic::Mutable::detail::FlatVector<Vector<T>, T>, public Generic::VectorRelations<Vector<T>> {
  using Base = Generic::Mutable::detail::FlatVector<Vector<T>, T>;

 public:
  Vector() = default;
  explicit Vector(Generic::Mutable::detail::View<T> v) noexcept : Base(std::move(v)) {}
};

}  // namespace Data::Vector::Unboxed

// Must be declared before anything instantiates PtrEq for this vector, as a specialization that
// comes after such a use is ill-formed.
template <class T>
struct Kern::PtrEq<Data::Vector::Unboxed::Vector<T>>
    : Data::Vector::Generic::Mutable::detail::SameView<Data::Vector::Unboxed::Vector<T>> {};

template <class T>
requires Kern::Showable<T>
struct Kern::Show<Data::Vector::Unboxed::Vector<T>> : Kern::ShowDefaults<Data::Vector::Unboxed::Vector<T>> {
  static void showsPrec(int, const Data::Vector::Unboxed::Vector<T>& x, String& out) {
    Data::Vector::Generic::showVector(x, out);
  }
};
#if defined(__cpp_lib_format)
// Constrained on the vector rather than on T, so formatting depends on the Show instance above.
template <class T>
requires Kern::Showable<Data::Vector::Unboxed::Vector<T>>
struct std::formatter<Data::Vector::Unboxed::Vector<T>> : Kern::ShowFormatter<Data::Vector::Unboxed::Vector<T>> {
};
#endif
