// Type-constructor tags: a tag names a type constructor through its member
// alias template `apply`, so that traits can be keyed on the constructor
// itself (`Functor<MaybeF>`). Fixed leading arguments are template
// parameters of the tag (`EitherF<E>`). TyCon<T> goes the other way, from an
// applied type to its tag and its last argument, so that front ends can
// deduce the tag from a value; TyCon2<T> does the same for two-argument
// constructors.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Either.hpp>
#include <Kern/Identity.hpp>
#include <Kern/NonEmpty.hpp>

namespace Kern {

struct MaybeF {
  template <class A>
  using apply = std::optional<A>;
};
struct VectorF {
  template <class A>
  using apply = std::vector<A>;
};
template <class E>
struct EitherF {
  template <class A>
  using apply = Either<E, A>;
};
template <class X>
struct PairF {
  template <class A>
  using apply = std::pair<X, A>;
};
struct NonEmptyF {
  template <class A>
  using apply = NonEmpty<A>;
};
struct IdentityF {
  template <class A>
  using apply = Identity<A>;
};

// Two-argument constructors, for the bi-interfaces.
struct Either2F {
  template <class A, class B>
  using apply = Either<A, B>;
};
struct Pair2F {
  template <class A, class B>
  using apply = std::pair<A, B>;
};

// TyCon<T>::type is the tag of T's constructor, TyCon<T>::arg its last
// argument. Specialise it next to every new tag.
template <class T>
struct TyCon {};

template <class A>
struct TyCon<std::optional<A>> {
  using type = MaybeF;
  using arg = A;
};
template <class A>
struct TyCon<std::vector<A>> {
  using type = VectorF;
  using arg = A;
};
template <class E, class A>
struct TyCon<Either<E, A>> {
  using type = EitherF<E>;
  using arg = A;
};
template <class X, class A>
struct TyCon<std::pair<X, A>> {
  using type = PairF<X>;
  using arg = A;
};
template <class A>
struct TyCon<NonEmpty<A>> {
  using type = NonEmptyF;
  using arg = A;
};
template <class A>
struct TyCon<Identity<A>> {
  using type = IdentityF;
  using arg = A;
};

template <class T>
struct TyCon2 {};

template <class A, class B>
struct TyCon2<Either<A, B>> {
  using type = Either2F;
  using first = A;
  using second = B;
};
template <class A, class B>
struct TyCon2<std::pair<A, B>> {
  using type = Pair2F;
  using first = A;
  using second = B;
};

// A type with a known constructor, ignoring references and cv.
template <class T>
concept Applied = requires {
  typename TyCon<std::remove_cvref_t<T>>::type;
};
template <class T>
concept Applied2 = requires {
  typename TyCon2<std::remove_cvref_t<T>>::type;
};

template <class T>
using TyConOf = typename TyCon<std::remove_cvref_t<T>>::type;
template <class T>
using TyConArg = typename TyCon<std::remove_cvref_t<T>>::arg;
template <class T>
using TyCon2Of = typename TyCon2<std::remove_cvref_t<T>>::type;

namespace detail {

// The element of a container with the value category of the container, so
// that a temporary container gives up its elements.
template <class C, class E>
constexpr decltype(auto) fwdLike(E& e) noexcept {
  if constexpr (std::is_lvalue_reference_v<C>) {
    return static_cast<const E&>(e);
  } else {
    return static_cast<E&&>(e);
  }
}

template <class C, class E>
using FwdLikeT = decltype(fwdLike<C>(std::declval<E&>()));

template <class Fn, class... Args>
using ResultOf = std::remove_cvref_t<std::invoke_result_t<Fn, Args...>>;

}  // namespace detail

// The former spelling, until every library writes detail.
namespace Detail = detail;

}  // namespace Kern
