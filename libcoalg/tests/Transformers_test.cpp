/*
 * Runs the environment, store and traced comonad transformers on small values whose results can be
 * worked out by hand, first one at a time, then stacked in each other, then as applicatives.
 * Laziness is checked by planting a field that throws a known text when forced: an operation that
 * leaves it alone succeeds, and the text that comes back tells which field was read. Strings serve
 * as the monoid where the order of combining matters, since joining them shows which side came
 * first.
 */
#include <Family/coalg.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

// Numbers under addition.
struct Add {
  int n;
  // The listen check below compares a pair holding an Add, which needs this equality.
  friend bool operator==(Add, Add) = default;
};

}  // namespace

// The unnamed namespace is closed around this because a specialization must be declared in a
// namespace that encloses the template. It also has to come before the first use of the monoid for
// Add.
template <>
struct Kern::Monoid<Add> {
  static Add mempty() { return {0}; }
  // Addition gives the same sum either way round, so checks with Add cannot show the order of the
  // arguments; the ones with Str do that.
  static Add mappend(Add a, Add b) { return {a.n + b.n}; }
};

namespace {

namespace C = Control::Comonad;
namespace E = Control::Comonad::Trans::Env;
namespace S = Control::Comonad::Trans::Store;
namespace T = Control::Comonad::Trans::Traced;
using Kern::Identity;
using Kern::IdentityF;
using Kern::Lazy;
using Str = std::string;

// Making the value only stores the exception, and forcing it throws. X appears in no parameter, so
// callers must name it.
template <class X>
Lazy<X> bottom(const char* what) {
  return Lazy<X>::failing(std::runtime_error(what));
}

TEST(EnvT, TheEnvironmentIsCarriedNeverForced) {
  // The environment fails and the inner value is good, so the five checks on v pass only if no
  // operation among them forces the environment. The last one, ask, does force it and gets its
  // text.
  const E::EnvT<int, IdentityF, int> v{bottom<int>("env"), Lazy<Identity<int>>(Identity<int>{3})};
  EXPECT_EQ(C::extract(Kern::fmap([](int x) { return x + 1; }, v)), 4);
  EXPECT_EQ(C::extract(C::extract(C::duplicate(v))), 3);
  EXPECT_EQ(C::extract(C::extend([](const auto& u) { return C::extract(u) * 2; }, v)), 6);
  EXPECT_EQ(Control::Comonad::Trans::Class::lower(v).value, 3);
  EXPECT_EQ(KernTest::errorText([&] { (void)E::ask(v); }), "env");
  // Building one forces neither field.
  int runs = 0;
  // The roles are swapped: the environment counts its evaluations and the inner value fails. The
  // count must still be 0 after extract has thrown, so extract goes to the inner value without
  // touching the environment.
  const auto built = E::envT<IdentityF>(Lazy<int>::defer([&runs] { return ++runs; }), bottom<Identity<int>>("w"));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(KernTest::errorText([&] { (void)C::extract(built); }), "w");
  EXPECT_EQ(runs, 0);
}

TEST(EnvT, TheInterfacesExamples) {
  const auto v = E::env(Lazy<int>(7), Lazy<int>(3));
  const auto [e, a] = E::runEnv(E::env(Lazy<int>(1), Lazy<int>(2)));
  EXPECT_EQ(*e, 1);
  EXPECT_EQ(*a, 2);
  EXPECT_EQ(C::extract(v), 3);
  // local may change the environment's type, here from int to Str. The parentheses select the
  // count and character constructor, giving seven stars; the inner field is the same shared cell
  // as before, not a rebuilt one.
  const auto l = E::local([](int x) { return Str(x, '*'); }, v);
  EXPECT_EQ(E::ask(l), "*******");
  EXPECT_TRUE(Kern::ptrEq(l.lower, v.lower));
  EXPECT_EQ(E::asks([](int x) { return x + 1; }, v), 8);
  EXPECT_EQ(E::ask(C::extract(C::duplicate(v))), 7);
  // The function sees the environment as well as the focus: 7 * 10 + 3 = 73. The result keeps the
  // environment 7.
  const auto x = C::extend([](const E::EnvT<int, IdentityF, int>& u) { return E::ask(u) * 10 + C::extract(u); }, v);
  EXPECT_EQ(E::ask(x), 7);
  EXPECT_EQ(C::extract(x), 73);
  using Fn = std::function<int(int)>;
  const E::EnvT<Str, IdentityF, Fn> ef{Lazy<Str>("ab"), Lazy<Identity<Fn>>(Identity<Fn>{[](int n) { return n + 1; }})};
  const E::EnvT<Str, IdentityF, int> ex{Lazy<Str>("cd"), Lazy<Identity<int>>(Identity<int>{4})};
  // Environments combine with the function's side on the left, "ab" then "cd", while the inner
  // function gives 4 + 1 = 5.
  const auto applied = C::ap(ef, ex);
  EXPECT_EQ(E::ask(applied), "abcd");
  EXPECT_EQ(C::extract(applied), 5);
}

TEST(EnvT, FoldsAndTraversesTheInnerValueOnly) {
  using V = E::EnvT<int, Kern::VectorF, int>;
  // Folding must not read the environment, so one that fails goes unnoticed by length and toList.
  const V v{bottom<int>("never folded"), Lazy<std::vector<int>>(std::vector<int>{1, 2, 3})};
  EXPECT_EQ(Kern::length(v), 3u);
  EXPECT_EQ(Kern::toList(v), (std::vector<int>{1, 2, 3}));
  const V empty{Lazy<int>(0), Lazy<std::vector<int>>(std::vector<int>{})};
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::maximum(empty); }), "maximum: empty structure");
  const V w{Lazy<int>(9), Lazy<std::vector<int>>(std::vector<int>{1, 2})};
  const auto ok = Kern::traverse([](int x) { return std::optional<int>(x * 2); }, w);
  // The next checks dereference the optional, so the test has to stop here if it is empty.
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(E::ask(*ok), 9);
  EXPECT_EQ(E::lowerEnvT(*ok), (std::vector<int>{2, 4}));
  // One empty result empties the whole traversal, although the element before it succeeded.
  EXPECT_FALSE(Kern::traverse([](int x) { return x == 2 ? std::nullopt : std::optional<int>(x); }, w).has_value());
}

auto tenTimes = [](int q) { return 10 * q; };

TEST(StoreT, TheInterfacesExamples) {
  const auto s = S::store(tenTimes, Lazy<int>(3));
  EXPECT_EQ(C::extract(s), 30);
  // peek takes an absolute position, 5 giving 50, while peeks works from the current one: 3 + 1 =
  // 4 gives 40. Neither moves the store.
  EXPECT_EQ(S::peek(5, s), 50);
  EXPECT_EQ(S::peeks([](int q) { return q + 1; }, s), 40);
  EXPECT_EQ(S::pos(S::seek(Lazy<int>(7), s)), 7);
  EXPECT_EQ(C::extract(S::seek(Lazy<int>(7), s)), 70);
  EXPECT_EQ(S::pos(S::seeks([](int q) { return q + 1; }, s)), 4);
  EXPECT_EQ(S::experiment([](int q) { return std::vector<int>{q - 1, q, q + 1}; }, s), (std::vector<int>{20, 30, 40}));
  const auto d = C::duplicate(s);
  EXPECT_EQ(S::pos(d), 3);
  // The duplicated accessor gives a store for each position. value() forces the lazy field,
  // extract takes the function out of Identity, and calling it at 5 gives a store that sits at 5
  // and reads 50.
  const auto at5 = C::extract(d.accessor.value())(5);
  EXPECT_EQ(S::pos(at5), 5);
  EXPECT_EQ(C::extract(at5), 50);
  const auto x = C::extend([](const auto& u) { return S::pos(u) + C::extract(u); }, s);
  EXPECT_EQ(S::pos(x), 3);
  EXPECT_EQ(C::extract(x), 33);
  EXPECT_EQ(Control::Comonad::Trans::Class::lower(s).value, 30);
  const auto [g, p] = S::runStore(s);
  EXPECT_EQ((*g)(2), 20);
  EXPECT_EQ(*p, 3);
}

TEST(StoreT, FieldsStayUnforcedUntilRead) {
  using V = S::StoreT<int, IdentityF, int>;
  const V bad{bottom<V::Inner>("accessor"), bottom<int>("position")};
  // seek replaces the position without reading the old one, which would throw. The new position is
  // good, so the failure of extract can only come from the accessor.
  const V moved = S::seek(Lazy<int>(7), bad);
  EXPECT_EQ(S::pos(moved), 7);
  EXPECT_EQ(KernTest::errorText([&] { (void)C::extract(moved); }), "accessor");
  const auto mapped = Kern::fmap([](int x) { return x + 1; }, S::store(tenTimes, bottom<int>("position")));
  EXPECT_EQ(KernTest::errorText([&] { (void)S::pos(mapped); }), "position");
  const auto a = S::store([](const Str& q) { return q.size(); }, Lazy<Str>("ab"));
  const auto b = S::store([](const Str& q) { return q + "!"; }, Lazy<Str>("cd"));
  const auto fs =
      Kern::fmap([](std::size_t n) { return std::function([n](const Str& t) { return t.size() + n; }); }, a);
  // Both accessors are read at the joined position "abcd", not at their own: the left gives n = 4,
  // the right "abcd!" of size 5, together 9. Read at "ab" and "cd" they would give 2 + 3 = 5.
  const auto both = C::ap(fs, b);
  EXPECT_EQ(S::pos(both), "abcd");
  EXPECT_EQ(C::extract(both), 5u + 4u);
}

TEST(TracedT, TheInterfacesExamples) {
  const auto g = [](Add m) { return m.n * 3; };
  const auto t = T::traced<Add>(g);
  // extract runs the function at the monoid's mempty, so this is 0 * 3.
  EXPECT_EQ(C::extract(t), 0);
  EXPECT_EQ(T::trace(Add{5}, t), 15);
  const auto d = C::duplicate(t);
  // The argument given to the duplicate and the one given to trace are added before g runs once on
  // the sum: (2 + 3) * 3 = 15.
  EXPECT_EQ(T::trace(Add{3}, T::runTraced(d)(Add{2})), 15);
  // Earlier arguments on the left.
  const auto s = T::traced<Str>([](const Str& m) { return m; });
  EXPECT_EQ(T::runTraced(T::runTraced(C::duplicate(s))(Str("ab")))(Str("cd")), "abcd");
  EXPECT_EQ(C::extract(C::extend([](const auto& u) { return T::trace(Add{1}, u) + 100; }, t)), 103);
  EXPECT_EQ(T::runTraced(T::listen(t))(Add{4}), (std::pair<int, Add>(12, Add{4})));
  EXPECT_EQ(T::runTraced(T::listens([](Add m) { return m.n + 1; }, t))(Add{4}), (std::pair<int, int>(12, 5)));
  // censor changes the argument before the function sees it: 4 becomes 8, and 8 * 3 = 24.
  EXPECT_EQ(T::runTraced(T::censor([](Add m) { return Add{m.n * 2}; }, t))(Add{4}), 24);
  EXPECT_EQ(Control::Comonad::Trans::Class::lower(t).value, 0);
  // The return type is written out because a body that only throws would be deduced as void.
  // Mapping over it calls nothing; the throw waits for extract.
  const auto bad = T::traced<Add>([](Add) -> int { throw std::runtime_error("traced"); });
  const auto mapped = Kern::fmap([](int x) { return x + 1; }, bad);
  EXPECT_EQ(KernTest::errorText([&] { (void)C::extract(mapped); }), "traced");
}

TEST(TracedT, DistributesOverAList) {
  using V = T::TracedT<Add, IdentityF, int>;
  const std::vector<V> xs{T::traced<Add>([](Add m) { return m.n; }), T::traced<Add>([](Add m) { return -m.n; })};
  // A list of functions becomes one function giving a list: the single argument 6 reaches both, in
  // list order.
  const auto d = Data::Distributive::distribute<T::TracedTF<Add, IdentityF>>(xs);
  EXPECT_EQ(T::runTraced(d)(Add{6}), (std::vector<int>{6, -6}));
}

TEST(TracedT, IndexedMapPairsTheArgumentWithTheInnerIndex) {
  using V = T::TracedT<Add, Kern::VectorF, Str>;
  const V v{{[](Add m) { return Str(static_cast<std::size_t>(m.n), 'a'); },
             [](Add m) { return Str(static_cast<std::size_t>(m.n), 'b'); }}};
  // The index pairs the argument with the position in the vector. At argument 3 the second
  // function gives "bbb", and its index reads 3,1.
  const auto r =
      Kern::imap([](const std::pair<Add, std::size_t>& i,
                    const Str& s) { return std::to_string(i.first.n) + "," + std::to_string(i.second) + ":" + s; },
                 v);
  ASSERT_EQ(r.runTracedT.size(), 2u);
  EXPECT_EQ(r.runTracedT[0](Add{2}), "2,0:aa");
  EXPECT_EQ(r.runTracedT[1](Add{3}), "3,1:bbb");
}

TEST(Capabilities, ReachTheInnerComonadThroughEveryTransformer) {
  namespace EC = Control::Comonad::Env::Class;
  namespace SC = Control::Comonad::Store::Class;
  namespace TC = Control::Comonad::Traced::Class;
  EXPECT_EQ(EC::ask(std::pair<int, Str>(3, "x")), 3);
  EXPECT_EQ(EC::ask(Kern::Arg<int, Str>{3, "x"}), 3);
  EXPECT_EQ(EC::asks([](int e) { return e * 2; }, std::pair<int, Str>(3, "x")), 6);
  // A store over Identity at 0 reading 10 q, wrapped in EnvT.
  using St = S::StoreT<int, IdentityF, int>;
  const St st = S::store(tenTimes, Lazy<int>(0));
  const E::EnvT<Str, S::StoreTF<int, IdentityF>, int> w{Lazy<Str>("e"), Lazy<St>(st)};
  EXPECT_EQ(SC::pos(w), 0);
  EXPECT_EQ(SC::peek(3, w), 30);
  EXPECT_EQ(SC::peeks([](int q) { return q + 1; }, w), 10);
  // Seeking moves the inner store to 5, so the focus is 50, and leaves the outer environment as it
  // was.
  const auto sought = SC::seek(5, w);
  EXPECT_EQ(C::extract(sought), 50);
  EXPECT_EQ(E::ask(sought), "e");
  EXPECT_EQ(SC::experiment([](int q) { return std::vector<int>{q - 1, q + 1}; }, w), (std::vector<int>{-10, 10}));
  EXPECT_EQ(SC::pos(Kern::IdentityT<S::StoreTF<int, IdentityF>, int>{st}), 0);
  // The same store wrapped as TracedT(fmap_W(const, s0)).
  using Tr = T::TracedT<Add, S::StoreTF<int, IdentityF>, int>;
  // Each value 10 q becomes a function that ignores its argument and returns it, so reading
  // through TracedT gives the store's own numbers. The lambda keeps x by value because the
  // function outlives the call.
  const Tr tr{Kern::fmap([](int x) { return std::function<int(Add)>([x](Add) { return x; }); }, st)};
  EXPECT_EQ(SC::pos(tr), 0);
  EXPECT_EQ(SC::peek(3, tr), 30);
  EXPECT_EQ(SC::experiment([](int q) { return std::vector<int>{q - 1, q + 1}; }, tr), (std::vector<int>{-10, 10}));
  // ask through StoreT reaches an inner EnvT.
  using En = E::EnvT<Str, IdentityF, std::function<int(int)>>;
  const S::StoreT<int, E::EnvTF<Str, IdentityF>, int> se{
      Lazy<En>(
          En{Lazy<Str>("inner"), Lazy<Identity<std::function<int(int)>>>(Identity<std::function<int(int)>>{tenTimes})}),
      Lazy<int>(1)};
  EXPECT_EQ(EC::ask(se), "inner");
  // trace for functions, through EnvT.
  using L = std::vector<int>;
  const std::function<std::size_t(L)> f = [](const L& m) { return m.size(); };
  EXPECT_EQ(TC::trace(L{1, 2}, f), 2u);
  // The argument is computed from the current value, f at the empty vector, which is 0. That makes
  // a vector of one zero, of size 1, the same as f(L{0}).
  EXPECT_EQ(TC::traces([](std::size_t a) { return L(a + 1, 0); }, f), f(L{0}));
  const auto t = T::traced<Add>([](Add m) { return m.n; });
  // t is const, so decltype alone would name a const type that does not match the inner field's.
  const E::EnvT<int, T::TracedTF<Add, IdentityF>, int> et{Lazy<int>(0), Lazy<std::remove_cvref_t<decltype(t)>>(t)};
  EXPECT_EQ(TC::trace(Add{4}, et), 4);
  EXPECT_EQ(SC::lowerPos(Kern::IdentityT<S::StoreTF<int, IdentityF>, int>{st}), 0);
  EXPECT_EQ(SC::lowerPeek(4, Kern::IdentityT<S::StoreTF<int, IdentityF>, int>{st}), 40);
  // decompose(compose(x)) is x.
  namespace FC = Data::Functor::Composition;
  const std::vector<std::optional<int>> x{1, std::nullopt};
  EXPECT_EQ(FC::decompose(FC::compose<Kern::VectorF, Kern::MaybeF, int>(x)), x);
  // cohoist over IdentityT, and lower of it.
  namespace HC = Control::Comonad::Hoist::Class;
  // cohoist swaps the wrapped functor from Identity to vector by the given function, and the
  // target tag has to be named.
  const auto h = HC::cohoist<Kern::VectorF>([](const Identity<int>& i) { return std::vector<int>{i.value}; },
                                            Kern::IdentityT<IdentityF, int>{{5}});
  EXPECT_EQ(Control::Comonad::Trans::Class::lower(h), std::vector<int>{5});
}

}  // namespace

namespace {

TEST(Applicatives, CombineTheFieldsLeftFirst) {
  using Fn = std::function<int(int)>;
  // EnvT over texts and Identity.
  const auto ef = Kern::Applicative<E::EnvTF<Str, IdentityF>>::pure(Fn([](int x) { return x * 3; }));
  EXPECT_EQ(E::ask(ef), "");
  const E::EnvT<Str, IdentityF, Fn> a{Lazy<Str>("ab"), Lazy<Identity<Fn>>(Identity<Fn>{[](int x) { return x + 1; }})};
  const E::EnvT<Str, IdentityF, int> b{Lazy<Str>("cd"), Lazy<Identity<int>>(Identity<int>{4})};
  // This is the applicative's ap, not the comonad's, and it must agree with it: environments
  // joined left first, and 4 + 1 = 5.
  const auto r = Kern::ap(a, b);
  EXPECT_EQ(E::ask(r), "abcd");
  EXPECT_EQ(C::extract(r), 5);
  // StoreT over texts: pure has the empty position; <*> concatenates.
  const auto sp = Kern::Applicative<S::StoreTF<Str, IdentityF>>::pure(1);
  EXPECT_EQ(S::pos(sp), "");
  EXPECT_EQ(C::extract(sp), 1);
  // The size is captured by value, since the returned function outlives the reference q. At the
  // joined position "abcd" the two sides give 4 and 40, hence 44 below; at their own positions it
  // would be 22.
  const auto sa = S::store([](const Str& q) { return Fn([n = q.size()](int x) { return x + static_cast<int>(n); }); },
                           Lazy<Str>("ab"));
  const auto sb = S::store([](const Str& q) { return static_cast<int>(q.size()) * 10; }, Lazy<Str>("cd"));
  const auto sr = Kern::ap(sa, sb);
  EXPECT_EQ(S::pos(sr), "abcd");
  EXPECT_EQ(C::extract(sr), 44);
  // TracedT: both sides read at one argument.
  const auto tf = T::traced<Add>([](Add n) { return Fn([n](int x) { return n.n + x; }); });
  const auto tx = T::traced<Add>([](Add n) { return 10 * n.n; });
  // Both sides get the same argument 2: the right gives 20 and the left adds 2. A pure value
  // ignores its argument, so 9 still reads 7.
  EXPECT_EQ(T::runTraced(Kern::ap(tf, tx))(Add{2}), 22);
  EXPECT_EQ(T::runTraced(Kern::Applicative<T::TracedTF<Add, IdentityF>>::pure(7))(Add{9}), 7);
  EXPECT_EQ(T::runTraced(C::ap(tf, tx))(Add{2}), 22);
}

}  // namespace
