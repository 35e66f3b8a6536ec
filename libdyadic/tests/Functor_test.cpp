#include <Data/Bifunctor/Functor.hpp>

#include <gtest/gtest.h>

#include <utility>

namespace {

namespace F = Data::Bifunctor::Functor;

// A layer over a bifunctor: Box<X> holds one X (a p a b). Four tags give the
// same layer with the monad and comonad written from different slots.
template <class X>
struct Box {
  X in;
  friend bool operator==(const Box&, const Box&) = default;
};
struct ByJoin {};
struct ByBind {};
struct ByDuplicate {};
struct ByExtend {};

struct Counts {
  static inline int bifmaps = 0;
};

template <class T>
struct BoxFunctor {
  template <class Fn>
  static auto bifmap(Fn f) {
    ++Counts::bifmaps;
    return [f](const auto& b) { return Box<decltype(f(b.in))>{f(b.in)}; };
  }
};

// The transformation p -> p that swaps a pair, and one that doubles both sides.
const auto swapNt = [](const auto& p) { return std::pair(p.second, p.first); };
const auto twice = [](const auto& p) { return std::pair(p.first * 2, p.second * 2); };

}  // namespace

template <>
struct F::BifunctorFunctor<ByJoin> : BoxFunctor<ByJoin> {};
template <>
struct F::BifunctorFunctor<ByBind> : BoxFunctor<ByBind> {};
template <>
struct F::BifunctorFunctor<ByDuplicate> : BoxFunctor<ByDuplicate> {};
template <>
struct F::BifunctorFunctor<ByExtend> : BoxFunctor<ByExtend> {};

template <>
struct F::BifunctorMonad<ByJoin> : F::BifunctorMonadBase<BifunctorMonad<ByJoin>, ByJoin> {
  static constexpr MonadGives gives = MonadGives::join;
  template <class X>
  static Box<X> bireturn(const X& x) {
    return {x};
  }
  template <class X>
  static X bijoin(const Box<X>& x) {
    return x.in;
  }
};
template <>
struct F::BifunctorMonad<ByBind> : F::BifunctorMonadBase<BifunctorMonad<ByBind>, ByBind> {
  static constexpr MonadGives gives = MonadGives::bind;
  template <class X>
  static Box<X> bireturn(const X& x) {
    return {x};
  }
  template <class Fn>
  static auto bibind(Fn f) {
    return [f](const auto& b) { return f(b.in); };
  }
};
template <>
struct F::BifunctorComonad<ByDuplicate> : F::BifunctorComonadBase<BifunctorComonad<ByDuplicate>, ByDuplicate> {
  static constexpr ComonadGives gives = ComonadGives::duplicate;
  template <class X>
  static X biextract(const Box<X>& x) {
    return x.in;
  }
  template <class X>
  static Box<Box<X>> biduplicate(const Box<X>& x) {
    return {x};
  }
};
template <>
struct F::BifunctorComonad<ByExtend> : F::BifunctorComonadBase<BifunctorComonad<ByExtend>, ByExtend> {
  static constexpr ComonadGives gives = ComonadGives::extend;
  template <class X>
  static X biextract(const Box<X>& x) {
    return x.in;
  }
  template <class Fn>
  static auto biextend(Fn f) {
    return [f](const auto& b) { return Box<decltype(f(b))>{f(b)}; };
  }
};

namespace {

static_assert(F::BifunctorMonadTag<ByJoin> && F::BifunctorComonadTag<ByExtend>);
static_assert(!F::BifunctorMonadTag<ByExtend>);

using P = std::pair<int, int>;
const auto intoBox = [](const auto& p) { return Box<P>{swapNt(p)}; };

TEST(BifunctorMonad, BindAndJoinComeFromEachOther) {
  const Box<P> v{{1, 2}};
  // Given only join: bind f v = join (bifmap f v), and bifmap is built once.
  Counts::bifmaps = 0;
  const auto bound = F::bibind<ByJoin>(intoBox);
  EXPECT_EQ(bound(v), (Box<P>{{2, 1}}));
  EXPECT_EQ(bound(Box<P>{{3, 4}}), (Box<P>{{4, 3}}));
  EXPECT_EQ(Counts::bifmaps, 1);
  // Given only bind: join v = bind id v.
  EXPECT_EQ(F::bijoin<ByBind>(Box<Box<P>>{v}), v);
  EXPECT_EQ(F::bibind<ByBind>(intoBox)(v), F::bijoin<ByJoin>(F::bifmap<ByJoin>(intoBox)(v)));
  // liftM f = bind (return . f), through either default.
  EXPECT_EQ(F::biliftM<ByJoin>(twice)(v), (Box<P>{{2, 4}}));
  EXPECT_EQ(F::biliftM<ByBind>(twice)(v), (Box<P>{{2, 4}}));
  EXPECT_EQ(F::bireturn<ByBind>(P{5, 6}).in, (P{5, 6}));
}

TEST(BifunctorComonad, ExtendAndDuplicateComeFromEachOther) {
  const Box<P> v{{1, 2}};
  const auto readBox = [](const auto& b) { return swapNt(b.in); };
  // Given only duplicate: extend f v = bifmap f (duplicate v).
  EXPECT_EQ(F::biextend<ByDuplicate>(readBox)(v), (Box<P>{{2, 1}}));
  EXPECT_EQ(F::biextend<ByDuplicate>(readBox)(v), F::bifmap<ByDuplicate>(readBox)(F::biduplicate<ByDuplicate>(v)));
  // Given only extend: duplicate v = extend id v.
  EXPECT_EQ(F::biduplicate<ByExtend>(v), (Box<Box<P>>{v}));
  // liftW f = extend (f . extract).
  EXPECT_EQ(F::biliftW<ByExtend>(twice)(v), (Box<P>{{2, 4}}));
  EXPECT_EQ(F::biliftW<ByDuplicate>(twice)(v), (Box<P>{{2, 4}}));
  EXPECT_EQ(F::biextract<ByExtend>(v), (P{1, 2}));
}

}  // namespace
