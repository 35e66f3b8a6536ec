// Semigroupoid<K>: composition of arrows without identities. Its one slot is
// o(f, g), f after g (the later arrow first), so the interface as a value is
// that function (`semigroupoidTable<K>()`). Operands may be Kern::Lazy cells
// of arrows, forced only where a row looks at them.
//
// Rows (tags of two-argument constructors): plain functions
// (Kern::FunctionArrow), pairs (Kern::Pair2F: the first component of g, the
// second of f), Kleisli arrows over a Bind (Kern::KleisliF<M>: g's effects
// first), co-Kleisli arrows over an Extend (libcoalg's CokleisliF<W>),
// Kern::Op (Op2F: f's function first), Kern::Const (g itself) and
// Kern::Tagged (f itself), the type-equality
// witnesses (TypeEqF, HTypeEqF), the coercion witness (CoercionF: trans
// of g, then f), WrappedCategory over a Kern::Category and
// Semi over a Kern::Semigroup (one object; o is <>).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Control/Comonad/Cokleisli.hpp>
#include <Data/Type/Coercion.hpp>
#include <Data/Type/Equality.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Const.hpp>
#include <Kern/Contravariant.hpp>
#include <Kern/Kleisli.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Extend.hpp>

namespace Data::Semigroupoid {

using ::Data::Functor::Bind::Class::forced;

template <class K>
struct Semigroupoid;

template <class K>
concept SemigroupoidTag = requires {
  sizeof(Semigroupoid<K>);
};

// f after g.
template <class K, class F, class G>
[[nodiscard]] auto o(const F& f, const G& g) {
  return Semigroupoid<K>::o(f, g);
}
// The interface as a value: the composition itself.
template <class K>
struct O {
  template <class F, class G>
  auto operator()(const F& f, const G& g) const {
    return Semigroupoid<K>::o(f, g);
  }
};
template <SemigroupoidTag K>
[[nodiscard]] constexpr O<K> semigroupoidTable() {
  return {};
}

// kern's type-equality witnesses as two-argument constructors: Refl (:~:)
// and HRefl (:~~:).
struct TypeEqF {
  template <class A, class B>
  using apply = ::Data::Type::Equality::Refl<A, B>;
};
struct HTypeEqF {
  template <class A, class B>
  using apply = ::Data::Type::Equality::HRefl<A, B>;
};
struct CoercionF {
  template <class A, class B>
  using apply = ::Data::Type::Coercion::Coercion<A, B>;
};

template <>
struct Semigroupoid<Kern::FunctionArrow> {
  template <class D, class C, class B>
  static std::function<D(B)> o(const std::function<D(C)>& f, const std::function<C(B)>& g) {
    return Kern::Category<Kern::FunctionArrow>::compose(f, g);
  }
};

// An arrow from a to b is a pair of an a and a b: (g's a, f's b), the other
// two components dropped unread.
template <>
struct Semigroupoid<Kern::Pair2F> {
  template <class F, class G>
  static auto o(const F& f, const G& g) {
    const auto& pf = forced(f);
    const auto& pg = forced(g);
    return std::pair(pg.first, pf.second);
  }
};

// Kleisli arrows: g, then f through the Bind of M.
template <class M>
struct Semigroupoid<Kern::KleisliF<M>> {
  template <class B, class C, class D>
  static Kern::Kleisli<M, B, D> o(Kern::Kleisli<M, C, D> f, Kern::Kleisli<M, B, C> g) {
    return {[f = std::move(f), g = std::move(g)](B b) {
      return ::Data::Functor::Bind::Class::Bind<M>::bind(g(b), f.runKleisli);
    }};
  }
};

// Co-Kleisli arrows: f applied to g extended over the context.
template <class W>
struct Semigroupoid<Control::Comonad::CokleisliF<W>> {
  template <class A, class B, class C>
  static Control::Comonad::Cokleisli<W, A, C> o(Control::Comonad::Cokleisli<W, B, C> f,
                                               Control::Comonad::Cokleisli<W, A, B> g) {
    return {[f = std::move(f), g = std::move(g)](const typename W::template apply<A>& w) {
      return f(::Data::Functor::Extend::Extend<W>::extended(g.runCokleisli, w));
    }};
  }
};

// Op arrows (an arrow from a to b is an Op<A, B>, a function from B to A):
// f's function first, g's on its result.
struct Op2F {
  template <class A, class B>
  using apply = Kern::Op<A, B>;
};
template <>
struct Semigroupoid<Op2F> {
  template <class A, class B, class C>
  static Kern::Op<A, C> o(const Kern::Op<B, C>& f, const Kern::Op<A, B>& g) {
    return {[f = f.getOp, g = g.getOp](const C& c) { return g(f(c)); }};
  }
};

// Const: g itself; f is never looked at.
template <>
struct Semigroupoid<Kern::Const2F> {
  template <class F, class G>
  static auto o(const F&, const G& g) {
    return forced(g);
  }
};
// Tagged: f itself; g is never looked at.
template <>
struct Semigroupoid<Kern::Tagged2F> {
  template <class F, class G>
  static auto o(const F& f, const G&) {
    return forced(f);
  }
};

// The witnesses: the composite exists once both do. :~: looks at g first,
// :~~: at f first.
template <>
struct Semigroupoid<TypeEqF> {
  template <class F, class G>
  static auto o(const F& f, const G& g) {
    (void)forced(g);
    return forced(f);
  }
};
template <>
struct Semigroupoid<HTypeEqF> {
  template <class F, class G>
  static auto o(const F& f, const G& g) {
    auto r = forced(f);
    (void)forced(g);
    return r;
  }
};

// trans of g and f: g looked at first.
template <>
struct Semigroupoid<CoercionF> {
  template <class F, class G>
  static auto o(const F& f, const G& g) {
    const auto eg = forced(g);
    return ::Data::Type::Coercion::trans(eg, forced(f));
  }
};

// An arrow of a Kern::Category, composed by it.
template <class K, class A, class B>
struct WrappedCategory {
  typename K::template apply<A, B> value;
  [[nodiscard]] const typename K::template apply<A, B>& unwrapCategory() const noexcept { return value; }
};
template <class K>
struct WrappedCategoryF {
  template <class A, class B>
  using apply = WrappedCategory<K, A, B>;
};
template <class K>
struct Semigroupoid<WrappedCategoryF<K>> {
  template <class A, class B, class C>
  static WrappedCategory<K, A, C> o(const WrappedCategory<K, B, C>& f, const WrappedCategory<K, A, B>& g) {
    return {Kern::Category<K>::compose(f.value, g.value)};
  }
};

// One value of a semigroup, both objects phantom: o is <>, f's on the left.
template <class M, class A, class B>
struct Semi {
  M value;
  [[nodiscard]] const M& getSemi() const noexcept { return value; }
  friend bool operator==(const Semi&, const Semi&) = default;
};
template <class M>
struct SemiF {
  template <class A, class B>
  using apply = Semi<M, A, B>;
};
template <class M>
requires Kern::SemigroupT<M>
struct Semigroupoid<SemiF<M>> {
  template <class A, class B, class C>
  static Semi<M, A, C> o(const Semi<M, B, C>& f, const Semi<M, A, B>& g) {
    return {Kern::Semigroup<M>::sappend(f.value, g.value)};
  }
};

}  // namespace Data::Semigroupoid

namespace Kern {
template <class K>
struct Category<::Data::Semigroupoid::WrappedCategoryF<K>> {
  template <class B>
  static ::Data::Semigroupoid::WrappedCategory<K, B, B> id() {
    return {Category<K>::template id<B>()};
  }
  template <class F, class G>
  static auto compose(const F& f, const G& g) {
    return ::Data::Semigroupoid::Semigroupoid<::Data::Semigroupoid::WrappedCategoryF<K>>::o(f, g);
  }
};
// Semi over a monoid: id is mempty, composition mappend.
template <class M>
requires MonoidT<M>
struct Category<::Data::Semigroupoid::SemiF<M>> {
  template <class B>
  static ::Data::Semigroupoid::Semi<M, B, B> id() {
    return {Monoid<M>::mempty()};
  }
  template <class A, class B, class C>
  static ::Data::Semigroupoid::Semi<M, A, C> compose(const ::Data::Semigroupoid::Semi<M, B, C>& f,
                                                   const ::Data::Semigroupoid::Semi<M, A, B>& g) {
    return {Monoid<M>::mappend(f.value, g.value)};
  }
};
}  // namespace Kern
