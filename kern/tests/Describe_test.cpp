// Types described once: their generic representation with its metadata,
// and their declaration trees as reification reads them.
#include <gtest/gtest.h>

#include <Kern/Describe.hpp>
#include <Language/Lumen/TH/Describe.hpp>
#include <Language/Lumen/TH/Ppr.hpp>

#include "KernTest.hpp"

namespace DescribeTest {
namespace D = Kern::Describe;

// The constructor bears the type's name, so the two can only be told apart by their name space, as
// tc and dc do below.
struct P {
  Kern::Char c;
  long n;
  friend bool operator==(const P&, const P&) = default;
};
// The description gives both fields selector names; op is called "<+>" there, which no C++ member
// could be.
struct R {
  long rx;
  long op;
  friend bool operator==(const R&, const R&) = default;
};
struct Ratio {
  long num;
  long den;
  friend bool operator==(const Ratio&, const Ratio&) = default;
};
struct Cons {
  long head;
  long tail;
  friend bool operator==(const Cons&, const Cons&) = default;
};
struct Nil {
  friend bool operator==(const Nil&, const Nil&) = default;
};
// A sum is a variant with one struct for each constructor, listed in the same order as in its
// description.
struct List : std::variant<Nil, Cons> {
  using variant::variant;
};
struct Tup {
  long a;
  Kern::Char b;
  friend bool operator==(const Tup&, const Tup&) = default;
};
// One field for each unboxed kind. The defaulted comparison compares addr as a pointer, so a round
// trip has to return the same address and not merely equal text.
struct W {
  long i;
  unsigned long w;
  float f;
  double d;
  Kern::Char c;
  const char* addr;
  friend bool operator==(const W&, const W&) = default;
};
// With its default constructor deleted there is no way to make a first value, which matches a
// datatype without constructors.
struct Empty {
  Empty() = delete;
};
enum class Colour { Red, Green, Blue };
// The parameter occurs both bare and inside a vector, so its tree must carry the variable in both
// places.
template <class A>
struct Box {
  A value;
  std::vector<A> more;
  friend bool operator==(const Box&, const Box&) = default;
};
struct Wrap {
  long unWrap;
  friend bool operator==(const Wrap&, const Wrap&) = default;
};
// Has no description, only a hand-written TypeTree below.
struct Opaque {};
// Five alternatives cannot be halved evenly, so the nested sum gets branches of different depth.
struct Five : std::variant<Nil, P, R, Ratio, Tup> {
  using variant::variant;
};

}  // namespace DescribeTest

namespace DT = DescribeTest;
namespace KD = Kern::Describe;

// Fields are given as member pointers in constructor order. Without a selector string the
// constructor counts as positional, not as a record.
template <>
KERN_DESCRIBE(DT::P, KD::Data<"P", "Main">, KD::Con<DT::P, "P", KD::Prefix, KD::Field<&DT::P::c>, KD::Field<&DT::P::n>>);
template <>
KERN_DESCRIBE(DT::R, KD::Data<"R", "Main">,
              KD::Con<DT::R, "R", KD::Prefix, KD::Field<&DT::R::rx, "rx">, KD::Field<&DT::R::op, "<+>">>);
template <>
KERN_DESCRIBE(DT::Ratio, KD::Data<"Ratio", "Main">,
              KD::Con<DT::Ratio, ":%", KD::Infix(KD::Associativity::LeftAssociative, 7), KD::Field<&DT::Ratio::num>,
                      KD::Field<&DT::Ratio::den>>);
template <>
KERN_DESCRIBE(DT::List, KD::Data<"List", "Main">, KD::Con<DT::Nil, "Nil", KD::Prefix>,
              KD::Con<DT::Cons, ":::", KD::Infix(KD::Associativity::RightAssociative, 5), KD::Field<&DT::Cons::head>,
                      KD::Field<&DT::Cons::tail>>);
template <>
KERN_DESCRIBE(DT::Tup, KD::Data<"Tup", "Main">,
              KD::Con<DT::Tup, "(,)", KD::Infix(KD::Associativity::LeftAssociative, 9), KD::Field<&DT::Tup::a>,
                      KD::Field<&DT::Tup::b>>);
// UnboxedField selects representations such as G::UInt in place of a K1 wrapper, and names such as
// Int# in the declaration tree.
template <>
KERN_DESCRIBE(DT::W, KD::Data<"W", "Main">,
              KD::Con<DT::W, "W#", KD::Prefix, KD::UnboxedField<&DT::W::i>, KD::UnboxedField<&DT::W::w>,
                      KD::UnboxedField<&DT::W::f>, KD::UnboxedField<&DT::W::d>, KD::UnboxedField<&DT::W::c>,
                      KD::UnboxedField<&DT::W::addr>>);
template <>
KERN_DESCRIBE(DT::Empty, KD::Data<"Empty", "Main">);
template <>
KERN_DESCRIBE(DT::Colour, KD::Data<"Colour", "Main">, KD::EnumCon<DT::Colour::Red, "Red">,
              KD::EnumCon<DT::Colour::Green, "Green">, KD::EnumCon<DT::Colour::Blue, "Blue">);
// Param ties the template argument to the name "a", which the declaration tree uses for its type
// variable.
template <class A>
KERN_DESCRIBE((DT::Box<A>), KD::Data<"Box", "Main", KD::Param<A, "a">>,
              KD::Con<DT::Box<A>, "Box", KD::Prefix, KD::Field<&DT::Box<A>::value, "value">,
                      KD::Field<&DT::Box<A>::more, "more">>);
template <>
KERN_DESCRIBE(DT::Wrap, KD::Newtype<"Wrap", "Main">, KD::Con<DT::Wrap, "Wrap", KD::Prefix, KD::Field<&DT::Wrap::unWrap>>);
// Constructor names belong to the description, not to the struct: Nil is "N" here and "Nil" in
// List, and Ratio is the prefix "Q" here but the infix ":%" on its own.
template <>
KERN_DESCRIBE(DT::Five, KD::Data<"Five", "Main">, KD::Con<DT::Nil, "N", KD::Prefix>,
              KD::Con<DT::P, "P", KD::Prefix, KD::Field<&DT::P::c>, KD::Field<&DT::P::n>>,
              KD::Con<DT::R, "R", KD::Prefix, KD::Field<&DT::R::rx, "rx">, KD::Field<&DT::R::op, "<+>">>,
              KD::Con<DT::Ratio, "Q", KD::Prefix, KD::Field<&DT::Ratio::num>, KD::Field<&DT::Ratio::den>>,
              KD::Con<DT::Tup, "T", KD::Prefix, KD::Field<&DT::Tup::a>, KD::Field<&DT::Tup::b>>);

// A type the rules do not cover names its tree itself.
template <>
struct Language::Lumen::TH::Syntax::TypeTree<DT::Opaque> {
  // A plain mkName without package or module, so an expected tree has to use the same plain name
  // to compare equal.
  static Type type() { return ConT{mkName("Opaque")}; }
};

namespace {

using namespace Language::Lumen::TH::Syntax;
namespace G = Kern::GenericRep;
namespace Ppr = Language::Lumen::TH::Ppr;
using KernTest::utf8;
using KernTest::errorText;

template <class T>
T roundTrip(const T& x) {
  // The value is rebuilt from the representation alone, so a field lost or swapped on the way
  // shows up when the result is compared with x.
  return Kern::Generic<T>::to(Kern::Generic<T>::from(x));
}
// References and const are stripped first, because decltype of a call such as r1() may be a
// reference, which has no member types.
template <class R>
using MetaOf = typename std::remove_cvref_t<R>::meta;

TEST(Describe, MetadataOfDatatypesConstructorsAndFields) {
  using PR = Kern::Generic<DT::P>::Rep;
  // The description names only the type and the module; the package "main" is filled in without
  // being written there.
  static_assert(G::IsMetaData<PR::meta> && PR::meta::datatypeName == "P" && PR::meta::moduleName == "Main" &&
                PR::meta::packageName == "main" && !PR::meta::isNewtype);
  const auto p = Kern::Generic<DT::P>::from({U'c', -3});
  using PC = MetaOf<decltype(p.unM1)>;
  static_assert(PC::conName == "P" && PC::conFixity == G::Prefix && !PC::conIsRecord);
  static_assert(MetaOf<decltype(p.unM1.unM1.left)>::selName.empty());
  // Read from the outside in: the first unM1 removes the datatype layer, the second the
  // constructor layer, left picks the first of two fields, the third unM1 removes the selector
  // layer and unK1 holds U'c'.
  EXPECT_EQ(p.unM1.unM1.left.unM1.unK1, U'c');

  const auto r = Kern::Generic<DT::R>::from({-1, 2});
  using RC = MetaOf<decltype(r.unM1)>;
  // Selector names make the constructor a record; for P above they are empty and conIsRecord is
  // false.
  static_assert(RC::conIsRecord && MetaOf<decltype(r.unM1.unM1.left)>::selName == "rx" &&
                MetaOf<decltype(r.unM1.unM1.right)>::selName == "<+>");

  const auto q = Kern::Generic<DT::Ratio>::from({1, -2});
  using QC = MetaOf<decltype(q.unM1)>;
  static_assert(QC::conName == ":%" && QC::conFixity == G::Infix(G::Associativity::LeftAssociative, 7));
  const auto l = Kern::Generic<DT::List>::from(DT::Cons{1, 2});
  // Cons is the second of two constructors and so lies on the right. Inside decltype r1() is never
  // run; the next line checks the side at run time.
  static_assert(MetaOf<decltype(l.unM1.r1())>::conFixity.associativity == G::Associativity::RightAssociative);
  EXPECT_FALSE(l.unM1.isL1());
  // from({}) stands in an unevaluated operand, so only its type counts and no Tup is converted.
  static_assert(MetaOf<decltype(Kern::Generic<DT::Tup>::from({}).unM1)>::conName == "(,)");
  static_assert(Kern::Generic<DT::Wrap>::Rep::meta::isNewtype);
  // Generic1's metadata member.
  static_assert(std::string_view(PC::name) == "P" && std::string_view(PR::meta::name) == "P");
  // An M1 without metadata still is one.
  static_assert(std::is_same_v<G::M1<G::U1>::meta, G::NoMeta>);
}

TEST(Describe, UnboxedFieldsAndTheEmptyType) {
  const char* text = "x";
  const DT::W w{-5, 7, 1.5F, 2.5, U'c', text};
  const auto rep = Kern::Generic<DT::W>::from(w);
  static_assert(MetaOf<decltype(rep.unM1)>::conName == "W#");
  // W# ((i w f) (d c addr)): three fields each side.
  const auto& left = rep.unM1.unM1.left;
  const auto& right = rep.unM1.unM1.right;
  // Six fields split into three and three, and three into one and two: i is left.left, w is
  // left.right.left and f is left.right.right. The right half repeats this with d, c and addr.
  EXPECT_EQ(left.left.unM1, G::UInt{-5});
  EXPECT_EQ(left.right.left.unM1, G::UWord{7});
  EXPECT_EQ(left.right.right.unM1, G::UFloat{1.5F});
  EXPECT_EQ(right.left.unM1, G::UDouble{2.5});
  EXPECT_EQ(right.right.left.unM1, G::UChar{U'c'});
  // Compares addresses, since text is a plain pointer.
  EXPECT_EQ(right.right.right.unM1.uAddr, text);
  EXPECT_EQ(roundTrip(w), w);

  static_assert(std::is_same_v<Kern::Generic<DT::Empty>::Rep::meta, G::MetaData<"Empty", "Main">>);
  static_assert(std::is_same_v<decltype(Kern::Generic<DT::Empty>::Rep::unM1), G::V1>);
  // An empty-braced representation can be written in C++ although it stands for no value of Empty,
  // so to has nothing to return and throws.
  EXPECT_THROW(Kern::Generic<DT::Empty>::to({}), Kern::ErrorCall);
}

TEST(Describe, SumsNestBalancedAndRoundTrip) {
  // ((N :+: P) :+: (R :+: (Q :+: T))).
  using F = Kern::Generic<DT::Five>;
  // The position in this list is also the variant index, which the loop relies on when it compares
  // index() with i.
  const std::vector<DT::Five> values = {DT::Nil{}, DT::P{U'x', 1}, DT::R{2, 3}, DT::Ratio{4, 5}, DT::Tup{6, U'y'}};
  // True means left. The first split puts two constructors left and three right, so R, at index 2,
  // is right then left, {false, true}, while Tup is right three times.
  const std::vector<std::vector<bool>> paths = {{true, true}, {true, false}, {false, true}, {false, false, true},
                                                {false, false, false}};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto rep = F::from(values[i]);
    std::vector<bool> path{rep.unM1.isL1()};
    if (rep.unM1.isL1()) {
      path.push_back(rep.unM1.l1().isL1());
    } else {
      path.push_back(rep.unM1.r1().isL1());
      // Only the right half has a third level, and r1() is asked for only once isL1() has answered
      // false.
      if (!rep.unM1.r1().isL1()) path.push_back(rep.unM1.r1().r1().isL1());
    }
    EXPECT_EQ(path, paths[i]) << i;
    EXPECT_EQ(F::to(rep).index(), i);
  }
  EXPECT_EQ(std::get<3>(roundTrip(values[3])), (DT::Ratio{4, 5}));
  for (auto c : {DT::Colour::Red, DT::Colour::Green, DT::Colour::Blue}) EXPECT_EQ(roundTrip(c), c);
  // An enum class may hold any value of its underlying type. 7 matches none of the three described
  // constructors, so from throws instead of choosing one.
  EXPECT_THROW(Kern::Generic<DT::Colour>::from(static_cast<DT::Colour>(7)), Kern::ErrorCall);
  const DT::Box<std::string> b{"v", {"w"}};
  EXPECT_EQ(roundTrip(b), b);
}

// tc, dc and vn build global names of types, constructors and variables in main's Main module. The
// same text under tc and dc gives different names, as the lookups of "Box" below show.
Name tc(const char* n) { return mkNameG_tc("main", "Main", n); }
Name dc(const char* n) { return mkNameG_d(std::string_view("main"), "Main", n); }
Name vn(const char* n) { return mkNameG_v(std::string_view("main"), "Main", n); }
Type core(const char* pkg, const char* mod, const char* n) { return ConT{mkNameG_tc(pkg, mod, n)}; }

TEST(Describe, DeclarationTrees) {
  const Type intT = core("kern-prim", "Kern.Types", "Int");
  const Type charT = core("kern-prim", "Kern.Types", "Char");
  // The default Bang, expected on boxed and unboxed fields alike.
  const Bang none{};
  // One described type: the tree obtained, the tree expected, and its printed text, or null where
  // the text is not checked.
  struct Row {
    Dec got;
    Dec want;
    const char* printed;
  };
  // Box is described at KD::Var<0>, a placeholder for its parameter; the expected tree shows it as
  // the variable "a" taken from KD::Param.
  const std::vector<Row> rows = {
      {describedDec<DT::P>(), DataD{{}, tc("P"), {}, std::nullopt, {NormalC{dc("P"), {{none, charT}, {none, intT}}}}, {}},
       "data Main.P = Main.P Kern.Types.Char Kern.Types.Int"},
      {describedDec<DT::R>(),
       DataD{{}, tc("R"), {}, std::nullopt, {RecC{dc("R"), {{vn("rx"), none, intT}, {vn("<+>"), none, intT}}}}, {}},
       nullptr},
      {describedDec<DT::Ratio>(),
       DataD{{}, tc("Ratio"), {}, std::nullopt, {InfixC{{none, intT}, dc(":%"), {none, intT}}}, {}}, nullptr},
      {describedDec<DT::W>(),
       DataD{{},
             tc("W"),
             {},
             std::nullopt,
             {NormalC{dc("W#"),
                      {{none, core("kern-prim", "Kern.Prim", "Int#")},
                       {none, core("kern-prim", "Kern.Prim", "Word#")},
                       {none, core("kern-prim", "Kern.Prim", "Float#")},
                       {none, core("kern-prim", "Kern.Prim", "Double#")},
                       {none, core("kern-prim", "Kern.Prim", "Char#")},
                       {none, core("kern-prim", "Kern.Prim", "Addr#")}}}},
             {}},
       nullptr},
      {describedDec<DT::Empty>(), DataD{{}, tc("Empty"), {}, std::nullopt, {}, {}}, nullptr},
      {describedDec<DT::Colour>(),
       DataD{{}, tc("Colour"), {}, std::nullopt, {NormalC{dc("Red"), {}}, NormalC{dc("Green"), {}}, NormalC{dc("Blue"), {}}}, {}},
       "data Main.Colour = Main.Red | Main.Green | Main.Blue"},
      {describedDec<DT::Wrap>(), NewtypeD{{}, tc("Wrap"), {}, std::nullopt, NormalC{dc("Wrap"), {{none, intT}}}, {}},
       nullptr},
      {describedDec<DT::Box<KD::Var<0>>>(),
       DataD{{},
             tc("Box"),
             {PlainTV(mkName("a"), Unit{})},
             std::nullopt,
             {RecC{dc("Box"),
                   {{vn("value"), none, VarT{mkName("a")}},
                    {vn("more"), none, AppT{core("kern-prim", "Kern.Types", "[]"), VarT{mkName("a")}}}}}},
             {}},
       nullptr},
  };
  for (const Row& r : rows) {
    // A mismatch prints the tree that was obtained, as the row itself has no label.
    EXPECT_EQ(r.got, r.want) << utf8(Kern::show(r.got));
    if (r.printed) {
      EXPECT_EQ(utf8(Ppr::pprint(r.got)), r.printed);
    }
  }
  // A described type inside another names it, applied to its arguments.
  EXPECT_EQ((typeTree<DT::Box<std::optional<DT::P>>>()),
            Type(AppT{ConT{tc("Box")}, AppT{core("base", "Kern.Maybe", "Maybe"), ConT{tc("P")}}}));
  EXPECT_EQ(typeTree<Kern::String>(), Type(AppT{core("kern-prim", "Kern.Types", "[]"), charT}));
  // The tuple in the second argument binds placeholders to names, so Var<0> comes out as the
  // variable "b".
  EXPECT_EQ((typeTree<std::pair<DT::Opaque, KD::Var<0>>, std::tuple<KD::Param<KD::Var<0>, "b">>>()),
            Type(AppT{AppT{core("kern-prim", "Kern.Tuple", "(,)"), ConT{mkName("Opaque")}}, VarT{mkName("b")}}));
}

TEST(Describe, ReifiesThroughADeclarationEnvironment) {
  DecEnv env;
  // A declaration has to be added before qReify can find it or its constructors.
  addDescribed<DT::List>(env);
  addDescribed<DT::Ratio>(env);
  const Info info = env.qReify(tc("List"));
  ASSERT_TRUE(std::holds_alternative<TyConI>(info));
  EXPECT_EQ(std::get<TyConI>(info).dec, describedDec<DT::List>());
  const Info con = env.qReify(dc(":::"));
  ASSERT_TRUE(std::holds_alternative<DataConI>(con));
  // Looking up a constructor yields its own entry, which points back to the type by name.
  EXPECT_EQ(std::get<DataConI>(con).parent, tc("List"));
  EXPECT_EQ(env.qReifyFixity(dc(":::")), (Fixity{5, FixityDirection::InfixR}));
  EXPECT_EQ(env.qReifyFixity(dc(":%")), (Fixity{7, FixityDirection::InfixL}));
  // Nil is described as prefix, so there is no fixity to report, not even a default one.
  EXPECT_EQ(env.qReifyFixity(dc("Nil")), std::nullopt);
}

// The plain and the qualified text of a described type find it as its global
// name does; a constructor of the type's own name stays a constructor.
TEST(Describe, ReifiesByPlainName) {
  DecEnv env;
  addDescribed<DT::List>(env);
  addDescribed<DT::Box<KD::Var<0>>>(env);
  for (const char* text : {"Box", "Main.Box"}) {
    const Info info = env.qReify(mkName(text));
    ASSERT_TRUE(std::holds_alternative<TyConI>(info)) << text;
    EXPECT_EQ(std::get<TyConI>(info).dec, (describedDec<DT::Box<KD::Var<0>>>())) << text;
  }
  EXPECT_EQ(env.qReify(tc("Box")), env.qReify(mkName("Box")));
  // dc asks for the constructor and gets a DataConI, whereas the plain text "Box" above resolved
  // to the type.
  EXPECT_EQ(std::get<DataConI>(env.qReify(dc("Box"))).parent, tc("Box"));
  EXPECT_EQ(std::get<DataConI>(env.qReify(mkName("Nil"))).parent, tc("List"));
  // A record selector reifies as a variable, and the plain name comes back as the full global one.
  EXPECT_EQ(std::get<VarI>(env.qReify(mkName("value"))).name, mkNameG_v(std::string_view("main"), "Main", "value"));
  EXPECT_EQ(env.qReifyFixity(mkName(":::")), (Fixity{5, FixityDirection::InfixR}));
  // The qualifier counts: Box is known in Main, so asking for it in Other fails with this message.
  EXPECT_EQ(errorText([&] { (void)env.qReify(mkName("Other.Box")); }),
            "\u2018Other.Box\u2019 is not in scope at a reify");
}

}  // namespace
