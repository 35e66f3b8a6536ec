/*
 * Checks the places where narrow UTF-8 text meets kern's UTF-32 strings: building and printing a
 * String, joining and slicing, hashing and ordering, and passing text through StringArg
 * parameters. The two constants at the top pair an ill-formed input with its expected decoding,
 * and several tests reuse them to hold different entry points to the same replacement rule. The
 * tests keep no mutable state between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Read.hpp>
#include <Kern/TextCodec.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

#include "KernTest.hpp"

using Kern::String;
using Kern::StringArg;
using KernTest::printed;

namespace {

// "a", an overlong slash, a lone continuation byte, a truncated 3-byte form, "z".
const std::string illFormed = "a\xC0\xAF\x80\xE2\x82z";
// Each byte that cannot start or continue a sequence becomes one U+FFFD, but the truncated pair E2
// 82 becomes a single one. So the five bad bytes give four replacements between "a" and "z".
const String illFormedDecoded = U"a\uFFFD\uFFFD\uFFFD\uFFFDz";

}  // namespace

TEST(TextBoundary, StringIsBuiltFromUtf8InEveryNarrowForm) {
  // One character of each UTF-8 length, from one to four bytes: ten bytes in, four characters out.
  const std::string s = "h\u00e9\u20ac\U0001F600";
  const String want = U"h\u00e9\u20ac\U0001F600";
  EXPECT_EQ(String("h\u00e9\u20ac\U0001F600"), want);
  EXPECT_EQ(String(s), want);
  EXPECT_EQ(String(std::string_view(s)), want);
  String assigned;
  assigned = s;
  EXPECT_EQ(assigned, want);
  EXPECT_EQ(String(illFormed), illFormedDecoded);
  EXPECT_EQ(String(""), String());
}

TEST(TextBoundary, StringPrintsAsUtf8AndConvertsInOneCall) {
  const String s = U"x\u00e9\U0001F600";
  EXPECT_EQ(printed(s), "x\u00e9\U0001F600");
  EXPECT_EQ(Kern::toUtf8(s), "x\u00e9\U0001F600");
  // What UTF-8 cannot carry prints as U+FFFD, never as raw units.
  EXPECT_EQ(printed(String(U"a") + Kern::Char(0xD800) + Kern::Char(0x110000)), "a\uFFFD\uFFFD");
  EXPECT_EQ(printed(String(illFormed)), "a\uFFFD\uFFFD\uFFFD\uFFFDz");
}

TEST(TextBoundary, PiecesOfAStringKeepItsType) {
  const String a = "ab";
  const std::u32string u = U"u";
  String f = "f";
  // The chain mixes a String with UTF-32 and narrow operands and ends with an rvalue, so it passes
  // through a different overload at almost each step. If one step returned the plain standard
  // string, the type checks below would stop the build.
  auto cat = a + U"c" + U'd' + u + "e" + std::move(f);
  auto front = U'<' + a;
  auto part = a.substr(1);
  static_assert(std::is_same_v<decltype(cat), String>);
  static_assert(std::is_same_v<decltype(front), String>);
  static_assert(std::is_same_v<decltype(part), String>);
  static_assert(std::is_same_v<decltype(u + a), String>);
  EXPECT_EQ(printed(cat), "abcdue" "f");
  EXPECT_EQ(printed(front), "<ab");
  EXPECT_EQ(printed(part), "b");
  EXPECT_EQ(printed("x" + a), "xab");
  EXPECT_EQ(printed(Kern::Monoid<String>::mappend(a, "\u00e9")), "ab\u00e9");
}

TEST(TextBoundary, StringHashesAndOrdersAsTheStandardString) {
  const String s = "key\u00e9";
  const std::u32string u = U"key\u00e9";
  // Equal characters must give equal hashes in both types, with and without a salt.
  EXPECT_EQ(std::hash<String>{}(s), std::hash<std::u32string>{}(u));
  EXPECT_EQ(Kern::Hashable<String>::hashWithSalt(7, s), Kern::Hashable<std::u32string>::hashWithSalt(7, u));
  std::unordered_map<String, int> um{{"a", 1}, {"b", 2}};
  std::map<String, int> om{{"b", 2}, {"a", 1}};
  EXPECT_EQ(um.at("b"), 2);
  EXPECT_EQ(om.begin()->first, U"a");
  EXPECT_TRUE(String("a") < String("b"));
}

TEST(TextBoundary, StringArgViewsCharactersWithoutACopy) {
  const String s = U"characters";
  const StringArg a = s;
  // Equal data pointers are the proof that nothing was copied.
  EXPECT_EQ(a.data(), s.data());
  const std::u32string_view v = U"view";
  EXPECT_EQ(StringArg(v).data(), v.data());
}

// Decoded text lives as long as the call that takes it, however many
// arguments, however short (held in the string object) or long the texts.
TEST(TextBoundary, StringArgDecodedTextLivesThroughTheCall) {
  // The result is built in an owning String, so it stays valid after the decoded arguments are
  // gone.
  auto joined = [](StringArg a, StringArg b, StringArg c) {
    String out(a);
    out.append(b).append(c);
    return out;
  };
  const std::string longer(100, 'x');
  EXPECT_EQ(joined("ab", std::string("c\u00e9"), std::string_view(longer)), String("abc\u00e9") + String(longer));
  EXPECT_EQ(joined(std::string("a") + "b", U"\u00e9", illFormed), String(U"ab\u00e9") + illFormedDecoded);
  auto first = [](StringArg a) { return a.empty() ? Kern::Char(0) : a.front(); };
  EXPECT_EQ(first(joined("z", "", "")), U'z');
  EXPECT_EQ(first(""), Kern::Char(0));
  // A trivially copyable object the size of a view has no destructor to free decoded text, so the
  // storage must lie outside it. A StringArg made from narrow text must therefore not be kept
  // beyond the call.
  static_assert(std::is_trivially_copyable_v<StringArg> && sizeof(StringArg) == sizeof(Kern::StringView));
}

TEST(TextBoundary, KernOperationsTakeUtf8) {
  using Pairs = std::vector<std::pair<int, String>>;
  EXPECT_EQ(Kern::reads<int>("12 rest"), (Pairs{{12, U" rest"}}));
  EXPECT_EQ(Kern::reads<int>(std::string("12")), (Pairs{{12, U""}}));
  // At precedence 11 a negative number parses only inside parentheses, so there is no result.
  EXPECT_EQ(Kern::readsPrec<int>(11, U"-1"), Pairs{});
  EXPECT_EQ(Kern::read<String>(std::string("\"\u00e9\"")), U"\u00e9");
  EXPECT_EQ(Kern::readMaybe<int>(illFormed), std::nullopt);
  EXPECT_EQ(Kern::lex("  x y")[0].first, U"x");
  namespace TH = Language::Lumen::TH::Syntax;
  EXPECT_EQ(TH::occString(TH::mkOccName("occ\u00e9")), U"occ\u00e9");
  EXPECT_EQ(TH::modString(TH::mkModName(std::string("M"))), U"M");
  const auto bytes = Kern::TextCodec::encodeAll(Kern::TextCodec::utf8(), "\u00e9");
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xC3, 0xA9}));
  // An ill-formed argument is decoded by kern's rule before the codec sees it.
  EXPECT_EQ(Kern::TextCodec::encodeAll(Kern::TextCodec::utf8(), "\xFF").size(), 3u);
}
