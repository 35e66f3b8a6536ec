// Generic data of the description types: descriptions, building by index,
// and the folds and maps over a value's fields.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype/Data.hpp>

#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace DD = Data::Data;
using namespace ReifierTest;

// The constructor name of any child.
const auto conName = [](const auto& d) { return DD::showConstr(DD::toConstr(d)); };

// Shared values for the tests below, which describe them, take them apart and rebuild them through
// the generic operations. Neither field here is its type's last constructor, so a map that puts in
// Unpack or Strict always shows.
const FieldStrictness us{Unpackedness::NoUnpack, Strictness::Lazy};
// Aggregate initialisation: the values follow member order, which is name, variables, context,
// fields, strictness, variant. The queries by index rely on the variant being the sixth and last.
const ConstructorInfo ci{n("C"), {S::PlainTV(n("a"), Unit{})}, {c("Ctx")}, {v("a")}, {isStrictAnnot}, InfixConstructor};
// Context and variables are empty while the instance types and constructors hold one element each,
// so a query by constructor name shows "[]" for the first two and "(:)" for the others.
const DatatypeInfo di{{}, n("T"), {}, {v("a")}, DatatypeVariant::Newtype, S::StarT{}, {ci}};

TEST(DescriptionData, Descriptions) {
  const DD::Constr& lazy = DD::toConstr(Strictness::Lazy);
  EXPECT_EQ(DD::showConstr(lazy), "Lazy");
  // Constructor indexes count from 1: UnspecifiedStrictness is 1, Lazy 2 and Strict 3.
  EXPECT_EQ(DD::constrIndex(lazy), 2);
  EXPECT_TRUE(DD::constrFields(lazy).empty());
  EXPECT_EQ(DD::constrFixity(lazy), DD::Fixity::Prefix);
  // The description is held by reference, so what dataTypeOf returns has to outlive the table.
  struct Row {
    const DD::DataType& type;
    const char* name;
    std::vector<std::string> cons;
  };
  const std::vector<Row> rows = {
      {DD::dataTypeOf(Strictness::Strict), "Language.Lumen.TH.Datatype.Strictness",
       {"UnspecifiedStrictness", "Lazy", "Strict"}},
      {DD::dataTypeOf(Unpackedness::Unpack), "Language.Lumen.TH.Datatype.Unpackedness",
       {"UnspecifiedUnpackedness", "NoUnpack", "Unpack"}},
      {DD::dataTypeOf(DatatypeVariant::Datatype), "Language.Lumen.TH.Datatype.DatatypeVariant",
       {"Datatype", "Newtype", "DataInstance", "NewtypeInstance", "TypeData"}},
      {DD::dataTypeOf(NormalConstructor), "Language.Lumen.TH.Datatype.ConstructorVariant",
       {"NormalConstructor", "InfixConstructor", "RecordConstructor"}},
      {DD::dataTypeOf(isStrictAnnot), "Language.Lumen.TH.Datatype.FieldStrictness", {"FieldStrictness"}},
      {DD::dataTypeOf(ci), "Language.Lumen.TH.Datatype.ConstructorInfo", {"ConstructorInfo"}},
      {DD::dataTypeOf(di), "Language.Lumen.TH.Datatype.DatatypeInfo", {"DatatypeInfo"}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DD::dataTypeName(r.type), r.name);
    std::vector<std::string> cons;
    // The constructors are gathered in the order the description lists them, and the comparison
    // after the loop is of whole vectors, so a missing, extra or reordered constructor fails.
    for (const DD::Constr& c : DD::dataTypeConstrs(r.type)) {
      cons.push_back(DD::showConstr(c));
      EXPECT_EQ(DD::constrFixity(c), DD::Fixity::Prefix) << DD::showConstr(c);
      EXPECT_EQ(c.typeName, r.name);
    }
    EXPECT_EQ(cons, r.cons);
  }
  // RecordConstructor does have a field, the list of names, but that field has no name of its own,
  // so the list of field names is empty.
  EXPECT_TRUE(DD::constrFields(DD::toConstr(RecordConstructor({n("f")}))).empty());
  EXPECT_EQ(DD::constrFields(DD::toConstr(isStrictAnnot)),
            (std::vector<std::string>{"fieldUnpackedness", "fieldStrictness"}));
  EXPECT_EQ(DD::constrFields(DD::toConstr(ci)),
            (std::vector<std::string>{"constructorName", "constructorVars", "constructorContext", "constructorFields",
                                      "constructorStrictness", "constructorVariant"}));
  EXPECT_EQ(DD::constrFields(DD::toConstr(di)).back(), "datatypeCons");
  // The callback would answer 0 if it were called, so nullopt shows that the cast did not apply
  // it.
  EXPECT_EQ((DD::dataCast1<Strictness, std::optional<int>>([](auto) { return 0; })), std::nullopt);
  EXPECT_EQ((DD::dataCast2<DatatypeInfo, std::optional<int>>([](auto) { return 0; })), std::nullopt);
}

// Gives a value for a child type without being handed one. Name and Type get fixed values; all
// other types are value-initialised, which gives an empty list for a vector and, as the unfold
// checks show, the first constructor for the enumerations.
template <class C>
C filler() {
  if constexpr (std::is_same_v<C, Name>)
    return n("x");
  else if constexpr (std::is_same_v<C, Type>)
    return S::StarT{};
  else
    return C{};
}

// gunfold with a k that records the child types it is asked for and a
// filler value for each.
struct Steps {
  // Not owned: the vector must outlive the unfold. Being a pointer, it lets the const call
  // operator append to it, and copies of Steps all record in the same place.
  std::vector<std::string>* asked;
  template <class G>
  struct Box {
    // What is left of the constructor function. Each step applies one argument and boxes the
    // result, so after the last child v is the finished value.
    G v;
  };
  // The child type arrives as an empty type_identity tag, since there is no child value to deduce
  // it from.
  template <class G, class C>
  auto operator()(Box<G> g, std::type_identity<C>) const {
    asked->push_back(conName(filler<C>()));
    // The filler inside decltype is not evaluated; it only names the type of the next box. The
    // second one is the argument really passed.
    return Box<decltype(g.v(filler<C>()))>{g.v(filler<C>())};
  }
};
// The starting step of gunfold: it boxes the bare constructor function before any child has been
// supplied.
const auto boxZ = [](auto g) { return Steps::Box<decltype(g)>{g}; };

// Unfolds a T from a description whose index can be any number, including one no constructor has.
// It borrows a real description of the type and replaces only its index, so the result shows which
// constructor that index leads to.
template <class T>
T unfoldAt(int index, std::vector<std::string>* asked = nullptr) {
  // A place for the records when the caller passes none, so that Steps never holds a null pointer.
  // It lives until the return expression is done.
  std::vector<std::string> ignored;
  DD::Constr c = DD::indexConstr(DD::dataTypeOf(filler<T>()), 1);
  c.rep = DD::AlgConstr{index};
  return DD::gunfold<T>(Steps{asked ? asked : &ignored}, boxZ, c).v;
}

TEST(DescriptionData, GunfoldByIndex) {
  // Only 1 and 2 pick their own constructor by number. Every other index tried, here 0, 3 and 7,
  // ends at the last one, Strict.
  for (int i : {0, 3, 7}) EXPECT_EQ(unfoldAt<Strictness>(i), Strictness::Strict) << i;
  EXPECT_EQ(unfoldAt<Strictness>(2), Strictness::Lazy);
  EXPECT_EQ(unfoldAt<DatatypeVariant>(4), DatatypeVariant::NewtypeInstance);
  // Past the end and below zero both fall to the fifth and last constructor.
  for (int i : {9, -1}) EXPECT_EQ(unfoldAt<DatatypeVariant>(i), DatatypeVariant::TypeData) << i;
  EXPECT_EQ(unfoldAt<Unpackedness>(1), Unpackedness::UnspecifiedUnpackedness);
  std::vector<std::string> asked;
  EXPECT_EQ(unfoldAt<ConstructorVariant>(3, &asked), RecordConstructor({}));
  // One child was asked for, the list of names, and its filler is an empty list.
  EXPECT_EQ(asked, std::vector<std::string>{"[]"});
  EXPECT_EQ(unfoldAt<ConstructorVariant>(2), InfixConstructor);
  // A one-constructor type builds from any description, another type's too.
  asked.clear();
  const DD::Constr& other = DD::toConstr(DatatypeVariant::TypeData);
  // The description passed in is that of the fifth constructor of another type, yet the build
  // succeeds, because with a single constructor there is no choice to make.
  EXPECT_EQ(DD::gunfold<FieldStrictness>(Steps{&asked}, boxZ, other).v,
            (FieldStrictness{Unpackedness::UnspecifiedUnpackedness, Strictness::UnspecifiedStrictness}));
  EXPECT_EQ(asked, (std::vector<std::string>{"UnspecifiedUnpackedness", "UnspecifiedStrictness"}));
  // Not algebraic: the core's failure.
  DD::Constr prim = DD::toConstr(long(3));
  // Strictness must choose among three constructors and needs an algebraic index, which the
  // description of a number lacks. DatatypeInfo has one constructor, so the same description does
  // no harm there.
  EXPECT_THROW(DD::gunfold<Strictness>(Steps{&asked}, boxZ, prim), Kern::ErrorCall);
  EXPECT_NO_THROW(DD::gunfold<DatatypeInfo>(Steps{&asked}, boxZ, prim));
}


TEST(DescriptionData, QueriesVisitFieldsInOrder) {
  EXPECT_EQ(DD::gmapQ<std::string>(conName, us), (std::vector<std::string>{"NoUnpack", "Lazy"}));
  EXPECT_EQ(DD::gmapQ<std::string>(conName, RecordConstructor({n("f")})), std::vector<std::string>{"(:)"});
  EXPECT_TRUE(DD::gmapQ<std::string>(conName, NormalConstructor).empty());
  EXPECT_EQ(DD::gmapQ<std::string>(conName, di),
            (std::vector<std::string>{"[]", "NameS", "[]", "(:)", "Newtype", "StarT", "(:)"}));
  const auto join = [](std::string a, std::string b) { return "(" + a + " " + b + ")"; };
  // The left fold starts from "r" and wraps it with each field in turn, so "r" ends up innermost
  // beside the first field. The right fold below puts it beside the last field instead.
  EXPECT_EQ(DD::gmapQl(join, std::string("r"), conName, us), "((r NoUnpack) Lazy)");
  EXPECT_EQ(DD::gmapQr(join, std::string("r"), conName, us), "(NoUnpack (Lazy r))");

  // Field indexes count from 0, unlike constructor indexes: 5 is the last of the six fields of a
  // ConstructorInfo, and 6 the last of the seven of a DatatypeInfo.
  EXPECT_EQ(DD::gmapQi<std::string>(5, conName, ci), "InfixConstructor");
  EXPECT_EQ(DD::gmapQi<std::string>(6, conName, di), "(:)");
  EXPECT_EQ(DD::gmapQi<std::string>(0, conName, RecordConstructor({})), "[]");
  // Each call asks for one field too many or for a negative one: 6 where there are six fields, 1
  // where there is one, 0 where there are none.
  const std::vector<std::function<void()>> failing = {
      [] { DD::gmapQi<std::string>(6, conName, ci); },
      [] { DD::gmapQi<std::string>(-1, conName, ci); },
      [] { DD::gmapQi<std::string>(1, conName, RecordConstructor({})); },
      [] { DD::gmapQi<std::string>(0, conName, NormalConstructor); },
      [] { DD::gmapQi<std::string>(0, conName, Strictness::Lazy); },
      [] { DD::gmapQi<std::string>(0, conName, DatatypeVariant::TypeData); },
  };
  const Kern::CallStack site{{"fromJust", {"base", "Data.Data", "Data/Data", 369, 51, 369, 59}}};
  for (const auto& f : failing) {
    try {
      f();
      // Without this a query that returned normally would pass unnoticed, since the checks sit in
      // the handler.
      ADD_FAILURE() << "no failure";
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "Maybe.fromJust: Nothing");
      EXPECT_EQ(e.callStack(), site);
    }
  }
}

// Replaces each field with its type's last constructor where it can.
struct Last {
  template <class D>
  D operator()(const D& d) const {
    // D is the exact type of the field. There is no else, but every branch returns a D, so the
    // final return still compiles after a taken branch; types not listed come back as copies.
    if constexpr (std::is_same_v<D, Unpackedness>) return Unpackedness::Unpack;
    if constexpr (std::is_same_v<D, Strictness>) return Strictness::Strict;
    if constexpr (std::is_same_v<D, Name>) return n("X");
    if constexpr (std::is_same_v<D, ConstructorVariant>) return RecordConstructor({});
    if constexpr (std::is_same_v<D, std::vector<Type>>) return std::vector<Type>{};
    return d;
  }
};

TEST(DescriptionData, MapsRebuildTheValue) {
  // gmapT maps the children, not the value itself. This constructor has none, so the
  // ConstructorVariant case of Last is never reached.
  EXPECT_EQ(DD::gmapT(Last{}, InfixConstructor), InfixConstructor);
  EXPECT_EQ(DD::gmapT(Last{}, us), unpackedAnnot);
  const ConstructorInfo mapped = DD::gmapT(Last{}, ci);
  // Context and fields are both lists of types and become empty. Variables and strictness are
  // lists of other types, so they stay whole: the map goes one level down and does not reach the
  // names inside them.
  EXPECT_EQ(mapped, (ConstructorInfo{n("X"), ci.constructorVars, {}, {}, ci.constructorStrictness, RecordConstructor({})}));
  EXPECT_EQ(DD::gmapT(Last{}, di).datatypeName, n("X"));
  // gmapM: every field once, in order.
  std::string order;
  const auto some = [&](const auto& d) {
    order += conName(d) + " ";
    return std::optional(Last{}(d));
  };
  EXPECT_EQ(DD::gmapM<Kern::MaybeF>(some, us), std::optional(unpackedAnnot));
  EXPECT_EQ(order, "NoUnpack Lazy ");
}

TEST(DescriptionData, MonadPlusMaps) {
  using Kern::MaybeF;
  using Kern::VectorF;
  std::vector<std::string> calls;
  // Fails on the unpackedness, succeeds on the strictness.
  const auto strictOnly = [&](const auto& d) {
    using D = std::remove_cvref_t<decltype(d)>;
    calls.push_back(conName(d));
    if constexpr (std::is_same_v<D, Strictness>) return std::optional<D>(Strictness::Strict);
    return std::optional<D>();
  };
  // A field whose call fails keeps its old value, so one success is enough: NoUnpack stays and
  // Lazy becomes Strict.
  EXPECT_EQ(DD::gmapMp<MaybeF>(strictOnly, us), std::optional(FieldStrictness{Unpackedness::NoUnpack, Strictness::Strict}));
  const auto never = [](const auto& d) { return std::optional<std::remove_cvref_t<decltype(d)>>(); };
  // With no success among the fields the whole map fails rather than returning the value
  // unchanged. A value without fields fails for the same reason.
  EXPECT_EQ(DD::gmapMp<MaybeF>(never, us), std::nullopt);
  EXPECT_EQ(DD::gmapMp<MaybeF>(never, Unpackedness::Unpack), std::nullopt);
  EXPECT_EQ(DD::gmapMo<MaybeF>(strictOnly, DatatypeVariant::Datatype), std::nullopt);
  // gmapMo stops at the first success: the strictness is never asked.
  calls.clear();
  const auto always = [&](const auto& d) {
    calls.push_back(conName(d));
    return std::optional(Last{}(d));
  };
  EXPECT_EQ(DD::gmapMo<MaybeF>(always, us), std::optional(FieldStrictness{Unpackedness::Unpack, Strictness::Lazy}));
  EXPECT_EQ(calls, std::vector<std::string>{"NoUnpack"});
  // In the list monad, with one result per field.
  const auto one = [](const auto& d) { return std::vector{Last{}(d)}; };
  const FieldStrictness onlyU{Unpackedness::Unpack, Strictness::Lazy}, onlyS{Unpackedness::NoUnpack, Strictness::Strict};
  EXPECT_EQ(DD::gmapMo<VectorF>(one, us), (std::vector{onlyU, onlyS}));
  // Each field offers its changed form first and its old form second, which gives both changed,
  // only the unpackedness, only the strictness. The fourth combination, nothing changed, is left
  // out.
  EXPECT_EQ(DD::gmapMp<VectorF>(one, us), (std::vector{unpackedAnnot, onlyU, onlyS}));
}

}  // namespace
