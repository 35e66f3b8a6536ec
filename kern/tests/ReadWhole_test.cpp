// Whole-text reading: its errors and messages, and shown values read back.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Show.hpp>

#include "ReadTest.hpp"

using namespace Kern;
using ReadTest::parses;
using ReadTest::Twice;

// ---- whole-text reading ----------------------------------------------------------------
TEST(ReadWhole, ErrorsAndMessages) {
  EXPECT_EQ(readEither<int>(U" 12 "), (Either<std::string, int>(Right(12))));
  // The number alone would parse; it is the leftover "x" that turns the result into an error,
  // whereas the blanks around 12 above are accepted.
  EXPECT_EQ(readEither<int>(U"12 x"), (Either<std::string, int>(Left(std::string("Prelude.read: no parse")))));
  EXPECT_EQ(readEither<Twice>(U"x"), (Either<std::string, Twice>(Left(std::string("Prelude.read: ambiguous parse")))));
  // readMaybe gives the same empty result for an ambiguous text as for one without a parse;
  // readEither is the one that tells them apart.
  EXPECT_EQ(readMaybe<Twice>(U"x"), std::nullopt);
  EXPECT_EQ(reads<Twice>(U"x y").size(), 2u);

  try {
    read<int>(U"nope");
    // Reached when read returns instead of throwing; without it a read that wrongly succeeds would
    // pass unnoticed.
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Prelude.read: no parse");
    EXPECT_FALSE(e.callStack().has_value());
  }
  try {
    read<Twice>(U"x");
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Prelude.read: ambiguous parse");
  }
  // UTF-8 input.
  EXPECT_EQ(read<String>(std::string_view("\"\xCE\xBB\"")), String(U"\u03bb"));
  EXPECT_EQ(readMaybe<int>(std::string_view(" 7\n")), std::optional<int>(7));
  EXPECT_EQ(readEither<int>(std::string_view("")),
            (Either<std::string, int>(Left(std::string("Prelude.read: no parse")))));
  // reads keeps every parse with its rest, and readList reads the list form.
  EXPECT_EQ(parses(reads<int>(U"1 2")), (std::vector<std::pair<int, std::string>>{{1, " 2"}}));
  // The " x" left over does not matter here, because readList returns prefixes with their rests,
  // as reads does.
  EXPECT_EQ(readList<int>(U"[1] x").size(), 1u);
}

TEST(ReadInstances, ShownValuesReadBack) {
  const std::vector<std::optional<Either<int, String>>> v{std::nullopt, Either<int, String>::left(-7),
                                                          Either<int, String>::right(U"q\"\n")};
  // v is const, so decltype alone would name a const type; the qualifier is removed to ask for the
  // plain type that has a reader.
  EXPECT_EQ(read<std::remove_cvref_t<decltype(v)>>(show(v)), v);
  // The values are chosen for their awkward text: a negative fraction, a quote character that
  // needs escaping, and exponents of both signs.
  const std::tuple<bool, Ordering, double, std::pair<Char, std::vector<double>>> t{
      false, Ordering::EQ, -0.5, {U'\'', {1e300, -1e-300}}};
  EXPECT_EQ(read<std::remove_cvref_t<decltype(t)>>(show(t)), t);
  // A negative number inside an optional is a constructor argument, so its shown form has to
  // survive the stricter precedence there.
  const NonEmpty<std::optional<int>> ne{std::optional<int>(-1), {std::nullopt}};
  EXPECT_EQ(read<std::remove_cvref_t<decltype(ne)>>(show(ne)), ne);
}
