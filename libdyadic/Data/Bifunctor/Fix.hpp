// Fix<P, A>: the fixed point of a bifunctor P in its first argument, made
// with In(x) from a P (Fix<P, A>) A (held(); out is its Kern::Lazy): P's first
// argument holds the next levels, its second the elements. Every recursive
// slot makes one call of P's operation per level, handing it itself for the
// next levels and the caller's function for the elements. Values may be
// endless (pure over pairs): mapping, pure and <*> build levels only when
// they are demanded, while folding, comparing and showing an endless value
// run for ever. Deep finite values fold, compare, show and are freed without
// exhausting the stack. Tag FixF<P>. Shown "In {out = Right 5}".
#pragma once

#include <compare>
#include <functional>
#include <iosfwd>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Biapplicative.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Fix {

namespace detail {
// One level of a recursion run as a deferred cell: its forcing moves to a
// fresh stack segment when the thread's stack runs low.
template <class Fn>
auto deep(Fn&& f) {
  auto cell = Kern::delay(std::forward<Fn>(f));
  return cell.value();
}
}  // namespace detail

template <class P, class A>
struct Fix {
  using Held = typename P::template apply<Fix, A>;
  // A Held behind a handle: a Lazy of Held itself would ask, while Fix is
  // still incomplete, whether Held (which holds Fix) compares.
  struct Level {
    std::shared_ptr<const Held> p;
    explicit Level(Held h) : p(std::make_shared<const Held>(std::move(h))) {}
  };
  Kern::Lazy<Level> out;

  explicit Fix(Kern::Lazy<Level> o) : out(std::move(o)) {}
  // The level that f() makes, when it is demanded.
  template <class Mk>
  static Fix later(Mk mk) {
    return Fix(Kern::Lazy<Level>::defer([mk = std::move(mk)] { return Level(mk()); }));
  }
  const Held& held() const { return *out->p; }
  Fix(const Fix&) = default;
  Fix(Fix&&) noexcept = default;
  Fix& operator=(const Fix&) = default;
  Fix& operator=(Fix&&) noexcept = default;
  // Levels released while another release of this type is under way are
  // parked and freed by the outermost one: freeing a deep value is a loop,
  // not a recursion.
  ~Fix() {
    static thread_local bool draining = false;
    static thread_local std::vector<Kern::Lazy<Level>> pending;
    if (draining) {
      pending.push_back(std::move(out));
      return;
    }
    draining = true;
    { const Kern::Lazy<Level> mine = std::move(out); }
    while (!pending.empty()) {
      const Kern::Lazy<Level> next = std::move(pending.back());
      pending.pop_back();
    }
    draining = false;
  }
};

template <class P>
struct FixF {
  template <class A>
  using apply = Fix<P, A>;
};

// In(x): x a P (Fix<P, A>) A or a Kern::Lazy of one.
template <class X>
auto In(X&& x) {
  using H = Kern::Forced<std::remove_cvref_t<X>>;
  using T = Kern::TyCon2<H>;
  using Out = Fix<typename T::type, typename T::second>;
  if constexpr (std::is_same_v<std::remove_cvref_t<X>, H>)
    return Out(Kern::Lazy<typename Out::Level>(typename Out::Level(std::forward<X>(x))));
  else
    return Out::later([x = std::forward<X>(x)] { return *x; });
}

template <class P, class A>
bool operator==(const Fix<P, A>& x, const Fix<P, A>& y) {
  return detail::deep([&] { return x.held() == y.held(); });
}
template <class P, class A>
std::weak_ordering operator<=>(const Fix<P, A>& x, const Fix<P, A>& y) {
  return detail::deep([&]() -> std::weak_ordering { return std::compare_weak_order_fallback(x.held(), y.held()); });
}
template <class P, class A>
std::ostream& operator<<(std::ostream& os, const Fix<P, A>& x) {
  return Kern::showTo(os, x);
}
template <class P, class A>
std::istream& operator>>(std::istream& is, Fix<P, A>& x) {
  static_assert(Kern::detail::hasReader<Fix<P, A>>, "reading a Fix needs #include <Data/Bifunctor/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}

}  // namespace Data::Bifunctor::Fix

template <class P, class A>
requires Kern::Showable<A>
struct Kern::Show<::Data::Bifunctor::Fix::Fix<P, A>> : Kern::ShowDefaults<::Data::Bifunctor::Fix::Fix<P, A>> {
  static void showsPrec(int d, const ::Data::Bifunctor::Fix::Fix<P, A>& x, Kern::String& out) {
    ::Data::Bifunctor::Fix::detail::deep([&] {
      showRecord(d, "In", out, recordField("out", x.held()));
      return 0;
    });
  }
};

namespace Kern {

template <class P, class A>
struct TyCon<::Data::Bifunctor::Fix::Fix<P, A>> {
  using type = ::Data::Bifunctor::Fix::FixF<P>;
  using arg = A;
};

// Lazy level by level: a level is mapped when it is demanded.
template <class P>
struct Functor<::Data::Bifunctor::Fix::FixF<P>> : FunctorBase<Functor<::Data::Bifunctor::Fix::FixF<P>>> {
  template <class Fn, class X, class Out = ::Data::Bifunctor::Fix::Fix<P, detail::ResultOf<Fn&, const TyConArg<X>&>>>
  static Out fmap(Fn k, const X& x) {
    return Out::later([k, x] { return Bifunctor<P>::bimap([k](const X& next) { return fmap(k, next); }, k, x.held()); });
  }
};

// pure u: P's bipure of pure u (made afresh for each level, when demanded)
// and u. <*>: P's biliftA2 of <*> on the next levels and application on the
// elements, level by level when demanded.
template <class P>
struct Applicative<::Data::Bifunctor::Fix::FixF<P>> : ApplicativeBase<Applicative<::Data::Bifunctor::Fix::FixF<P>>> {
  template <class U>
  static ::Data::Bifunctor::Fix::Fix<P, std::decay_t<U>> pure(const U& u) {
    using Out = ::Data::Bifunctor::Fix::Fix<P, std::decay_t<U>>;
    return Out::later([u] { return ::Data::Biapplicative::Biapplicative<P>::bipure(pure(u), u); });
  }
  template <class FF, class FA,
            class Out = ::Data::Bifunctor::Fix::Fix<P, detail::ResultOf<const TyConArg<FF>&, const TyConArg<FA>&>>>
  static Out ap(const FF& ff, const FA& fa) {
    return Out::later([ff, fa] {
      return ::Data::Biapplicative::Biapplicative<P>::biliftA2(
          [](const FF& g, const FA& a) { return ap(g, a); },
          [](const auto& g, const auto& a) { return std::invoke(g, a); }, ff.held(), fa.held());
    });
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    const auto curried = Functor<::Data::Bifunctor::Fix::FixF<P>>::fmap(
        [f](const auto& a) { return std::function([f, a](const TyConArg<detail::Made<MkB>>& b) { return std::invoke(f, a, b); }); },
        fa);
    return ap(curried, mkb());
  }
};

template <class P>
struct Foldable<::Data::Bifunctor::Fix::FixF<P>> : FoldableBase<Foldable<::Data::Bifunctor::Fix::FixF<P>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& h, Z&& z, const X& x) {
    using R = std::decay_t<Z>;
    return Bifoldable<P>::bifoldr(
        [&h](const X& next, R acc) { return ::Data::Bifunctor::Fix::detail::deep([&] { return foldr(h, std::move(acc), next); }); },
        h, std::forward<Z>(z), x.held());
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& h, Z&& z, const X& x) {
    using R = std::decay_t<Z>;
    return Bifoldable<P>::bifoldl(
        [&h](R acc, const X& next) { return ::Data::Bifunctor::Fix::detail::deep([&] { return foldl(h, std::move(acc), next); }); },
        h, std::forward<Z>(z), x.held());
  }
};

template <class P>
struct Traversable<::Data::Bifunctor::Fix::FixF<P>> : TraversableBase<Traversable<::Data::Bifunctor::Fix::FixF<P>>> {
  template <class G, class Fn, class X,
            class Out = typename G::template apply<
                ::Data::Bifunctor::Fix::Fix<P, TyConArg<detail::ResultOf<Fn&, const TyConArg<X>&>>>>>
  static Out traverse(Fn&& k, const X& x) {
    return Functor<G>::fmap([](auto&& level) { return ::Data::Bifunctor::Fix::In(std::forward<decltype(level)>(level)); },
                            Bitraversable<P>::template bitraverse<G>(
                                [&k](const X& next) {
                                  return ::Data::Bifunctor::Fix::detail::deep([&] { return traverse<G>(k, next); });
                                },
                                k, x.held()));
  }
};

}  // namespace Kern
