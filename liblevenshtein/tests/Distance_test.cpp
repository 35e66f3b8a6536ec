/*
 * Checks that the public functions, the bit vectors, the full matrix and the rows give the same
 * two distances. Expected values come from short cases with known results and, for random strings
 * and random cost functions, from a plain table recurrence. Further tests fix what a caller can
 * observe besides the result: which cost fields are forced, the order of cost calls, the
 * exceptions for wrong or huge lengths, and the memory taken. The random generators start from
 * fixed seeds.
 */
#include <Family/levenshtein.hpp>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "ForkChild.hpp"
#include "KernTest.hpp"

namespace E = Text::EditDistance;
using E::ConstantCost;
using E::Costs;
using E::EditCosts;
using E::Int;
using E::VariableCost;
using Kern::Char;
using Kern::String;

namespace {

const EditCosts& unit() { return E::defaultEditCosts(); }

// A cost field that raises as soon as it is forced. Put into a model, it proves that a computation
// which returns normally never read that field.
template <class Op>
Kern::Lazy<Costs<Op>> undefinedCosts() {
  return Kern::Lazy<Costs<Op>>::defer([]() -> Costs<Op> { Kern::undefined(); });
}

// The plain recurrence over the whole table, as a reference.
Int reference(const EditCosts& c, const String& a, const String& b, bool restricted) {
  // d[i][j] is the distance between the first i characters of a and the first j of b. The strings
  // count from 0, so character i is a[i - 1].
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<Int>> d(n + 1, std::vector<Int>(m + 1, 0));
  for (std::size_t i = 1; i <= n; ++i) d[i][0] = d[i - 1][0] + E::deletionCost(c, a[i - 1]);
  for (std::size_t j = 1; j <= m; ++j) d[0][j] = d[0][j - 1] + E::insertionCost(c, b[j - 1]);
  for (std::size_t j = 1; j <= m; ++j)
    for (std::size_t i = 1; i <= n; ++i) {
      // These are plain signed additions, without the wrap-around of addCost, so the reference
      // suits only costs whose sums stay within 64 bits.
      Int v = std::min(d[i - 1][j] + E::deletionCost(c, a[i - 1]), d[i][j - 1] + E::insertionCost(c, b[j - 1]));
      v = std::min(v, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : E::substitutionCost(c, a[i - 1], b[j - 1])));
      // The candidate is tried for equal neighbours too: aa against aa meets the condition at (2,
      // 2), just as in the matrix and the rows.
      if (restricted && i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        v = std::min(v, d[i - 2][j - 2] + E::transpositionCost(c, a[i - 1], b[j - 1]));
      d[i][j] = v;
    }
  return d[n][m];
}

// The index is the number of the form, which failure messages print as "form k".
struct All {
  Int lev[4];
  Int rdl[4];
};
// Public, bit vectors, full matrix, rows.
All allForms(const EditCosts& c, const String& a, const String& b) {
  // The bit vectors take no cost model and count each edit as 1, so the four entries can be
  // expected to agree only when c costs 1 throughout, as unit() does.
  return {{E::levenshteinDistance(c, a, b), E::Bits::levenshteinDistance(a, b),
           E::SquareSTUArray::levenshteinDistance(c, a, b), E::STUArray::levenshteinDistance(c, a, b)},
          {E::restrictedDamerauLevenshteinDistance(c, a, b), E::Bits::restrictedDamerauLevenshteinDistance(a, b),
           E::SquareSTUArray::restrictedDamerauLevenshteinDistance(c, a, b),
           E::STUArray::restrictedDamerauLevenshteinDistance(c, a, b)}};
}

// The alphabet must not be empty, since its size is the divisor; n = 0 gives an empty string.
String randomString(std::mt19937_64& g, std::size_t n, const String& alphabet) {
  String s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(alphabet[g() % alphabet.size()]);
  return s;
}

}  // namespace

TEST(Distances, UnitCostExamplesAgreeInEveryForm) {
  struct Case {
    std::u32string a, b;
    Int lev, rdl;
  };
  // The runs of 64 and 65 characters lie on either side of the one-word limit of the bit vectors.
  // The pair ca / abc separates the restricted distance, 3, from the unrestricted one, which would
  // reach 2 by swapping to ac and then inserting b between the swapped characters.
  const std::vector<Case> cases = {
      {U"", U"", 0, 0},
      {U"", U"abc", 3, 3},
      {U"abc", U"", 3, 3},
      {U"same", U"same", 0, 0},
      {U"ab", U"ba", 2, 1},
      {U"abc", U"acb", 2, 1},
      {U"abcd", U"acbd", 2, 1},
      {U"abcdef", U"badcfe", 4, 3},
      {U"ca", U"abc", 3, 3},
      {U"saturday", U"sunday", 3, 3},
      {U"flaw", U"lawn", 2, 2},
      {String(64, U'a'), String(64, U'b'), 64, 64},
      {String(64, U'a'), String(65, U'a'), 1, 1},
      {String(), String(65, U'x'), 65, 65},
      {String(), String(64, U'x'), 64, 64},
      {U"\u00e9\u4e2d\U0001F600", U"\u4e2d\u00e9\U0001F600", 2, 1},
  };
  for (const Case& c : cases) {
    const All got = allForms(unit(), c.a, c.b);
    // With unit costs a deletion one way is an insertion the other way, so both distances must be
    // symmetric. The swap also changes which string the bit vectors take as the pattern when the
    // lengths differ.
    const All swapped = allForms(unit(), c.b, c.a);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(got.lev[k], c.lev) << KernTest::utf8(c.a) << " / " << KernTest::utf8(c.b) << " form " << k;
      EXPECT_EQ(got.rdl[k], c.rdl) << KernTest::utf8(c.a) << " / " << KernTest::utf8(c.b) << " form " << k;
      EXPECT_EQ(swapped.lev[k], c.lev);
      EXPECT_EQ(swapped.rdl[k], c.rdl);
    }
  }
  // UTF-8 text and other sequences of code points give the same.
  EXPECT_EQ(E::levenshteinDistance(unit(), "saturday", "sunday"), 3);
  // The first operand is two code points in three bytes. Compared byte by byte the result would be
  // 2, so the 1 shows that the text is decoded before the swap is looked for.
  EXPECT_EQ(E::restrictedDamerauLevenshteinDistance(unit(), "\xc3\xa9x", "x\xc3\xa9"), 1);
  EXPECT_EQ(E::Bits::levenshteinDistance(std::string("kitten"), std::string("sitting")), 3);
  // The vector does not convert to a Kern::StringView, so this call goes through the template for
  // other sequences; one such operand is enough to select it.
  EXPECT_EQ(E::STUArray::levenshteinDistance(unit(), std::vector<char32_t>{U'a', U'b'}, U"ba"), 2);
}

TEST(Distances, TheChoiceOfAlgorithm) {
  // This model costs the same as the default one but holds a function in the deletion field, which
  // isDefaultEditCosts refuses by its kind.
  const EditCosts oneAsFunction(VariableCost([](Char) -> Int { return 1; }), ConstantCost{1}, ConstantCost{1},
                                ConstantCost{1});
  const EditCosts fiveTranspositions(ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, ConstantCost{5});
  struct Case {
    Int len1, len2;
    bool bits;
  };
  // With default costs the bit vectors are expected when both lengths are at most 64 or both are
  // above it. A pair on different sides, such as 64 and 65, is expected not to take them, in
  // either order.
  for (const Case& c : {Case{0, 0, true}, Case{64, 64, true}, Case{0, 64, true}, Case{0, 65, false},
                        Case{64, 65, false}, Case{65, 64, false}, Case{65, 100, true}, Case{100, 65, true}}) {
    EXPECT_EQ(E::detail::takesBitVectors(unit(), c.len1, c.len2), c.bits) << c.len1 << " " << c.len2;
    EXPECT_FALSE(E::detail::takesBitVectors(oneAsFunction, c.len1, c.len2));
    EXPECT_FALSE(E::detail::takesBitVectors(fiveTranspositions, c.len1, c.len2));
  }
  // Equal in value to the defaults, so the same distances.
  EXPECT_EQ(E::levenshteinDistance(oneAsFunction, U"abcdef", U"badcfe"), 4);
  // Three swaps of neighbours, ab, cd and ef, cost 1 each.
  EXPECT_EQ(E::restrictedDamerauLevenshteinDistance(oneAsFunction, U"abcdef", U"badcfe"), 3);
  EXPECT_EQ(E::levenshteinDistance(fiveTranspositions, U"ab", U"ba"), 2);
  // The swap at 5 loses to two substitutions at 1 each, so the restricted distance falls back to
  // the Levenshtein value.
  EXPECT_EQ(E::restrictedDamerauLevenshteinDistance(fiveTranspositions, U"ab", U"ba"), 2);
}

TEST(Distances, WhichCostFieldsAreForced) {
  // The first three fields are the constant 1, so the default test cannot stop before the fourth,
  // which raises even though plain Levenshtein has no use for it.
  const EditCosts noTransposition(ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, undefinedCosts<E::CharPair>());
  // The public function's default test reaches the transposition field.
  EXPECT_EQ(KernTest::errorText([&] { (void)E::levenshteinDistance(noTransposition, U"ab", U"ba"); }),
            "Prelude.undefined");
  // The dynamic-programming Levenshtein forms never look at it.
  EXPECT_EQ(E::SquareSTUArray::levenshteinDistance(noTransposition, U"ab", U"ba"), 2);
  EXPECT_EQ(E::STUArray::levenshteinDistance(noTransposition, U"ab", U"ba"), 2);
  // The pair ab / ba has a swapped pair at cell (2, 2), and only there is the transposition field
  // forced; strings without such a pair would pass.
  EXPECT_EQ(KernTest::errorText([&] { (void)E::STUArray::restrictedDamerauLevenshteinDistance(noTransposition, U"ab", U"ba"); }),
            "Prelude.undefined");
  // Costs never consulted are never forced: no deletion for an empty s1, no
  // substitution for equal characters.
  const EditCosts onlyInsertions(undefinedCosts<Char>(), ConstantCost{2}, undefinedCosts<E::CharPair>(),
                                 undefinedCosts<E::CharPair>());
  // With an empty s1 the loops over its characters do not run, which leaves three insertions at 2
  // each.
  EXPECT_EQ(E::SquareSTUArray::restrictedDamerauLevenshteinDistance(onlyInsertions, U"", U"abc"), 6);
  EXPECT_EQ(E::STUArray::levenshteinDistance(onlyInsertions, U"", U"abc"), 6);
  // The public function forces the deletion field first.
  EXPECT_EQ(KernTest::errorText([&] { (void)E::levenshteinDistance(onlyInsertions, U"", U""); }),
            "Prelude.undefined");
}

TEST(Distances, CostCallOrders) {
  using Calls = std::vector<E::CharPair>;
  // The callable holds a reference to the vector, so copies of it made inside the cost model still
  // record into the same list. The vector must outlive the model.
  auto recording = [](Calls& calls, Int cost) {
    return VariableCost([&calls, cost](const E::CharPair& p) -> Int {
      calls.push_back(p);
      return cost;
    });
  };
  using DP = Int (*)(const EditCosts&, Kern::StringView, Kern::StringView);
  const DP restricted[] = {&E::SquareSTUArray::restrictedDamerauLevenshteinDistance,
                           &E::STUArray::restrictedDamerauLevenshteinDistance};
  const DP levenshtein[] = {&E::SquareSTUArray::levenshteinDistance, &E::STUArray::levenshteinDistance};
  for (int k = 0; k < 2; ++k) {
    Calls subs, trans;
    const EditCosts c(ConstantCost{1}, ConstantCost{1}, recording(subs, 1), recording(trans, 1));
    EXPECT_EQ(levenshtein[k](c, U"ab", U"cd"), 2);
    // The order is row by row: all characters of the first string against c, then all against d.
    // Filling the table by columns would give the same distance but fail here.
    EXPECT_EQ(subs, (Calls{{U'a', U'c'}, {U'b', U'c'}, {U'a', U'd'}, {U'b', U'd'}}));
    EXPECT_TRUE(trans.empty());

    subs.clear();
    EXPECT_EQ(restricted[k](c, U"xy", U"yx"), 1);
    // Cells (2, 1) and (1, 2) compare equal characters and call nothing. At (2, 2) the
    // substitution is still consulted, before the transposition that then wins with 1 against 2.
    EXPECT_EQ(subs, (Calls{{U'x', U'y'}, {U'y', U'x'}}));
    EXPECT_EQ(trans, (Calls{{U'y', U'x'}}));

    subs.clear();
    trans.clear();
    EXPECT_EQ(restricted[k](c, U"aa", U"aa"), 0);
    EXPECT_TRUE(subs.empty());
    // Equal neighbours count as a swapped pair, so the cost is asked for once, at (2, 2), although
    // its 1 loses to the free match at 0.
    EXPECT_EQ(trans, (Calls{{U'a', U'a'}}));

    // The transposition candidate competes with the free match.
    const EditCosts negative(ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, ConstantCost{-5});
    // At (2, 2) the candidates are 0 from the match and 0 - 5 from the transposition. A shortcut
    // that skipped the transposition for equal characters would return 0.
    EXPECT_EQ(restricted[k](negative, U"aa", U"aa"), -5);
  }
}

TEST(Distances, CostModelsOnTheDynamicProgrammingForms) {
  // Only inserting b is dear, so the empty string to ab costs 1 + 5 = 6; a cost looked up for the
  // wrong character would change the sum.
  const EditCosts perCharacter(ConstantCost{1}, VariableCost([](Char x) -> Int { return x == U'b' ? 5 : 1; }),
                               ConstantCost{1}, ConstantCost{1});
  const EditCosts deleteThree(ConstantCost{3}, ConstantCost{1}, ConstantCost{1}, ConstantCost{1});
  const EditCosts deleteMinusOne(ConstantCost{-1}, ConstantCost{1}, ConstantCost{1}, ConstantCost{1});
  const EditCosts delOneInsTwo(ConstantCost{1}, ConstantCost{2}, ConstantCost{1}, ConstantCost{1});
  const EditCosts freeSubstitution(ConstantCost{1}, ConstantCost{1}, ConstantCost{0}, ConstantCost{1});
  // Sums wrap around at 64 bits.
  const EditCosts huge(ConstantCost{INT64_MAX}, ConstantCost{1}, ConstantCost{1}, ConstantCost{1});
  struct Case {
    const EditCosts* costs;
    std::u32string a, b;
    Int want;
  };
  const std::vector<Case> cases = {
      {&perCharacter, U"", U"ab", 6},   {&deleteThree, U"abc", U"", 9},      {&deleteMinusOne, U"abc", U"", -3},
      {&delOneInsTwo, U"a", U"", 1},    {&delOneInsTwo, U"", U"a", 2},       {&freeSubstitution, U"abcd", U"wxyz", 0},
      {&huge, U"ab", U"", -2},
  };
  for (const Case& c : cases)
    for (bool r : {false, true}) {
      const Int want = c.want;
      using F = Int (*)(const EditCosts&, Kern::StringView, Kern::StringView);
      // Each function is overloaded for code points and UTF-8 text; the cast to F picks the
      // code-point overload.
      const F m = r ? static_cast<F>(&E::SquareSTUArray::restrictedDamerauLevenshteinDistance)
                    : static_cast<F>(&E::SquareSTUArray::levenshteinDistance);
      const F w = r ? static_cast<F>(&E::STUArray::restrictedDamerauLevenshteinDistance)
                    : static_cast<F>(&E::STUArray::levenshteinDistance);
      const F p = r ? static_cast<F>(&E::restrictedDamerauLevenshteinDistance)
                    : static_cast<F>(&E::levenshteinDistance);
      for (F f : {m, w, p})
        EXPECT_EQ(f(*c.costs, c.a, c.b), want) << KernTest::utf8(c.a) << " / " << KernTest::utf8(c.b) << " " << r;
    }
}

TEST(Distances, LengthsThatDoNotMatchTheirStrings) {
  using F = Int (*)(const EditCosts&, Int, Int, Kern::StringView, Kern::StringView);
  const F forms[] = {&E::SquareSTUArray::levenshteinDistanceWithLengths,
                     &E::SquareSTUArray::restrictedDamerauLevenshteinDistanceWithLengths,
                     &E::STUArray::levenshteinDistanceWithLengths,
                     &E::STUArray::restrictedDamerauLevenshteinDistanceWithLengths};
  for (F f : forms) {
    // Correct lengths serve as the control: the same strings give a distance, so the errors below
    // come from the lengths alone.
    EXPECT_EQ(f(unit(), 3, 2, U"abc", U"ab"), 1);
    EXPECT_EQ(KernTest::errorText([&] { (void)f(unit(), 2, 2, U"abc", U"ab"); }),
              "Text.EditDistance.ArrayUtilities.stringToArray: length 2 given for a string of 3 characters");
    EXPECT_EQ(KernTest::errorText([&] { (void)f(unit(), 3, 5, U"abc", U"ab"); }),
              "Text.EditDistance.ArrayUtilities.stringToArray: length 5 given for a string of 2 characters");
    EXPECT_EQ(KernTest::errorText([&] { (void)f(unit(), -1, 0, U"", U""); }),
              "Text.EditDistance.ArrayUtilities.stringToArray: length -1 given for a string of 0 characters");
    // The size rule first: no array is made for a length of 2^61.
    EXPECT_EQ(KernTest::errorText([&] { (void)f(unit(), Int{1} << 61, 2, U"abc", U"ab"); }),
              "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
    // The length of s1 passes here, so the error is about s2. At 4 bytes per character, 2^61
    // characters make 2^63 bytes, one more than the largest Int.
    EXPECT_EQ(KernTest::errorText([&] { (void)f(unit(), 3, Int{1} << 61, U"abc", U"ab"); }),
              "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  }
  // The UTF-8 forms count code points.
  EXPECT_EQ(E::STUArray::levenshteinDistanceWithLengths(unit(), 2, 1, "\xc3\xa9x", "x"), 1);
}

TEST(Distances, BitVectorsUseTheLengthsAsGiven) {
  namespace B = E::Bits;
  // An empty pattern returns n as stated, 5, although the text has 3 characters.
  EXPECT_EQ(B::levenshteinDistanceWithLengths(0, 5, U"", U"abc"), 5);
  // A negative length raises nothing when the pattern is empty, because the result is then n
  // before the mask is needed.
  EXPECT_EQ(B::levenshteinDistanceWithLengths(-1, 3, U"", U"abc"), 3);
  EXPECT_EQ(KernTest::errorText([] { (void)B::levenshteinDistanceWithLengths(-1, 3, U"a", U"abc"); }),
            "Negative exponent");
  EXPECT_EQ(KernTest::errorText([] { (void)B::restrictedDamerauLevenshteinDistanceWithLengths(-1, 3, U"a", U""); }),
            "Negative exponent");
  // A try block takes the place of EXPECT_THROW because the kind of the exception has to be
  // examined as well.
  try {
    (void)B::levenshteinDistanceWithLengths(0, 3, U"a", U"abc");
    ADD_FAILURE() << "no exception";
  } catch (const Kern::ArithException& e) {
    EXPECT_EQ(e.kind(), Kern::ArithException::Kind::Overflow);
  }
  // With an empty text no step runs, so the starting distance, the stated m = 0, comes back and
  // nothing raises.
  EXPECT_EQ(B::levenshteinDistanceWithLengths(0, 3, U"a", U""), 0);
  // On equal lengths the first string is the pattern: its length is the start.
  EXPECT_EQ(B::levenshteinDistanceWithLengths(2, 2, U"ab", U""), 2);
  EXPECT_EQ(B::levenshteinDistanceWithLengths(2, 2, U"", U"ab"), 2);
  // Lengths that lie: the walks stay within the strings (the address checker
  // watches), in the word form and in the block form.
  const String longer(300, U'q');
  // The results are dropped because wrong lengths give distances without meaning; only an access
  // outside a string could be reported here. The lengths lie below, at and above 64, which reaches
  // both forms.
  for (Int m : {Int{1}, Int{40}, Int{64}, Int{65}, Int{500}})
    for (Int n : {Int{2}, Int{64}, Int{70}, Int{1000}}) {
      (void)B::levenshteinDistanceWithLengths(m, n, U"abc", longer);
      (void)B::restrictedDamerauLevenshteinDistanceWithLengths(m, n, longer, U"xyz");
    }
}

TEST(Distances, RandomStringsAgreeWithTheReference) {
  std::mt19937_64 g(43);
  // Two or four letters give many matches and swapped pairs, the full alphabet few. The last set
  // holds characters of one to four UTF-8 bytes, so the UTF-8 calls below must decode, while the
  // other sets stay ASCII.
  const String alphabets[] = {U"ab", U"abcd", U"abcdefghijklmnopqrstuvwxyz", U"a\u00e9\u4e2d\U0001F600\u0100"};
  for (int round = 0; round < 600; ++round) {
    const String& alpha = alphabets[round % 4];
    // Lengths run from 0 to 200, which is up to four 64-bit blocks. Every third round uses equal
    // lengths, where the first string is the pattern.
    const std::size_t n1 = g() % 201, n2 = round % 3 == 0 ? n1 : g() % 201;
    String a = randomString(g, n1, alpha), b = randomString(g, n2, alpha);
    if (round % 3 == 0)  // similar strings: a few swaps of neighbours
      for (int k = 0; k < 3 && b.size() > 1; ++k) {
        // The size is at least 2 here, so the divisor is not zero and i + 1 stays within b.
        const std::size_t i = g() % (b.size() - 1);
        std::swap(b[i], b[i + 1]);
      }
    const All got = allForms(unit(), a, b);
    const Int lev = reference(unit(), a, b, false), rdl = reference(unit(), a, b, true);
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(got.lev[k], lev) << "form " << k << ": " << KernTest::utf8(a) << " / " << KernTest::utf8(b);
      ASSERT_EQ(got.rdl[k], rdl) << "form " << k << ": " << KernTest::utf8(a) << " / " << KernTest::utf8(b);
    }
    ASSERT_EQ(E::levenshteinDistance(unit(), b, a), lev);
    ASSERT_EQ(E::restrictedDamerauLevenshteinDistance(unit(), b, a), rdl);
    // The UTF-8 forms, over the same text.
    ASSERT_EQ(E::levenshteinDistance(unit(), Kern::toUtf8(a), Kern::toUtf8(b)), lev);
    ASSERT_EQ(E::Bits::restrictedDamerauLevenshteinDistance(Kern::toUtf8(a), Kern::toUtf8(b)), rdl);
    // The Levenshtein distance is a metric: the triangle through a third string.
    const String c = randomString(g, g() % 80, alpha);
    // This holds for Levenshtein only. The restricted distance breaks it: ca to ac costs 1 and ac
    // to abc costs 1, but ca to abc costs 3.
    ASSERT_LE(lev, E::levenshteinDistance(unit(), a, c) + E::levenshteinDistance(unit(), c, b));
  }
}

TEST(Distances, RandomCostFunctionsAgreeWithTheReference) {
  std::mt19937_64 g(7);
  for (int round = 0; round < 200; ++round) {
    const std::uint64_t salt = g();
    // Costs run from -1 to 5 here and from -2 to 6 for pairs, so a cell may be lower than the
    // cells it comes from, and shortcuts that assume costs of at least 0 would show.
    auto one = [salt](Char x) -> Int { return static_cast<Int>((x * 2654435761u ^ salt) % 7) - 1; };
    auto two = [salt](const E::CharPair& p) -> Int {
      return static_cast<Int>(((p.first * 31 + p.second) * 2654435761u ^ (salt >> 7)) % 9) - 2;
    };
    // Insertion sees the next character and transposition the reversed pair, so each of the four
    // fields is a different function. A kernel that mixes up two fields or the order of a pair
    // gives a different distance.
    const EditCosts c{VariableCost{one}, VariableCost{[one](Char x) { return one(x + 1); }}, VariableCost{two},
                      VariableCost{[two](const E::CharPair& p) { return two({p.second, p.first}) + 1; }}};
    const String a = randomString(g, g() % 40, U"abcde"), b = randomString(g, g() % 40, U"abcde");
    for (bool r : {false, true}) {
      const Int want = reference(c, a, b, r);
      const Int matrix = r ? E::SquareSTUArray::restrictedDamerauLevenshteinDistance(c, a, b)
                           : E::SquareSTUArray::levenshteinDistance(c, a, b);
      const Int rows =
          r ? E::STUArray::restrictedDamerauLevenshteinDistance(c, a, b) : E::STUArray::levenshteinDistance(c, a, b);
      const Int pub = r ? E::restrictedDamerauLevenshteinDistance(c, a, b) : E::levenshteinDistance(c, a, b);
      ASSERT_EQ(matrix, want) << KernTest::utf8(a) << " / " << KernTest::utf8(b) << " " << r;
      ASSERT_EQ(rows, want);
      ASSERT_EQ(pub, want);
    }
  }
}

TEST(Distances, BitVectorLengthsBeyondAnyMemoryAreRefused) {
  // Patterns of many distinct characters with stated lengths whose state (and
  // a table of characters x blocks) no memory holds: refused before anything
  // is allocated or written, whichever string is the pattern.
  auto codes = [](char32_t first, std::size_t count) {
    // The code points are consecutive and therefore distinct, so each character of the pattern
    // needs masks of its own.
    String s;
    for (std::size_t i = 0; i < count; ++i) s.push_back(first + static_cast<char32_t>(i));
    return s;
  };
  struct Case {
    String pattern;
    Int length;
  };
  // A length of INT64_MAX needs 2^57 blocks. With 127 characters, 128 x 2^57 is exactly 2^64,
  // which is 0 in 64 bits; with 126 the product stays just below. The last case takes 2^53 blocks
  // of 16 bytes, 2^57 bytes in all, beyond the limit of 2^56.
  const std::vector<Case> cases = {
      {codes(1, 127), INT64_MAX},
      {codes(1, 126), INT64_MAX},
      {codes(0, 256), 4593741714853740544},       // 257 x its blocks is 2^64 + 256
      {codes(0x4E00, 300), 3922231298064489408},  // 301 x its blocks is 2^64 + 131
      {U"abc", Int{1} << 59},
  };
  using F = Int (*)(Int, Int, Kern::StringView, Kern::StringView);
  const F forms[] = {&E::Bits::levenshteinDistanceWithLengths,
                     &E::Bits::restrictedDamerauLevenshteinDistanceWithLengths};
  for (const Case& c : cases)
    for (F f : forms) {
      // Both stated lengths are equal, so the first string is the pattern. The next call makes the
      // short string the pattern under the same huge length.
      EXPECT_THROW((void)f(c.length, c.length, c.pattern, U"abc"), std::bad_alloc) << c.length;
      EXPECT_THROW((void)f(c.length, c.length, U"abc", c.pattern), std::bad_alloc) << c.length;
    }
  EXPECT_THROW(
      (void)E::Bits::levenshteinDistanceWithLengths(INT64_MAX, INT64_MAX, Kern::toUtf8(codes(0x4E00, 300)), "abc"),
      std::bad_alloc);
}

TEST(Distances, BitVectorsOverLargeAlphabetsAgreeWithTheReference) {
  // Patterns of more than 256 distinct characters, and stated lengths far
  // beyond their patterns, keep only the masks of the blocks a character
  // occurs in: the distances are the same.
  std::mt19937_64 g(11);
  String many;
  for (char32_t c = 0; c < 3000; ++c) many.push_back(c < 200 ? c : 0x4E00 + c);
  // The first 400 characters include both ranges, 200 low code points and 200 above 0x4E00, and
  // still number more than 256.
  const String few = many.substr(0, 400);
  for (int round = 0; round < 12; ++round) {
    const String& alpha = round % 2 == 0 ? many : few;
    // Lengths of 350 to 549 take six to nine blocks, so a character drawn from 3000 is absent from
    // most blocks of the pattern.
    const String a = randomString(g, 350 + g() % 200, alpha), b = randomString(g, 350 + g() % 200, alpha);
    const Int lev = reference(unit(), a, b, false), rdl = reference(unit(), a, b, true);
    ASSERT_EQ(E::Bits::levenshteinDistance(a, b), lev) << round;
    ASSERT_EQ(E::Bits::levenshteinDistance(b, a), lev) << round;
    ASSERT_EQ(E::Bits::restrictedDamerauLevenshteinDistance(a, b), rdl) << round;
    ASSERT_EQ(E::Bits::restrictedDamerauLevenshteinDistance(b, a), rdl) << round;
  }
  // A stated length m beyond the pattern counts as the pattern followed by
  // characters found nowhere; the text is walked as it is.
  const char32_t nowhere = 0x10FFFF;
  for (Int m : {Int{100}, Int{200}, Int{5000}})
    for (const String& p : {String(U"abc"), randomString(g, 90, few)}) {
      const String t = randomString(g, 70, U"abcdefgh") + randomString(g, 20, few);
      String padded = p;
      padded.resize(static_cast<std::size_t>(m), nowhere);
      // The length m is stated for the text as well, so that the tie keeps p the pattern. The true
      // text length, 90, is below each m and would make t the pattern.
      EXPECT_EQ(E::Bits::levenshteinDistanceWithLengths(m, m, p, t), reference(unit(), padded, t, false)) << m;
      EXPECT_EQ(E::Bits::restrictedDamerauLevenshteinDistanceWithLengths(m, m, p, t),
                reference(unit(), padded, t, true))
          << m;
    }
}

TEST(Distances, BitVectorMemoryGrowsWithTheLengthNotTheAlphabet) {
  // Two sequences of 2 x 10^5 distinct code points (token numbers, say)
  // within 1 GiB of address space, where masks of characters x blocks would
  // take 5 GB. The child exits with 1 for a wrong distance, 2 when memory
  // runs out.
  if (KernTest::underAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  // The limit on address space applies to a whole process, so it is set in a child and leaves the
  // other tests alone.
  const std::string how = KernTest::runInChild(
      []() -> int {
        const rlimit as{rlim_t{1} << 30, rlim_t{1} << 30};
        // Exit code 3 means that the limit could not be set, which says nothing about the distance
        // code.
        if (::setrlimit(RLIMIT_AS, &as) != 0) return 3;
        try {
          // At 64 positions a block this is 3125 blocks; times 200000 characters that makes 6.25 x
          // 10^8 words of 8 bytes, the 5 GB mentioned above.
          const std::size_t n = 200000;
          std::vector<char32_t> a(n), b(n);
          for (std::size_t i = 0; i < n; ++i) {
            a[i] = static_cast<char32_t>(0x10000 + i);
            b[i] = static_cast<char32_t>(0x10000 + i + 1);  // the first deleted, one more at the end
          }
          if (E::levenshteinDistance(unit(), a, b) != 2) return 1;
          // The first quarter of b equals a from its second element on, so after one swap of
          // neighbours the restricted distance to that stretch of a is 1.
          b.resize(n / 4);
          std::swap(b[10], b[11]);
          if (E::Bits::restrictedDamerauLevenshteinDistance(
                  b, std::vector<char32_t>(a.begin() + 1, a.begin() + n / 4 + 1)) != 1)
            return 1;
        } catch (const std::bad_alloc&) {
          return 2;
        }
        return 0;
      },
      std::chrono::seconds(120));
  EXPECT_EQ(how, "");
}
