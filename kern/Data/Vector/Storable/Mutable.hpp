// Storable vectors: elements stored as their bytes in memory that does not move,
// aligned for the element type. The mutable form.
#pragma once

#include <Data/Vector/Generic/Mutable.hpp>

namespace Data::Vector::Storable {

template <class T>
class Vector;

namespace Mutable {

using Generic::Mutable::Int;

template <class S, class T>
class MVector : public Generic::Mutable::detail::FlatMVector<MVector<S, T>, T, Storable::Vector<T>> {
  using Base = Generic::Mutable::detail::FlatMVector<MVector<S, T>, T, Storable::Vector<T>>;

 public:
  using state_type = S;
  MVector() : Base(Generic::Mutable::detail::View<T>::fresh(0)) {}
  explicit MVector(Generic::Mutable::detail::View<T> v) noexcept : Base(std::move(v)) {}
};

}  // namespace Mutable
}  // namespace Data::Vector::Storable

template <class S, class T>
struct Kern::PtrEq<Data::Vector::Storable::Mutable::MVector<S, T>>
    : Data::Vector::Generic::Mutable::detail::SameView<Data::Vector::Storable::Mutable::MVector<S, T>> {};

#include <Data/Vector/Storable.hpp>
