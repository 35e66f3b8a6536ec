/*
 * Checks that an S::Q action can be run in a quotation context that supplies nothing but fresh
 * names, and that whatever else it asks for is refused with a message naming the operation.
 * C::unsafeQToQuote converts the action, run executes it against a Counter, and the tests compare
 * the resulting syntax or the error text. The Counter carries the state: it makes the names
 * predictable, and its value after a run tells how many were drawn. The last test covers the
 * conversions between typed code, untyped expressions and quotations in the same context.
 */
#include <Language/Lumen/TH/Syntax/Compat.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace S = Language::Lumen::TH::Syntax;
namespace C = Language::Lumen::TH::Syntax::Compat;

// A quotation context that only counts fresh names.
struct Counter {
  // The number given to the latest name; 0 means none has been drawn, so the first name gets 1.
  std::uint64_t n = 0;
};
template <>
struct S::Quote<Counter> {
  // The number is taken after the increment and does not depend on base: drawing x and then y from
  // a new Counter gives x 1 and y 2.
  static Name newName(Counter& c, const String& base) { return Name::U(OccName(base), ++c.n); }
};

namespace {

// Spelled out here instead of read from the library's constant, so a change to the message text
// makes these tests fail.
const std::string prefix = "`unsafeQToQuote` does not support code that uses ";

// x y: two fresh names and the syntax built from them.
S::Q<S::Exp> constFn() {
  return S::Q<S::Exp>([](S::Quasi& q) -> S::Exp {
    // The declarators are evaluated left to right, so x is drawn before y in whichever context
    // runs this. The comparisons between contexts rely on that order.
    const S::Name x = S::newName(U"x").run(q), y = S::newName(U"y").run(q);
    return S::AppE{S::VarE{x}, S::VarE{y}};
  });
}

TEST(QuoteToQuasi, FreshNamesAndSyntaxRunInAnyContext) {
  Counter c;
  const S::Exp inCounter = C::unsafeQToQuote<Counter>(constFn()).run(c);
  S::DecEnv env;
  EXPECT_EQ(inCounter, constFn().run(env));
  EXPECT_EQ(c.n, 2u);
  // A second environment, because env has already run the action once and the comparison needs
  // numbering from a fresh start.
  S::DecEnv outer;
  EXPECT_EQ(C::unsafeQToQuote<S::Quasi>(constFn()).run(outer), inCounter);
}

TEST(QuoteToQuasi, EveryOtherOperationIsRefusedByName) {
  const S::Name n = S::mkName("T");
  // Pairs the name expected at the end of the message with a call that must trigger it. The
  // actions given to liftIO and qRunIO report a test failure if they are executed at all.
  const std::vector<std::pair<std::string, std::function<void(S::Quasi&)>>> ops{
      {"liftIO", [](S::Quasi& q) { q.liftIO([] { ADD_FAILURE() << "the action ran"; }); }},
      {"MonadFail.fail", [](S::Quasi& q) { q.fail("a message of its own"); }},
      {"qReport", [](S::Quasi& q) { q.qReport(false, "w"); }},
      {"qRecover", [](S::Quasi& q) { (void)S::qRecover(q, S::pureQ(1), S::pureQ(2)); }},
      {"qLookupName", [](S::Quasi& q) { (void)q.qLookupName(true, "T"); }},
      {"qReify", [n](S::Quasi& q) { (void)S::reify(n).run(q); }},
      {"qReifyFixity", [n](S::Quasi& q) { (void)q.qReifyFixity(n); }},
      {"qReifyType", [n](S::Quasi& q) { (void)q.qReifyType(n); }},
      {"qReifyInstances", [n](S::Quasi& q) { (void)q.qReifyInstances(n, {}); }},
      {"qReifyRoles", [n](S::Quasi& q) { (void)q.qReifyRoles(n); }},
      {"qReifyAnnotations", [n](S::Quasi& q) { (void)q.qReifyAnnotations(typeid(int), n); }},
      {"qReifyModule", [](S::Quasi& q) { (void)q.qReifyModule({"main", "Main"}); }},
      {"qReifyConStrictness", [n](S::Quasi& q) { (void)q.qReifyConStrictness(n); }},
      {"qLocation", [](S::Quasi& q) { (void)q.qLocation(); }},
      {"qRunIO", [](S::Quasi& q) { q.qRunIO([] { ADD_FAILURE() << "the action ran"; }); }},
      {"qGetPackageRoot", [](S::Quasi& q) { (void)q.qGetPackageRoot(); }},
      {"qAddDependentFile", [](S::Quasi& q) { q.qAddDependentFile("f"); }},
      {"qAddTempFile", [](S::Quasi& q) { (void)q.qAddTempFile("c"); }},
      {"qAddTopDecls", [](S::Quasi& q) { q.qAddTopDecls({}); }},
      {"qAddForeignFilePath", [](S::Quasi& q) { q.qAddForeignFilePath(S::ForeignSrcLang::LangC, "f.c"); }},
      {"qAddModFinalizer", [](S::Quasi& q) { q.qAddModFinalizer([](S::Quasi&) {}); }},
      {"qAddCorePlugin", [](S::Quasi& q) { q.qAddCorePlugin("P"); }},
      {"qGetQ", [](S::Quasi& q) { (void)q.qGetQ(typeid(int)); }},
      {"qPutQ", [](S::Quasi& q) { q.qPutQ(1); }},
      {"qIsExtEnabled", [](S::Quasi& q) { (void)q.qIsExtEnabled({"MagicHash"}); }},
      {"qExtsEnabled", [](S::Quasi& q) { (void)q.qExtsEnabled(); }},
      {"qPutDoc", [](S::Quasi& q) { q.qPutDoc({}, "d"); }},
      {"qGetDoc", [](S::Quasi& q) { (void)q.qGetDoc({}); }},
  };
  // Guards the table itself: an entry dropped by accident would otherwise just go untested.
  EXPECT_EQ(ops.size(), 28u);
  for (const auto& entry : ops) {
    // The operation is copied into the closure, so the action owns what it calls. The int result
    // merely gives the void operations a type for S::Q.
    const auto m = C::unsafeQToQuote<Counter>(S::Q<int>([op = entry.second](S::Quasi& q) {
      op(q);
      return 0;
    }));
    Counter c;
    // The whole text is compared, so the message passed to fail must not show up in the refusal.
    EXPECT_EQ(KernTest::errorText([&] { (void)m.run(c); }), prefix + entry.first);
  }
}

TEST(QuoteToQuasi, RefusedWhenCalledOrWhenRun) {
  using O = C::QuasiQTQ<Counter>;
  bool ran = false;
  // There is no run here: the call itself must fail, and ran shows that the action was not
  // executed on the way.
  EXPECT_EQ(KernTest::errorText([&] { (void)O::liftIO<int>([&ran] { ran = true; }); }), prefix + "liftIO");
  EXPECT_FALSE(ran);
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::MonadFail<C::QuoteToQuasiF<Counter>>::fail<int>("no"); }),
            prefix + "MonadFail.fail");
  EXPECT_EQ(KernTest::errorText([] { (void)O::qReify(S::mkName("T")); }), prefix + "qReify");
  EXPECT_EQ(KernTest::errorText([] { (void)O::qGetQ<int>(); }), prefix + "qGetQ");
  // Made and passed around without failing; it fails when run.
  const auto loc = O::qLocation();
  // Binding onto the refused operation must not fail either; the error belongs to the run below.
  const auto later = Kern::Monad<C::QuoteToQuasiF<Counter>>::bind(loc, [](S::Loc l) {
    return Kern::Applicative<C::QuoteToQuasiF<Counter>>::pure(l.filename);
  });
  Counter c;
  EXPECT_EQ(KernTest::errorText([&] { (void)later.unQTQ.run(c); }), prefix + "qLocation");
  // The monad's own operations are M's.
  const auto names = Kern::liftA2([](const S::Name& a, const S::Name& b) { return a < b; }, O::qNewName(U"a"),
                                  O::qNewName(U"b"));
  // Name a compares less than b, so liftA2 yields true and the mapped negation false.
  EXPECT_TRUE(C::unQTQ(Kern::fmap([](bool b) { return !b; }, names)).run(c) == false);
  // This is the same Counter as in the refused run above, so 2 also shows that the refusal drew no
  // name.
  EXPECT_EQ(c.n, 2u);
}

TEST(Splices, ConversionsAndFunctionsOverTypedCode) {
  const S::Code<Counter, long> code = C::liftTypedQuote<Counter>(42L);
  // Pointer identity is a stronger check than equality: converting code to code must hand back the
  // same object, not a rebuilt one.
  EXPECT_TRUE(Kern::ptrEq(C::toCode(code), code));
  EXPECT_TRUE(Kern::ptrEq(C::fromCode<S::Code<Counter, long>>(C::toCode(code)), code));
  EXPECT_TRUE(Kern::ptrEq(C::hoistSplice([](const auto& m) { return m; }, code), code));
  Counter c;
  const S::Exp e42 = S::lift(42L);
  // Captures e42 by reference, so q must not be run after e42 goes out of scope.
  const S::Q<S::TExp<long>> q([&e42](S::Quasi&) { return S::TExp<long>(e42); });
  S::DecEnv env;
  EXPECT_EQ(C::fromCode<S::Q<S::TExp<long>>>(C::toCode(q)).run(env).unType(), e42);
  EXPECT_EQ(C::examineSplice(code).run(c).unType(), e42);
  EXPECT_EQ(C::unTypeSplice(code).run(c), e42);
  EXPECT_EQ(C::liftTypedFromUntypedSplice<Counter>(42L).examineCode.run(c).unType(), e42);
  EXPECT_EQ(C::unsafeSpliceCoerce<long>(C::liftQuote<Counter>(42L)).examineCode.run(c).unType(), e42);
  EXPECT_EQ(C::expToSplice<Counter>(S::TExp<long>(e42)).examineCode.run(c).unType(), e42);
  EXPECT_EQ(C::liftStringQuote<Counter>(U"hi").run(c), S::Exp(S::LitE{S::StringL{U"hi"}}));
  // An action, not a name: each run draws another number from the Counter.
  const auto fresh = S::newNameIn<Counter>(U"v");
  const auto bound = C::bindSplice(fresh, [](S::Name n) {
    return C::liftSplice(C::unsafeTExpCoerceQuote<long>(S::QuoteM<Counter, S::Exp>::pure(S::VarE{n})));
  });
  // Restarts the numbering so that the name expected next is exactly v with number 1.
  c.n = 0;
  EXPECT_EQ(C::unTypeQQuote(bound.examineCode).run(c), S::Exp(S::VarE{S::Name::U(S::OccName(U"v"), 1)}));
  // The drawn name is discarded, but fresh must still run for its effect, which moves the counter
  // from 1 to 2.
  EXPECT_EQ(C::bindSplice_(fresh, code).examineCode.run(c).unType(), e42);
  EXPECT_EQ(c.n, 2u);
  EXPECT_EQ(C::joinSplice(S::QuoteM<Counter, S::Code<Counter, long>>::pure(code)).examineCode.run(c).unType(), e42);
}

}  // namespace
