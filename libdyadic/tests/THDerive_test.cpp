// Deriving over registered declarations: the checks and their messages,
// the instance context and head, the method bodies and the field-type
// folds, the entry points and the options.
#include <Data/Bifunctor/TH.hpp>
#include <Data/Bifunctor/TH/Read.hpp>

#include <DeriveTest.hpp>
#include <Kern/Read.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using namespace DeriveTest;
using TH::BiClass;
using TH::BiFun;

// Fresh names without their numbers: "_arg1_5" reads "_arg1".
std::string unnumbered(const std::string& s) { return std::regex_replace(s, std::regex("([A-Za-z0-9'])_[0-9]+"), "$1"); }

// The alternatives of a body "\... -> xConst (case value of {ALTS}) f g ...".
std::string alternatives(const std::string& body) {
  // The first " of {" opens the outermost case, because inner cases come later in the text. The
  // last "}) f" closes it, since the wrapper's arguments, starting with f, follow right after.
  // Searching from the two ends this way steps over the cases nested inside an alternative. The
  // opening mark is five characters long, hence the + 5. A text with no such case, such as a
  // "fail: " message, comes back whole behind "no case: ".
  const std::size_t from = body.find(" of {");
  const std::size_t to = body.rfind("}) f");
  if (from == std::string::npos || to == std::string::npos) return "no case: " + body;
  return body.substr(from + 5, to - from - 5);
}

// An environment with the core types the field types use.
S::DecEnv prelude() {
  // Every caller gets its own environment, so declarations and the counter for fresh names are not
  // shared between tests. Int and S carry no constructors, as the tests use them just as names
  // with a parameter list. S takes three parameters so that a field type can put a variable
  // outside the last two arguments. F is a type family, Syn a synonym for Maybe, and Cls a class
  // that deriving has to refuse.
  S::DecEnv env;
  env.add(dataD("Maybe", {tv("x")}, {con("Nothing", {}), con("Just", {v("x")})}));
  env.add(dataD("Either", {tv("x"), tv("y")}, {con("Left", {v("x")}), con("Right", {v("y")})}));
  env.add(dataD("Int", {}, {}));
  env.add(dataD("S", {tv("x"), tv("y"), tv("z")}, {}));
  env.add(S::OpenTypeFamilyD{n("F"), {tv("x")}, std::nullopt});
  env.add(S::TySynD{n("Syn"), {tv("x")}, app(c("Maybe"), v("x"))});
  env.add(S::ClassD{{}, n("Cls"), {tv("x")}, {}});
  return env;
}

// A failure becomes text with a "fail: " prefix, so one string comparison covers both a derived
// body and a refusal. Fresh names come from q, and its counter keeps running: deriving twice from
// one environment gives different numbers, which is why callers that reuse an environment pass the
// result through unnumbered.
std::string derived(S::Quasi& q, BiFun f, const char* type, TH::Options o = TH::defaultOptions) {
  try {
    return bare(ppr(TH::makeBiFunExpression(f, o, n(type)).run(q)));
  } catch (const S::QFailure& e) {
    return std::string("fail: ") + e.what();
  }
}

// The position is a contract with the tables below. Their four expected texts are indexed with the
// same i, so they must be listed as bimap, bifoldr, bifoldMap, bitraverse.
const BiFun allFuns[] = {BiFun::Bimap, BiFun::Bifoldr, BiFun::BifoldMap, BiFun::Bitraverse};

// ---- options and tags ----------------------------------------------------------------

TEST(THOptions, TextFormsOrderAndReading) {
  EXPECT_EQ(Kern::toUtf8(Kern::show(TH::defaultOptions)), "Options {emptyCaseBehavior = False}");
  Kern::String arg;
  // At precedence 11, where an argument of a function is shown, the record form is wrapped in
  // parentheses, while the plain show above it has none.
  Kern::Show<TH::Options>::showsPrec(11, TH::Options{true}, arg);
  EXPECT_EQ(Kern::toUtf8(arg), "(Options {emptyCaseBehavior = True})");
  EXPECT_EQ(Kern::readMaybe<TH::Options>(std::string_view("Options {emptyCaseBehavior = False}")), TH::defaultOptions);
  // Reading is looser than showing: extra parentheses, missing spaces around the equals sign and
  // added spaces inside the braces are accepted. The field's value still has to be a Bool, so the
  // 1 in the next check gives an empty optional.
  EXPECT_EQ(Kern::readMaybe<TH::Options>(std::string_view("((Options{ emptyCaseBehavior=True }))")), TH::Options{true});
  EXPECT_EQ(Kern::readMaybe<TH::Options>(std::string_view("Options {emptyCaseBehavior = 1}")), std::nullopt);
  EXPECT_LT(TH::defaultOptions, TH::Options{true});
  std::istringstream in("Options {emptyCaseBehavior = True}");
  TH::Options o;
  in >> o;
  EXPECT_TRUE(o.emptyCaseBehavior);
  std::ostringstream out;
  out << TH::defaultOptions << ' ' << BiClass::Bifoldable << ' ' << BiFun::BifoldMap;
  EXPECT_EQ(out.str(), "Options {emptyCaseBehavior = False} Bifoldable BifoldMap");
}

TEST(THOptions, OperationsOfEachInterface) {
  EXPECT_EQ(TH::classMethods(BiClass::Bifoldable), (std::vector<BiFun>{BiFun::Bifoldr, BiFun::BifoldMap}));
  EXPECT_EQ(TH::classMethods(BiClass::Bifunctor), std::vector<BiFun>{BiFun::Bimap});
  EXPECT_EQ(TH::classMethods(BiClass::Bitraversable), std::vector<BiFun>{BiFun::Bitraverse});
  // Goes from an operation to its interface and back to that interface's operations, which must
  // all name the same interface again. For Bifoldr the inner loop visits Bifoldr and BifoldMap,
  // and both must lead to Bifoldable.
  for (BiFun f : allFuns)
    for (BiFun m : TH::classMethods(TH::methodClass(f))) EXPECT_EQ(TH::methodClass(m), TH::methodClass(f));
  EXPECT_EQ(ppr(TH::methodGlobalName(BiFun::Bitraverse)), "Data.Bitraversable.bitraverse");
  EXPECT_EQ(ppr(TH::classGlobalName(BiClass::Bifoldable)), "Data.Bifoldable.Bifoldable");
}

// ---- checks, context and head ----------------------------------------------------------

struct HeadCase {
  // Printed when the row fails; the checks don't read it.
  const char* what;
  std::vector<S::Dec> decs;
  // For a data family this is the constructor of one instance, such as FI. The family's own name
  // would not say which instance is meant, since a family can have many.
  const char* name;      // what is derived
  BiClass cls;
  std::string expected;  // "context => head", or the message
};

// Each predicate of the context is followed by ", ", even the last one. A single constraint
// therefore reads "Kern.Base.Functor f, => ..." and an empty context leaves the text starting with
// "=> ". The expected strings in the table depend on this form. A refusal returns its message
// without a prefix.
std::string instanceText(S::Quasi& q, BiClass cls, const char* name) {
  try {
    const auto ds = TH::deriveBiClassInstance(cls, TH::defaultOptions, n(name)).run(q);
    const auto& i = *ds.at(0).get_if<S::InstanceD>();
    std::string cxt;
    for (const auto& p : i.context) cxt += ppr(p) + ", ";
    return cxt + "=> " + ppr(i.head);
  } catch (const S::QFailure& e) {
    return e.what();
  }
}

// The class name appears twice in the message and the type name once. The arguments the instance
// would keep show as "...", so one helper serves types with any number of them.
const std::string kindMsg(const char* c, const char* t) {
  return std::string("Cannot derive well-kinded instance of form \u2018") + c + " (" + t + " ...)\u2018\n\tClass " + c +
         " expects an argument of kind * -> * -> *";
}

S::Dec inst(std::vector<Type> args, const char* conName, std::vector<Type> fields = {}) {
  // Makes one instance of the family Fam with a single constructor. Fam takes three arguments, so
  // deriving drops the last two and the first stays in the head: {Int, a, b} gives the head Fam
  // Int. The family itself has to be registered too, which is why the rows list fam before the
  // instance.
  return S::DataInstD{{}, std::nullopt, Data::Bifunctor::TH::Internal::applyTy(c("Fam"), args), std::nullopt, {con(conName, fields)}, {}};
}

TEST(THHead, ChecksContextsAndHeads) {
  // These kinds, given to a parameter that stays in the head, decide the constraint put on it. A
  // parameter of kind * -> * needs the one-argument interface that matches the derived class:
  // Functor, Foldable or Traversable. One of kind * -> * -> * needs the derived class itself, and
  // one of kind * needs nothing.
  const Type starToStar = arrow(star(), star());
  const Type twoStar = arrow(star(), arrow(star(), star()));
  // The family rows cover when the last two arguments can be dropped. They must be distinct
  // variables that the kept part doesn't mention, so (Int, a, a) and (Maybe b, a, b) are both
  // refused. A bare Int in a dropped place already fails the kind check; signed with kind * it
  // passes that check and is then refused as not a variable.
  const S::Dec fam = S::DataFamilyD{n("Fam"), {tv("x"), tv("y"), tv("z")}, std::nullopt};
  // Some rows also fix the order of the checks. A type data declaration with one parameter reports
  // its kind rather than being type data, so the kind check comes first. A class context on a
  // dropped variable is refused, while one on a kept variable is accepted and not copied into the
  // instance: Show x leaves the context empty. A dropped parameter whose kind is a variable counts
  // as *.
  const std::vector<HeadCase> cases = {
      {"two parameters", {dataD("T", {tv("a"), tv("b")}, {})}, "T", BiClass::Bifunctor, "=> Data.Bifunctor.Bifunctor T"},
      {"one parameter", {dataD("T", {tv("a")}, {})}, "T", BiClass::Bifunctor, kindMsg("Bifunctor", "T")},
      {"no parameter", {dataD("T", {}, {})}, "T", BiClass::Bitraversable, kindMsg("Bitraversable", "T")},
      {"f :: * -> *, Bifunctor", {dataD("T", {ktv("f", starToStar), tv("a"), tv("b")}, {})}, "T", BiClass::Bifunctor,
       "Kern.Base.Functor f, => Data.Bifunctor.Bifunctor (T f)"},
      {"f :: * -> *, Bifoldable", {dataD("T", {ktv("f", starToStar), tv("a"), tv("b")}, {})}, "T",
       BiClass::Bifoldable, "Data.Foldable.Foldable f, => Data.Bifoldable.Bifoldable (T f)"},
      {"f :: * -> *, Bitraversable", {dataD("T", {ktv("f", starToStar), tv("a"), tv("b")}, {})}, "T",
       BiClass::Bitraversable, "Data.Traversable.Traversable f, => Data.Bitraversable.Bitraversable (T f)"},
      {"f :: * -> * -> *", {dataD("T", {ktv("f", twoStar), tv("a"), tv("b")}, {})}, "T", BiClass::Bifoldable,
       "Data.Bifoldable.Bifoldable f, => Data.Bifoldable.Bifoldable (T f)"},
      {"f :: *", {dataD("T", {ktv("f", star()), tv("a"), tv("b")}, {})}, "T", BiClass::Bifunctor,
       "=> Data.Bifunctor.Bifunctor (T f)"},
      {"last parameter * -> *", {dataD("T", {tv("a"), ktv("b", starToStar)}, {})}, "T", BiClass::Bifunctor,
       kindMsg("Bifunctor", "T")},
      {"dropped kind variable", {dataD("T", {tv("a"), ktv("b", v("k"))}, {})}, "T", BiClass::Bifunctor,
       "=> Data.Bifunctor.Bifunctor T"},
      {"family instance at Int", {fam, inst({c("Int"), v("a"), v("b")}, "FI")}, "FI", BiClass::Bifunctor,
       "=> Data.Bifunctor.Bifunctor (Fam Int)"},
      {"family instance keeps a synonym", {fam, inst({app(c("Syn"), c("Int")), v("a"), v("b")}, "FI")}, "FI",
       BiClass::Bifunctor, "=> Data.Bifunctor.Bifunctor (Fam (Syn Int))"},
      {"family instance keeps signatures, kind variable set to *",
       {fam, inst({sig(v("f"), arrow(v("k"), star())), v("a"), v("b")}, "FI")}, "FI", BiClass::Bifunctor,
       "Kern.Base.Functor f, => Data.Bifunctor.Bifunctor (Fam (f :: * -> *))"},
      {"same last variables", {fam, inst({c("Int"), v("a"), v("a")}, "FI")}, "FI", BiClass::Bifunctor,
       "Cannot eta-reduce to an instance of form \n\tinstance (...) => Data.Bifunctor.Bifunctor (Fam Int)"},
      {"kept mentions a dropped variable", {fam, inst({app(c("Maybe"), v("b")), v("a"), v("b")}, "FI")}, "FI",
       BiClass::Bifunctor,
       "Cannot eta-reduce to an instance of form \n\tinstance (...) => Data.Bifunctor.Bifunctor (Fam (Maybe b))"},
      {"dropped concrete type", {fam, inst({c("Int"), v("a"), c("Int")}, "FI")}, "FI", BiClass::Bifunctor,
       kindMsg("Bifunctor", "Fam")},
      {"dropped concrete type signed *", {fam, inst({c("Int"), v("a"), sig(c("Int"), star())}, "FI")}, "FI",
       BiClass::Bifunctor,
       "Cannot eta-reduce to an instance of form \n\tinstance (...) => Data.Bifunctor.Bifunctor (Fam Int)"},
      {"context on the last variable",
       {dataD("T", {tv("x"), tv("a"), tv("b")}, {}, {app(c("Show"), v("b"))})}, "T", BiClass::Bifoldable,
       "Can't make a derived instance of \u2018Data.Bifoldable.Bifoldable (T x)\u2018:\n\tData type \u2018T\u2018 must "
       "not have a class context involving the last type argument(s)"},
      {"context on another variable", {dataD("T", {tv("x"), tv("a"), tv("b")}, {}, {app(c("Show"), v("x"))})}, "T",
       BiClass::Bifoldable, "=> Data.Bifoldable.Bifoldable (T x)"},
      {"type data", {S::TypeDataD{n("TD"), {tv("a"), tv("b")}, std::nullopt, {}}}, "TD", BiClass::Bifunctor,
       "Cannot derive instance for \u2018TD\u2018, which is a \u2018type data\u2018 declaration"},
      {"type data, kinds first", {S::TypeDataD{n("TD"), {tv("a")}, std::nullopt, {}}}, "TD", BiClass::Bifunctor,
       kindMsg("Bifunctor", "TD")},
      {"a class", {}, "Cls", BiClass::Bifunctor, "reifyDatatype: Class not supported"},
  };
  for (const auto& hc : cases) {
    // The rows declare T, FI and TD again and again with different shapes, so each starts from a
    // new environment.
    S::DecEnv env = prelude();
    for (const auto& d : hc.decs) env.add(d);
    EXPECT_EQ(instanceText(env, hc.cls, hc.name), hc.expected) << hc.what;
  }
}

TEST(THHead, ExpressionWritersRunTheSameChecks) {
  S::DecEnv env = prelude();
  env.add(dataD("T", {tv("a")}, {}));
  env.add(dataD("U", {tv("x"), tv("a"), tv("b")}, {}, {app(c("Show"), v("a"))}));
  EXPECT_EQ(failure(env, TH::makeBimap(n("T"))), kindMsg("Bifunctor", "T"));
  // The context of U names a, the first of the two dropped parameters, where the table above uses
  // the last. The same text from both writers shows that an expression is checked as if its whole
  // instance were being derived, although it has no head of its own. The next check makes sure
  // that text names Bifoldable applied to U x.
  EXPECT_EQ(failure(env, TH::makeBifoldMap(n("U"))), failure(env, TH::deriveBifoldable(n("U"))));
  EXPECT_NE(failure(env, TH::makeBifoldMap(n("U"))).find("Data.Bifoldable.Bifoldable (U x)"), std::string::npos);
  // The composed writers make their names first, then fail.
  const std::uint64_t before = env.qNewName(U"x").unique();
  EXPECT_EQ(failure(env, TH::makeBifoldl(n("T"))), kindMsg("Bifoldable", "T"));
  // The probe took the number before, the writer then made its four names f, g, z and t, and the
  // second probe gets the next one: before + 5. A writer that checked the type first would have
  // used none, and this probe would read before + 1.
  EXPECT_EQ(env.qNewName(U"x").unique(), before + 5);
}

TEST(THHead, ConstraintsForKeptArguments) {
  // The result is an optional predicate and the kind variables that must become *. For f :: k -> *
  // the predicate drops the signature and the list holds k, because the constraint fits f when k
  // is *. An applied type such as Maybe a, or a variable with no kind signature, gets no
  // constraint.
  auto [p, ns] = TH::constraintForArgument(BiClass::Bitraversable, sig(v("f"), arrow(v("k"), star())));
  ASSERT_TRUE(p);
  EXPECT_EQ(ppr(*p), "Data.Traversable.Traversable f");
  EXPECT_EQ(ns, std::vector<Name>{n("k")});
  EXPECT_FALSE(TH::constraintForArgument(BiClass::Bifunctor, app(c("Maybe"), v("a"))).first);
  EXPECT_FALSE(TH::constraintForArgument(BiClass::Bifunctor, v("a")).first);
}

// ---- method bodies ----------------------------------------------------------------------

TEST(THBodies, TypesWithoutConstructors) {
  S::DecEnv env = prelude();
  env.add(dataD("V", {tv("a"), tv("b")}, {}));
  // V has no constructors, so its roles would be inferred as phantom, as for P in the next test,
  // and its body would be a coerce. Declaring the first role representational keeps V out of that
  // path. A phantom last parameter by itself doesn't lead there.
  env.addRoles(n("V"), {S::Role::RepresentationalR, S::Role::PhantomR});
  // The number 3 is missing because a name for z is made for every operation, though just the
  // bifoldr lambda lists it. Constructor arguments start at 5 for the same reason.
  EXPECT_EQ(derived(env, BiFun::Bimap, "V"),
            "\\f_1 g_2 value_4 -> bimapConst (seq value_4 (error \"Void bimap\")) f_1 g_2 value_4");
  const char* defaults[] = {
      "\\f g value -> bimapConst (seq value (error \"Void bimap\")) f g value",
      "\\f g z value -> bifoldrConst z f g z value",
      "\\f g value -> bifoldMapConst mempty f g value",
      "\\f g value -> bitraverseConst (pure (seq value (error \"Void bitraverse\"))) f g value",
  };
  // Compared with the defaults, the option changes bimap and bitraverse, which must produce a
  // value of the new type from one that can't exist. The two folds read the same either way:
  // without constructors they answer z or mempty and never look at the value.
  const char* emptyCases[] = {
      "\\f g value -> bimapConst (case value of {}) f g value",
      "\\f g z value -> bifoldrConst z f g z value",
      "\\f g value -> bifoldMapConst mempty f g value",
      "\\f g value -> bitraverseConst (pure (case value of {})) f g value",
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(unnumbered(derived(env, allFuns[i], "V")), defaults[i]);
    EXPECT_EQ(unnumbered(derived(env, allFuns[i], "V", TH::Options{true})), emptyCases[i]);
  }
}

TEST(THBodies, PhantomLastParameters) {
  S::DecEnv env = prelude();
  env.add(dataD("P", {tv("a"), tv("b")}, {}));
  // Inferred phantom roles, with a constructor whose context would be refused.
  env.add(dataD("Q", {tv("x"), tv("a"), tv("b")},
                {con("Q1", {v("x")}), S::ForallC{{}, {app(c("Show"), v("x"))}, con("Q2", {})}}));
  // When both of the last parameters are phantom, mapping is a coerce and a fold finds nothing. P
  // has no constructors and is derived with the empty-case option on, yet gets the coerce, so the
  // phantom rule is applied before that option counts. Q has constructors and still gets no case,
  // since its fields are not walked.
  const char* phantom[] = {
      "\\f g value -> bimapConst (coerce value) f g value",
      "\\f g z value -> bifoldrConst z f g z value",
      "\\f g value -> bifoldMapConst mempty f g value",
      "\\f g value -> bitraverseConst (pure (coerce value)) f g value",
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(unnumbered(derived(env, allFuns[i], "P", TH::Options{true})), phantom[i]);
    EXPECT_EQ(unnumbered(derived(env, allFuns[i], "Q")), phantom[i]);
  }
}

TEST(THBodies, OneConstructorWithAnUnmappedField) {
  S::DecEnv env = prelude();
  env.add(dataD("T", {tv("a"), tv("b")}, {con("A", {c("Int"), v("a"), v("b")})}));
  // The Int field is not mapped, so the rebuilding lambda takes the two mapped fields and uses
  // _arg1_5 from the pattern around it. A result name is made for each field all the same: b1_8 is
  // skipped, and the lambda starts at b2_9.
  EXPECT_EQ(alternatives(derived(env, BiFun::Bitraverse, "T")),
            "A _arg1_5 _arg2_6 _arg3_7 -> liftA2 (\\b2_9 b3_10 -> A _arg1_5 b2_9 b3_10) (f_1 _arg2_6) (g_2 _arg3_7)");
  EXPECT_EQ(unnumbered(alternatives(derived(env, BiFun::BifoldMap, "T"))),
            "A _arg1 _arg2 _arg3 -> mappend (f _arg2) (g _arg3)");
  // A fold nests to the right, so the result for a later field is the accumulator of the one
  // before it: f _arg2 (g _arg3 z). The Int field has no part in it and doesn't even leave an
  // identity step behind.
  EXPECT_EQ(unnumbered(alternatives(derived(env, BiFun::Bifoldr, "T"))), "A _arg1 _arg2 _arg3 -> f _arg2 (g _arg3 z)");
  EXPECT_EQ(unnumbered(alternatives(derived(env, BiFun::Bimap, "T"))),
            "A _arg1 _arg2 _arg3 -> A _arg1 (f _arg2) (g _arg3)");
}

TEST(THBodies, ConstructorsWithoutFieldsAndChainsOfFields) {
  S::DecEnv env = prelude();
  env.add(dataD("T", {tv("a"), tv("b")},
                {con("N", {}), con("O", {v("b")}), con("M", {v("a"), v("b"), v("a"), v("b")})}));
  // The constructors have no, one and four fields, so each way of combining results occurs. In
  // bitraverse, no field gives pure, one gives fmap, and from two on the first pair is joined by
  // liftA2 and each further field is added with <*>. The other folds show their own empty and
  // single cases: z or mempty for N, and a bare g _arg1 without mappend for O.
  const char* alts[] = {
      "N -> N; O _arg1 -> O (g _arg1); M _arg1 _arg2 _arg3 _arg4 -> M (f _arg1) (g _arg2) (f _arg3) (g _arg4)",
      "N -> z; O _arg1 -> g _arg1 z; M _arg1 _arg2 _arg3 _arg4 -> f _arg1 (g _arg2 (f _arg3 (g _arg4 z)))",
      "N -> mempty; O _arg1 -> g _arg1; M _arg1 _arg2 _arg3 _arg4 -> mappend (f _arg1) (mappend (g _arg2) (mappend "
      "(f _arg3) (g _arg4)))",
      "N -> pure N; O _arg1 -> fmap (\\b1 -> O b1) (g _arg1); M _arg1 _arg2 _arg3 _arg4 -> (liftA2 (\\b1 b2 b3 b4 -> "
      "M b1 b2 b3 b4) (f _arg1) (g _arg2) <*> f _arg3) <*> g _arg4",
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(unnumbered(alternatives(derived(env, allFuns[i], "T"))), alts[i]);
  // The chain of <*> nests to the left.
  const auto e = TH::makeBitraverse(n("T")).run(env);
  // The shown tree proves what the printed text only suggests: the left operand of the outer infix
  // application is itself an infix application, and the liftA2 call sits innermost, applied to the
  // constructor lambda and the first two fields.
  EXPECT_NE(Kern::toUtf8(Kern::show(e)).find("InfixE (Just (InfixE (Just (AppE (AppE (AppE (VarE Kern.Base.liftA2)"),
            std::string::npos);
}

TEST(THBodies, ExistentialContexts) {
  S::DecEnv env = prelude();
  // Wraps a constructor in a context that constrains b, one of the mapped parameters.
  auto exist = [](const char* name) {
    return S::Con(S::ForallC{{}, {app(c("Show"), v("b"))}, con(name, {v("b")})});
  };
  env.add(dataD("E", {tv("a"), tv("b")}, {con("E0", {v("a")}), exist("E1"), exist("E2")}));
  const std::string refused =
      "fail: Constructor \u2018E1\u2018 must be truly polymorphic in the last argument(s) of the data type";
  // bimap and bitraverse would have to rebuild E1 at a new type for b, and nothing provides Show
  // for that type. E2 has the same shape, so the message also shows that the constructors are
  // checked in order and the first one at fault is named.
  EXPECT_EQ(derived(env, BiFun::Bimap, "E"), refused);
  EXPECT_EQ(derived(env, BiFun::Bitraverse, "E"), refused);
  // A fold takes b out of the constructor and never builds one again, so the constraint is no
  // obstacle.
  EXPECT_EQ(unnumbered(alternatives(derived(env, BiFun::Bifoldr, "E"))),
            "E0 _arg1 -> f _arg1 z; E1 _arg1 -> g _arg1 z; E2 _arg1 -> g _arg1 z");
  EXPECT_EQ(unnumbered(alternatives(derived(env, BiFun::BifoldMap, "E"))),
            "E0 _arg1 -> f _arg1; E1 _arg1 -> g _arg1; E2 _arg1 -> g _arg1");
}

// ---- field types ----------------------------------------------------------------------------

struct FieldRow {
  // Names the field type in a failure message, together with the operation being derived.
  const char* what;
  Type field;
  // The alternative of C under bimap, bifoldr, bifoldMap, bitraverse, or "fail: " and the message's tail.
  std::string alts[4];
};

TEST(THFields, EachFieldTypeUnderEachOperation) {
  // The three refusals differ in cause. The first is for bimap when a variable stands in a
  // function's argument, where a mapping from old to new can't be applied. The second is for the
  // two folds and bitraverse, which refuse function types outright. The third is for a variable
  // placed where no interface reaches it, such as the first of three arguments or under a type
  // family.
  const std::string t1 = "fail: Constructor \u2018C\u2018 must not use the last type variable(s) in a function argument";
  const std::string t2 = "fail: Constructor \u2018C\u2018 must not contain function types";
  const std::string t3 =
      "fail: Constructor \u2018C\u2018 must only use its last two type variable(s) within the last two argument(s) of "
      "a data type";
  const Type list = S::ConT{S::mkNameG_tc("kern-prim", "Kern.Types", "[]")};
  // The outcome for a field free of the mapped variables: bimap rebuilds the constructor with the
  // same argument, the folds give z or mempty, and bitraverse lifts the whole value with pure. A
  // tuple of plain types such as (Int, Int) takes this path too and is not opened up.
  const std::string unchanged[4] = {"C _arg1 -> C _arg1", "C _arg1 -> z", "C _arg1 -> mempty",
                                    "C _arg1 -> pure (C _arg1)"};
  // With numbers stripped, different names look alike. For (b -> Int) -> Int the result stands for
  // \n1 -> _arg1 (\n2 -> n1 (g n2)): b sits in the argument of an argument, so two reversals
  // cancel and g can be applied. In forall b. b the inner b hides the parameter, which leaves the
  // field unchanged. Where Either has Int on its first side, that side gets a do-nothing function:
  // the identity, one returning the accumulator, one giving mempty, or pure.
  const std::vector<FieldRow> rows = {
      {"Int", c("Int"), {unchanged[0], unchanged[1], unchanged[2], unchanged[3]}},
      {"b",
       v("b"),
       {"C _arg1 -> C (g _arg1)", "C _arg1 -> g _arg1 z", "C _arg1 -> g _arg1",
        "C _arg1 -> fmap (\\b1 -> C b1) (g _arg1)"}},
      {"Maybe b",
       app(c("Maybe"), v("b")),
       {"C _arg1 -> C (fmap g _arg1)", "C _arg1 -> (\\_n1 n2 -> foldr g n2 _n1) _arg1 z", "C _arg1 -> foldMap g _arg1",
        "C _arg1 -> fmap (\\b1 -> C b1) (traverse g _arg1)"}},
      {"Either a b",
       app(c("Either"), v("a"), v("b")),
       {"C _arg1 -> C (bimap f g _arg1)", "C _arg1 -> (\\_n1 n2 -> bifoldr f g n2 _n1) _arg1 z",
        "C _arg1 -> bifoldMap f g _arg1", "C _arg1 -> fmap (\\b1 -> C b1) (bitraverse f g _arg1)"}},
      {"Either Int b",
       app(c("Either"), c("Int"), v("b")),
       {"C _arg1 -> C (bimap (\\_n -> _n) g _arg1)", "C _arg1 -> (\\_n1 n2 -> bifoldr (\\_n1 n2 -> n2) g n2 _n1) _arg1 z",
        "C _arg1 -> bifoldMap (\\_n -> mempty) g _arg1", "C _arg1 -> fmap (\\b1 -> C b1) (bitraverse pure g _arg1)"}},
      {"(a, b)",
       tuple({v("a"), v("b")}),
       {"C _arg1 -> C (case _arg1 of {(,) _arg1 _arg2 -> (,) (f _arg1) (g _arg2)})",
        "C _arg1 -> (\\_n1 n2 -> case _n1 of {(,) _arg1 _arg2 -> f _arg1 (g _arg2 n2)}) _arg1 z",
        "C _arg1 -> (\\_n -> case _n of {(,) _arg1 _arg2 -> mappend (f _arg1) (g _arg2)}) _arg1",
        "C _arg1 -> fmap (\\b1 -> C b1) ((\\_n -> case _n of {(,) _arg1 _arg2 -> liftA2 (\\b1 b2 -> (,) b1 b2) (f "
        "_arg1) (g _arg2)}) _arg1)"}},
      {"[(a, b)]",
       app(list, tuple({v("a"), v("b")})),
       {"C _arg1 -> C (fmap (\\_n -> case _n of {(,) _arg1 _arg2 -> (,) (f _arg1) (g _arg2)}) _arg1)",
        "C _arg1 -> (\\_n1 n2 -> foldr (\\_n1 n2 -> case _n1 of {(,) _arg1 _arg2 -> f _arg1 (g _arg2 n2)}) n2 _n1) "
        "_arg1 z",
        "C _arg1 -> foldMap (\\_n -> case _n of {(,) _arg1 _arg2 -> mappend (f _arg1) (g _arg2)}) _arg1",
        "C _arg1 -> fmap (\\b1 -> C b1) (traverse (\\_n -> case _n of {(,) _arg1 _arg2 -> liftA2 (\\b1 b2 -> (,) b1 "
        "b2) (f _arg1) (g _arg2)}) _arg1)"}},
      {"(# a, b #)",
       app(S::ConT{S::unboxedTupleTypeName(2)}, v("a"), v("b")),
       {"C _arg1 -> C (case _arg1 of {(#,#) _arg1 _arg2 -> (#,#) (f _arg1) (g _arg2)})",
        "C _arg1 -> (\\_n1 n2 -> case _n1 of {(#,#) _arg1 _arg2 -> f _arg1 (g _arg2 n2)}) _arg1 z",
        "C _arg1 -> (\\_n -> case _n of {(#,#) _arg1 _arg2 -> mappend (f _arg1) (g _arg2)}) _arg1",
        "C _arg1 -> fmap (\\b1 -> C b1) ((\\_n -> case _n of {(#,#) _arg1 _arg2 -> liftA2 (\\b1 b2 -> (#,#) b1 b2) "
        "(f _arg1) (g _arg2)}) _arg1)"}},
      {"(Int, Int)", tuple({c("Int"), c("Int")}), {unchanged[0], unchanged[1], unchanged[2], unchanged[3]}},
      {"h (k a b)",
       app(v("h"), app(v("k"), v("a"), v("b"))),
       {"C _arg1 -> C (fmap (\\_n -> bimap f g _n) _arg1)",
        "C _arg1 -> (\\_n1 n2 -> foldr (\\_n1 n2 -> bifoldr f g n2 _n1) n2 _n1) _arg1 z",
        "C _arg1 -> foldMap (bifoldMap f g) _arg1", "C _arg1 -> fmap (\\b1 -> C b1) (traverse (bitraverse f g) _arg1)"}},
      {"Int -> b", arrow(c("Int"), v("b")), {"C _arg1 -> C (\\_n -> g (_arg1 _n))", t2, t2, t2}},
      {"b -> Int", arrow(v("b"), c("Int")), {t1, t2, t2, t2}},
      {"(b -> Int) -> Int",
       arrow(arrow(v("b"), c("Int")), c("Int")),
       {"C _arg1 -> C (\\_n -> _arg1 (\\_n -> _n (g _n)))", t2, t2, t2}},
      {"S a Int b", app(app(c("S"), v("a")), c("Int"), v("b")), {t3, t3, t3, t3}},
      {"b a", app(v("b"), v("a")), {t3, t3, t3, t3}},
      {"b Int", app(v("b"), c("Int")), {unchanged[0], unchanged[1], unchanged[2], unchanged[3]}},
      {"F b", app(c("F"), v("b")), {t3, t3, t3, t3}},
      {"forall b. b",
       S::ForallT{{S::PlainTV(n("b"), S::SpecifiedSpec)}, {}, v("b")},
       {unchanged[0], unchanged[1], unchanged[2], unchanged[3]}},
      {"Syn b (a synonym of Maybe b)",
       app(c("Syn"), v("b")),
       {"C _arg1 -> C (fmap g _arg1)", "C _arg1 -> (\\_n1 n2 -> foldr g n2 _n1) _arg1 z", "C _arg1 -> foldMap g _arg1",
        "C _arg1 -> fmap (\\b1 -> C b1) (traverse g _arg1)"}},
  };
  for (const auto& row : rows) {
    for (int i = 0; i < 4; ++i) {
      // T is declared anew for each field type and operation, so an environment can't be carried
      // over from one round to the next.
      S::DecEnv env = prelude();
      // The prelude lacks the list type, so it is registered here under the same name the list
      // rows use. It needs one parameter and no constructors, because a list field is handled by
      // fmap, foldr, foldMap or traverse and never matched.
      env.add(S::DataD{{}, list.get_if<S::ConT>()->name, {tv("x")}, std::nullopt, {}, {}});
      // Declared roles: a field free of the variables would make them phantom.
      env.addRoles(n("T"), {S::Role::RepresentationalR, S::Role::RepresentationalR});
      env.add(dataD("T", {tv("a"), tv("b")}, {con("C", {row.field})}));
      const std::string got = derived(env, allFuns[i], "T");
      // rfind with position 0 can match nowhere but at the start, so it works as a prefix test. A
      // refusal is compared whole; a derived body is first cut down to its alternatives and loses
      // its numbers.
      EXPECT_EQ(got.rfind("fail: ", 0) == 0 ? got : unnumbered(alternatives(got)), row.alts[i])
          << row.what << ", " << Kern::toUtf8(Kern::show(allFuns[i]));
    }
  }
}

// ---- entry points -------------------------------------------------------------------------

TEST(THEntryPoints, InstancesHoldTheInterfacesMethods) {
  S::DecEnv env = prelude();
  env.add(dataD("T", {tv("a"), tv("b")}, {con("A", {v("a")}), con("B", {v("b")})}));
  const auto ds = TH::deriveBifoldable(n("T")).run(env);
  ASSERT_EQ(ds.size(), 1U);
  const auto* i = ds[0].get_if<S::InstanceD>();
  ASSERT_TRUE(i);
  EXPECT_FALSE(i->overlap);
  ASSERT_EQ(i->decs.size(), 2U);
  // The methods stand in the order classMethods gives them, bifoldr and then bifoldMap.
  EXPECT_EQ(i->decs[0].get_if<S::FunD>()->name, TH::methodGlobalName(BiFun::Bifoldr));
  EXPECT_EQ(i->decs[1].get_if<S::FunD>()->name, TH::methodGlobalName(BiFun::BifoldMap));
  // The clause has no patterns and no local declarations. The lambda is the entire right-hand
  // side, so the method takes all its parameters there.
  const S::Clause& cl = i->decs[0].get_if<S::FunD>()->clauses.at(0);
  EXPECT_TRUE(cl.pats.empty());
  EXPECT_TRUE(cl.decs.empty());
  // Both methods are written in one run with one counter, so the second goes on at f_9 after the
  // first has used the numbers up to 8. The numbers are left in here, which makes this check
  // sensitive to how many names a writer makes and in what order.
  EXPECT_EQ(ppr(ds[0]),
            "instance Data.Bifoldable.Bifoldable T where\n"
            "    Data.Bifoldable.bifoldr = \\f_1 g_2 z_3 value_4 -> Data.Bifunctor.TH.Internal.bifoldrConst (case "
            "value_4 of {A _arg1_5 -> f_1 _arg1_5 z_3; B _arg1_7 -> g_2 _arg1_7 z_3}) f_1 g_2 z_3 value_4\n"
            "    Data.Bifoldable.bifoldMap = \\f_9 g_10 value_12 -> Data.Bifunctor.TH.Internal.bifoldMapConst (case "
            "value_12 of {A _arg1_13 -> f_9 _arg1_13; B _arg1_15 -> g_10 _arg1_15}) f_9 g_10 value_12");
  // The two functions share a signature, so the braced list gives function pointers of one type.
  // Bifunctor and Bitraversable have one method each, unlike Bifoldable above.
  for (auto derive : {TH::deriveBifunctor, TH::deriveBitraversable}) {
    const auto one = derive(n("T")).run(env);
    EXPECT_EQ(one.at(0).get_if<S::InstanceD>()->decs.size(), 1U);
  }
  EXPECT_EQ(TH::deriveBitraversable(n("T")).run(env).at(0).get_if<S::InstanceD>()->decs[0].get_if<S::FunD>()->name,
            TH::methodGlobalName(BiFun::Bitraverse));
}

// data P a b = P a (Maybe b): the type and its constructor share the name, and
// every writer reifies the type by it.
TEST(THEntryPoints, TypeAndConstructorOfOneName) {
  S::DecEnv env = prelude();
  env.add(dataD("P", {tv("a"), tv("b")}, {con("P", {v("a"), app(c("Maybe"), v("b"))})}));
  EXPECT_EQ(instanceText(env, BiClass::Bifunctor, "P"), "=> Data.Bifunctor.Bifunctor P");
  EXPECT_EQ(instanceText(env, BiClass::Bifoldable, "P"), "=> Data.Bifoldable.Bifoldable P");
  EXPECT_EQ(instanceText(env, BiClass::Bitraversable, "P"), "=> Data.Bitraversable.Bitraversable P");
  // The two fields take different paths in one alternative: a is passed straight to f, and Maybe b
  // goes through the one-argument operation with g. In bifoldr the inner lambda takes the value
  // first and the accumulator second, turning foldr's order round, and its result for _arg2
  // becomes the accumulator given to f.
  const char* alts[] = {
      "P _arg1 _arg2 -> P (f _arg1) (fmap g _arg2)",
      "P _arg1 _arg2 -> f _arg1 ((\\_n1 n2 -> foldr g n2 _n1) _arg2 z)",
      "P _arg1 _arg2 -> mappend (f _arg1) (foldMap g _arg2)",
      "P _arg1 _arg2 -> liftA2 (\\b1 b2 -> P b1 b2) (f _arg1) (traverse g _arg2)",
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(unnumbered(alternatives(derived(env, allFuns[i], "P"))), alts[i]);
}

// A field type nested past the limit is refused by every derivation, with
// the failure of the first walk that meets it (role inference or synonym
// expansion); a deep one within it is derived.
TEST(THFields, FieldTypesNestedPastTheLimitAreRefused) {
  S::DecEnv env = prelude();
  // Wraps b from the inside out, so nested("Maybe", 2) is Maybe (Maybe b). A depth of 0 would give
  // b itself.
  auto nested = [](const char* f, int depth) {
    Type t = v("b");
    for (int i = 0; i < depth; ++i) t = app(c(f), std::move(t));
    return t;
  };
  env.add(dataD("Deep", {tv("a"), tv("b")}, {con("C", {nested("Syn", 100'000)})}));
  const int near = 250;  // the walks' own limit is tested with libreifier's
  env.add(dataD("Near", {tv("a"), tv("b")}, {con("C", {nested("Maybe", near)})}));
  const std::string refusal = ": a type nested deeper than " + std::to_string(S::maxNesting) + " levels";
  for (BiFun f : allFuns) {
    const std::string deep = derived(env, f, "Deep");
    // Just the start and the end of the message are compared. The part between names the walk that
    // gave up, and that may differ between operations.
    EXPECT_EQ(deep.rfind("fail: Language.Lumen.TH.", 0), 0u) << deep;
    // The length is tested first because the subtraction is unsigned: for a shorter message it
    // would wrap round, and substr would throw instead of letting the check fail with the message
    // shown.
    EXPECT_TRUE(deep.size() > refusal.size() && deep.substr(deep.size() - refusal.size()) == refusal) << deep;
    EXPECT_EQ(derived(env, f, "Near").rfind("fail", 0), std::string::npos);
  }
  // One fmap for each Maybe.
  const std::string bimap = derived(env, BiFun::Bimap, "Near");
  std::size_t fmaps = 0;
  // Restarts one character after each hit, which can't count an occurrence twice. Under bimap the
  // constructor is rebuilt by plain application, so the 250 levels of Maybe are the sole source of
  // fmap.
  for (std::size_t at = bimap.find("fmap"); at != std::string::npos; at = bimap.find("fmap", at + 1)) ++fmaps;
  EXPECT_EQ(fmaps, static_cast<std::size_t>(near));
}

TEST(THEntryPoints, ComposedExpressions) {
  S::DecEnv decls = prelude();
  decls.add(dataD("T", {tv("a"), tv("b")}, {con("A", {v("a"), v("b")})}));
  // Returns a copy of the declarations, counter included. Two expressions made from separate
  // copies get the same numbers, so they can be compared with == below. Running both on one
  // environment would give them different names and make equal code compare unequal.
  auto fresh = [&] { return decls; };

  S::DecEnv e1 = fresh(), e2 = fresh();
  const S::Exp fold = TH::makeBifold(n("T")).run(e1);
  // Taken apart from the outside in: the expression is (bifoldMap id) id, so the outer application
  // holds the second id and its function is the application to the first.
  const auto* outer = fold.get_if<S::AppE>();
  ASSERT_TRUE(outer);
  const auto* inner = outer->fun.get_if<S::AppE>();
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->fun, TH::makeBifoldMap(n("T")).run(e2));
  EXPECT_EQ(ppr(inner->arg), "Kern.Base.id");
  EXPECT_EQ(ppr(outer->arg), "Kern.Base.id");

  S::DecEnv e3 = fresh();
  // A left fold made from bifoldMap. Each step becomes a function on the accumulator, and Dual
  // reverses the order in which Endo composes them, so the first field acts first. For A x y the
  // whole reduces to g (f z x) y. The outer names take 1 to 4 before the inner bifoldMap is
  // written, which then starts at f_5.
  EXPECT_EQ(bare(ppr(TH::makeBifoldl(n("T")).run(e3))),
            "\\f_1 g_2 z_3 t_4 -> appEndo (getDual ((\\f_5 g_6 value_8 -> bifoldMapConst (case value_8 of {A _arg1_9 "
            "_arg2_10 -> mappend (f_5 _arg1_9) (g_6 _arg2_10)}) f_5 g_6 value_8) (Dual . (Endo . flip f_1)) (Dual . "
            "(Endo . flip g_2)) t_4)) z_3");
  S::DecEnv e4 = fresh();
  const S::Exp bimapM = TH::makeBimapM(n("T")).run(e4);
  EXPECT_EQ(unnumbered(bare(ppr(bimapM))),
            "\\f g -> unwrapMonad . (\\f g value -> bitraverseConst (case value of {A _arg1 _arg2 -> liftA2 (\\b1 b2 -> "
            "A b1 b2) (f _arg1) (g _arg2)}) f g value) (WrapMonad . f) (WrapMonad . g)");
  // Both infix applications carry both operands, the inner one on the right.
  const auto* lam = bimapM.get_if<S::LamE>();
  ASSERT_TRUE(lam);
  // An infix application may lack an operand when it is a section, so both are tested before they
  // are dereferenced.
  const auto* dot = lam->body.get_if<S::InfixE>();
  ASSERT_TRUE(dot && dot->left && dot->right);
  EXPECT_EQ(*dot->left, S::varE(Data::Bifunctor::TH::Internal::unwrapMonadValName()));

  S::DecEnv e5 = fresh(), e6 = fresh();
  // bisequenceA is bitraverse with the identity for both functions: the fields already hold the
  // effects, and nothing is left to apply to them.
  EXPECT_EQ(TH::makeBisequenceA(n("T")).run(e5),
            S::appsE({TH::makeBitraverse(n("T")).run(e6), S::varE(Data::Bifunctor::TH::Internal::idValName()),
                      S::varE(Data::Bifunctor::TH::Internal::idValName())}));
  S::DecEnv e7 = fresh(), e8 = fresh();
  // bisequence is built on bimapM rather than on bitraverse, again with the identity twice, and
  // the caller's options are expected to give the same expression as bimapM under those options.
  EXPECT_EQ(TH::makeBisequenceOptions(TH::Options{true}, n("T")).run(e7),
            S::appsE({TH::makeBimapMOptions(TH::Options{true}, n("T")).run(e8),
                      S::varE(Data::Bifunctor::TH::Internal::idValName()),
                      S::varE(Data::Bifunctor::TH::Internal::idValName())}));
}

}  // namespace
