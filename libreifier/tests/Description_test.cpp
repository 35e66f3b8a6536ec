// The description types: text forms, reading, order.
#include <gtest/gtest.h>

#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Read.hpp>

#include "KernTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using KernTest::showAt;
using KernTest::shown;

// A record constructor with one bound variable, one field and an empty context, so its text shows
// both empty and filled lists. It is built anew on each call, which lets the equality checks
// compare separate objects instead of one object with itself.
ConstructorInfo mkCon() {
  return {S::mkName("MkT"),
          {S::PlainTV(S::mkName("e"), Unit{})},
          {},
          {S::VarT{S::mkName("a")}},
          {notStrictAnnot},
          RecordConstructor({S::mkName("unT")})};
}

// The constructor list holds the value from mkCon, so the text and the equality of a DatatypeInfo
// also cover a nested record.
DatatypeInfo mkInfo() {
  return {{}, S::mkName("T"), {S::PlainTV(S::mkName("a"), Unit{})}, {S::VarT{S::mkName("a")}},
          DatatypeVariant::Datatype, S::StarT{}, {mkCon()}};
}

TEST(Description, TextForms) {
  EXPECT_EQ(shown(FieldStrictness{Unpackedness::NoUnpack, Strictness::Lazy}),
            "FieldStrictness {fieldUnpackedness = NoUnpack, fieldStrictness = Lazy}");
  // Precedence 11 is that of an argument position, where a constructor with an argument needs
  // parentheses; at 10 it does not. Constructors without arguments stay bare even at 11, as the
  // next checks show.
  EXPECT_EQ(showAt(11, RecordConstructor({})), "(RecordConstructor [])");
  EXPECT_EQ(showAt(10, RecordConstructor({})), "RecordConstructor []");
  EXPECT_EQ(showAt(11, InfixConstructor), "InfixConstructor");
  EXPECT_EQ(showAt(11, DatatypeVariant::NewtypeInstance), "NewtypeInstance");
  EXPECT_EQ(shown(mkCon()),
            "ConstructorInfo {constructorName = MkT, constructorVars = [PlainTV e ()], constructorContext = [], "
            "constructorFields = [VarT a], constructorStrictness = [FieldStrictness {fieldUnpackedness = "
            "UnspecifiedUnpackedness, fieldStrictness = UnspecifiedStrictness}], constructorVariant = "
            "RecordConstructor [unT]}");
  const std::string info = showAt(11, mkInfo());
  // Searching backwards from position 0 can only match at the start, so a result of 0 means that
  // the text begins with this prefix. The nested constructor is cut short, as its full text is
  // checked above.
  EXPECT_EQ(info.rfind("(DatatypeInfo {datatypeContext = [], datatypeName = T, datatypeVars = [PlainTV a ()], "
                       "datatypeInstTypes = [VarT a], datatypeVariant = Datatype, datatypeReturnKind = StarT, "
                       "datatypeCons = [ConstructorInfo {",
                       0),
            0u);
  EXPECT_EQ(info.substr(info.size() - 2), "})");
}

TEST(Description, ReadingTheVariant) {
  struct Row {
    std::u32string text;
    int prec;
    // Empty means that no reading uses up the whole text.
    std::optional<DatatypeVariant> value;
  };
  const std::vector<Row> rows = {
      {U"((Newtype))", 0, DatatypeVariant::Newtype}, {U"   TypeData", 11, DatatypeVariant::TypeData},
      {U"DataInstance", 0, DatatypeVariant::DataInstance}, {U"newtype", 0, std::nullopt},
      {U"Datatype2", 0, std::nullopt},              {U"(Datatype", 0, std::nullopt},
  };
  for (const Row& r : rows) {
    std::optional<DatatypeVariant> got;
    // Each reading pairs a value with the text left over. It counts only if nothing but spaces
    // remain, so a reading that stops early leaves got empty.
    for (auto& [v, rest] : Kern::readsPrec<DatatypeVariant>(r.prec, r.text))
      if (Kern::StringView(rest).find_first_not_of(U' ') == Kern::StringView::npos) got = v;
    EXPECT_EQ(got, r.value) << KernTest::utf8(r.text);
  }
}

TEST(Description, OrderAndEquality) {
  // The constructor decides first, in declaration order, and the names are compared only between
  // two record constructors, where an empty list comes before a longer one.
  EXPECT_LT(InfixConstructor, RecordConstructor({}));
  EXPECT_LT(RecordConstructor({}), RecordConstructor({S::mkName("n")}));
  // Unpackedness is compared before strictness: the left side wins on Unpack although its
  // strictness is the lowest and the other's the highest.
  EXPECT_GT((FieldStrictness{Unpackedness::Unpack, Strictness::UnspecifiedStrictness}),
            (FieldStrictness{Unpackedness::NoUnpack, Strictness::Strict}));
  // Writing nothing and writing lazy are kept apart, even though neither is strict.
  EXPECT_NE(notStrictAnnot, (FieldStrictness{Unpackedness::UnspecifiedUnpackedness, Strictness::Lazy}));
  ConstructorInfo other = mkCon();
  other.constructorName = S::mkName("Other");
  EXPECT_NE(other, mkCon());
  EXPECT_EQ(mkInfo(), mkInfo());
}

}  // namespace
