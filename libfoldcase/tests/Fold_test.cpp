/*
 * Checks the folds and the CI type built on them. The first tests compare fixed inputs with
 * expected folds for bytes, text, characters and strings, and random strings then check that the
 * forms agree. The CIValue tests cover comparison, combining, reading and the generic view. The
 * last part runs one typed suite over seven element types, with Elem converting each to and from
 * code points so that the same expectations serve them all. Counters and throwing thunks reveal
 * how much of an on-demand value is evaluated.
 */
#include <Data/CaseInsensitive.hpp>
#include <Data/CaseInsensitive/Unsafe.hpp>

#include <gtest/gtest.h>

#include <concepts>
#include <random>
#include <unordered_set>

#include <Kern/MonoidWrappers.hpp>
#include <Kern/Semigroup.hpp>

namespace {
namespace CI = Data::CaseInsensitive;
using Data::CaseInsensitive::Internal::foldCaseBS;
using Data::CaseInsensitive::Internal::toLower8;
using Bytes = Data::ByteString::ByteString;
using Txt = Data::Text::Text;
using LTxt = Data::Text::Lazy::Text;
using LBytes = Data::ByteString::Lazy::ByteString;
using Chars = Kern::LazyList<Kern::Char>;

TEST(ToLower8, Latin1Table) {
  // Ranges are probed at their edges: 0x5A moves to 0x7A while 0x5B stays. 0xD7, between the two
  // accented ranges, and 0xDF, just past them, stay as well.
  const std::pair<int, int> cases[] = {{0x40, 0x40}, {0x41, 0x61}, {0x5A, 0x7A}, {0x5B, 0x5B}, {0x61, 0x61},
                                       {0xBF, 0xBF}, {0xC0, 0xE0}, {0xD6, 0xF6}, {0xD7, 0xD7}, {0xD8, 0xF8},
                                       {0xDE, 0xFE}, {0xDF, 0xDF}, {0xFF, 0xFF}};
  // in is an int, so a failure prints it as a number and not as a character.
  for (auto [in, out] : cases) EXPECT_EQ(toLower8(static_cast<std::uint8_t>(in)), out) << in;
}

TEST(FoldBytes, Latin1NotUtf8AndSameChunks) {
  // These two bytes are É in UTF-8. Read as Latin-1, 0xC3 moves to 0xE3 and 0x89 stays, whereas a
  // text fold would give 0xC3 0xA9.
  EXPECT_EQ(foldCaseBS(Bytes{0xC3, 0x89}), (Bytes{0xE3, 0x89}));
  EXPECT_TRUE(foldCaseBS(Bytes()).empty());
  // Chunks of unequal length, so that merged or resplit output would show in the list below.
  LBytes l{Bytes("AB"), Bytes("C"), Bytes("dE")};
  std::vector<std::string> got;
  for (const auto& c : CI::foldCase(l).chunks()) got.emplace_back(reinterpret_cast<const char*>(c.data()), c.size());
  EXPECT_EQ(got, (std::vector<std::string>{"ab", "c", "de"}));
  EXPECT_EQ(CI::foldCaseList(std::vector<Bytes>{Bytes("X"), Bytes("y")}), (std::vector<Bytes>{Bytes("x"), Bytes("y")}));
}

TEST(FoldText, FullFolding) {
  // Covers folds to several code points, folds that shorten the UTF-8 (U+212A takes three bytes, k
  // one), a character without a fold (U+20AC) and one of four bytes (U+1E900).
  const std::pair<std::u32string, std::u32string> cases[] = {
      {U"ABC xyz", U"abc xyz"}, {U"Straße", U"strasse"}, {U"\uFB03", U"ffi"},       {U"\u0130", U"i\u0307"},
      {U"\u212A", U"k"},        {U"\u03A3", U"\u03C3"},  {U"\u03C2", U"\u03C3"},   {U"\u20AC", U"\u20AC"},
      {U"", U""},               {U"\U0001E900", U"\U0001E922"},
      // Precomposed characters whose decomposition already folds to itself.
      {U"\u0390", U"\u03B9\u0308\u0301"}, {U"\u1E96", U"h\u0331"}, {U"\u01F0", U"j\u030C"},
      {U"\u1FBE", U"\u03B9"}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(Data::Text::unpack(CI::foldCase(Data::Text::pack(in))), out);
    EXPECT_EQ(CI::foldCase(Kern::String(in)), out);
  }
  // Every character expands: the buffer grows and ends exactly at the bytes written.
  std::u32string many(1000, U'ß');
  // ß and ss both take two bytes, so read and write positions advance together. At 1990 of 2000
  // bytes fewer than 12 remain before the limit, and the buffer grows once, to a limit of 2012.
  Txt f = CI::foldCase(Data::Text::pack(many));
  EXPECT_EQ(f.size(), 2000u);
  EXPECT_EQ(f.view(), std::string(2000, 's'));
  std::u32string ligs(500, U'\uFB03');
  // The ligature takes three bytes and so does ffi, hence 500 * 3 = 1500.
  EXPECT_EQ(CI::foldCase(Data::Text::pack(ligs)).size(), 1500u);
}

TEST(FoldChar, SimpleLowercase) {
  // Unlike the text fold, one character gives exactly one: ß and U+03C2 stay, U+0130 loses its
  // dot, and a lone surrogate passes through.
  const std::pair<char32_t, char32_t> cases[] = {
      {U'A', U'a'}, {U'ß', U'ß'}, {0x130, U'i'}, {0x212A, U'k'}, {0x3C2, 0x3C2}, {0xD800, 0xD800}};
  for (auto [in, out] : cases) EXPECT_EQ(CI::foldCase(Kern::Char(in)), out);
}

TEST(FoldString, SurrogateAndListsAndEndless) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the \x
  // escape.
  EXPECT_EQ(CI::foldCase(Kern::String(U"a\xD800" U"B")), U"a\uFFFDb");
  // A vector of texts folds element by element: ß grows to ss inside its own element and the count
  // stays two.
  EXPECT_EQ(CI::foldCase(std::vector<Txt>{Txt("A"), Data::Text::pack(U"ß")}), (std::vector<Txt>{Txt("a"), Txt("ss")}));
  EXPECT_EQ(CI::foldCase(std::vector<Kern::String>{Kern::String(U"ÀB")}), std::vector<Kern::String>{Kern::String(U"àb")});
  EXPECT_TRUE(CI::foldCaseList(std::vector<Txt>{}).empty());
  // An endless string: its folded start can be read.
  std::function<Chars(int)> from = [&](int i) {
    // defer holds back the recursive call; without it from(0) would never return. Even positions
    // give A and odd ones ß.
    return Chars::defer([=] { return Chars::cons(i % 2 ? U'ß' : U'A', from(i + 1)); });
  };
  auto folded = CI::foldCase(from(0));
  // Seven folded characters come from five source ones: a, ss, a, ss, a. The last ß expansion ends
  // before the cut.
  EXPECT_EQ(Kern::take(7, folded), (std::vector<Kern::Char>{U'a', U's', U's', U'a', U's', U's', U'a'}));
}

TEST(FoldLazyText, ChunkForChunkAndEndless) {
  LTxt t{Txt("AB"), Data::Text::pack(U"ẞ"), Txt("Cd")};
  auto f = CI::foldCase(t);
  // One output chunk per input chunk, although the middle one turns from a single character into
  // two.
  EXPECT_EQ(f.chunks().size(), 3u);
  EXPECT_EQ(f.str(), "abssc" "d");
  // Only the first chunk of an endless text is folded when it alone is read.
  int made = 0;
  // The generator never returns nullopt, so the text has no end, and made counts how many chunks
  // were asked for.
  LTxt endless = LTxt::trusted(LBytes::generate([&made]() -> std::optional<Bytes> {
    ++made;
    return Bytes("XY");
  }));
  auto g = CI::foldCase(endless);
  const auto* c = g.byteString().front();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->bytes.data()), c->bytes.size()), "xy");
  // Neither the fold nor front() may ask for a second chunk.
  EXPECT_EQ(made, 1);
}

// Random strings: strict, lazy and string folding agree, and folding twice
// changes nothing.
TEST(FoldProperties, FormsAgreeAndIdempotent) {
  // A fixed seed gives the same strings on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Mixes UTF-8 lengths from one to four bytes with characters that fold to one, two or three code
  // points or to themselves.
  const char32_t alphabet[] = {U'a', U'Z', U'ß', U'ẞ', 0x130, 0x3A3, 0x3C2, 0xFB03, 0x10400, 0x20AC, U'É', 0x1F600, 0x212A};
  for (int round = 0; round < 200; ++round) {
    std::u32string s;
    for (int i = 0, n = int(rng() % 40); i < n; ++i) s += alphabet[rng() % std::size(alphabet)];
    Txt strict = CI::foldCase(Data::Text::pack(s));
    std::vector<Txt> parts;
    // Cuts s into pieces of one to five characters. substr shortens the last piece, and i may step
    // past the end, which stops the loop; an empty s gives no parts.
    for (std::size_t i = 0; i < s.size();) {
      std::size_t n = 1 + rng() % 5;
      parts.push_back(Data::Text::pack(s.substr(i, n)));
      i += n;
    }
    // The cuts fall between characters at random places and must not affect the joined result.
    EXPECT_EQ(CI::foldCase(LTxt(parts)).toStrict(), strict);
    EXPECT_EQ(CI::foldCase(Kern::String(s)), Data::Text::unpack(strict));
    EXPECT_EQ(CI::foldCase(strict), strict);
  }
}

TEST(CIValue, EqualityOrderHashOnFold) {
  auto a = CI::mk(Kern::String(U"Hello")), b = CI::mk(Kern::String(U"hELLO"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.original(), U"Hello");
  EXPECT_EQ(b.original(), U"hELLO");
  EXPECT_EQ(CI::mk(Txt("Hello")), CI::mk(Txt("hELLO")));
  EXPECT_EQ(CI::mk(Bytes("Hello")), CI::mk(Bytes("hELLO")));
  // By plain code point B (0x42) comes before a (0x61); on the folds a comes before b.
  EXPECT_LT(CI::mk(Kern::String(U"a")), CI::mk(Kern::String(U"B")));
  auto x = CI::mk(Kern::String(U"a")), y = CI::mk(Kern::String(U"A"));
  // The folds of x and y are equal, so only the original reveals which argument was returned.
  EXPECT_EQ(CI::Internal::max(x, y).original(), U"A");
  EXPECT_EQ(CI::Internal::min(x, y).original(), U"a");
  using H = Kern::Hashable<CI::CI<Txt>>;
  EXPECT_EQ(H::hash(CI::mk(Txt("A"))), H::hash(CI::mk(Txt("a"))));
  // The salt reaches the element's hash unchanged, so a CI hashes exactly like its folded text
  // under the same salt.
  for (std::int64_t salt : {0LL, 17LL, -5LL})
    EXPECT_EQ(H::hashWithSalt(salt, CI::mk(Txt("Straße"))),
              Kern::Hashable<Txt>::hashWithSalt(salt, CI::foldCase(Txt("Straße"))));
  // The lookup needs std::hash and == to agree: both read the fold, so another spelling finds the
  // key.
  std::unordered_set<CI::CI<Kern::String>> set{CI::mk(Kern::String(U"Key"))};
  EXPECT_TRUE(set.contains(CI::mk(Kern::String(U"kEY"))));
}

TEST(CIValue, UnsafeMkAndCharAndFoldOfCI) {
  using CI::Unsafe::unsafeMk;
  // unsafeMk stores ABC as its own fold, which differs from abc; the next line shows that input
  // already folded matches mk.
  EXPECT_NE(unsafeMk(Kern::String(U"ABC")), CI::mk(Kern::String(U"abc")));
  EXPECT_EQ(unsafeMk(Kern::String(U"abc")), CI::mk(Kern::String(U"ABC")));
  // As single characters the two sigmas keep apart under the lowercase map; as strings both fold
  // to U+03C3 and compare equal.
  EXPECT_NE(CI::mk(Kern::Char(0x3C2)), CI::mk(Kern::Char(0x3C3)));
  EXPECT_EQ(CI::mk(Kern::String(U"\u03C2")), CI::mk(Kern::String(U"\u03C3")));
  EXPECT_EQ(CI::mk(Kern::String(U"ß")).foldedCase(), U"ss");
  // The full fold of U+0390 is this three-character sequence itself, so the two are equal without
  // any normalization step.
  EXPECT_EQ(CI::mk(Kern::String(U"\u0390")), CI::mk(Kern::String(U"\u03B9\u0308\u0301")));
  EXPECT_EQ(CI::mk(Data::Text::pack(U"\u1FD3")), CI::mk(Data::Text::pack(U"\u03B9\u0308\u0301")));
  EXPECT_EQ(CI::mk(Kern::Char(U'ß')).foldedCase(), U'ß');
  auto f = CI::foldCase(CI::mk(Kern::String(U"Hello")));
  EXPECT_EQ(f.original(), U"hello");
  EXPECT_EQ(f.foldedCase(), U"hello");
  // The mixed-case fold is kept as it stands: folding it again would give abc in the second field.
  auto g = CI::foldCase(unsafeMk(Kern::String(U"AbC")));
  EXPECT_EQ(g.original(), U"AbC");
  EXPECT_EQ(g.foldedCase(), U"AbC");
}

TEST(CIValue, CombineMapTraverseShow) {
  // Each field is joined separately, so the original has two characters and the fold three.
  auto c = CI::mk(Data::Text::pack(U"ß")) + CI::mk(Txt("X"));
  EXPECT_EQ(c.original(), Data::Text::pack(U"ßX"));
  EXPECT_EQ(c.foldedCase(), Txt("ssx"));
  auto e = CI::Internal::mempty<Txt>();
  EXPECT_TRUE(e.original().empty() && e.foldedCase().empty());
  EXPECT_EQ(CI::Internal::mconcat<Txt>({}), e);
  std::vector<CI::CI<Txt>> xs{CI::mk(Txt("A")), CI::mk(Txt("b"))};
  EXPECT_EQ(CI::Internal::mconcat<Txt>(xs).original(), Txt("Ab"));
  auto three = Kern::stimes(3, CI::mk(Txt("Ab")));
  EXPECT_EQ(three.original(), Txt("AbAbAb"));
  EXPECT_EQ(three.foldedCase(), Txt("ababab"));
  EXPECT_EQ(Kern::sconcat(Kern::NonEmpty<CI::CI<Txt>>{CI::mk(Txt("X")), {CI::mk(Txt("y"))}}).original(), Txt("Xy"));
  // A count of zero throws even though Txt has an empty value that could stand for it.
  EXPECT_THROW((void)Kern::stimes(0, CI::mk(Txt("a"))), Kern::ErrorCall);
  // Deep evaluation reaches into both fields.
  auto lazyCI = CI::Unsafe::unsafeMk(Kern::Lazy<int>::defer([]() -> int { throw Kern::ErrorCall("forced"); }));
  EXPECT_THROW(Kern::rnf(lazyCI), Kern::ErrorCall);
  // The function ignores its argument, so the new fold can only come from folding its result.
  auto m = CI::map([](const Kern::String&) { return Kern::String(U"XY"); }, CI::mk(Kern::String(U"a")));
  EXPECT_EQ(m.original(), U"XY");
  EXPECT_EQ(m.foldedCase(), U"xy");
  // An empty optional from the function ends the traversal with no CI at all.
  auto none = CI::traverse([](const Kern::String&) { return std::optional<Kern::String>(); }, m);
  EXPECT_FALSE(none);
  auto some = CI::traverse([](const Kern::String&) { return std::optional<Kern::String>(U"Q"); }, m);
  EXPECT_EQ(some->foldedCase(), U"q");
  // The element's quoted form is printed, with the letters as given rather than folded.
  EXPECT_EQ(Kern::show(CI::mk(Kern::String(U"Hello"))), U"\"Hello\"");
}
}  // namespace

#include <Data/CaseInsensitive/Data.hpp>
#include <Data/CaseInsensitive/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace {
TEST(CIValue, ReadRefolds) {
  auto r = Kern::readMaybe<CI::CI<Kern::String>>(U"\"Hello\"");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->original(), U"Hello");
  EXPECT_EQ(r->foldedCase(), U"hello");
  std::istringstream in("\"AbC\"");
  // CI has no default constructor, so the target of the read needs a starting value.
  CI::CI<Kern::String> x = CI::Unsafe::unsafeMk(Kern::String());
  in >> x;
  EXPECT_EQ(x.foldedCase(), U"abc");
  // A string is read in its quoted form, so bare letters do not parse.
  EXPECT_FALSE(Kern::readMaybe<CI::CI<Kern::String>>(U"Hello"));
}

TEST(CIValue, GenericData) {
  using D = Data::Data::Data<CI::CI<Kern::String>>;
  auto v = CI::mk(Kern::String(U"abc"));
  EXPECT_EQ(D::gmapQ<Kern::String>([](const Kern::String& s) { return s; }, v),
            (std::vector<Kern::String>{U"abc", U"abc"}));
  const auto& c = Data::Data::toConstr(v);
  EXPECT_EQ(Data::Data::showConstr(c), "CI");
  EXPECT_EQ(Data::Data::constrFields(c), (std::vector<std::string>{"original", "foldedCase"}));
  EXPECT_EQ(Data::Data::dataTypeName(Data::Data::dataTypeOf(v)), "Data.CaseInsensitive.Internal.CI");
  // Indices 0 and 1 name the two fields; 2 is the first one past them and has to throw.
  try {
    (void)D::gmapQi<int>(2, [](const Kern::String&) { return 0; }, v);
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    // ASSERT rather than EXPECT, because the lines below dereference the call stack.
    ASSERT_TRUE(e.callStack());
    EXPECT_EQ(e.callStack()->front().function, "fromJust");
    EXPECT_EQ(e.callStack()->front().loc.file, "libraries/base/Data/Data");
    EXPECT_EQ(e.callStack()->front().loc.startLine, 369);
  }
  // gmapT applies the function to both fields and rebuilds the CI from the results without
  // folding.
  auto up = D::gmapT(
      [](const Kern::String& s) {
        Kern::String u = s;
        for (auto& ch : u) ch = Kern::toUpper(ch);
        return u;
      },
      v);
  EXPECT_EQ(up.original(), U"ABC");
  EXPECT_EQ(up.foldedCase(), U"ABC");
  // The rebuilt value has ABC as its fold while mk gives abc, so they differ although their
  // originals match.
  EXPECT_NE(up, CI::mk(Kern::String(U"ABC")));
}
}  // namespace

namespace {
// Each element type made from code points below U+0100 (bytes as Latin-1,
// the chunked forms in chunks of two) and read back as code points.
template <class S>
struct Elem;
template <>
struct Elem<Bytes> {
  static Bytes make(std::u32string_view s) {
    std::vector<std::uint8_t> b(s.begin(), s.end());
    return Bytes(std::span<const std::uint8_t>(b));
  }
  static std::u32string read(const Bytes& b) { return std::u32string(b.begin(), b.end()); }
};
// The chunked form in chunks of two characters.
template <class Chunked, class Strict>
Chunked inPairs(std::u32string_view s) {
  std::vector<Strict> chunks;
  // An odd length leaves a last chunk of one: three characters become chunks of two and one.
  for (std::size_t i = 0; i < s.size(); i += 2) chunks.push_back(Elem<Strict>::make(s.substr(i, 2)));
  return Chunked(chunks);
}
template <>
struct Elem<LBytes> {
  static LBytes make(std::u32string_view s) { return inPairs<LBytes, Bytes>(s); }
  // Uses Elem<Bytes>, so that specialization has to come before this one.
  static std::u32string read(const LBytes& b) { return Elem<Bytes>::read(b.toStrict()); }
};
template <>
struct Elem<Txt> {
  static Txt make(std::u32string_view s) { return Data::Text::pack(Kern::String(s)); }
  static std::u32string read(const Txt& t) { return std::u32string(Data::Text::unpack(t)); }
};
template <>
struct Elem<LTxt> {
  static LTxt make(std::u32string_view s) { return inPairs<LTxt, Txt>(s); }
  static std::u32string read(const LTxt& t) { return std::u32string(Data::Text::Lazy::unpack(t)); }
};
template <>
struct Elem<Chars> {
  static Chars make(std::u32string_view s) {
    Chars out = Chars::nil();
    // cons adds at the front, so the list is built from the last character back. Testing i before
    // the decrement keeps the unsigned index from wrapping on empty input.
    for (std::size_t i = s.size(); i-- > 0;) out = Chars::cons(s[i], out);
    return out;
  }
  static std::u32string read(const Chars& s) {
    // Walks the list to its end, so it is meant for finite lists only.
    auto v = Kern::toVector(s);
    return std::u32string(v.begin(), v.end());
  }
};
template <>
struct Elem<Kern::String> {
  static Kern::String make(std::u32string_view s) { return Kern::String(s); }
  static std::u32string read(const Kern::String& s) { return std::u32string(s); }
};
template <>
struct Elem<std::u32string> {
  static std::u32string make(std::u32string_view s) { return std::u32string(s); }
  static std::u32string read(const std::u32string& s) { return s; }
};

template <class S>
class CICombine : public ::testing::Test {
 protected:
  static CI::CI<S> mk(std::u32string_view s) { return CI::mk(Elem<S>::make(s)); }
  // Compares the two fields one by one, since == on CI looks at the fold alone and would miss a
  // wrong original.
  static void expectFields(const CI::CI<S>& x, std::u32string_view original, std::u32string_view folded) {
    EXPECT_EQ(Elem<S>::read(x.original()), original);
    EXPECT_EQ(Elem<S>::read(x.foldedCase()), folded);
  }
};
using Elements = ::testing::Types<Bytes, LBytes, Txt, LTxt, Chars, Kern::String, std::u32string>;
// Asking whether a CI is ordered answers, also where its element type is not.
static_assert(std::totally_ordered<CI::CI<Txt>> && std::totally_ordered<CI::CI<Kern::String>>);
// Chars offers no comparison, so the constrained operators of CI drop out and both concepts answer
// false.
static_assert(!std::equality_comparable<CI::CI<Chars>> && !std::three_way_comparable<CI::CI<Chars>>);
TYPED_TEST_SUITE(CICombine, Elements);

// Combining keeps both fields side by side and folds nothing again; the
// characters chosen fold alike as bytes and as text (É to é).
TYPED_TEST(CICombine, SemigroupAndMonoid) {
  using S = TypeParam;
  using C = CI::CI<S>;
  // this-> is needed because the fixture is a dependent base class here. The first value is
  // already lowercase, so its two fields are equal; its three characters make two chunks in the
  // chunked forms.
  const C e5 = this->mk(U"\u00E5i\u00EC"), a = this->mk(U"\u00C9x"), b = this->mk(U"Q");
  this->expectFields(e5 + e5, U"\u00E5i\u00EC\u00E5i\u00EC", U"\u00E5i\u00EC\u00E5i\u00EC");
  this->expectFields(Kern::sappend(a, b), U"\u00C9xQ", U"\u00E9xq");
  this->expectFields(Kern::mappend(a, b), U"\u00C9xQ", U"\u00E9xq");
  this->expectFields(Kern::sconcat(Kern::NonEmpty<C>{a, {b, a}}), U"\u00C9xQ\u00C9x", U"\u00E9xq\u00E9x");
  this->expectFields(Kern::stimes(3, b), U"QQQ", U"qqq");
  EXPECT_THROW((void)Kern::stimes(0, b), Kern::ErrorCall);
  this->expectFields(Kern::mempty<C>(), U"", U"");
  this->expectFields(CI::Internal::mempty<S>(), U"", U"");
  this->expectFields(CI::Internal::mconcat<S>({}), U"", U"");
  const std::vector<C> xs{b, a, b};
  this->expectFields(CI::Internal::mconcat<S>(xs), U"Q\u00C9xQ", U"q\u00E9xq");
}

// Over an element type with <> but no unit, CI is a semigroup alone.
TEST(CICombineSemigroupOnly, MaxOfFields) {
  using M = Kern::Max<int>;
  // The wrapper over int has no unit here, so CI gets the Semigroup specialization and not the
  // Monoid one.
  static_assert(!Kern::MonoidT<CI::CI<M>> && Kern::SemigroupT<CI::CI<M>>);
  // The fields are set directly, since mk would need a fold for M, and are chosen so that each
  // operand wins one field.
  const auto a = CI::CI<M>(M{3}, M{1}), b = CI::CI<M>(M{2}, M{5});
  const auto c = Kern::sappend(a, b);
  // The original gives max(3, 2) = 3 and the fold max(1, 5) = 5, so the fields were combined
  // apart.
  EXPECT_EQ(c.original().value, 3);
  EXPECT_EQ(c.foldedCase().value, 5);
  EXPECT_EQ(Kern::stimes(4, b).foldedCase().value, 5);
}

// The on-demand forms combine on demand: an endless left side still gives
// its first elements, and the right side is not looked at for them.
TEST(CICombineLazy, EndlessLeftSide) {
  std::function<Chars(int)> from = [&](int i) {
    return Chars::defer([=] { return Chars::cons(U'A', from(i + 1)); });
  };
  // Evaluating this list throws, so a join that looks at its right side too early fails the test.
  auto right = Chars::defer([]() -> Chars { throw Kern::ErrorCall("right side forced"); });
  // unsafeMk puts the same deferred list in both fields, so the original and the fold are each
  // guarded by the throw.
  auto joined = CI::mk(from(0)) + CI::Unsafe::unsafeMk(right);
  EXPECT_EQ(Kern::take(3, joined.foldedCase()), (std::vector<Kern::Char>{U'a', U'a', U'a'}));
  EXPECT_EQ(Kern::take(3, joined.original()), (std::vector<Kern::Char>{U'A', U'A', U'A'}));
  int made = 0;
  LBytes endless = LBytes::generate([&made]() -> std::optional<Bytes> {
    ++made;
    return Bytes("AB");
  });
  // mk works on the throwing right side too, because folding lazy bytes reads a chunk only when
  // asked for one.
  auto bytes = CI::mk(endless) + CI::mk(LBytes::defer([]() -> LBytes { throw Kern::ErrorCall("right side forced"); }));
  // Five bytes need three chunks of the endless side, ab, ab and the a of the third, and nothing
  // from the right.
  EXPECT_EQ(Data::ByteString::Lazy::take(5, bytes.foldedCase()).toStrict(), Bytes("ababa"));
  EXPECT_EQ(Elem<LTxt>::read(Kern::mappend(Elem<LTxt>::make(U"ab"), Elem<LTxt>::make(U"cd"))), U"abcd");
}
}  // namespace
