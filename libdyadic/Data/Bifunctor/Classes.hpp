// The lifted interfaces of the wrappers (Kern::Eq1, Ord1, Show1, Read1 of
// Kern/Lifted.hpp, Eq2, Ord2, Show2, Read2 of Kern/Lifted2.hpp): each hands
// the caller's element operations down to the held structure's own lifted
// operations. A two-argument form is on the wrapper's tag (FlipF<P>), a
// one-argument form on the tag of the wrapper at its first argument
// (FlipF1<P, A>), where it is the two-argument form with A's plain operation
// first; Joker's and Biap's one-argument forms are the held structure's own
// instead. The lifted shows write what Show writes; the lifted record
// readers need parentheses above precedence 10, where the plain reader does
// not. Biap has the comparisons only; Fix and Join have one-argument forms only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <Data/Bifunctor/Biap.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Fix.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Internal/Lifted.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Read.hpp>
#include <Data/Bifunctor/Sum.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Lifted2.hpp>
#include <Kern/Read.hpp>

namespace Data::Bifunctor::detail {
// The lifted operations of F at the caller's element operations, as element
// operations of an enclosing structure.
template <class F, class E>
auto eq1By(E e) {
  // The closure owns e, so it outlives this call. Callers in the Biff forms pass std::ref, which
  // makes the owned thing a mere reference: that avoids copying the caller's operation but ties
  // the closure to the caller's scope. F is named explicitly because it cannot be deduced from e.
  return [e = std::move(e)](const auto& x, const auto& y) { return Kern::Eq1<F>::liftEq(e, x, y); };
}
template <class F, class C>
auto compare1By(C c) {
  return [c = std::move(c)](const auto& x, const auto& y) { return Kern::Ord1<F>::liftCompare(c, x, y); };
}
// Turns the caller's sp and sl for an element into a matching sp and sl for a whole F of such
// elements. Unlike eq1By, it captures both by reference, so the result may be used only while the
// arguments are alive.
template <class F, class SP, class SL>
auto shows1By(const SP& sp, const SL& sl) {
  // The lambda shows one F value at precedence d; showers builds from it the object whose sp and
  // sl members the callers hand on to an enclosing structure.
  return showers([&sp, &sl](int d, const auto& x, Kern::String& out) { Kern::Show1<F>::liftShowsPrec(sp, sl, d, x, out); });
}
// The two-sided counterpart of shows1By: four element operations go in and one sp and sl pair for
// a whole P comes out. All four are held by reference, so temporaries passed here must last until
// the showing is done.
template <class P, class SP1, class SL1, class SP2, class SL2>
auto shows2By(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2) {
  return showers([&sp1, &sl1, &sp2, &sl2](int d, const auto& x, Kern::String& out) {
    Kern::Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, d, x, out);
  });
}

// A wrapper's tag at its first argument A, whose one-argument lifted forms
// are the two-argument ones of Two with A's plain operation first.
template <class T>
struct AtFirst;
// Supplies the two names that the constrained Eq1, Ord1, Show1 and Read1 at the end look up. The
// parameter is called Two0 because a member alias may not reuse the name of a template parameter.
template <class Two0, class A>
struct AtFirstOf {
  using Two = Two0;
  using First = A;
};
// For example, BiffF1<P, F, G, int> gives Two = BiffF<P, F, G> and First = int. AtFirst itself has
// no definition, so a tag without a specialization here has no Two and is left out of the generic
// one-argument forms.
template <class P, class F, class G, class A>
struct AtFirst<Biff::BiffF1<P, F, G, A>> : AtFirstOf<Biff::BiffF<P, F, G>, A> {};
// The caller's operation arrives as the second one, which Clown's two-argument forms ignore. So a
// one-argument comparison of Clowns is settled by A's plain operation alone.
template <class F, class A>
struct AtFirst<Clown::ClownF1<F, A>> : AtFirstOf<Clown::ClownF<F>, A> {};
// First is Flip's own first argument, which is P's second: FlipF swaps the operations, so A's
// plain operation ends up on P's second side.
template <class P, class A>
struct AtFirst<Flip::FlipF1<P, A>> : AtFirstOf<Flip::FlipF<P>, A> {};
template <class P, class A>
struct AtFirst<Wrapped::WrappedBifunctorF1<P, A>> : AtFirstOf<Wrapped::WrappedBifunctorF<P>, A> {};
template <class F, class P, class A>
struct AtFirst<Tannen::TannenF1<F, P, A>> : AtFirstOf<Tannen::TannenF<F, P>, A> {};
// F and G are two-argument tags here, each applied to both A and B, whereas Biff's F and G take
// one argument each.
template <class F, class G, class A>
struct AtFirst<Product::ProductF1<F, G, A>> : AtFirstOf<Product::ProductF<F, G>, A> {};
template <class P, class Q, class A>
struct AtFirst<Sum::SumF1<P, Q, A>> : AtFirstOf<Sum::SumF<P, Q>, A> {};
}  // namespace Data::Bifunctor::detail

namespace Kern {

// ---- Biap: the held structure's comparisons -------------------------------------------

template <class Bi, class A>
struct Eq1<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  // X and Y are separate parameters, so the two values may have different element types as long as
  // e accepts one of each.
  template <class E, class X, class Y>
  static bool liftEq(E&& e, const X& x, const Y& y) {
    // The Kern:: qualifier matters: a bare liftEq would find this very member and hand it the held
    // value, which is not a Biap.
    return Kern::liftEq(std::forward<E>(e), x.getBiap, y.getBiap);
  }
};
template <class Bi, class A>
struct Ord1<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  template <class C, class X, class Y>
  static Ordering liftCompare(C&& c, const X& x, const Y& y) {
    // Qualified for the same reason as in liftEq above: the unqualified name would resolve to this
    // member instead of Kern's free function.
    return Kern::liftCompare(std::forward<C>(c), x.getBiap, y.getBiap);
  }
};
template <class Bi>
struct Eq2<::Data::Bifunctor::Biap::BiapF<Bi>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    // Biap adds no layer of its own to the comparison, so e1 and e2 keep their sides and Bi's
    // answer is returned unchanged.
    return Eq2<Bi>::liftEq2(e1, e2, x.getBiap, y.getBiap);
  }
};
template <class Bi>
struct Ord2<::Data::Bifunctor::Biap::BiapF<Bi>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    return Ord2<Bi>::liftCompare2(c1, c2, x.getBiap, y.getBiap);
  }
};

// ---- Biff: F's operation on P's first side, G's on its second ---------------------------

template <class P, class F, class G>
struct Eq2<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    using namespace ::Data::Bifunctor::detail;
    // P sees two opaque components, an F and a G, and calls the matching closure on each. With a
    // list on the first side and a Maybe on the second, ([1,2],Just 3) has e1 applied to the
    // list's elements and e2 to the 3. The std::ref wrappers are sound because both closures die
    // with this call.
    return Eq2<P>::liftEq2(eq1By<F>(std::ref(e1)), eq1By<G>(std::ref(e2)), x.runBiff, y.runBiff);
  }
};
template <class P, class F, class G>
struct Ord2<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    using namespace ::Data::Bifunctor::detail;
    // Which side counts first is P's choice, and the order inside each component is F's or G's.
    // Nothing is compared at the Biff level itself.
    return Ord2<P>::liftCompare2(compare1By<F>(std::ref(c1)), compare1By<G>(std::ref(c2)), x.runBiff, y.runBiff);
  }
};
template <class P, class F, class G>
struct Show2<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2, int d, const X& x,
                             String& out) {
    using namespace ::Data::Bifunctor::detail;
    // f and g are named locals because shows2By keeps references to their sp and sl, so both must
    // stay alive until showRecordOf returns. Each is also used twice, once for sp and once for sl.
    const auto f = shows1By<F>(sp1, sl1);
    const auto g = shows1By<G>(sp2, sl2);
    // The record layer is added last, around P's text, with d deciding on parentheses for the
    // record as a whole.
    showRecordOf(d, x, shows2By<P>(f.sp, f.sl, g.sp, g.sl).sp, out);
  }
};
template <class P, class F, class G>
struct Read2<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B> rp2,
                            ReadPrec<std::vector<B>> rl2) {
    // Each caller's reader is used once, so it can be moved. F's reader yields a whole F of A, and
    // that becomes the element reader for P's first side.
    auto f = Read1<F>::liftReadPrec(std::move(rp1), std::move(rl1));
    auto g = Read1<G>::liftReadPrec(std::move(rp2), std::move(rl2));
    // P wants an element reader and a list reader for each side, so list(f) and list(g) derive the
    // second from the first. f and g are used twice in one argument list, whose evaluation order
    // is unspecified, so neither may be moved. The target type is spelled out so that the result
    // is wrapped as a Biff.
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>>(
        Read2<P>::liftReadPrec2(f, list(f), g, list(g)));
  }
};

// ---- Clown: F's operation with the first side's functions; the second unused -------------

template <class F>
struct Eq2<::Data::Bifunctor::Clown::ClownF<F>> {
  // Two Clowns are equal whenever their F parts are, whatever e2 would say, since no value of the
  // second type is held.
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&&, const X& x, const Y& y) {
    return Eq1<F>::liftEq(e1, x.runClown, y.runClown);
  }
};
template <class F>
struct Ord2<::Data::Bifunctor::Clown::ClownF<F>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&&, const X& x, const Y& y) {
    return Ord1<F>::liftCompare(c1, x.runClown, y.runClown);
  }
};
template <class F>
struct Show2<::Data::Bifunctor::Clown::ClownF<F>> {
  // The second side's functions are left unnamed because there is nothing to show with them; the
  // text depends on sp1 and sl1 only.
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2&, const SL2&, int d, const X& x, String& out) {
    ::Data::Bifunctor::detail::showRecordOf(d, x, ::Data::Bifunctor::detail::shows1By<F>(sp1, sl1).sp, out);
  }
};
template <class F>
struct Read2<::Data::Bifunctor::Clown::ClownF<F>> {
  // The B readers are not run, but they are still needed as parameters: B is deduced from them,
  // and without it the result type Clown<F, A, B> could not be named.
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B>, ReadPrec<std::vector<B>>) {
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Clown::Clown<F, A, B>>(
        Read1<F>::liftReadPrec(std::move(rp1), std::move(rl1)));
  }
};

// ---- Joker: G's operation with the second side's functions; the one-argument
// forms are G's own, for any first argument -----------------------------------------------

template <class G>
struct Eq2<::Data::Bifunctor::Joker::JokerF<G>> {
  // The mirror of Clown: e1 is dropped, because A appears only in the type and not in the held
  // value.
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&&, E2&& e2, const X& x, const Y& y) {
    return Eq1<G>::liftEq(e2, x.runJoker, y.runJoker);
  }
};
template <class G, class A>
struct Eq1<::Data::Bifunctor::Joker::JokerF1<G, A>> {
  // Written directly on G instead of going through AtFirst, so A needs no equality of its own. A
  // Joker can be compared here even when its first argument is a type without one.
  template <class E, class X, class Y>
  static bool liftEq(E&& e, const X& x, const Y& y) {
    return Eq1<G>::liftEq(e, x.runJoker, y.runJoker);
  }
};
template <class G>
struct Ord2<::Data::Bifunctor::Joker::JokerF<G>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&&, C2&& c2, const X& x, const Y& y) {
    return Ord1<G>::liftCompare(c2, x.runJoker, y.runJoker);
  }
};
template <class G, class A>
struct Ord1<::Data::Bifunctor::Joker::JokerF1<G, A>> {
  // As with liftEq, A plays no part, so A needs no ordering for Jokers to be ordered in their
  // second argument.
  template <class C, class X, class Y>
  static Ordering liftCompare(C&& c, const X& x, const Y& y) {
    return Ord1<G>::liftCompare(c, x.runJoker, y.runJoker);
  }
};
template <class G>
struct Show2<::Data::Bifunctor::Joker::JokerF<G>> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1&, const SL1&, const SP2& sp2, const SL2& sl2, int d, const X& x, String& out) {
    ::Data::Bifunctor::detail::showRecordOf(d, x, ::Data::Bifunctor::detail::shows1By<G>(sp2, sl2).sp, out);
  }
};
template <class G, class A>
struct Show1<::Data::Bifunctor::Joker::JokerF1<G, A>> {
  // Writes the same record as the two-argument form does with sp and sl as its second side's
  // functions, so both routes give the same text for the same Joker.
  template <class SP, class SL, class X>
  static void liftShowsPrec(const SP& sp, const SL& sl, int d, const X& x, String& out) {
    ::Data::Bifunctor::detail::showRecordOf(d, x, ::Data::Bifunctor::detail::shows1By<G>(sp, sl).sp, out);
  }
};
template <class G>
struct Read2<::Data::Bifunctor::Joker::JokerF<G>> {
  // A is deduced from readers that are otherwise ignored; only the second side's pair reaches G.
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A>, ReadPrec<std::vector<A>>, ReadPrec<B> rp2, ReadPrec<std::vector<B>> rl2) {
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Joker::Joker<G, A, B>>(
        Read1<G>::liftReadPrec(std::move(rp2), std::move(rl2)));
  }
};
template <class G, class A>
struct Read1<::Data::Bifunctor::Joker::JokerF1<G, A>> {
  // A comes from the tag here and only B is deduced, so no reader for A has to exist.
  template <class B>
  static auto liftReadPrec(ReadPrec<B> rp, ReadPrec<std::vector<B>> rl) {
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Joker::Joker<G, A, B>>(
        Read1<G>::liftReadPrec(std::move(rp), std::move(rl)));
  }
};

// ---- Flip: P's operation with the two sides' operations swapped ---------------------------

template <class P>
struct Eq2<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    // The held value is P at B and A, in that order, so e2 must go to P's first side. For Flip<P,
    // int, bool>, P's first side holds bools, and passing e1 there would apply the int operation
    // to them.
    return Eq2<P>::liftEq2(e2, e1, x.runFlip, y.runFlip);
  }
};
template <class P>
struct Ord2<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    // Because of the swap, a P that compares its own first side first orders Flips by their second
    // argument before their first.
    return Ord2<P>::liftCompare2(c2, c1, x.runFlip, y.runFlip);
  }
};
template <class P>
struct Show2<::Data::Bifunctor::Flip::FlipF<P>> {
  // The element and list functions have to be swapped as pairs: sp2 with sl2 first, then sp1 with
  // sl1.
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2, int d, const X& x,
                             String& out) {
    ::Data::Bifunctor::detail::showRecordOf(d, x, ::Data::Bifunctor::detail::shows2By<P>(sp2, sl2, sp1, sl1).sp, out);
  }
};
template <class P>
struct Read2<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B> rp2,
                            ReadPrec<std::vector<B>> rl2) {
    // The readers are swapped to match P's layout, but the result type keeps A and B in Flip's
    // order. Each reader is used once, so all four can be moved.
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Flip::Flip<P, A, B>>(
        Read2<P>::liftReadPrec2(std::move(rp2), std::move(rl2), std::move(rp1), std::move(rl1)));
  }
};

// ---- WrappedBifunctor: P's own operations ------------------------------------------------

template <class P>
struct Eq2<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    // The wrapper is peeled from both values and the operations keep their order; only the show
    // and read forms have to deal with the record around P.
    return Eq2<P>::liftEq2(e1, e2, x.unwrapBifunctor, y.unwrapBifunctor);
  }
};
template <class P>
struct Ord2<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    return Ord2<P>::liftCompare2(c1, c2, x.unwrapBifunctor, y.unwrapBifunctor);
  }
};
template <class P>
struct Show2<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2, int d, const X& x,
                             String& out) {
    ::Data::Bifunctor::detail::showRecordOf(d, x, ::Data::Bifunctor::detail::shows2By<P>(sp1, sl1, sp2, sl2).sp, out);
  }
};
template <class P>
struct Read2<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>> {
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B> rp2,
                            ReadPrec<std::vector<B>> rl2) {
    // Reads P with the readers in their given order, then wraps the result in the record named by
    // the explicit type argument.
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>>(
        Read2<P>::liftReadPrec2(std::move(rp1), std::move(rl1), std::move(rp2), std::move(rl2)));
  }
};

// ---- Tannen: F's one-argument operation over P's two-argument one -------------------------

template <class F, class P>
struct Eq2<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    // The nesting is the reverse of Biff's: F is outermost and its elements are whole P values. F
    // decides which elements to pair up, and the lambda compares each pair with P's operation and
    // both caller operations.
    return Eq1<F>::liftEq([&](const auto& a, const auto& b) { return Eq2<P>::liftEq2(e1, e2, a, b); }, x.runTannen,
                          y.runTannen);
  }
};
template <class F, class P>
struct Ord2<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    // F's ordering comes first: P's comparison is consulted only for the element pairs that F
    // hands to the lambda.
    return Ord1<F>::liftCompare([&](const auto& a, const auto& b) { return Ord2<P>::liftCompare2(c1, c2, a, b); },
                                x.runTannen, y.runTannen);
  }
};
template <class F, class P>
struct Show2<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2, int d, const X& x,
                             String& out) {
    using namespace ::Data::Bifunctor::detail;
    // Kept as a local because shows1By stores references to p.sp and p.sl, which must remain valid
    // while the record is written.
    const auto p = shows2By<P>(sp1, sl1, sp2, sl2);
    showRecordOf(d, x, shows1By<F>(p.sp, p.sl).sp, out);
  }
};
template <class F, class P>
struct Read2<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B> rp2,
                            ReadPrec<std::vector<B>> rl2) {
    auto p = Read2<P>::liftReadPrec2(std::move(rp1), std::move(rl1), std::move(rp2), std::move(rl2));
    // p serves both as the element reader and as the source of list(p). Arguments are evaluated in
    // an unspecified order, so moving p in one place could empty it for the other.
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>>(
        Read1<F>::liftReadPrec(p, list(p)));
  }
};

// ---- Product: "Pair x y", each component's own operation, first before second -------------

template <class F, class G>
struct Eq2<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    // Components are reached through handles that must be set. The && stops at a first component
    // that differs, leaving the second uncompared. e1 and e2 are passed as lvalues because both
    // halves may need them, so forwarding them into the first would be wrong.
    return Eq2<F>::liftEq2(e1, e2, *x.first, *y.first) && Eq2<G>::liftEq2(e1, e2, *x.second, *y.second);
  }
};
template <class F, class G>
struct Ord2<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    // Lexicographic order: if the first components give LT, that is returned at once, and only EQ
    // lets the second components decide.
    if (Ordering o = Ord2<F>::liftCompare2(c1, c2, *x.first, *y.first); o != Ordering::EQ) return o;
    return Ord2<G>::liftCompare2(c1, c2, *x.second, *y.second);
  }
};
template <class F, class G>
struct Show2<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2, int d, const X& x,
                             String& out) {
    using namespace ::Data::Bifunctor::detail;
    // Both components get all four functions, since each is a bifunctor over the same A and B. The
    // temporaries that hold the two sp members last until the end of this full expression, so the
    // references inside them stay valid during the call.
    showsBinaryWith(shows2By<F>(sp1, sl1, sp2, sl2).sp, shows2By<G>(sp1, sl1, sp2, sl2).sp, "Pair", d, *x.first,
                    *x.second, out);
  }
};
template <class F, class G>
struct Read2<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B> rp2,
                            ReadPrec<std::vector<B>> rl2) {
    using FV = typename F::template apply<A, B>;
    using GV = typename G::template apply<A, B>;
    // The four readers are copied, not moved, because F's reader and G's reader each need the full
    // set. The constructor name must match the one the show form writes, or shown text would not
    // read back.
    return readData(readBinaryWith(
        Read2<F>::liftReadPrec2(rp1, rl1, rp2, rl2), Read2<G>::liftReadPrec2(rp1, rl1, rp2, rl2), U"Pair",
        [](FV x, GV y) { return ::Data::Bifunctor::Product::Pair(std::move(x), std::move(y)); }));
  }
};

// ---- Sum: "L2 x" or "R2 y", the held component's own operation; L2 before R2 ----------------

template <class P, class Q>
struct Eq2<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class E1, class E2, class X, class Y>
  static bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
    // Once this test passes, y holds the same alternative as x, so the next line may test x alone
    // and dereference both.
    if (x.isL2() != y.isL2()) return false;
    return x.isL2() ? Eq2<P>::liftEq2(e1, e2, *x.l2(), *y.l2()) : Eq2<Q>::liftEq2(e1, e2, *x.r2(), *y.r2());
  }
};
template <class P, class Q>
struct Ord2<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class C1, class C2, class X, class Y>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
    // The alternative outranks the contents: an L2 against an R2 gives LT whatever they hold, and
    // the reverse gives GT. The contents are compared only when both sides agree.
    if (x.isL2() != y.isL2()) return x.isL2() ? Ordering::LT : Ordering::GT;
    return x.isL2() ? Ord2<P>::liftCompare2(c1, c2, *x.l2(), *y.l2()) : Ord2<Q>::liftCompare2(c1, c2, *x.r2(), *y.r2());
  }
};
template <class P, class Q>
struct Show2<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class SP1, class SL1, class SP2, class SL2, class X>
  static void liftShowsPrec2(const SP1& sp1, const SL1& sl1, const SP2& sp2, const SL2& sl2, int d, const X& x,
                             String& out) {
    using namespace ::Data::Bifunctor::detail;
    // The test must come before the dereference, as only the accessor for the held alternative may
    // be used.
    if (x.isL2())
      showsUnaryWith(shows2By<P>(sp1, sl1, sp2, sl2).sp, "L2", d, *x.l2(), out);
    else
      showsUnaryWith(shows2By<Q>(sp1, sl1, sp2, sl2).sp, "R2", d, *x.r2(), out);
  }
};
template <class P, class Q>
struct Read2<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class A, class B>
  static auto liftReadPrec2(ReadPrec<A> rp1, ReadPrec<std::vector<A>> rl1, ReadPrec<B> rp2,
                            ReadPrec<std::vector<B>> rl2) {
    using PV = typename P::template apply<A, B>;
    using QV = typename Q::template apply<A, B>;
    // Both branches must produce the same Sum type for alt to join them. A value read after L2
    // reveals only P, so Q is given explicitly, and R2 is given P in the same way. The readers are
    // copied because both branches use them.
    return readData(alt(readUnaryWith(Read2<P>::liftReadPrec2(rp1, rl1, rp2, rl2), U"L2",
                                      [](PV x) { return ::Data::Bifunctor::Sum::L2<Q>(std::move(x)); }),
                        readUnaryWith(Read2<Q>::liftReadPrec2(rp1, rl1, rp2, rl2), U"R2",
                                      [](QV y) { return ::Data::Bifunctor::Sum::R2<P>(std::move(y)); })));
  }
};

// ---- Join: P's operation with the same element operation for both sides --------------------

template <class P>
struct Eq1<::Data::Bifunctor::Join::JoinF<P>> {
  template <class E, class X, class Y>
  static bool liftEq(E&& e, const X& x, const Y& y) {
    // Join holds P with the same type on both sides, so one operation serves twice. It is passed
    // as an lvalue, since forwarding it into both parameters could hand the second a moved-from
    // object.
    return Eq2<P>::liftEq2(e, e, x.runJoin, y.runJoin);
  }
};
template <class P>
struct Ord1<::Data::Bifunctor::Join::JoinF<P>> {
  template <class C, class X, class Y>
  static Ordering liftCompare(C&& c, const X& x, const Y& y) {
    // The tie between the two sides is resolved by P; c is used unchanged for each.
    return Ord2<P>::liftCompare2(c, c, x.runJoin, y.runJoin);
  }
};
template <class P>
struct Show1<::Data::Bifunctor::Join::JoinF<P>> {
  template <class SP, class SL, class X>
  static void liftShowsPrec(const SP& sp, const SL& sl, int d, const X& x, String& out) {
    ::Data::Bifunctor::detail::showRecordOf(d, x, ::Data::Bifunctor::detail::shows2By<P>(sp, sl, sp, sl).sp, out);
  }
};
template <class P>
struct Read1<::Data::Bifunctor::Join::JoinF<P>> {
  template <class A>
  static auto liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>> rl) {
    // Each reader is needed for both sides, so rp and rl are copied here instead of moved.
    return ::Data::Bifunctor::detail::readLiftedOf<::Data::Bifunctor::Join::Join<P, A>>(
        Read2<P>::liftReadPrec2(rp, rl, rp, rl));
  }
};

// ---- Fix: P's operation per level, itself for the next levels -------------------------------

template <class P>
struct Eq1<::Data::Bifunctor::Fix::FixF<P>> {
  // e is a const reference, not a forwarded one, because the same operation is used again at every
  // nested level.
  template <class E, class X, class Y>
  static bool liftEq(const E& e, const X& x, const Y& y) {
    // P's first side holds the next Fix level and its second side the elements, so the recursive
    // lambda goes first and e second. Recursion stops at a level where P has no first-side value
    // to compare. Each level runs inside deep, which returns the body's result.
    return ::Data::Bifunctor::Fix::detail::deep([&] {
      return Eq2<P>::liftEq2([&e](const auto& a, const auto& b) { return liftEq(e, a, b); }, e, x.held(), y.held());
    });
  }
};
template <class P>
struct Ord1<::Data::Bifunctor::Fix::FixF<P>> {
  template <class C, class X, class Y>
  static Ordering liftCompare(const C& c, const X& x, const Y& y) {
    // Same shape as liftEq. If P compares its first side first, the nested levels are ordered
    // before this level's own element.
    return ::Data::Bifunctor::Fix::detail::deep([&] {
      return Ord2<P>::liftCompare2([&c](const auto& a, const auto& b) { return liftCompare(c, a, b); }, c, x.held(),
                                   y.held());
    });
  }
};
template <class P>
struct Show1<::Data::Bifunctor::Fix::FixF<P>> {
  template <class SP, class SL, class X>
  static void liftShowsPrec(const SP& sp, const SL& sl, int d, const X& x, String& out) {
    ::Data::Bifunctor::Fix::detail::deep([&] {
      // The nested levels need a list function as well as an element one, since P may show several
      // at once; showers supplies both. next refers to sp and sl and must outlive the
      // showRecordWith call below, whose lambda refers to next.
      const auto next = ::Data::Bifunctor::detail::showers(
          [&sp, &sl](int e, const auto& y, String& o) { liftShowsPrec(sp, sl, e, y, o); });
      ::Data::Bifunctor::detail::showRecordWith(
          d, "In", "out", [&](int e, const auto& h, String& o) { Show2<P>::liftShowsPrec2(next.sp, next.sl, sp, sl, e, h, o); },
          x.held(), out);
      // The text has already gone to out, so this value carries nothing and is discarded; it gives
      // deep a result as the other bodies do.
      return 0;
    });
  }
};
// The level reader reads the next levels through a weak handle on the whole
// reader, which the returned parser owns: no cycle of owners.
template <class P>
struct Read1<::Data::Bifunctor::Fix::FixF<P>> {
  template <class A>
  static ReadPrec<::Data::Bifunctor::Fix::Fix<P, A>> liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>> rl) {
    using X = ::Data::Bifunctor::Fix::Fix<P, A>;
    // A heap box that lets the reader refer to itself before it exists: the box comes first, next
    // points at it, and p is filled in last.
    struct Knot {
      ReadPrec<X> p;
    };
    auto knot = std::make_shared<Knot>();
    // next may be copied into P's reader now but must not run until p has been assigned below.
    ReadPrec<X> next = ::Data::Bifunctor::Fix::detail::nested(
        ReadPrec<X>([weak = std::weak_ptr<Knot>(knot)](StringView in, std::size_t pos, int d, ReadResults<X>& out) {
          // The locked handle keeps the box alive for the whole nested run. If the box is already
          // gone, out is left untouched, which means no parse.
          if (const auto k = weak.lock()) k->p.run(in, pos, d, out);
        }));
    // Closes the loop: P's first side reads nested levels through next, and its second side reads
    // elements through rp. next is used twice and so copied, while rp and rl are used once and
    // moved. The record and field names are those the show form writes.
    knot->p = ::Data::Bifunctor::detail::readRecordLifted(
        "In", "out", Read2<P>::liftReadPrec2(next, list(next), std::move(rp), std::move(rl)),
        ::Data::Bifunctor::Fix::detail::makeIn<P, A>);
    // The returned parser has to hold the box itself. Returning knot->p alone would free the box
    // on return, and next would then find nothing to lock, so no nested level could be read.
    // Copies of the parser share one box.
    return ReadPrec<X>([knot](StringView in, std::size_t pos, int d, ReadResults<X>& out) { knot->p.run(in, pos, d, out); });
  }
};

// ---- the one-argument forms from the two-argument ones ----------------------------------------

template <class T>
requires requires { typename ::Data::Bifunctor::detail::AtFirst<T>::Two; }
// Eq1<FlipF1<P, A>>, for instance, becomes Eq1From over Eq2<FlipF<P>> with A. The constraint is
// what makes this a valid partial specialization, since Eq1<T> alone would be no more specialized
// than the primary template.
struct Eq1<T> : ::Data::Bifunctor::detail::Eq1From<Eq2<typename ::Data::Bifunctor::detail::AtFirst<T>::Two>,
                                                   typename ::Data::Bifunctor::detail::AtFirst<T>::First> {};
template <class T>
requires requires { typename ::Data::Bifunctor::detail::AtFirst<T>::Two; }
// Chosen by the same test as Eq1, so a new wrapper gains this form by adding an AtFirst
// specialization and an Ord2.
struct Ord1<T> : ::Data::Bifunctor::detail::Ord1From<Ord2<typename ::Data::Bifunctor::detail::AtFirst<T>::Two>,
                                                     typename ::Data::Bifunctor::detail::AtFirst<T>::First> {};
template <class T>
requires requires { typename ::Data::Bifunctor::detail::AtFirst<T>::Two; }
// The first side's show functions come from First, and the caller's sp and sl go to the second
// side.
struct Show1<T> : ::Data::Bifunctor::detail::Show1From<Show2<typename ::Data::Bifunctor::detail::AtFirst<T>::Two>,
                                                       typename ::Data::Bifunctor::detail::AtFirst<T>::First> {};
template <class T>
requires requires { typename ::Data::Bifunctor::detail::AtFirst<T>::Two; }
// Only B's readers come from the caller; A's are the plain ones, so A must be readable in its own
// right, even for Clown.
struct Read1<T> : ::Data::Bifunctor::detail::Read1From<Read2<typename ::Data::Bifunctor::detail::AtFirst<T>::Two>,
                                                       typename ::Data::Bifunctor::detail::AtFirst<T>::First> {};

}  // namespace Kern
