// Generic data of names, types and binders: descriptions, and traversals
// that reach every name inside a tree.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Syntax/Data.hpp>

#include "KernTest.hpp"

namespace {

using namespace Language::Lumen::TH::Syntax;
namespace DD = Data::Data;
using KernTest::errorText;

// Every name "a" renamed "b", at any depth.
struct Rename {
  // gmapT hands each direct child back to this same object, whose type parameter is then the
  // child's type, so the recursion goes down level by level. It stops at a Name, whose own parts
  // are therefore not visited.
  template <class D>
  D operator()(const D& d) const {
    if constexpr (std::is_same_v<D, Name>) {
      return d == mkName("a") ? mkName("b") : d;
    } else {
      return DD::gmapT(*this, d);
    }
  }
};
// The names at any depth, in order.
struct Names {
  // Borrowed, not owned: the vector must outlive the walk. The pointer lets a const call operator
  // append to it.
  std::vector<Name>* out;
  template <class D>
  int operator()(const D& d) const {
    if constexpr (std::is_same_v<D, Name>) {
      out->push_back(d);
    } else {
      // Only the visit matters; gmapQ wants a result for each child, so the operator returns a
      // dummy 0 and the collected results are dropped.
      DD::gmapQ<int>(*this, d);
    }
    return 0;
  }
};

const Name a = mkName("a");
const Name b = mkName("b");

TEST(THData, DescriptionsOfNamesTypesAndBinders) {
  // The index counts a type's constructors from 1, in the order of its description.
  struct Row {
    DD::Constr c;
    const char* type;
    const char* con;
    int index;
  };
  // The first four rows take one name of each flavour, so that the same type name comes with four
  // constructors, indexed 1 to 4.
  const std::vector<Row> rows = {
      {DD::toConstr(a), "Language.Lumen.TH.Syntax.Name", "NameS", 1},
      {DD::toConstr(mkName("M.x")), "Language.Lumen.TH.Syntax.Name", "NameQ", 2},
      {DD::toConstr(Name::U(mkOccName(U"x"), 3)), "Language.Lumen.TH.Syntax.Name", "NameU", 3},
      {DD::toConstr(mkNameG_tc("p", "M", "T")), "Language.Lumen.TH.Syntax.Name", "NameG", 4},
      {DD::toConstr(mkOccName(U"x")), "Language.Lumen.TH.Syntax.OccName", "OccName", 1},
      {DD::toConstr(NameSpace::TcClsName), "Language.Lumen.TH.Syntax.NameSpace", "TcClsName", 3},
      {DD::toConstr(Type(ForallT{{}, {}, StarT{}})), "Language.Lumen.TH.Syntax.Type", "ForallT", 1},
      {DD::toConstr(Type(VarT{a})), "Language.Lumen.TH.Syntax.Type", "VarT", 6},
      {DD::toConstr(Type(ImplicitParamT{U"x", StarT{}})), "Language.Lumen.TH.Syntax.Type", "ImplicitParamT", 17},
      {DD::toConstr(PlainTV(a, Unit{})), "Language.Lumen.TH.Syntax.TyVarBndr", "PlainTV", 1},
      {DD::toConstr(KindedTV(a, SpecifiedSpec, StarT{})), "Language.Lumen.TH.Syntax.TyVarBndr", "KindedTV", 2},
      {DD::toConstr(InferredSpec), "Language.Lumen.TH.Syntax.Specificity", "InferredSpec", 2},
      {DD::toConstr(Unit{}), "Prelude.()", "()", 1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.c.typeName, r.type) << r.con;
    EXPECT_EQ(DD::showConstr(r.c), r.con);
    EXPECT_EQ(DD::constrIndex(r.c), r.index) << r.con;
    EXPECT_EQ(DD::constrFixity(r.c), DD::Fixity::Prefix);
  }
  // Matches the row above in which ImplicitParamT, the last constructor, has index 17.
  EXPECT_EQ(DD::dataTypeConstrs(DD::dataTypeOf(Type(StarT{}))).size(), 17U);
}

TEST(THData, TraversalsReachEveryName) {
  const Name g = mkNameG_tc("p", "M", "T");
  // Names sit in a binder, its kind, the context and an infix operator, so a traversal that skips
  // one of these places is noticed. The global g must survive the renaming.
  const Type t = ForallT{{KindedTV(a, SpecifiedSpec, VarT{a})}, {AppT{ConT{g}, VarT{a}}}, InfixT{VarT{a}, a, VarT{b}}};
  const Type renamed =
      ForallT{{KindedTV(b, SpecifiedSpec, VarT{b})}, {AppT{ConT{g}, VarT{b}}}, InfixT{VarT{b}, b, VarT{b}}};
  EXPECT_EQ(Rename{}(t), renamed);
  std::vector<Name> names;
  // Children come in field order: the binder a and its kind a, then g and a from the context, then
  // a, the operator a, and b.
  Names{&names}(t);
  EXPECT_EQ(names, (std::vector<Name>{a, a, g, a, a, a, b}));
  // A global name's parts are children too.
  EXPECT_EQ(DD::gmapQ<std::string>([](const auto& d) { return DD::showConstr(DD::toConstr(d)); }, g),
            (std::vector<std::string>{"TcClsName", "PkgName", "ModName", "OccName"}));
  // Mapping the identity takes the name apart and rebuilds it; the number 7 must survive as well.
  EXPECT_EQ(DD::gmapT([](const auto& d) { return d; }, Name::U(mkOccName(U"x"), 7)), Name::U(mkOccName(U"x"), 7));
}

// Builds the constructor with every child a StarT, a name "a" or a flag.
struct Fill {
  // Holds a constructor still waiting for children, or the finished value once it has them all.
  template <class G>
  struct Box {
    G v;
  };
  // Called once for each child, with the child's type as a tag. Applying the held function to one
  // child gives a new Box, of another type, around what remains.
  template <class G, class C>
  auto operator()(Box<G> g, std::type_identity<C>) const {
    if constexpr (std::is_same_v<C, Type>)
      return Box<decltype(g.v(Type(StarT{})))>{g.v(Type(StarT{}))};
    else if constexpr (std::is_same_v<C, Name>)
      return Box<decltype(g.v(a))>{g.v(a)};
    else
      return Box<decltype(g.v(C{}))>{g.v(C{})};
  }
};

TEST(THData, GunfoldBuildsByIndex) {
  // The starting step: wraps the constructor before any child is supplied.
  auto z = [](auto g) { return Fill::Box<decltype(g)>{g}; };
  const DD::DataType& types = DD::dataTypeOf(Type(StarT{}));
  // The third constructor takes two types, so Fill runs twice and puts StarT in both places.
  EXPECT_EQ(DD::gunfold<Type>(Fill{}, z, DD::indexConstr(types, 3)).v, Type(AppT{StarT{}, StarT{}}));
  // This one has no children, so the starting step alone gives the result.
  EXPECT_EQ(DD::gunfold<Type>(Fill{}, z, DD::indexConstr(types, 15)).v, Type(EqualityT{}));
  const DD::DataType& bndrs = DD::dataTypeOf(PlainTV(a, Unit{}));
  // The three children are the name a, a value-initialised flag, which is SpecifiedSpec, and the
  // kind StarT.
  EXPECT_EQ((DD::gunfold<TyVarBndr<Specificity>>(Fill{}, z, DD::indexConstr(bndrs, 2)).v),
            KindedTV(a, SpecifiedSpec, StarT{}));
  // Starts from a valid description and overwrites its index: 18 is one past the 17 constructors
  // of Type.
  DD::Constr bad = DD::indexConstr(types, 1);
  bad.rep = DD::AlgConstr{18};
  EXPECT_EQ(errorText([&] { DD::gunfold<Type>(Fill{}, z, bad); }), "Data.Data.gunfold(Type)");
  // An index that is in range for Type but past the last constructor of Name, whose NameG is the
  // fourth.
  bad.rep = DD::AlgConstr{5};
  EXPECT_EQ(errorText([&] { DD::gunfold<Name>(Fill{}, z, bad); }), "Data.Data.gunfold(Name)");
}

}  // namespace
