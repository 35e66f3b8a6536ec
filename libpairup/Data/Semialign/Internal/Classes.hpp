// The alignment and zipping interfaces over type-constructor tags, their
// defaults and the functions derived from them.
//
//   Semialign<F>   align(a, b) -> F<These<A, B>>, alignWith(f, a, b)
//   Align<F>       nil<A>()
//   Unalign<F>     unalign(x) -> pair of containers, unalignWith(f, x)
//   Zip<F>         zip(a, b) -> F<pair<A, B>>, zipWith(f, a, b)
//   Repeat<F>      repeat(x)
//   Unzip<F>       unzipWith(f, x), unzip(x)
//   SemialignWithIndex<F>, ZipWithIndex<F>, RepeatWithIndex<F>:
//                  ialignWith(f(i, These)), izipWith(f(i, a, b)), irepeat(f(i))
//
// An instance derives from the matching *Base<F, Self> and writes at least
// one operation of each pair; the other is the default written through it
// (align through alignWith and back, and so on). The indexed defaults go
// through Kern::FunctorWithIndex<F>. The front ends deduce the tag from the
// first container; nil, repeat and irepeat name it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <Data/These.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/WithIndex.hpp>

namespace Data::Semialign::Internal {

using ::Data::These::These;

template <class F>
struct Semialign;
template <class F>
struct Align;
template <class F>
struct Unalign;
template <class F>
struct Zip;
template <class F>
struct Repeat;
template <class F>
struct Unzip;
template <class F>
struct SemialignWithIndex;
template <class F>
struct ZipWithIndex;
template <class F>
struct RepeatWithIndex;

// The index type of a container's indexed interfaces.
template <class F>
struct IndexOf {
  using type = typename Kern::FunctorWithIndex<F>::Index;
};
template <class F>
using IndexOfT = typename IndexOf<F>::type;

namespace detail {

struct Identity {
  template <class X>
  std::remove_cvref_t<X> operator()(X&& x) const {
    return std::forward<X>(x);
  }
};
struct MkPair {
  template <class X, class Y>
  std::pair<std::remove_cvref_t<X>, std::remove_cvref_t<Y>> operator()(X&& x, Y&& y) const {
    return {std::forward<X>(x), std::forward<Y>(y)};
  }
};
template <class Fn>
struct Uncurry {
  Fn f;
  template <class P>
  auto operator()(const P& p) const {
    return f(p.first, p.second);
  }
};

// The slot type and value of f(t) for aligned sides A and B.
template <class Fn, class A, class B>
using AlignedSlot = Kern::DeferredIf<Kern::anyLazy<A, B>, std::invoke_result_t<const Fn&, const These<A, B>&>>;

template <class Fn, class A, class B>
AlignedSlot<Fn, A, B> alignedValue(const Fn& f, These<A, B> t) {
  return Kern::deferTo<AlignedSlot<Fn, A, B>>(f, std::move(t));
}

template <class X>
using Elem = Kern::TyConArg<X>;
template <class X>
using Tag = Kern::TyConOf<X>;

}  // namespace detail

template <class F, class Self>
struct SemialignBase {
  template <class FA, class FB>
  static auto align(const FA& a, const FB& b) {
    return Self::alignWith(detail::Identity{}, a, b);
  }
  template <class Fn, class FA, class FB>
  static auto alignWith(Fn f, const FA& a, const FB& b) {
    return Kern::Functor<F>::fmap(std::move(f), Self::align(a, b));
  }
};

template <class F, class Self>
struct UnalignBase {
  template <class FT>
  static auto unalign(const FT& x) {
    return Self::unalignWith(detail::Identity{}, x);
  }
  template <class Fn, class FC>
  static auto unalignWith(Fn f, const FC& x) {
    return Self::unalign(Kern::Functor<F>::fmap(std::move(f), x));
  }
};

template <class F, class Self>
struct ZipBase {
  template <class FA, class FB>
  static auto zip(const FA& a, const FB& b) {
    return Self::zipWith(detail::MkPair{}, a, b);
  }
  template <class Fn, class FA, class FB>
  static auto zipWith(Fn f, const FA& a, const FB& b) {
    return Kern::Functor<F>::fmap(detail::Uncurry<Fn>{std::move(f)}, Self::zip(a, b));
  }
};

template <class F, class Self>
struct UnzipBase {
  template <class FP>
  static auto unzip(const FP& x) {
    return Self::unzipWith(detail::Identity{}, x);
  }
  template <class Fn, class FC>
  static auto unzipWith(Fn f, const FC& x) {
    return Self::unzip(Kern::Functor<F>::fmap(std::move(f), x));
  }
};

template <class F>
struct SemialignWithIndexBase {
  template <class Fn, class FA, class FB>
  static auto ialignWith(Fn f, const FA& a, const FB& b) {
    return Kern::FunctorWithIndex<F>::imap(std::move(f), Semialign<F>::align(a, b));
  }
};

template <class F>
struct ZipWithIndexBase {
  // The components go to f as they are, so f decides which it looks at.
  template <class Fn, class FA, class FB>
  static auto izipWith(Fn f, const FA& a, const FB& b) {
    return Kern::FunctorWithIndex<F>::imap([f](const auto& i, const auto& p) { return f(i, p.first, p.second); },
                                           Zip<F>::zip(a, b));
  }
};

template <class F>
struct RepeatWithIndexBase {
  template <class Fn>
  static auto irepeat(Fn f) {
    return Kern::FunctorWithIndex<F>::imap([](const auto& i, const Fn& g) { return g(i); }, Repeat<F>::repeat(f));
  }
};

// ---- front ends -----------------------------------------------------------

template <class FA, class FB>
[[nodiscard]] auto align(const FA& a, const FB& b) {
  return Semialign<detail::Tag<FA>>::align(a, b);
}
template <class Fn, class FA, class FB>
[[nodiscard]] auto alignWith(Fn f, const FA& a, const FB& b) {
  return Semialign<detail::Tag<FA>>::alignWith(std::move(f), a, b);
}
template <class F, class A>
[[nodiscard]] auto nil() {
  return Align<F>::template nil<A>();
}
template <class FT>
[[nodiscard]] auto unalign(const FT& x) {
  return Unalign<detail::Tag<FT>>::unalign(x);
}
template <class Fn, class FC>
[[nodiscard]] auto unalignWith(Fn f, const FC& x) {
  return Unalign<detail::Tag<FC>>::unalignWith(std::move(f), x);
}
template <class FA, class FB>
[[nodiscard]] auto zip(const FA& a, const FB& b) {
  return Zip<detail::Tag<FA>>::zip(a, b);
}
template <class Fn, class FA, class FB>
[[nodiscard]] auto zipWith(Fn f, const FA& a, const FB& b) {
  return Zip<detail::Tag<FA>>::zipWith(std::move(f), a, b);
}
template <class F, class A>
[[nodiscard]] auto repeat(A&& x) {
  return Repeat<F>::repeat(std::forward<A>(x));
}
template <class FP>
[[nodiscard]] auto unzip(const FP& x) {
  return Unzip<detail::Tag<FP>>::unzip(x);
}
template <class Fn, class FC>
[[nodiscard]] auto unzipWith(Fn f, const FC& x) {
  return Unzip<detail::Tag<FC>>::unzipWith(std::move(f), x);
}
template <class Fn, class FA, class FB>
[[nodiscard]] auto ialignWith(Fn f, const FA& a, const FB& b) {
  return SemialignWithIndex<detail::Tag<FA>>::ialignWith(std::move(f), a, b);
}
template <class Fn, class FA, class FB>
[[nodiscard]] auto izipWith(Fn f, const FA& a, const FB& b) {
  return ZipWithIndex<detail::Tag<FA>>::izipWith(std::move(f), a, b);
}
template <class F, class Fn>
[[nodiscard]] auto irepeat(Fn f) {
  return RepeatWithIndex<F>::irepeat(std::move(f));
}

// ---- derived functions ----------------------------------------------------

// The union of two containers, positions on both sides combined left <> right.
template <class FA>
[[nodiscard]] FA salign(const FA& a, const FA& b) {
  using A = detail::Elem<FA>;
  return alignWith(
      [](const These<A, A>& t) -> A {
        return ::Data::These::these([](const A& x) { return x; }, [](const A& y) { return y; },
                                    [](const A& x, const A& y) { return Kern::Semigroup<A>::sappend(x, y); }, t);
      },
      a, b);
}

namespace detail {
template <class A, class B>
std::pair<std::optional<A>, std::optional<B>> padded(const These<A, B>& t) {
  return {t.hasLeft() ? std::optional<A>(t.left()) : std::nullopt,
          t.hasRight() ? std::optional<B>(t.right()) : std::nullopt};
}
}  // namespace detail

template <class FA, class FB>
[[nodiscard]] auto padZip(const FA& a, const FB& b) {
  return alignWith(detail::padded<detail::Elem<FA>, detail::Elem<FB>>, a, b);
}
template <class Fn, class FA, class FB>
[[nodiscard]] auto padZipWith(Fn f, const FA& a, const FB& b) {
  return Kern::Functor<detail::Tag<FA>>::fmap(detail::Uncurry<Fn>{std::move(f)}, padZip(a, b));
}
// An unzip for any functor: two maps, one per component.
template <class FP>
[[nodiscard]] auto unzipDefault(const FP& x) {
  using F = detail::Tag<FP>;
  return std::pair(Kern::Functor<F>::fmap([](const auto& p) { return p.first; }, x),
                   Kern::Functor<F>::fmap([](const auto& p) { return p.second; }, x));
}

// The module's internal error: "Data.Align: internal error: " and the text.
[[noreturn]] void oops(const std::string& what);

}  // namespace Data::Semialign::Internal
