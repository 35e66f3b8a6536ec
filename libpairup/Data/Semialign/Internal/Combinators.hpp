// Alignment of the functor building blocks: Kern::Identity, Kern::Proxy,
// Kern::Tagged, functions (std::function<A(E)>, one position per argument),
// and the product (Kern::Product: the first component's positions, then the
// second's) and composition (Kern::Compose: an outer position with an inner
// one) of two containers, built from the components' instances.
//
// Index types: std::monostate for Identity and Tagged, Kern::Void for
// Proxy, E for functions, Kern::Either<I, J> for products and std::pair<I, J>
// (outer first) for compositions, I and J being IndexOf the components.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include <Data/Semialign/Internal/Classes.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Either.hpp>
#include <Kern/Function.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Void.hpp>

namespace Data::Semialign::Internal {

// ---- the one-position wrappers --------------------------------------------

namespace detail {

// Identity and Tagged: one position, the wrapper rebuilt around the result.
template <template <class> class W>
struct OnePosition {
  // Both wrappers hold a value, so f is called exactly once, before the method returns, with a
  // These that has both sides filled. No one-sided case can arise here.
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const W<A>& a, const W<B>& b) {
    // The result type is computed for an lvalue Fn because f is called as a named parameter.
    // Stripping references and const means that an f returning a reference still yields a wrapper
    // owning its own copy.
    return W<std::remove_cvref_t<std::invoke_result_t<Fn&, These<A, B>>>>{f(These<A, B>(a.value, b.value))};
  }
  template <class A, class B>
  static auto align(const W<A>& a, const W<B>& b) {
    return W<These<A, B>>{These<A, B>(a.value, b.value)};
  }
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const W<A>& a, const W<B>& b) {
    // Unlike alignWith, which copies both values into a These, this hands f const references to
    // the stored values.
    return W<std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>>{f(a.value, b.value)};
  }
  template <class A, class B>
  static auto zip(const W<A>& a, const W<B>& b) {
    return W<std::pair<A, B>>{std::pair<A, B>(a.value, b.value)};
  }
  // A is a forwarding reference, so the decay is what makes the stored type a plain value:
  // repeat(n) with an int variable n gives W<int>, not W<int&>.
  template <class A>
  static W<std::decay_t<A>> repeat(A&& x) {
    return {std::forward<A>(x)};
  }
  template <class Fn, class C>
  static auto unzipWith(Fn f, const W<C>& c) {
    // f runs once and its result is kept in a local, since both halves are taken from it. The two
    // moves below touch different members, so neither disturbs the other.
    auto p = f(c.value);
    return std::pair(W<decltype(p.first)>{std::move(p.first)}, W<decltype(p.second)>{std::move(p.second)});
  }
  template <class A, class B>
  static auto unzip(const W<std::pair<A, B>>& p) {
    return std::pair(W<A>{p.value.first}, W<B>{p.value.second});
  }
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const W<A>& a, const W<B>& b) {
    // This reduces to alignWith by supplying the single index, std::monostate. Capturing f by
    // reference is enough because alignWith calls the lambda before it returns and does not store
    // it.
    return alignWith([&f](const These<A, B>& t) { return f(std::monostate{}, t); }, a, b);
  }
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const W<A>& a, const W<B>& b) {
    return W<std::remove_cvref_t<std::invoke_result_t<Fn&, std::monostate, const A&, const B&>>>{
        f(std::monostate{}, a.value, b.value)};
  }
  // With one position there is one index, so f is called once, immediately, and its result is the
  // wrapped value.
  template <class Fn>
  static auto irepeat(Fn f) {
    return W<std::remove_cvref_t<std::invoke_result_t<Fn&, std::monostate>>>{f(std::monostate{})};
  }
};

// Fixes S so that the two-parameter Kern::Tagged fits the one-parameter template that OnePosition
// expects. S plays no part in the values and is carried through in the result type.
template <class S>
struct TaggedAs {
  template <class A>
  using type = Kern::Tagged<S, A>;
};

}  // namespace detail

// One stateless struct serves all seven Identity instances, so a change to a method in OnePosition
// reaches Identity and Tagged alike. There is no nil to offer: the wrapper holds exactly one value
// and has no empty form.
template <>
struct Semialign<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};
template <>
struct Zip<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};
template <>
struct Repeat<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};
template <>
struct Unzip<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};
template <>
struct SemialignWithIndex<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};
template <>
struct ZipWithIndex<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};
template <>
struct RepeatWithIndex<Kern::IdentityF> : detail::OnePosition<Kern::Identity> {};

// S is a template parameter, so the nested alias is a dependent name and needs the template
// keyword to be read as a template.
template <class S>
struct Semialign<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};
template <class S>
struct Zip<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};
template <class S>
struct Repeat<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};
template <class S>
struct Unzip<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};
template <class S>
struct SemialignWithIndex<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};
template <class S>
struct ZipWithIndex<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};
template <class S>
struct RepeatWithIndex<Kern::TaggedF<S>> : detail::OnePosition<detail::TaggedAs<S>::template type> {};

// ---- the proxy: no position, nothing looked at ----------------------------

namespace detail {
// With no positions there is nothing to compute at run time: the methods work out the result's
// element type and return an empty Proxy. Callables are inspected through invoke_result_t and not
// called, yet they must still be invocable with the stated argument types, or the code does not
// compile.
struct NoPosition {
  template <class A, class B>
  static Kern::Proxy<These<A, B>> align(const Kern::Proxy<A>&, const Kern::Proxy<B>&) {
    return {};
  }
  template <class Fn, class A, class B>
  static auto alignWith(Fn, const Kern::Proxy<A>&, const Kern::Proxy<B>&) {
    return Kern::Proxy<std::remove_cvref_t<std::invoke_result_t<Fn&, These<A, B>>>>{};
  }
  // For a Proxy the empty container is also the only value there is, so nil, repeat and zip give
  // indistinguishable results that differ in type alone.
  template <class A>
  static Kern::Proxy<A> nil() {
    return {};
  }
  template <class A, class B>
  static std::pair<Kern::Proxy<A>, Kern::Proxy<B>> unalign(const Kern::Proxy<These<A, B>>&) {
    return {};
  }
  // The type returned by f must expose left_type and right_type, because the two result Proxies
  // are typed from those names and there is no value to inspect.
  template <class Fn, class C>
  static auto unalignWith(Fn, const Kern::Proxy<C>&) {
    using T = std::remove_cvref_t<std::invoke_result_t<Fn&, const C&>>;
    return std::pair<Kern::Proxy<typename T::left_type>, Kern::Proxy<typename T::right_type>>{};
  }
  template <class A, class B>
  static Kern::Proxy<std::pair<A, B>> zip(const Kern::Proxy<A>&, const Kern::Proxy<B>&) {
    return {};
  }
  template <class Fn, class A, class B>
  static auto zipWith(Fn, const Kern::Proxy<A>&, const Kern::Proxy<B>&) {
    return Kern::Proxy<std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>>{};
  }
  // The argument is ignored apart from its type: repeat(3) gives a Proxy<int> that does not hold
  // the 3.
  template <class A>
  static Kern::Proxy<std::decay_t<A>> repeat(A&&) {
    return {};
  }
  template <class A, class B>
  static std::pair<Kern::Proxy<A>, Kern::Proxy<B>> unzip(const Kern::Proxy<std::pair<A, B>>&) {
    return {};
  }
  // Here f's result is read through first_type and second_type, so it has to be a std::pair or a
  // type with the same member names.
  template <class Fn, class C>
  static auto unzipWith(Fn, const Kern::Proxy<C>&) {
    using P = std::remove_cvref_t<std::invoke_result_t<Fn&, const C&>>;
    return std::pair<Kern::Proxy<typename P::first_type>, Kern::Proxy<typename P::second_type>>{};
  }
  // The index argument is Kern::Void. It appears only in the type computation, so no Void value is
  // ever needed to produce the result.
  template <class Fn, class A, class B>
  static auto ialignWith(Fn, const Kern::Proxy<A>&, const Kern::Proxy<B>&) {
    return Kern::Proxy<std::remove_cvref_t<std::invoke_result_t<Fn&, Kern::Void, These<A, B>>>>{};
  }
  template <class Fn, class A, class B>
  static auto izipWith(Fn, const Kern::Proxy<A>&, const Kern::Proxy<B>&) {
    return Kern::Proxy<std::remove_cvref_t<std::invoke_result_t<Fn&, Kern::Void, const A&, const B&>>>{};
  }
  template <class Fn>
  static auto irepeat(Fn) {
    return Kern::Proxy<std::remove_cvref_t<std::invoke_result_t<Fn&, Kern::Void>>>{};
  }
};
}  // namespace detail

// Unlike the one-position wrappers, Proxy also gets Align and Unalign, since having no positions
// makes an empty result possible.
template <>
struct Semialign<Kern::ProxyF> : detail::NoPosition {};
template <>
struct Align<Kern::ProxyF> : detail::NoPosition {};
template <>
struct Unalign<Kern::ProxyF> : detail::NoPosition {};
template <>
struct Zip<Kern::ProxyF> : detail::NoPosition {};
template <>
struct Repeat<Kern::ProxyF> : detail::NoPosition {};
template <>
struct Unzip<Kern::ProxyF> : detail::NoPosition {};
template <>
struct SemialignWithIndex<Kern::ProxyF> : detail::NoPosition {};
template <>
struct ZipWithIndex<Kern::ProxyF> : detail::NoPosition {};
template <>
struct RepeatWithIndex<Kern::ProxyF> : detail::NoPosition {};

// ---- functions: every argument a position of both -------------------------

template <class E>
struct Semialign<Kern::FunctionF<E>> : SemialignBase<Kern::FunctionF<E>, Semialign<Kern::FunctionF<E>>> {
  // The result is lazy: f, g and h are copied into it, and nothing runs until it is called. Every
  // argument is a position of both functions, so f sees a These with both sides filled.
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const std::function<A(E)>& g, const std::function<B(E)>& h) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, These<A, B>>>;
    // Nothing is cached, so calling the result twice with the same x runs g, h and f twice. If g
    // or h is an empty std::function, std::bad_function_call is thrown at that call and not while
    // aligning. The captured f is const inside the lambda, so it must be callable as const.
    return std::function<C(E)>([f, g, h](E x) -> C { return f(These<A, B>(g(x), h(x))); });
  }
};
template <class E>
struct Zip<Kern::FunctionF<E>> : ZipBase<Kern::FunctionF<E>, Zip<Kern::FunctionF<E>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const std::function<A(E)>& g, const std::function<B(E)>& h) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>;
    // Same scheme as alignWith, but f takes the two results separately. The order in which g(x)
    // and h(x) run is unspecified, so they must not depend on each other's side effects.
    return std::function<C(E)>([f, g, h](E x) -> C { return f(g(x), h(x)); });
  }
};
template <class E>
struct Repeat<Kern::FunctionF<E>> {
  template <class A>
  static std::function<std::decay_t<A>(E)> repeat(A&& v) {
    // The decayed copy is owned by the closure, so the result stays valid after the caller's v is
    // gone. Each call ignores its argument and returns a fresh copy; std::function also requires
    // that type to be copyable.
    return [v = std::decay_t<A>(std::forward<A>(v))](E) { return v; };
  }
};
template <class E>
struct SemialignWithIndex<Kern::FunctionF<E>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const std::function<A(E)>& g, const std::function<B(E)>& h) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const E&, These<A, B>>>;
    // The argument x is itself the index: calling the result with 3 runs f(3, These(g(3), h(3))).
    return std::function<C(E)>([f, g, h](E x) -> C { return f(x, These<A, B>(g(x), h(x))); });
  }
};
template <class E>
struct ZipWithIndex<Kern::FunctionF<E>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const std::function<A(E)>& g, const std::function<B(E)>& h) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const E&, const A&, const B&>>;
    return std::function<C(E)>([f, g, h](E x) -> C { return f(x, g(x), h(x)); });
  }
};
template <class E>
struct RepeatWithIndex<Kern::FunctionF<E>> {
  // The function itself.
  template <class Fn>
  static auto irepeat(Fn f) {
    // A function's index is its argument, so f already has the right form and is moved in without
    // a wrapper. What changes is the type: a std::function<R(E)>, R being f's result without
    // reference or const.
    return std::function<std::remove_cvref_t<std::invoke_result_t<Fn&, E>>(E)>(std::move(f));
  }
};

// ---- products: the components side by side --------------------------------

namespace detail {
// F and G cannot be deduced from the containers and are given by the caller. The element type is
// read from l alone, so r must be a G over that same type; callers meet this by running the same f
// over both components.
template <class F, class G, class FX, class GX>
auto product(FX l, GX r) {
  return Kern::Product<F, G, Elem<FX>>{std::move(l), std::move(r)};
}
// The element type lies two layers down: the first Elem takes the outer container to its inner
// container, the second takes that to the element. For an F of G of int they give G of int, then
// int.
template <class F, class G, class FGX>
auto compose(FGX x) {
  return Kern::Compose<F, G, Elem<Elem<FGX>>>{std::move(x)};
}
}  // namespace detail

template <class F, class G>
struct Semialign<Kern::ProductF<F, G>> : SemialignBase<Kern::ProductF<F, G>, Semialign<Kern::ProductF<F, G>>> {
  template <class A, class B>
  static auto align(const Kern::Product<F, G, A>& x, const Kern::Product<F, G, B>& y) {
    // Each component goes through its own align, and These<A, B> is already known, so no result
    // type has to be read back from the parts.
    return Kern::Product<F, G, These<A, B>>{Semialign<F>::align(x.first, y.first), Semialign<G>::align(x.second, y.second)};
  }
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const Kern::Product<F, G, A>& x, const Kern::Product<F, G, B>& y) {
    // Each component gets its own copy of f, so state kept inside f by value is not shared between
    // the halves. These are function arguments, so which half is computed first is unspecified.
    return detail::product<F, G>(Semialign<F>::alignWith(f, x.first, y.first),
                                    Semialign<G>::alignWith(f, x.second, y.second));
  }
};
template <class F, class G>
struct Align<Kern::ProductF<F, G>> {
  template <class A>
  static Kern::Product<F, G, A> nil() {
    // A product is empty only if both halves are, so both F and G need an Align instance. A is
    // spelled out because there is no argument to deduce it from.
    return {Align<F>::template nil<A>(), Align<G>::template nil<A>()};
  }
};
template <class F, class G>
struct Unalign<Kern::ProductF<F, G>> : UnalignBase<Kern::ProductF<F, G>, Unalign<Kern::ProductF<F, G>>> {
  template <class A, class B>
  static auto unalign(const Kern::Product<F, G, These<A, B>>& x) {
    // Splitting each component gives (fa, fb) and (ga, gb), which are regrouped by side into (fa,
    // ga) and (fb, gb). The bindings name local results, so moving from them leaves x untouched.
    auto [fa, fb] = Unalign<F>::unalign(x.first);
    auto [ga, gb] = Unalign<G>::unalign(x.second);
    return std::pair(Kern::Product<F, G, A>{std::move(fa), std::move(ga)}, Kern::Product<F, G, B>{std::move(fb), std::move(gb)});
  }
};
template <class F, class G>
struct Zip<Kern::ProductF<F, G>> : ZipBase<Kern::ProductF<F, G>, Zip<Kern::ProductF<F, G>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const Kern::Product<F, G, A>& x, const Kern::Product<F, G, B>& y) {
    // Positions meet only within the same component: first with first, second with second. For a
    // product of Identity and Proxy, f is called once for the Identity half and not at all for the
    // Proxy half.
    return detail::product<F, G>(Zip<F>::zipWith(f, x.first, y.first),
                                    Zip<G>::zipWith(f, x.second, y.second));
  }
};
template <class F, class G>
struct Repeat<Kern::ProductF<F, G>> {
  // Takes v by const reference because it is used twice; forwarding it could leave the second
  // component with a moved-from value.
  template <class A>
  static Kern::Product<F, G, std::decay_t<A>> repeat(const A& v) {
    return {Repeat<F>::repeat(v), Repeat<G>::repeat(v)};
  }
};
template <class F, class G>
struct Unzip<Kern::ProductF<F, G>> : UnzipBase<Kern::ProductF<F, G>, Unzip<Kern::ProductF<F, G>>> {
  template <class A, class B>
  static auto unzip(const Kern::Product<F, G, std::pair<A, B>>& x) {
    // The same regrouping as in unalign: both components are split first, then the first halves
    // form one product and the second halves the other.
    auto [fa, fb] = Unzip<F>::unzip(x.first);
    auto [ga, gb] = Unzip<G>::unzip(x.second);
    return std::pair(Kern::Product<F, G, A>{std::move(fa), std::move(ga)}, Kern::Product<F, G, B>{std::move(fb), std::move(gb)});
  }
};

namespace detail {
// f with the component's index wrapped as the product's (Left or Right).
template <bool First, class I, class J, class Fn>
auto sideIndexed(const Fn& f) {
  // The trailing pack lets one wrapper serve three callers: ialignWith passes a These, izipWith
  // two values, irepeat nothing. f is captured by value because a function component stores the
  // wrapper in its result and calls it later.
  return [f](const auto& i, const auto&... xs) {
    // The side is fixed at compile time and the other branch is discarded. For a product of
    // Identity and a function of int, f sees left(monostate) from the first and right(3) when the
    // second is called with 3. Nested products nest these indexes in the same way.
    if constexpr (First)
      return f(Kern::Either<I, J>::left(i), xs...);
    else
      return f(Kern::Either<I, J>::right(i), xs...);
  };
}
}  // namespace detail

template <class F, class G>
struct SemialignWithIndex<Kern::ProductF<F, G>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const Kern::Product<F, G, A>& x, const Kern::Product<F, G, B>& y) {
    using I = IndexOfT<F>;
    using J = IndexOfT<G>;
    // Both wrappers give f the same Either<I, J> type, so both halves end up with the same element
    // type, which detail::product relies on. Without the wrapping, equal indexes from the two
    // components could not be told apart.
    return detail::product<F, G>(SemialignWithIndex<F>::ialignWith(detail::sideIndexed<true, I, J>(f), x.first, y.first),
                                    SemialignWithIndex<G>::ialignWith(detail::sideIndexed<false, I, J>(f), x.second, y.second));
  }
};
template <class F, class G>
struct ZipWithIndex<Kern::ProductF<F, G>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const Kern::Product<F, G, A>& x, const Kern::Product<F, G, B>& y) {
    using I = IndexOfT<F>;
    using J = IndexOfT<G>;
    // The wrapped f keeps its two value arguments; only the index in front of them changes to the
    // product's.
    return detail::product<F, G>(ZipWithIndex<F>::izipWith(detail::sideIndexed<true, I, J>(f), x.first, y.first),
                                    ZipWithIndex<G>::izipWith(detail::sideIndexed<false, I, J>(f), x.second, y.second));
  }
};
template <class F, class G>
struct RepeatWithIndex<Kern::ProductF<F, G>> {
  template <class Fn>
  static auto irepeat(Fn f) {
    using I = IndexOfT<F>;
    using J = IndexOfT<G>;
    // irepeat has no container to deduce F or G from, so the component instances are named
    // explicitly and the index types come from IndexOfT.
    return detail::product<F, G>(RepeatWithIndex<F>::irepeat(detail::sideIndexed<true, I, J>(f)),
                                    RepeatWithIndex<G>::irepeat(detail::sideIndexed<false, I, J>(f)));
  }
};

// ---- compositions: outer positions, then inner ones ------------------------

template <class F, class G>
struct Semialign<Kern::ComposeF<F, G>> : SemialignBase<Kern::ComposeF<F, G>, Semialign<Kern::ComposeF<F, G>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const Kern::Compose<F, G, A>& x, const Kern::Compose<F, G, B>& y) {
    using GA = typename G::template apply<A>;
    using GB = typename G::template apply<B>;
    using T = These<A, B>;
    // The one-sided values are built through T, the full These<A, B>, because a lone A does not
    // determine B. f therefore gets the same argument type in all three cases below, and its
    // result type stays the same.
    auto onlyL = [&f](const A& a) { return f(T::mkThis(a)); };
    auto onlyR = [&f](const B& b) { return f(T::mkThat(b)); };
    auto outer = [&](const These<GA, GB>& t) {
      // An outer position held by one side has an inner container but no partner, so its elements
      // are mapped one by one to This or That. Where both sides hold one, the inner containers are
      // aligned in turn. Mapping instead of aligning with an empty container means G needs a
      // Functor but no Align.
      return ::Data::These::these([&](const GA& ga) { return Kern::Functor<G>::fmap(onlyL, ga); },
                                  [&](const GB& gb) { return Kern::Functor<G>::fmap(onlyR, gb); },
                                  [&](const GA& ga, const GB& gb) { return Semialign<G>::alignWith(f, ga, gb); }, t);
    };
    return detail::compose<F, G>(Semialign<F>::alignWith(outer, x.getCompose, y.getCompose));
  }
};
template <class F, class G>
struct Align<Kern::ComposeF<F, G>> {
  template <class A>
  static Kern::Compose<F, G, A> nil() {
    // Only the outer container has to be empty, so G needs no Align instance: its type is named
    // here but no inner container is built.
    return {Align<F>::template nil<typename G::template apply<A>>()};
  }
};
template <class F, class G>
struct Zip<Kern::ComposeF<F, G>> : ZipBase<Kern::ComposeF<F, G>, Zip<Kern::ComposeF<F, G>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const Kern::Compose<F, G, A>& x, const Kern::Compose<F, G, B>& y) {
    // The lambda turns an element-wise f into one that zips whole inner containers, so f is
    // reached only where Zip<F> pairs two outer positions and Zip<G> then pairs two inner ones. f
    // is held by value because an outer function container keeps the lambda for later calls.
    auto inner = [f](const auto& ga, const auto& gb) { return Zip<G>::zipWith(f, ga, gb); };
    return detail::compose<F, G>(Zip<F>::zipWith(inner, x.getCompose, y.getCompose));
  }
};
template <class F, class G>
struct Repeat<Kern::ComposeF<F, G>> {
  // One inner container, shared by every outer position.
  template <class A>
  static Kern::Compose<F, G, std::decay_t<A>> repeat(const A& v) {
    // The inner repeat runs first and its result is treated as the value to repeat. That works
    // because the inner container does not depend on the outer position, unlike in irepeat below.
    return {Repeat<F>::repeat(Repeat<G>::repeat(v))};
  }
};
template <class F, class G>
struct Unzip<Kern::ComposeF<F, G>> : UnzipBase<Kern::ComposeF<F, G>, Unzip<Kern::ComposeF<F, G>>> {
  template <class Fn, class C>
  static auto unzipWith(Fn f, const Kern::Compose<F, G, C>& x) {
    // For an inner container the lambda returns a pair of inner containers, which is the shape
    // Unzip<F>::unzipWith expects from its callable. The outer call then gathers the firsts and
    // the seconds into separate outer containers.
    auto t = Unzip<F>::unzipWith([f](const auto& gc) { return Unzip<G>::unzipWith(f, gc); }, x.getCompose);
    // The two halves may have different element types, so each is read from its own member.
    // decltype does not evaluate its operand, so naming t.first there does not conflict with
    // moving from it.
    return std::pair(Kern::Compose<F, G, detail::Elem<detail::Elem<decltype(t.first)>>>{std::move(t.first)},
                     Kern::Compose<F, G, detail::Elem<detail::Elem<decltype(t.second)>>>{std::move(t.second)});
  }
};
template <class F, class G>
struct SemialignWithIndex<Kern::ComposeF<F, G>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn f, const Kern::Compose<F, G, A>& x, const Kern::Compose<F, G, B>& y) {
    using GA = typename G::template apply<A>;
    using GB = typename G::template apply<B>;
    using T = These<A, B>;
    auto outer = [&f](const auto& i, const These<GA, GB>& t) {
      // Fixes the outer index and takes the inner one, which gives it the signature the inner
      // ialignWith expects. With outer index 2 and inner index 5, f receives the pair (2, 5). A
      // nested composition yields nested pairs.
      auto at = [&f, &i](const auto& j, const T& v) { return f(std::pair(i, j), v); };
      // The same three cases as in alignWith, but one-sided inner containers go through imap,
      // since a plain fmap would lose the inner index. G therefore needs a FunctorWithIndex
      // instance here.
      return ::Data::These::these(
          [&](const GA& ga) { return Kern::FunctorWithIndex<G>::imap([&](const auto& j, const A& a) { return at(j, T::mkThis(a)); }, ga); },
          [&](const GB& gb) { return Kern::FunctorWithIndex<G>::imap([&](const auto& j, const B& b) { return at(j, T::mkThat(b)); }, gb); },
          [&](const GA& ga, const GB& gb) { return SemialignWithIndex<G>::ialignWith(at, ga, gb); }, t);
    };
    return detail::compose<F, G>(SemialignWithIndex<F>::ialignWith(outer, x.getCompose, y.getCompose));
  }
};
template <class F, class G>
struct ZipWithIndex<Kern::ComposeF<F, G>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const Kern::Compose<F, G, A>& x, const Kern::Compose<F, G, B>& y) {
    auto outer = [f](const auto& i, const auto& ga, const auto& gb) {
      // f and i are copied into the inner lambda: if G is a function container, that lambda is
      // stored and called after the outer one has returned, when a reference to i would no longer
      // be valid.
      return ZipWithIndex<G>::izipWith([f, i](const auto& j, const auto& a, const auto& b) { return f(std::pair(i, j), a, b); },
                                       ga, gb);
    };
    return detail::compose<F, G>(ZipWithIndex<F>::izipWith(outer, x.getCompose, y.getCompose));
  }
};
template <class F, class G>
struct RepeatWithIndex<Kern::ComposeF<F, G>> {
  template <class Fn>
  static auto irepeat(Fn f) {
    // The inner container is built separately for each outer index because its elements depend on
    // i. With functions for both F and G, calling the result with 2 gives a function, and calling
    // that with 5 runs f on the pair (2, 5). The by-value captures keep f and i alive until then.
    return detail::compose<F, G>(RepeatWithIndex<F>::irepeat([f](const auto& i) {
      return RepeatWithIndex<G>::irepeat([f, i](const auto& j) { return f(std::pair(i, j)); });
    }));
  }
};

}  // namespace Data::Semialign::Internal
