// Deciding whether two types with run-time representations are one type,
// with the evidence as the answer: Refl (a :~: b) from decT, HRefl
// (a :~~: b) from hdecT, or a refutation of it.
#pragma once

#include <concepts>
#include <functional>

#include <Data/Type/Equality.hpp>
#include <Kern/Either.hpp>
#include <Kern/TypeRep.hpp>
#include <Kern/Void.hpp>
#include <Type/Reflection/Compat.hpp>

namespace Data::Typeable::Compat {

template <class A, class B>
using Refutation = std::function<Kern::Void(const ::Data::Type::Equality::Refl<A, B>&)>;
template <class A, class B>
using HRefutation = std::function<Kern::Void(const ::Data::Type::Equality::HRefl<A, B>&)>;

namespace detail {
// The evidence exists only for one C++ type; two types that C++ tells apart
// are refuted even where their representations agree.
template <class A, class B>
bool provable() {
  if constexpr (std::same_as<A, B>) {
    return ::Type::Reflection::Compat::decTypeRep(Kern::Type::TypeRepOf<A>::get(), Kern::Type::TypeRepOf<B>::get())
        .isRight();
  } else {
    return false;
  }
}
template <class A, class B, class Proof>
auto refutation() {
  return [](const Proof&) -> Kern::Void {
    ::Type::Reflection::Compat::detail::impossibleProof(Kern::Type::TypeRepOf<A>::get(), Kern::Type::TypeRepOf<B>::get());
  };
}
}  // namespace detail

template <Kern::Type::Typeable A, Kern::Type::Typeable B>
[[nodiscard]] Kern::Either<HRefutation<A, B>, ::Data::Type::Equality::HRefl<A, B>> hdecT() {
  using P = ::Data::Type::Equality::HRefl<A, B>;
  using R = Kern::Either<HRefutation<A, B>, P>;
  if constexpr (std::same_as<A, B>) {
    if (detail::provable<A, B>()) return R::right(P{});
  }
  return R::left(detail::refutation<A, B, P>());
}

template <Kern::Type::Typeable A, Kern::Type::Typeable B>
[[nodiscard]] Kern::Either<Refutation<A, B>, ::Data::Type::Equality::Refl<A, B>> decT() {
  using P = ::Data::Type::Equality::Refl<A, B>;
  using R = Kern::Either<Refutation<A, B>, P>;
  if constexpr (std::same_as<A, B>) {
    if (detail::provable<A, B>()) return R::right(P{});
  }
  return R::left(detail::refutation<A, B, P>());
}

}  // namespace Data::Typeable::Compat
