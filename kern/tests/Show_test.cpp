/*
 * Compares the text that Kern's Show machinery produces with exact expected strings, for numbers,
 * characters, strings, containers, records and caller-supplied showers. Most tests build a list of
 * got and want pairs through showAt, whose first argument is the precedence of the surrounding
 * context, and pass it to check. That precedence decides the parentheses: a negative number gets
 * them from 7 upwards, a constructor applied to arguments from 11. Floating-point digits are also
 * compared with std::to_chars over many values. Functions that write to a String append to it, so
 * some tests collect several calls in one buffer.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <Kern/Show.hpp>

#include "KernTest.hpp"

namespace {

using Kern::Char;
using Kern::String;

using KernTest::showAt;

struct Case {
  std::string got, want;
};

void check(std::initializer_list<Case> cases) {
  int i = 0;
  for (const auto& c : cases) {
    // All cases fail at the same source line, so the trace supplies the position in the list,
    // counted from 0.
    SCOPED_TRACE(i++);
    EXPECT_EQ(c.got, c.want);
  }
}

static_assert(Kern::Showable<int> && Kern::Showable<std::uint8_t> && Kern::Showable<Char>);
static_assert(Kern::Showable<std::vector<std::optional<std::pair<int, String>>>>);
// Plain char and pointers are rejected, and the check reaches into element types, so a vector of
// pointers is rejected as well.
static_assert(!Kern::Showable<char> && !Kern::Showable<void*> && !Kern::Showable<std::vector<void*>>);

TEST(ShowNumbers, MachineIntegersAndPrecedence) {
  using L = std::numeric_limits<std::int64_t>;
  // Only negative numbers depend on the precedence: -5 is bare at 6 and parenthesised at 7, while
  // 5 stays bare at 11. The minimum is worth its own cases because its magnitude does not fit the
  // signed type, so negating it there would overflow. An 8-bit integer shows as a number, not as a
  // character.
  check({
      {showAt(0, 0), "0"},
      {showAt(0, 5), "5"},
      {showAt(11, 5), "5"},
      {showAt(0, -5), "-5"},
      {showAt(6, -5), "-5"},
      {showAt(7, -5), "(-5)"},
      {showAt(11, -5), "(-5)"},
      {showAt(0, L::min()), "-9223372036854775808"},
      {showAt(7, L::min()), "(-9223372036854775808)"},
      {showAt(0, L::max()), "9223372036854775807"},
      {showAt(0, std::numeric_limits<std::int32_t>::min()), "-2147483648"},
      {showAt(0, std::int8_t{-128}), "-128"},
      {showAt(7, std::int16_t{-32768}), "(-32768)"},
      {showAt(11, std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {showAt(0, std::uint8_t{255}), "255"},
      {showAt(0, 1000000000000LL), "1000000000000"},
  });
}

TEST(ShowNumbers, DoublesUseShortestDigitsAndTheTwoNotations) {
  const double inf = std::numeric_limits<double>::infinity();
  // Magnitudes from 0.1 up to but not including 10^7 use plain notation, others an exponent:
  // 9999999.0 stays plain and 1.0e7 does not. Both notations keep at least one digit after the
  // point. Negative zero counts as negative for parentheses, and NaN shows no sign. The last
  // case's literal is 2^53 + 1, which no double holds; it rounds to 9007199254740992 before it is
  // shown.
  check({
      {showAt(0, 0.0), "0.0"},
      {showAt(0, -0.0), "-0.0"},
      {showAt(7, -0.0), "(-0.0)"},
      {showAt(0, 1.0), "1.0"},
      {showAt(0, 1.5), "1.5"},
      {showAt(0, 0.1), "0.1"},
      {showAt(0, 0.09999999999999999), "9.999999999999999e-2"},
      {showAt(0, 1.0e-2), "1.0e-2"},
      {showAt(0, 1.2345e-5), "1.2345e-5"},
      {showAt(0, 100.0), "100.0"},
      {showAt(0, 1234567.0), "1234567.0"},
      {showAt(0, 9999999.0), "9999999.0"},
      {showAt(0, 1.0e7), "1.0e7"},
      {showAt(0, 123456789.0), "1.23456789e8"},
      {showAt(0, 12345.678), "12345.678"},
      {showAt(0, 1.0e22), "1.0e22"},
      {showAt(0, 0.30000000000000004), "0.30000000000000004"},
      {showAt(0, 5.0e-324), "5.0e-324"},
      {showAt(0, 2.2250738585072014e-308), "2.2250738585072014e-308"},
      {showAt(0, 1.7976931348623157e308), "1.7976931348623157e308"},
      {showAt(0, std::nan("")), "NaN"},
      {showAt(11, -std::nan("")), "NaN"},
      {showAt(0, inf), "Infinity"},
      {showAt(11, inf), "Infinity"},
      {showAt(0, -inf), "-Infinity"},
      {showAt(7, -inf), "(-Infinity)"},
      {showAt(6, -1.5), "-1.5"},
      {showAt(7, -1.5), "(-1.5)"},
      {showAt(7, -1.0e-2), "(-1.0e-2)"},
      // 1e23 lies exactly halfway between two doubles and reads back to the
      // even one, which is this one: the shortest text is "1.0e23".
      {showAt(0, 1.0e23), "1.0e23"},
      {showAt(0, 2.1680894e20), "2.1680894e20"},
      {showAt(0, 9.007199254740993e15), "9.007199254740992e15"},
  });
}

// The significant digits and the decimal exponent of a number's text, in
// either notation: "1.25e-3" and "0.00125" both give ("125", -3).
std::pair<std::string, int> digitsOf(const std::string& text) {
  // The sign is dropped, so the result describes the magnitude alone.
  std::string t = text[0] == '-' ? text.substr(1) : text;
  int exp10 = 0;
  if (const auto e = t.find('e'); e != std::string::npos) {
    // atoi accepts a sign and leading zeros, so the exponent of "1e+07" and that of "1.0e7" both
    // read as 7.
    exp10 = std::atoi(t.c_str() + e + 1);
    t.resize(e);
  }
  const auto dot = t.find('.');
  int intDigits = static_cast<int>(dot == std::string::npos ? t.size() : dot);
  std::string ds = t;
  if (dot != std::string::npos) ds.erase(dot, 1);
  std::size_t lead = 0;
  while (lead + 1 < ds.size() && ds[lead] == '0') ++lead;
  ds.erase(0, lead);
  intDigits -= static_cast<int>(lead);
  while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
  // For "0.00125" there is 1 digit before the point and 3 leading zeros go, giving 1 - 3 - 1 = -3.
  // For "1.25e-3" it is -3 + 1 - 1 = -3. Both trimming loops leave at least one digit.
  return {ds, exp10 + intDigits - 1};
}

// The same digits as the shortest round-trip form, on random bit patterns
// (every magnitude) and on the decimal points that lie on the edges of the
// rounding intervals.
template <class F, class U>
void expectShortestRoundTrip(U seed, int n) {
  for (int i = 0; i < n; ++i) {
    // A xorshift step: a nonzero seed never becomes zero, whereas a zero seed would stay zero and
    // every round would be skipped. U must be at least as wide as F, because the memcpy below
    // reads sizeof x bytes from it.
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    F x;
    std::memcpy(&x, &seed, sizeof x);
    // Infinities and NaN have no digits to compare, and zero is covered by fixed cases elsewhere.
    if (!std::isfinite(x) || x == 0) continue;
    char buf[64];
    // Without a precision argument, to_chars gives the shortest text that reads back to the same
    // value. Its layout differs from Show's, "1e+07" against "1.0e7", so both go through digitsOf.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    ASSERT_EQ(digitsOf(showAt(0, x)), digitsOf(std::string(buf, r.ptr))) << showAt(0, x);
  }
}

TEST(ShowNumbers, DigitsAreTheShortestRoundTripForm) {
  expectShortestRoundTrip<double>(std::uint64_t{0x9E3779B97F4A7C15u}, 200000);
  expectShortestRoundTrip<float>(std::uint32_t{0x9E3779B9u}, 200000);
  // Powers of ten and their neighbours, where the edges of the intervals are decimals.
  for (int e = -320; e <= 308; ++e) {
    const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
    // The neighbours are the adjacent doubles on either side, where one digit too few would
    // already name a different number.
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, std::numeric_limits<double>::infinity())}) {
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
      EXPECT_EQ(digitsOf(showAt(0, x)), digitsOf(std::string(buf, r.ptr))) << e;
      // Reading the text back checks the value itself, including the placing of the point, without
      // going through digitsOf.
      EXPECT_EQ(std::strtod(showAt(0, x).c_str(), nullptr), x) << e;
    }
  }
}

TEST(ShowNumbers, FloatsUseTheShortestFloatDigits) {
  // The digits must be chosen for float precision: 0.1f widened to double would need
  // 0.10000000149011612. The smallest positive float is about 1.4e-45, yet the single digit in
  // 1.0e-45 is enough to identify it.
  check({
      {showAt(0, 0.1f), "0.1"},
      {showAt(0, 3.0f), "3.0"},
      {showAt(0, 1.0e-2f), "1.0e-2"},
      {showAt(0, 1.0e7f), "1.0e7"},
      {showAt(0, 16777216.0f), "1.6777216e7"},
      {showAt(0, 3.4028235e38f), "3.4028235e38"},
      {showAt(0, 1.0e-45f), "1.0e-45"},
      {showAt(0, 0.3f), "0.3"},
      // Halfway between two equally short texts: the even last digit.
      {showAt(0, 2097152.25f), "2097152.2"},
      {showAt(7, -2.5f), "(-2.5)"},
      {showAt(0, -0.0f), "-0.0"},
      {showAt(0, std::numeric_limits<float>::quiet_NaN()), "NaN"},
  });
}

TEST(ShowText, CharacterLiterals) {
  // The single quote is escaped here and the double quote is not; string literals do the reverse.
  // From 128 upwards the code appears in decimal, so 0xD800 gives 55296, and a lone surrogate is
  // shown like any other code.
  check({
      {showAt(0, U'a'), "'a'"},
      {showAt(11, U'a'), "'a'"},
      {showAt(0, U'\''), "'\\''"},
      {showAt(0, U'"'), "'\"'"},
      {showAt(0, U'\\'), "'\\\\'"},
      {showAt(0, U'\n'), "'\\n'"},
      {showAt(0, U'\0'), "'\\NUL'"},
      {showAt(0, Char{0x0E}), "'\\SO'"},
      {showAt(0, Char{0x7F}), "'\\DEL'"},
      {showAt(0, Char{1234}), "'\\1234'"},
      {showAt(0, Char{0xD800}), "'\\55296'"},
      {showAt(0, Char{0x10FFFF}), "'\\1114111'"},
  });
}

TEST(ShowText, EveryControlCharacterEscape) {
  // Indexed by character code, so the order matters: entries 7 to 13 are the one-letter escapes,
  // "a" to "r".
  const char* names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",   "n",
                           "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                           "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  for (Char c = 0; c < 32; ++c) {
    // A string of one character has nothing after the escape, so no separator can appear, even for
    // \SO.
    EXPECT_EQ(showAt(0, String(1, c)), std::string("\"\\") + names[c] + "\"") << static_cast<unsigned>(c);
    EXPECT_EQ(showAt(0, c), std::string("'\\") + names[c] + "'") << static_cast<unsigned>(c);
  }
}

TEST(ShowText, StringLiteralEscapes) {
  // Without the separator, code 14 followed by H would read as \SOH, which is code 1, and 1234
  // followed by 5 as 12345. Code 1 followed by H needs none, as \SOH is already complete. In the
  // last case the C++ literal is split because "\xFF1" would be taken as one hex escape.
  check({
      {showAt(0, String()), "\"\""},
      {showAt(11, String(U"hello world")), "\"hello world\""},
      {showAt(0, String(U" ~")), "\" ~\""},
      {showAt(0, String{0x7F, 0x80, 0xFF, 0x100}), "\"\\DEL\\128\\255\\256\""},
      {showAt(0, String(U"say \"hi\"")), "\"say \\\"hi\\\"\""},
      {showAt(0, String(U"'")), "\"'\""},
      {showAt(0, String(U"a\\b")), "\"a\\\\b\""},
      {showAt(0, String(U"\u00e9t\u00e9")), "\"\\233t\\233\""},
      // The empty escape keeps what follows from extending an escape.
      {showAt(0, String{0x0E, U'H'}), "\"\\SO\\&H\""},
      {showAt(0, String{0x0E, U'h'}), "\"\\SOh\""},
      {showAt(0, String{0x0E, 0x0E}), "\"\\SO\\SO\""},
      {showAt(0, String{0x01, U'H'}), "\"\\SOHH\""},
      {showAt(0, String{1234, U'5'}), "\"\\1234\\&5\""},
      {showAt(0, String{1234, U'a'}), "\"\\1234a\""},
      {showAt(0, String{200, 300}), "\"\\200\\300\""},
      {showAt(0, String{U'\n', U'1'}), "\"\\n1\""},
      {showAt(0, String{U'\\', U'1'}), "\"\\\\1\""},
      {showAt(0, String{0xD800, 0xDFFF, U'0'}), "\"\\55296\\57343\\&0\""},
      // A list of characters is the same literal.
      {showAt(0, std::vector<Char>{U'a', U'"', 1234, U'9'}), "\"a\\\"\\1234\\&9\""},
      {showAt(0, std::vector<Char>{}), "\"\""},
      // UTF-8 text shows its code points; bytes that are not UTF-8 become U+FFFD.
      {showAt(0, std::string("h\xC3\xA9llo")), "\"h\\233llo\""},
      {showAt(0, std::string("\xFF"
                             "1")),
       "\"\\65533\\&1\""},
  });
}

TEST(ShowText, LitHelpersForOtherShowers) {
  String out;
  Kern::showLitChar(U'"', out);
  Kern::showLitChar(1234, out);
  // showLitChar leaves a double quote bare, while showLitString below escapes it. Neither adds
  // surrounding quotes, so the caller has to supply them.
  EXPECT_EQ(out, U"\"\\1234");
  out.clear();
  Kern::showLitString(U"\"\u000E", out);
  EXPECT_EQ(out, U"\\\"\\SO");
}

TEST(ShowContainers, ListsTuplesAndSums) {
  using V = std::vector<int>;
  using E = Kern::Either<int, String>;
  // List and tuple elements are shown at precedence 0, so -2 is bare in [1,-2,3]; a constructor's
  // argument is shown at 11, hence Just (-5). The constructor itself is parenthesised at 11 but
  // not at 10, and Nothing, having no argument, never is. A vector of Char takes the string form,
  // also when nested in another list.
  check({
      {showAt(0, V{}), "[]"},
      {showAt(11, V{1, -2, 3}), "[1,-2,3]"},
      {showAt(0, std::vector<V>{{1, 2}, {3}}), "[[1,2],[3]]"},
      {showAt(0, std::vector<V>{{}}), "[[]]"},
      {showAt(0, std::vector<String>{U"a", U"b\n"}), "[\"a\",\"b\\n\"]"},
      {showAt(0, std::vector<double>{1.0, -2.5}), "[1.0,-2.5]"},
      {showAt(0, std::vector<bool>{true, false}), "[True,False]"},
      {showAt(0, std::vector<Char>{U'a', U'b'}), "\"ab\""},
      {showAt(0, std::vector<std::vector<Char>>{{U'a'}, {}}), "[\"a\",\"\"]"},
      {showAt(0, std::pair<int, int>(1, -2)), "(1,-2)"},
      {showAt(11, std::pair<int, std::optional<int>>(1, 2)), "(1,Just 2)"},
      {showAt(0, std::make_tuple(1, U'a', String(U"x"))), "(1,'a',\"x\")"},
      {showAt(0, std::make_tuple(-1, -2.0, true, std::vector<int>{})), "(-1,-2.0,True,[])"},
      {showAt(11, std::tuple<>()), "()"},
      {showAt(11, std::monostate()), "()"},
      {showAt(11, std::optional<int>()), "Nothing"},
      {showAt(0, std::optional<int>(5)), "Just 5"},
      {showAt(10, std::optional<int>(5)), "Just 5"},
      {showAt(11, std::optional<int>(5)), "(Just 5)"},
      {showAt(0, std::optional<int>(-5)), "Just (-5)"},
      {showAt(0, std::optional<std::optional<int>>(std::optional<int>(1))), "Just (Just 1)"},
      {showAt(0, std::optional<std::optional<int>>(std::optional<int>())), "Just Nothing"},
      {showAt(11, std::optional<V>(V{1})), "(Just [1])"},
      {showAt(0, std::vector<std::optional<int>>{1, std::nullopt}), "[Just 1,Nothing]"},
      {showAt(0, E(Kern::Left(1))), "Left 1"},
      {showAt(11, E(Kern::Right(String(U"x")))), "(Right \"x\")"},
      {showAt(0, Kern::Either<double, int>(Kern::Left(-1.0))), "Left (-1.0)"},
      {showAt(0, true), "True"},
      {showAt(11, false), "False"},
      {showAt(0, std::vector<Kern::Ordering>{Kern::Ordering::LT, Kern::Ordering::EQ, Kern::Ordering::GT}),
       "[LT,EQ,GT]"},
  });
}

TEST(ShowContainers, NonEmptyIsAnInfixConstructorOfPrecedenceFive) {
  using N = Kern::NonEmpty<int>;
  // Parentheses start at 6, one above the operator's own precedence. The head is shown at 6, so -1
  // stays bare, and Just 7 does too because application binds tighter.
  check({
      {showAt(0, N{1, {2, 3}}), "1 :| [2,3]"},
      {showAt(5, N{1, {2, 3}}), "1 :| [2,3]"},
      {showAt(6, N{1, {2, 3}}), "(1 :| [2,3])"},
      {showAt(0, N{-1, {}}), "-1 :| []"},
      {showAt(0, Kern::NonEmpty<double>{-1.0, {-2.0}}), "-1.0 :| [-2.0]"},
      {showAt(0, std::optional<N>(N{1, {2}})), "Just (1 :| [2])"},
      {showAt(0, Kern::NonEmpty<std::optional<int>>{7, {}}), "Just 7 :| []"},
      {showAt(0, std::vector<N>{{1, {}}, {2, {3}}}), "[1 :| [],2 :| [3]]"},
  });
}

// A record of three integers and one that holds it.
struct FastRem {
  std::int64_t frmPrime, _frmMulHi, _frmShift;
};
struct Frozen {
  std::vector<std::int64_t> fhashCode;
  std::int64_t freeList;
  std::optional<int> fkey;
  FastRem fremSize;
};

}  // namespace

// The unnamed namespace is closed first because a specialization of a Kern template must be
// declared in a namespace that encloses Kern's. The types inside it remain visible in the rest of
// the file.
template <>
struct Kern::Show<FastRem> : Kern::ShowDefaults<FastRem> {
  // Being a member of a Kern template, this body finds showRecord, recordField and String in Kern
  // without qualification.
  static void showsPrec(int d, const FastRem& x, String& out) {
    showRecord(d, "FastRem", out, recordField("frmPrime", x.frmPrime), recordField("_frmMulHi", x._frmMulHi),
               recordField("_frmShift", x._frmShift));
  }
};
template <>
struct Kern::Show<Frozen> {
  static void showsPrec(int d, const Frozen& x, String& out) {
    // recordField shows a value at precedence 0, so freeList = -1 is bare. fkey uses
    // recordFieldWith to ask for 11, which yields fkey = (Just 3), while an empty fkey is still
    // plain Nothing.
    showRecord(d, "Frozen", out, recordField("fhashCode", x.fhashCode), recordField("freeList", x.freeList),
               recordFieldWith("fkey", [&x](String& o) { Kern::showsPrec(11, x.fkey, o); }),
               recordField("fremSize", x.fremSize));
  }
};

namespace {

TEST(ShowRecords, RecordSyntaxWithFieldsAtPrecedenceZero) {
  const FastRem r{11, 3353953467947191203, 1};
  const std::string text = "FastRem {frmPrime = 11, _frmMulHi = 3353953467947191203, _frmShift = 1}";
  const std::string neg = "FastRem {frmPrime = -1, _frmMulHi = 0, _frmShift = -9223372036854775808}";
  const FastRem n{-1, 0, std::numeric_limits<std::int64_t>::min()};
  // A record is parenthesised at 11 and not at 10, like a constructor application. Its negative
  // fields stay bare even then, because the braces already delimit them.
  check({
      {showAt(0, r), text},
      {showAt(10, r), text},
      {showAt(11, r), "(" + text + ")"},
      {showAt(11, n), "(" + neg + ")"},
      {showAt(0, std::vector<FastRem>{}), "[]"},
      {showAt(0, std::vector<FastRem>{r, n}), "[" + text + "," + neg + "]"},
      {showAt(0, std::optional<FastRem>(r)), "Just (" + text + ")"},
      {showAt(11, Frozen{{1, -2}, -1, 3, r}),
       "(Frozen {fhashCode = [1,-2], freeList = -1, fkey = (Just 3), fremSize = " + text + "})"},
      {showAt(0, Frozen{{}, 0, std::nullopt, r}),
       "Frozen {fhashCode = [], freeList = 0, fkey = Nothing, fremSize = " + text + "}"},
      // A type without a list member of its own gets the default list form.
      {showAt(0, std::vector<Frozen>{{{}, 0, std::nullopt, r}, {{}, 0, std::nullopt, r}}),
       "[Frozen {fhashCode = [], freeList = 0, fkey = Nothing, fremSize = " + text +
           "},Frozen {fhashCode = [], freeList = 0, fkey = Nothing, fremSize = " + text + "}]"},
  });
  // A record without fields is just its name, so even precedence 11 adds neither braces nor
  // parentheses.
  String out;
  Kern::showRecord(11, "Unit", out);
  EXPECT_EQ(out, U"Unit");
}

TEST(ShowRecords, PrefixConstructorForms) {
  auto con = [](int d, auto... args) {
    String out;
    // Each argument is shown at 11, which gives (-2) and (Just 3). With an empty pack the bare
    // name comes out, also at 11.
    Kern::showConstructor(d, "Con", out, args...);
    return Kern::toUtf8(out);
  };
  auto unary = [](int d, int x) {
    String out;
    // The argument's shower is passed in and called at 11, so -1 becomes (-1); d only decides the
    // parentheses around the whole.
    Kern::showsUnaryWith(Kern::showsPrecOf<int>, "fromList", d, x, out);
    return Kern::toUtf8(out);
  };
  auto binary = [](int d, int x, std::optional<int> y) {
    String out;
    Kern::showsBinaryWith(Kern::showsPrecOf<int>, Kern::showsPrecOf<std::optional<int>>, "Pair", d, x, y, out);
    return Kern::toUtf8(out);
  };
  check({
      {con(0, 1, -2, std::optional<int>(3)), "Con 1 (-2) (Just 3)"},
      {con(11, 1), "(Con 1)"},
      {con(10, 1), "Con 1"},
      {con(11), "Con"},
      {unary(10, -1), "fromList (-1)"},
      {unary(11, 1), "(fromList 1)"},
      {binary(0, 1, 2), "Pair 1 (Just 2)"},
      {binary(11, -1, std::nullopt), "(Pair (-1) Nothing)"},
  });
}

TEST(ShowLifted, CallerSuppliedShowers) {
  // A shower that marks its precedence, to see what each form passes.
  auto sp = [](int d, const int& x, String& out) { out.append(U"<" + Kern::show(d) + U":" + Kern::show(x) + U">"); };
  // The "list" prefix reveals where a form hands over a whole list instead of showing its elements
  // one by one.
  auto sl = [](const std::vector<int>& xs, String& out) { out.append(U"list" + Kern::show(xs)); };
  auto lifted = [&](int d, const auto& x) {
    String out;
    Kern::liftShowsPrec(sp, sl, d, x, out);
    return Kern::toUtf8(out);
  };
  auto lifted2 = [&](int d, const auto& x) {
    String out;
    Kern::liftShowsPrec2(sp, sl, sp, sl, d, x, out);
    return Kern::toUtf8(out);
  };
  using E = Kern::Either<int, int>;
  // The supplied shower gets 11 under a constructor, 0 in a tuple and 6 at the head of a NonEmpty,
  // whose tail goes to the list shower. With one shower only the last type parameter is lifted:
  // the Left value and the pair's first component use their own Show, and lifted2 covers both.
  check({
      {lifted(11, std::vector<int>{1, 2}), "list[1,2]"},
      {lifted(11, std::optional<int>(4)), "(Just <11:4>)"},
      {lifted(0, std::optional<int>()), "Nothing"},
      {lifted(0, E(Kern::Left(-1))), "Left (-1)"},
      {lifted(11, E(Kern::Right(2))), "(Right <11:2>)"},
      {lifted(11, std::pair<int, int>(-1, 2)), "(-1,<0:2>)"},
      {lifted(6, Kern::NonEmpty<int>{1, {2}}), "(<6:1> :| list[2])"},
      {lifted2(0, E(Kern::Left(1))), "Left <11:1>"},
      {lifted2(0, std::pair<int, int>(1, 2)), "(<0:1>,<0:2>)"},
  });
  String viaShow;
  // Passing the ordinary showers gives the same text as plain Show. The two calls append to one
  // string, and the second shows that showListOf<Char> is what turns a character list into a
  // literal.
  Kern::liftShowsPrec(Kern::showsPrecOf<int>, Kern::showListOf<int>, 11, std::optional<int>(-1), viaShow);
  Kern::liftShowsPrec(Kern::showsPrecOf<Char>, Kern::showListOf<Char>, 0, std::vector<Char>{U'a'}, viaShow);
  EXPECT_EQ(viaShow, U"(Just (-1))\"a\"");
  String out;
  // List elements are shown at precedence 0, so Just has no parentheses, while its own argument
  // still receives 11.
  Kern::liftShowList(sp, sl, std::vector<std::optional<int>>{1, std::nullopt}, out);
  EXPECT_EQ(out, U"[Just <11:1>,Nothing]");
}

TEST(ShowHelpers, ParenShowStringAndUtf8) {
  String out;
  // The bytes C3 A9 are UTF-8 for the single character U+00E9, so showString decodes narrow text
  // before appending. showParen runs the body in either case, and the flag only adds the
  // parentheses.
  Kern::showParen(true, out, [](String& o) { Kern::showString("caf\xC3\xA9", o); });
  Kern::showSpace(out);
  Kern::showParen(false, out, [&] { Kern::showChar(U'x', out); });
  Kern::showString(U"\u4E00", out);
  EXPECT_EQ(out, U"(caf\u00E9) x\u4E00");
  // The accented letter is escaped inside a shown string, so this UTF-8 result is plain ASCII;
  // showString above appends the letter itself.
  EXPECT_EQ(Kern::showUtf8(std::vector<String>{U"\u00E9"}), "[\"\\233\"]");
  EXPECT_EQ(Kern::show(std::int64_t{-3}), U"-3");
}

}  // namespace
