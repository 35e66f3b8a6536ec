// Peano's text forms, reader and generic description.
#include <Data/Peano.hpp>
#include <Data/Peano/Data.hpp>
#include <Data/Peano/Read.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "KernTest.hpp"

namespace {

using Data::Peano::Peano;
namespace P = Data::Peano;
using KernTest::showAt;

Peano n(std::int64_t k) { return Peano(k); }
// defer holds the throw back until the value is evaluated, so building it or wrapping it in Succ
// raises nothing; a test that does look at it ends with ErrorCall.
Peano bottom() { return Peano::defer([]() -> Peano { throw Kern::ErrorCall("bottom was evaluated"); }); }

TEST(PeanoText, Shows) {
  EXPECT_EQ(showAt(0, n(0)), "Zero");
  EXPECT_EQ(showAt(0, n(1)), "Succ Zero");
  EXPECT_EQ(showAt(0, n(3)), "Succ (Succ (Succ Zero))");
  // Parentheses start at precedence 11, the level at which a constructor's field is shown: 10
  // still gives the bare form, and Zero stays bare even at 11.
  EXPECT_EQ(showAt(11, n(1)), "(Succ Zero)");
  EXPECT_EQ(showAt(10, n(1)), "Succ Zero");
  EXPECT_EQ(showAt(11, n(0)), "Zero");
  EXPECT_EQ(KernTest::shown(std::vector<Peano>{n(0), n(1)}), "[Zero,Succ Zero]");
  std::ostringstream os;
  os << n(2);
  EXPECT_EQ(os.str(), "Succ (Succ Zero)");
}

// The text of infinity is endless; its prefix comes through a sink that stops.
TEST(PeanoText, APrefixOfTheEndlessText) {
  Kern::String got;
  P::showsPrecTo(0, P::infinity(), [&got](Kern::StringView s) {
    got.append(s);
    // Returning false stops the writer. Each piece is appended whole before the size test, so got
    // can pass 20 characters and is cut below: three times "Succ (" is 18, then "Su".
    return got.size() < 20;
  });
  EXPECT_EQ(Kern::toUtf8(Kern::StringView(got).substr(0, 20)), "Succ (Succ (Succ (Su");
  // The prefix of a Succ comes before its field is looked at.
  Kern::String head;
  P::showsPrecTo(0, Peano::succ(bottom()), [&head](Kern::StringView s) {
    head.append(s);
    return false;
  });
  EXPECT_EQ(Kern::toUtf8(head), "Succ ");
}

TEST(PeanoText, Reads) {
  const auto one = [](const char* s) { return Kern::readMaybe<Peano>(std::string_view(s)); };
  ASSERT_TRUE(one("Succ (Succ Zero)"));
  EXPECT_EQ(P::fromEnum(*one("Succ (Succ Zero)")), 2);
  ASSERT_TRUE(one("((Zero))"));
  EXPECT_TRUE(one("((Zero))")->isZero());
  EXPECT_TRUE(one(" Zero"));
  // The field is read at precedence 11, where a bare Succ is not accepted.
  EXPECT_FALSE(one("Succ Succ Zero"));
  EXPECT_FALSE(one("succ Zero"));
  // With the text left over, and at precedence 11.
  const auto rs = Kern::readsPrec<Peano>(0, Kern::StringView(U"Succ Zero rest"));
  ASSERT_FALSE(rs.empty());
  EXPECT_EQ(P::fromEnum(rs.front().first), 1);
  // The leftover keeps its leading space: nothing past the last token is consumed.
  EXPECT_EQ(Kern::toUtf8(rs.front().second), " rest");
  EXPECT_TRUE(Kern::readsPrec<Peano>(11, Kern::StringView(U"Succ Zero")).empty());
  EXPECT_FALSE(Kern::readsPrec<Peano>(11, Kern::StringView(U"(Succ Zero)")).empty());
  for (std::int64_t k : {0, 1, 5, 40}) EXPECT_EQ(P::fromEnum(Kern::read<Peano>(std::string_view(showAt(0, n(k))))), k);
  // Outside text nested past kern's reading bound has no parse.
  std::string deep;
  for (int i = 0; i < 500; ++i) deep += "Succ (";
  deep += "Zero" + std::string(500, ')');
  EXPECT_EQ(P::fromEnum(Kern::read<Peano>(std::string_view(deep))), 500);
  std::string deeper;
  for (int i = 0; i < 5000; ++i) deeper += "Succ (";
  deeper += "Zero" + std::string(5000, ')');
  EXPECT_FALSE(Kern::readMaybe<Peano>(std::string_view(deeper)));
  // The first extraction has to stop after the closing parenthesis, leaving " Zero" for b.
  std::istringstream is("Succ (Succ Zero) Zero");
  Peano a, b;
  is >> a >> b;
  EXPECT_EQ(P::fromEnum(a), 2);
  EXPECT_TRUE(b.isZero());
}

TEST(PeanoText, GenericDescription) {
  using D = Data::Data::Data<Peano>;
  EXPECT_EQ(Data::Data::showConstr(D::toConstr(n(5))), "Succ");
  // Constructor indices count from 1, while toConstr picks the entry of constrs by 0 or 1.
  EXPECT_EQ(Data::Data::constrIndex(D::toConstr(n(5))), 2);
  EXPECT_EQ(Data::Data::constrIndex(D::toConstr(n(0))), 1);
  // dataTypeOf ignores its argument, so even bottom raises nothing here.
  EXPECT_EQ(Data::Data::dataTypeName(D::dataTypeOf(bottom())), "Data.Peano.Peano");
  // One result comes back per direct child, so Succ yields one and Zero none.
  EXPECT_EQ(D::gmapQ<int>([](const auto&) { return 1; }, n(1)).size(), 1U);
  EXPECT_TRUE(D::gmapQ<int>([](const auto&) { return 1; }, n(0)).empty());
  EXPECT_EQ(Kern::toUtf8(Kern::Type::showTypeable(Kern::Type::TypeRepOf<Peano>::get())), "Peano");
}

}  // namespace
