// The one-element tuple: Solo<A> with its one field `value` (the
// platform's constructor MkSolo), shown "MkSolo x" (the argument at 11, in
// parentheses above 10), compared and hashed as its value, with Functor,
// Foldable, Traversable, Applicative and Monad on the tag SoloF.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Solo {
  A value;
  // Both comparisons follow A: a Solo<double> orders as std::partial_ordering, and for an A
  // without the operator they are deleted rather than an error in Solo itself.
  friend bool operator==(const Solo&, const Solo&) = default;
  friend auto operator<=>(const Solo&, const Solo&) = default;
};
template <class A>
Solo(A) -> Solo<A>;

// The parameter type decays, so an int lvalue gives Solo<int> with its own copy and never a Solo
// of a reference; an rvalue is moved in.
template <class A>
[[nodiscard]] Solo<std::decay_t<A>> MkSolo(A&& a) {
  return {std::forward<A>(a)};
}

struct SoloF {
  template <class A>
  using apply = Solo<A>;
};
template <class A>
struct TyCon<Solo<A>> {
  using type = SoloF;
  using arg = A;
};

template <>
struct Functor<SoloF> : FunctorBase<Functor<SoloF>> {
  // Calls f once, as an lvalue, handing it the value with the constness and value category of x,
  // so an rvalue Solo gives its value up.
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, TyConArg<X>>>;
    // B is spelled out because deduction from a result that is itself a Solo would pick the copy
    // and drop one layer.
    return Solo<B>{std::invoke(f, detail::fwdLike<X>(x.value))};
  }
};
template <>
struct Foldable<SoloF> : FoldableBase<Foldable<SoloF>> {
  // The element comes first here and the seed first in foldl: with subtraction, value 5 and seed
  // 10, foldr gives -5 and foldl 5.
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Solo<A>& x) {
    return std::invoke(f, x.value, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Solo<A>& x) {
    return std::invoke(f, std::forward<Z>(z), x.value);
  }
  template <class P, class A>
  static bool any(P&& p, const Solo<A>& x) {
    return static_cast<bool>(std::invoke(p, x.value));
  }
  template <class A>
  static std::size_t length(const Solo<A>&) noexcept {
    return 1;
  }
};
template <>
struct Traversable<SoloF> : TraversableBase<Traversable<SoloF>> {
  // f runs once and G's fmap puts the Solo back around its result. There is always one element, so
  // no `pure` of G is needed.
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    return Functor<G>::fmap([](auto&& b) { return Solo<B>{B(std::forward<decltype(b)>(b))}; },
                            std::invoke(f, detail::fwdLike<X>(x.value)));
  }
};
template <>
struct Applicative<SoloF> : ApplicativeBase<Applicative<SoloF>> {
  template <class A>
  static Solo<std::decay_t<A>> pure(A&& a) {
    return {std::forward<A>(a)};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, FA, MkB>;
    // The second operand comes from a thunk, run once and before fa's value is used. The
    // forwarding reference keeps a returned temporary alive to the end of the call and lets its
    // value be moved, while a returned lvalue is only read.
    auto&& fb = std::invoke(mkb);
    return Solo<C>{std::invoke(f, detail::fwdLike<FA>(fa.value), detail::fwdLike<decltype(fb)>(fb.value))};
  }
};
template <>
struct Monad<SoloF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using R = detail::ResultOf<Fn&, detail::FwdLikeT<MA, TyConArg<MA>>>;
    // The result of f is returned with no further wrapping: value 3 with a function giving
    // MkSolo(x + 1) yields a Solo of 4.
    return R(std::invoke(f, detail::fwdLike<MA>(ma.value)));
  }
};

// Its value alone.
template <class A>
requires HashableT<A>
struct Hashable<Solo<A>> : HashableBase<Solo<A>, Hashable<Solo<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Solo<A>& x) { return Hashable<A>::hashWithSalt(salt, x.value); }
};
template <>
struct Hashable1<SoloF> {
  // The element hash comes from h, so A need not be Hashable here.
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const Solo<A>& x) {
    return h(salt, x.value);
  }
};

template <Showable A>
struct Show<Solo<A>> : ShowDefaults<Solo<A>> {
  static void showsPrec(int d, const Solo<A>& x, String& out) { showConstructor(d, "MkSolo", out, x.value); }
};

template <class A>
std::ostream& operator<<(std::ostream& os, const Solo<A>& x) requires Showable<A> {
  return showTo(os, x);
}

}  // namespace Kern

// Where the constraint fails, std::hash stays the disabled primary template, so such a Solo cannot
// be a std::unordered_map key by default.
template <class A>
requires Kern::HashableT<Kern::Solo<A>>
struct std::hash<Kern::Solo<A>> : Kern::StdHash<Kern::Solo<A>> {};

#if defined(__cpp_lib_format)
template <class A>
requires Kern::Showable<Kern::Solo<A>>
struct std::formatter<Kern::Solo<A>> : Kern::ShowFormatter<Kern::Solo<A>> {};
#endif
