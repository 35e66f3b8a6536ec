// The readers and the lifted interfaces of the wrappers.
#include <Data/Bifunctor/Classes.hpp>
#include <Data/Bifunctor/Read.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace DB = Data::Bifunctor;
using KernTest::showAt;
using P2 = std::pair<int, int>;
using E = Kern::Either<int, int>;
using V = std::vector<int>;

// The one parse of the whole text (white space around it allowed) at precedence d.
template <class T>
std::optional<T> readAt(const Kern::ReadPrec<T>& p, int d, const std::string& text) {
  // Goes through every parse the reader offers rather than stopping at the first, so that an
  // ambiguous reading shows up as a failure.
  std::optional<T> got;
  for (auto& [x, rest] : Kern::readPrec_to_S(p, d, Kern::StringView(Kern::fromUtf8(text)))) {
    // A parse that leaves anything but blanks did not cover the whole text and is passed over.
    if (rest.find_first_not_of(U' ') != Kern::String::npos) continue;
    // A second complete parse makes the text ambiguous, which counts as no result.
    if (got) return std::nullopt;
    got.emplace(std::move(x));
  }
  return got;
}

// Renders x through the tag's two-argument interface, handing it the element printers of A and B.
// Callers spell out X as well when they pass this function as an argument, since nothing there
// would let it be deduced.
template <class Tag, class A, class B, class X>
std::string liftedShow2(int d, const X& x) {
  Kern::String out;
  Kern::Show2<Tag>::liftShowsPrec2(Kern::showsPrecOf<A>, Kern::showListOf<A>, Kern::showsPrecOf<B>,
                                   Kern::showListOf<B>, d, x, out);
  return Kern::toUtf8(out);
}
// One-argument counterpart: only the last type's printers are handed over, and a first type, if
// the wrapper has one, is part of the tag, as in FlipF1<P, int>.
template <class Tag, class A, class X>
std::string liftedShow1(int d, const X& x) {
  Kern::String out;
  Kern::Show1<Tag>::liftShowsPrec(Kern::showsPrecOf<A>, Kern::showListOf<A>, d, x, out);
  return Kern::toUtf8(out);
}
// Builds a reader from the tag and the element readers. It has no parameter to deduce from, so the
// tag and both element types must be given by the caller.
template <class Tag, class A, class B>
auto liftedRead2() {
  return Kern::Read2<Tag>::liftReadPrec2(Kern::readPrecOf<A>(), Kern::readListPrecOf<A>(), Kern::readPrecOf<B>(),
                                         Kern::readListPrecOf<B>());
}
template <class Tag, class A>
auto liftedRead1() {
  return Kern::Read1<Tag>::liftReadPrec(Kern::readPrecOf<A>(), Kern::readListPrecOf<A>());
}

// What every text form of a wrapper must do, given its value x, its text at
// precedence 0 and whether it is a record (which the plain reader takes
// without parentheses at precedence 11): each show form writes the text
// (parenthesised at 11), and the plain and lifted readers read it back at 0,
// 10 and 11 as the rules for that precedence say, and in two pairs of
// parentheses at every precedence.
template <class T, class Lifted, class LiftedShow>
void checkTextForms(const T& x, const std::string& text, bool record, const Lifted& lifted, LiftedShow liftedShow) {
  // Many wrappers share these assertions, so the text is attached to each failure to tell which
  // one broke.
  SCOPED_TRACE(text);
  EXPECT_EQ(showAt(0, x), text);
  EXPECT_EQ(showAt(11, x), "(" + text + ")");
  const auto plain = Kern::Read<T>::readPrec();
  for (int d : {0, 10, 11}) {
    // The lifted form has to agree with the plain one at 10 as well, the last precedence here at
    // which the text stands bare.
    EXPECT_EQ(liftedShow(d, x), showAt(d, x)) << d;
    // Records and constructor applications part at 11: a bare "Flip {runFlip = Left 1}" is still
    // read there, while a bare "Pair (Left 1) (Right 2)" is not.
    EXPECT_EQ(readAt(plain, d, text), (d < 11 || record) ? std::optional(x) : std::nullopt) << d;
    // Unlike the plain reader, the lifted one refuses a bare text at 11 even for a record, so the
    // record flag plays no part here.
    EXPECT_EQ(readAt(lifted, d, text), d < 11 ? std::optional(x) : std::nullopt) << d;
    EXPECT_EQ(readAt(plain, d, "((" + text + "))"), std::optional(x)) << d;
    // Blanks between, before and after the parentheses must not matter; readAt itself forgives the
    // trailing one.
    EXPECT_EQ(readAt(lifted, d, " ( (" + text + ") ) "), std::optional(x)) << d;
  }
  // Inside a list the value's reader has to stop at the comma and at the closing bracket, hence
  // two elements.
  EXPECT_EQ(Kern::readMaybe<std::vector<T>>("[" + text + "," + text + "]"), std::optional(std::vector<T>{x, x}));
  // Extra text after the value must not make the extraction fail. y is copied from x, so T needs
  // no default constructor, and the assertion is on the stream's state.
  std::istringstream is(text + " rest");
  T y = x;
  EXPECT_TRUE(bool(is >> y));
}

// Each block pairs a wrapper value with its expected text and runs checkTextForms on it. Wrappers
// with a two-argument tag use liftedRead2 and liftedShow2; those with a one-argument tag use
// liftedRead1 and liftedShow1, and some are run both ways with the same value and text.
TEST(WrapperText, EveryFormReadsBackAtEveryPrecedence) {
  using Fl = DB::Flip::Flip<Kern::Either2F, int, int>;
  checkTextForms(Fl{E::left(1)}, "Flip {runFlip = Left 1}", true, liftedRead2<DB::Flip::FlipF<Kern::Either2F>, int, int>(),
                 liftedShow2<DB::Flip::FlipF<Kern::Either2F>, int, int, Fl>);
  // FlipF1 has the first type fixed in the tag, so only the last type's readers and printers are
  // supplied; the text must stay the same.
  checkTextForms(Fl{E::left(1)}, "Flip {runFlip = Left 1}", true,
                 liftedRead1<DB::Flip::FlipF1<Kern::Either2F, int>, int>(),
                 liftedShow1<DB::Flip::FlipF1<Kern::Either2F, int>, int, Fl>);

  using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int, int>;
  const Bf bf{{V{1, 2}, 3}};
  checkTextForms(bf, "Biff {runBiff = ([1,2],Just 3)}", true,
                 liftedRead2<DB::Biff::BiffF<Kern::Pair2F, Kern::VectorF, Kern::MaybeF>, int, int>(),
                 liftedShow2<DB::Biff::BiffF<Kern::Pair2F, Kern::VectorF, Kern::MaybeF>, int, int, Bf>);
  checkTextForms(bf, "Biff {runBiff = ([1,2],Just 3)}", true,
                 liftedRead1<DB::Biff::BiffF1<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int>, int>(),
                 liftedShow1<DB::Biff::BiffF1<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int>, int, Bf>);

  using Cl = DB::Clown::Clown<Kern::MaybeF, int, Kern::Char>;
  // Clown holds no value of its second type, so Kern::Char leaves no trace in the text, yet its
  // reader and printers still have to be supplied.
  checkTextForms(Cl{std::optional(1)}, "Clown {runClown = Just 1}", true,
                 liftedRead2<DB::Clown::ClownF<Kern::MaybeF>, int, Kern::Char>(),
                 liftedShow2<DB::Clown::ClownF<Kern::MaybeF>, int, Kern::Char, Cl>);
  using Jk = DB::Joker::Joker<Kern::VectorF, Kern::Char, int>;
  // A list element needs no parentheses around a negative number, so -1 stands bare between the
  // brackets.
  checkTextForms(Jk{V{-1}}, "Joker {runJoker = [-1]}", true, liftedRead2<DB::Joker::JokerF<Kern::VectorF>, Kern::Char, int>(),
                 liftedShow2<DB::Joker::JokerF<Kern::VectorF>, Kern::Char, int, Jk>);
  checkTextForms(Jk{V{-1}}, "Joker {runJoker = [-1]}", true,
                 liftedRead1<DB::Joker::JokerF1<Kern::VectorF, Kern::Char>, int>(),
                 liftedShow1<DB::Joker::JokerF1<Kern::VectorF, Kern::Char>, int, Jk>);

  using Jn = DB::Join::Join<Kern::Pair2F, int>;
  // Join has a single element type used for both sides, hence the one-argument forms only.
  checkTextForms(Jn{{1, 2}}, "Join {runJoin = (1,2)}", true, liftedRead1<DB::Join::JoinF<Kern::Pair2F>, int>(),
                 liftedShow1<DB::Join::JoinF<Kern::Pair2F>, int, Jn>);
  using Wr = DB::Wrapped::WrappedBifunctor<Kern::Pair2F, int, int>;
  checkTextForms(Wr{{1, 2}}, "WrapBifunctor {unwrapBifunctor = (1,2)}", true,
                 liftedRead2<DB::Wrapped::WrappedBifunctorF<Kern::Pair2F>, int, int>(),
                 liftedShow2<DB::Wrapped::WrappedBifunctorF<Kern::Pair2F>, int, int, Wr>);
  using Tn = DB::Tannen::Tannen<Kern::MaybeF, Kern::Pair2F, int, int>;
  // Layers are written from the outside in: the optional's Just, then the pair it holds.
  checkTextForms(Tn{P2(1, 2)}, "Tannen {runTannen = Just (1,2)}", true,
                 liftedRead2<DB::Tannen::TannenF<Kern::MaybeF, Kern::Pair2F>, int, int>(),
                 liftedShow2<DB::Tannen::TannenF<Kern::MaybeF, Kern::Pair2F>, int, int, Tn>);

  using Pr = DB::Product::Product<Kern::Either2F, Kern::Either2F, int, int>;
  const Pr pr = DB::Product::Pair(E::left(1), E::right(2));
  // Pair is a plain constructor application, not a record, so record is false and no reader may
  // take the bare text at 11.
  checkTextForms(pr, "Pair (Left 1) (Right 2)", false,
                 liftedRead2<DB::Product::ProductF<Kern::Either2F, Kern::Either2F>, int, int>(),
                 liftedShow2<DB::Product::ProductF<Kern::Either2F, Kern::Either2F>, int, int, Pr>);
  checkTextForms(pr, "Pair (Left 1) (Right 2)", false,
                 liftedRead1<DB::Product::ProductF1<Kern::Either2F, Kern::Either2F, int>, int>(),
                 liftedShow1<DB::Product::ProductF1<Kern::Either2F, Kern::Either2F, int>, int, Pr>);
  using Sm = DB::Sum::Sum<Kern::Either2F, Kern::Pair2F, int, int>;
  // Left 1 is itself an application and needs parentheses as a field, whereas the pair brings its
  // own: "R2 (1,-2)" has no second set around it.
  for (const auto& [s, text] : {std::pair(DB::Sum::L2<Kern::Pair2F>(E::left(1)), "L2 (Left 1)"),
                                std::pair(DB::Sum::R2<Kern::Either2F>(P2(1, -2)), "R2 (1,-2)")})
    checkTextForms(Sm(s), text, false, liftedRead2<DB::Sum::SumF<Kern::Either2F, Kern::Pair2F>, int, int>(),
                   liftedShow2<DB::Sum::SumF<Kern::Either2F, Kern::Pair2F>, int, int, Sm>);

  using Fx = DB::Fix::Fix<Kern::Either2F, int>;
  // Two levels, built from the inside out: In over Right 5 is the bottom, and Left in the outer
  // level holds it.
  const Fx fx = DB::Fix::In(Kern::Either<Fx, int>::left(DB::Fix::In(Kern::Either<Fx, int>::right(5))));
  checkTextForms(fx, "In {out = Left (In {out = Right 5})}", true, liftedRead1<DB::Fix::FixF<Kern::Either2F>, int>(),
                 liftedShow1<DB::Fix::FixF<Kern::Either2F>, int, Fx>);

  using Bp = DB::Biap::Biap<Kern::Pair2F, int, int>;
  // For Biap only reading is checked, against a value built directly.
  EXPECT_EQ(Kern::readMaybe<Bp>("Biap {getBiap = (1,2)}"), std::optional(Bp{{1, 2}}));
}

TEST(WrapperText, WrongTokensAndFieldsGiveNoParse) {
  using Fl = DB::Flip::Flip<Kern::Either2F, int, int>;
  using Pr = DB::Product::Product<Kern::Either2F, Kern::Either2F, int, int>;
  // In order: no closing brace, a wrong field name, no opening brace, one closing brace too many,
  // no equals sign, an unclosed outer parenthesis, an unclosed inner one, and a stray letter after
  // a complete value.
  for (const char* text : {"Flip {runFlip = Left 1", "Flip {runFlop = Left 1}", "Flip runFlip = Left 1}",
                           "Flip {runFlip = Left 1}}", "Flip {runFlip Left 1}", "(Flip {runFlip = Left 1}",
                           "Flip {runFlip = (Left 1}", "Flip{runFlip=Left(1)}x"})
    EXPECT_EQ(Kern::readMaybe<Fl>(text), std::nullopt) << text;
  // The last failing text without its stray x: blanks between tokens are optional, and extra
  // parentheses round a field's argument are accepted.
  EXPECT_EQ(Kern::readMaybe<Fl>("Flip{runFlip=Left(1)}"), std::optional(Fl{E::left(1)}));
  // A field of a constructor application is read at precedence 11.
  EXPECT_EQ(Kern::readMaybe<Pr>("Pair Left 1 (Right 2)"), std::nullopt);
  // The lifted reader applies the same rule to the second field: even at outer precedence 0, a
  // bare Right 2 is refused there.
  EXPECT_EQ(readAt(liftedRead2<DB::Product::ProductF<Kern::Either2F, Kern::Either2F>, int, int>(), 0,
                   "Pair (Left 1) Right 2"),
            std::nullopt);
  // The stream reader stops after the value and leaves the rest.
  std::istringstream is("Flip {runFlip = Left 7} tail");
  // Starts as a Right, so that the Left 7 found later can only have come from the stream.
  Fl f{E::right(0)};
  is >> f;
  std::string rest;
  is >> rest;
  // f must hold the parsed value, and the next extraction skips the blank and finds the whole word
  // "tail", so the reader has taken nothing of it.
  EXPECT_EQ(f, Fl{E::left(7)});
  EXPECT_EQ(rest, "tail");
}

// No clock is read. A reader that parsed the inside afresh for two alternatives at every
// parenthesis would double its work per level, and with thousands of levels the test would never
// end.
TEST(WrapperText, ManyParenthesesReadInLinearTime) {
  using Fl = DB::Flip::Flip<Kern::Either2F, int, int>;
  const int n = 20000;
  // Parentheses are nested 20000 deep both round the whole record and round the field's value, so
  // both places are exercised.
  const std::string text = std::string(n, '(') + "Flip {runFlip = (" + std::string(n, '(') + "Left 1" +
                           std::string(n, ')') + ")}" + std::string(n, ')');
  EXPECT_EQ(Kern::readMaybe<Fl>(text), std::optional(Fl{E::left(1)}));
  EXPECT_EQ(readAt(liftedRead2<DB::Flip::FlipF<Kern::Either2F>, int, int>(), 11, text), std::optional(Fl{E::left(1)}));
  // One closing parenthesis more than was opened leaves text over, so there is no parse.
  EXPECT_EQ(Kern::readMaybe<Fl>(text + ")"), std::nullopt);
}

// Fix levels nest kern's delayed parsers: text nested past their bound has
// no parse, in the plain and the lifted reader, rather than a stack overflow.
TEST(WrapperText, DeepFixTextEndsAtTheNestingBound) {
  using Fx = DB::Fix::Fix<Kern::Either2F, int>;
  // Must match the printer's output to the character, since the result is compared with shown
  // below. One level gives "In {out = Left (In {out = Right 0})}".
  const auto nestedText = [](int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "In {out = Left (";
    s += "In {out = Right 0}";
    for (int i = 0; i < levels; ++i) s += ")}";
    return s;
  };
  const auto lifted = liftedRead1<DB::Fix::FixF<Kern::Either2F>, int>();
  const std::string shallow = nestedText(100);
  const std::optional<Fx> got = Kern::readMaybe<Fx>(shallow);
  // An assertion that ends the test here, because the next lines dereference got.
  ASSERT_TRUE(got);
  // Only the Right at the bottom holds an element; the hundred Left levels add none.
  EXPECT_EQ(Kern::length(*got), 1u);
  EXPECT_EQ(KernTest::shown(*got), shallow);
  EXPECT_TRUE(readAt(lifted, 0, shallow));
  // Built by the same function as the shallow text and just as well formed; depth is the sole
  // difference.
  const std::string deep = nestedText(100000);
  EXPECT_EQ(Kern::readMaybe<Fx>(deep), std::nullopt);
  EXPECT_EQ(readAt(lifted, 0, deep), std::nullopt);
}

// ---- lifted comparisons ----------------------------------------------------------------

const auto never = [](const auto&, const auto&) -> bool { throw std::logic_error("not to be called"); };
// The return type is written out because a body that only throws would be deduced as void.
const auto neverCmp = [](const auto&, const auto&) -> Kern::Ordering { throw std::logic_error("not to be called"); };
// Equal when the two differ by at most one.
const auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
// Reverses the usual order, so a result shows whether it was used: 1 against 2 compares -1 with -2
// and gives GT.
const auto byNeg = [](int a, int b) { return Kern::compare(-a, -b); };

// Each check passes functions that differ from plain equality or order, or that throw when called,
// so the result tells which side received which function.
TEST(WrapperLifted, ComparisonsHandTheElementOperationsDown) {
  using Fl = DB::Flip::Flip<Kern::Pair2F, int, int>;
  using FlT = Kern::Eq2<DB::Flip::FlipF<Kern::Pair2F>>;
  // Flip's first-side function goes to P's second argument.
  EXPECT_TRUE(FlT::liftEq2(near, Kern::eqOf<int>, Fl{{1, 10}}, Fl{{1, 11}}));
  // Here P's first components differ, 1 and 2. They get the exact equality given for Flip's second
  // side, so a difference that near would accept makes the values unequal.
  EXPECT_FALSE(FlT::liftEq2(near, Kern::eqOf<int>, Fl{{1, 10}}, Fl{{2, 10}}));
  // The first components tie at 1, so byNeg decides on the second ones, 1 against 2.
  EXPECT_EQ(Kern::Ord2<DB::Flip::FlipF<Kern::Pair2F>>::liftCompare2(byNeg, Kern::compareOf<int>, Fl{{1, 1}}, Fl{{1, 2}}),
            Kern::Ordering::GT);
  // With one argument, near goes to P's first components (1 and 2), and the second ones, both 5,
  // are compared by their own equality.
  EXPECT_TRUE((Kern::Eq1<DB::Flip::FlipF1<Kern::Pair2F, int>>::liftEq(near, Fl{{1, 5}}, Fl{{2, 5}})));

  // Clown never calls the second side's function, Joker never the first's.
  using Cl = DB::Clown::Clown<Kern::VectorF, int, int>;
  EXPECT_TRUE((Kern::Eq2<DB::Clown::ClownF<Kern::VectorF>>::liftEq2(near, never, Cl{V{1, 2}}, Cl{V{2, 3}})));
  // The shared elements 1 and 2 are near each other, but the lengths 2 and 1 differ.
  EXPECT_FALSE((Kern::Eq2<DB::Clown::ClownF<Kern::VectorF>>::liftEq2(near, never, Cl{V{1, 2}}, Cl{V{1}})));
  // Clown's one-argument form compares with A's own equality, not the caller's.
  EXPECT_FALSE((Kern::Eq1<DB::Clown::ClownF1<Kern::VectorF, int>>::liftEq(never, Cl{V{1}}, Cl{V{2}})));
  using Jk = DB::Joker::Joker<Kern::VectorF, int, int>;
  EXPECT_TRUE((Kern::Eq2<DB::Joker::JokerF<Kern::VectorF>>::liftEq2(never, near, Jk{V{1}}, Jk{V{2}})));
  // neverCmp would throw if called; byNeg turns 1 against 2 into GT.
  EXPECT_EQ(Kern::Ord2<DB::Joker::JokerF<Kern::VectorF>>::liftCompare2(neverCmp, byNeg, Jk{V{1}}, Jk{V{2}}),
            Kern::Ordering::GT);
  // Joker's one-argument form is G's own, for a first argument without equality.
  struct Opaque {};
  using JkO = DB::Joker::Joker<Kern::VectorF, Opaque, int>;
  // Opaque has no operator==, so this line would not even compile if the first argument's equality
  // were required.
  EXPECT_TRUE((Kern::Eq1<DB::Joker::JokerF1<Kern::VectorF, Opaque>>::liftEq(near, JkO{V{1}}, JkO{V{0}})));

  // Biff: F's and G's lifted comparisons inside P's, lengths still counting.
  using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::VectorF, int, int>;
  using BfT = Kern::Eq2<DB::Biff::BiffF<Kern::Pair2F, Kern::VectorF, Kern::VectorF>>;
  const auto always = [](int, int) { return true; };
  // always accepts 1 against 9 on the first side, and near accepts 5 against 6 on the second.
  EXPECT_TRUE(BfT::liftEq2(always, near, Bf{{V{1}, V{5}}}, Bf{{V{9}, V{6}}}));
  // Even functions that accept everything cannot make vectors of lengths 1 and 2 equal.
  EXPECT_FALSE(BfT::liftEq2(always, always, Bf{{V{1}, V{5}}}, Bf{{V{1, 2}, V{5}}}));
  // The first sides tie under int's own order, which leaves byNeg to decide 1 against 2.
  EXPECT_EQ((Kern::Ord1<DB::Biff::BiffF1<Kern::Pair2F, Kern::VectorF, Kern::VectorF, int>>::liftCompare(
                byNeg, Bf{{V{1}, V{1}}}, Bf{{V{1}, V{2}}})),
            Kern::Ordering::GT);

  // Join: one function for both sides; Tannen: P's inside F's.
  using Jn = DB::Join::Join<Kern::Pair2F, int>;
  EXPECT_TRUE((Kern::Eq1<DB::Join::JoinF<Kern::Pair2F>>::liftEq(near, Jn{{1, 2}}, Jn{{2, 3}})));
  using Tn = DB::Tannen::Tannen<Kern::VectorF, Kern::Pair2F, int, int>;
  // The two pairs are matched by position: first components exactly (1 with 1, 2 with 2), second
  // ones by near (1 with 2, 2 with 1).
  EXPECT_TRUE((Kern::Eq2<DB::Tannen::TannenF<Kern::VectorF, Kern::Pair2F>>::liftEq2(
      Kern::eqOf<int>, near, Tn{{P2(1, 1), P2(2, 2)}}, Tn{{P2(1, 2), P2(2, 1)}})));
  // The outer vectors hold one and two pairs, so they differ although the first pairs agree.
  EXPECT_FALSE((Kern::Eq2<DB::Tannen::TannenF<Kern::VectorF, Kern::Pair2F>>::liftEq2(
      Kern::eqOf<int>, near, Tn{{P2(1, 1)}}, Tn{{P2(1, 1), P2(2, 2)}})));

  // Biap's comparisons are the held structure's.
  using Bp = DB::Biap::Biap<Kern::Pair2F, int, int>;
  EXPECT_TRUE((Kern::Eq1<DB::Biap::BiapF1<Kern::Pair2F, int>>::liftEq(near, Bp{{1, 1}}, Bp{{1, 2}})));
  // A first-side difference of 1 against 2 is not forgiven, since near is applied to the second
  // side only.
  EXPECT_FALSE((Kern::Eq1<DB::Biap::BiapF1<Kern::Pair2F, int>>::liftEq(near, Bp{{1, 1}}, Bp{{2, 1}})));
  // The first side settles it: byNeg gives GT for 1 against 2, though the second side, 1 against
  // 0, would give LT.
  EXPECT_EQ(Kern::Ord2<DB::Biap::BiapF<Kern::Pair2F>>::liftCompare2(byNeg, byNeg, Bp{{1, 1}}, Bp{{2, 0}}),
            Kern::Ordering::GT);
}

TEST(WrapperLifted, ProductAndSumCompareWithoutForcingMoreThanTheyNeed) {
  using LE = Kern::Lazy<E>;
  // A delayed value that throws as soon as it is looked at, so any needless forcing turns into a
  // visible error.
  const LE bad = LE::failing(std::runtime_error("forced"));
  using ProdT = DB::Product::ProductF<Kern::Either2F, Kern::Either2F>;
  const auto x = DB::Product::Pair(E::left(1), bad);
  const auto y = DB::Product::Pair(E::left(2), bad);
  // Left 1 and Left 2 already differ, so the failing second component must stay untouched.
  EXPECT_FALSE((Kern::Eq2<ProdT>::liftEq2(Kern::eqOf<int>, Kern::eqOf<int>, x, y)));
  EXPECT_EQ(Kern::Ord2<ProdT>::liftCompare2(Kern::compareOf<int>, Kern::compareOf<int>, x, y), Kern::Ordering::LT);
  // Equal first components: the second ones are looked at.
  EXPECT_THROW((void)Kern::Eq2<ProdT>::liftEq2(Kern::eqOf<int>, Kern::eqOf<int>, x, x), std::runtime_error);
  using SumT = DB::Sum::SumF<Kern::Either2F, Kern::Either2F>;
  const auto l = DB::Sum::L2<Kern::Either2F>(bad);
  const auto r = DB::Sum::R2<Kern::Either2F>(bad);
  // The constructor alone decides, L2 before R2: both contents would throw if forced, and so would
  // the comparison function if called.
  EXPECT_EQ(Kern::Ord2<SumT>::liftCompare2(neverCmp, neverCmp, l, r), Kern::Ordering::LT);
  EXPECT_EQ(Kern::Ord2<SumT>::liftCompare2(neverCmp, neverCmp, r, l), Kern::Ordering::GT);
  EXPECT_FALSE((Kern::Eq2<SumT>::liftEq2(never, never, l, r)));
  // With the same constructor on both sides the contents are compared; both are Right, so the
  // second function is used and the first is not.
  EXPECT_TRUE(Kern::Eq2<SumT>::liftEq2(never, near, DB::Sum::L2<Kern::Either2F>(E::right(1)),
                                        DB::Sum::L2<Kern::Either2F>(E::right(2))));
}

TEST(WrapperLifted, FixComparesLevelByLevel) {
  using Fx = DB::Fix::Fix<Kern::Either2F, int>;
  // Wraps from the bottom upwards: chain(2, 1) is Left over Left over Right 1, with In at each of
  // the three levels.
  const auto chain = [](int depth, int bottom) {
    Fx x = DB::Fix::In(Kern::Either<Fx, int>::right(bottom));
    for (int i = 0; i < depth; ++i) x = DB::Fix::In(Kern::Either<Fx, int>::left(x));
    return x;
  };
  using T = Kern::Eq1<DB::Fix::FixF<Kern::Either2F>>;
  EXPECT_TRUE(T::liftEq(near, chain(3, 1), chain(3, 2)));
  // On the fourth level one chain has its Right and the other a further Left, so the elements are
  // never weighed against each other.
  EXPECT_FALSE(T::liftEq(near, chain(3, 1), chain(4, 1)));
  EXPECT_EQ(Kern::Ord1<DB::Fix::FixF<Kern::Either2F>>::liftCompare(byNeg, chain(2, 1), chain(2, 2)), Kern::Ordering::GT);
  // Deep values compare without exhausting the stack.
  const long depth = KernTest::stackDepth(200000, 20000);
  EXPECT_TRUE(T::liftEq(near, chain(int(depth), 1), chain(int(depth), 2)));
}

}  // namespace
