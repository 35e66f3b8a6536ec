// Resolution against a base, dot segments, path splitting, and relativeFrom
// with the cases where it inverts resolution and where it does not.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Network/URI.hpp>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace Network::URI;
using URITest::u32;

URI parsed(std::string_view s) {
  auto u = parseURIReference(s);
  EXPECT_TRUE(u) << s;
  return u.value_or(URI{});
}
std::string text(const URI& u) { return Kern::toUtf8(renderURI(u)); }

struct Row {
  const char* ref;
  const char* target;
};

void expectResolutions(std::string_view base, std::initializer_list<Row> rows) {
  const URI b = parsed(base);
  for (const Row& r : rows) EXPECT_EQ(text(relativeTo(parsed(r.ref), b)), r.target) << r.ref << " against " << base;
}

// RFC 3986, section 5.4.1 and 5.4.2, with the base http://a/b/c/d;p?q.
TEST(Resolve, StandardExamples) {
  expectResolutions("http://a/b/c/d;p?q",
                    {{"g:h", "g:h"},
                     {"g", "http://a/b/c/g"},
                     {"./g", "http://a/b/c/g"},
                     {"g/", "http://a/b/c/g/"},
                     {"/g", "http://a/g"},
                     {"//g", "http://g"},
                     {"?y", "http://a/b/c/d;p?y"},
                     {"g?y", "http://a/b/c/g?y"},
                     {"#s", "http://a/b/c/d;p?q#s"},
                     {"g#s", "http://a/b/c/g#s"},
                     {"g?y#s", "http://a/b/c/g?y#s"},
                     {";x", "http://a/b/c/;x"},
                     {"g;x", "http://a/b/c/g;x"},
                     {"g;x?y#s", "http://a/b/c/g;x?y#s"},
                     {"", "http://a/b/c/d;p?q"},
                     {".", "http://a/b/c/"},
                     {"./", "http://a/b/c/"},
                     {"..", "http://a/b/"},
                     {"../", "http://a/b/"},
                     {"../g", "http://a/b/g"},
                     {"../..", "http://a/"},
                     {"../../", "http://a/"},
                     {"../../g", "http://a/g"},
                     // abnormal
                     {"../../../g", "http://a/g"},
                     {"../../../../g", "http://a/g"},
                     {"/./g", "http://a/g"},
                     {"/../g", "http://a/g"},
                     {"g.", "http://a/b/c/g."},
                     {".g", "http://a/b/c/.g"},
                     {"g..", "http://a/b/c/g.."},
                     {"..g", "http://a/b/c/..g"},
                     {"./../g", "http://a/b/g"},
                     {"./g/.", "http://a/b/c/g/"},
                     {"g/./h", "http://a/b/c/g/h"},
                     {"g/../h", "http://a/b/c/h"},
                     {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
                     {"g;x=1/../y", "http://a/b/c/y"},
                     {"g?y/./x", "http://a/b/c/g?y/./x"},
                     {"g?y/../x", "http://a/b/c/g?y/../x"},
                     {"g#s/./x", "http://a/b/c/g#s/./x"},
                     {"g#s/../x", "http://a/b/c/g#s/../x"},
                     {"http:g", "http:g"}});
}

TEST(Resolve, StrictAndNonStrictScheme) {
  const URI b = parsed("s://a/b/c/d;p?q");
  EXPECT_EQ(text(relativeTo(parsed("s:g"), b)), "s:g");
  EXPECT_EQ(text(nonStrictRelativeTo(parsed("s:g"), b)), "s://a/b/c/g");
  EXPECT_EQ(text(nonStrictRelativeTo(parsed("S:g"), b)), "S:g");  // the scheme text must match exactly
  EXPECT_EQ(text(nonStrictRelativeTo(parsed("g"), b)), "s://a/b/c/g");
  // A base with an authority and an empty path, a base without either.
  EXPECT_EQ(text(relativeTo(parsed("g"), parsed("s://a"))), "s://a/g");
  EXPECT_EQ(text(relativeTo(parsed("g"), parsed("s:x"))), "s:g");
  // Unlike the standard, the base's own dot segments go when the reference
  // has no path.
  EXPECT_EQ(text(relativeTo(parsed("?y"), parsed("s://a/b/../c"))), "s://a/c?y");
  EXPECT_EQ(text(relativeTo(parsed(""), parsed("s://a/b/./c?q"))), "s://a/b/c?q");
}

TEST(Resolve, DotSegmentsAndSplitting) {
  struct P {
    const char* in;
    const char* out;
  };
  for (const P& p : {P{"/a/b/../c", "/a/c"}, P{"a//b/../c", "a//c"}, P{"/..", "/"}, P{".", ""}, P{"..", ""},
                     P{"a/..", ""}, P{"/a/..", "/"}, P{"", ""}, P{"/./a/./", "/a/"}, P{"../a", "a"}}) {
    EXPECT_EQ(Kern::toUtf8(removeDotSegments(u32(p.in))), p.out) << p.in;
  }
  EXPECT_EQ(elimDots(U"../x", {U"a/", U"b/"}), U"a/x");
  using Split = std::pair<Kern::String, Kern::String>;
  EXPECT_EQ(splitLast(U"/a/b"), (Split{U"/a/", U"b"}));
  EXPECT_EQ(splitLast(U"ab"), (Split{U"", U"ab"}));
  EXPECT_EQ(splitLast(U"/"), (Split{U"/", U""}));
  EXPECT_EQ(splitLast(U""), (Split{U"", U""}));
  using Segs = std::vector<Kern::String>;
  const auto segs = [](const char* p) { return pathSegments(URI{{}, {}, u32(p), {}, {}}); };
  EXPECT_EQ(segs("/a/b/"), (Segs{U"a", U"b"}));
  EXPECT_EQ(segs("/a//b"), (Segs{U"a", U"", U"b"}));
  EXPECT_EQ(segs("/"), Segs{});
  EXPECT_EQ(segs("//"), Segs{U""});
  EXPECT_EQ(segs(""), Segs{});
  EXPECT_EQ(segs("a/b"), (Segs{U"a", U"b"}));
}

TEST(RelativeFrom, AgainstTheBase) {
  const URI b = parsed("s://a/b/c/d;p?q");
  for (const Row& r : std::initializer_list<Row>{{"s://a/b/c/g", "g"},
                                                 {"s://a/b/g", "../g"},
                                                 {"s://a/g", "/g"},
                                                 {"s://a/b/c/", "./"},
                                                 {"s://a/b/c/x:y", "./x:y"},
                                                 {"s://a/b/c/d;p/e", "d;p/e"},
                                                 {"s://a", "/"},
                                                 {"s://a/b/c/../g", "../g"},
                                                 {"s://a/b/c/d;p?y", "?y"},
                                                 {"s://a/b/c/d;p?q#s", "#s"},
                                                 {"t://a/b", "t://a/b"},
                                                 {"s://x/b", "//x/b"},
                                                 {"s://a/b/c/d;p", ""}}) {
    EXPECT_EQ(text(relativeFrom(parsed(r.ref), b)), r.target) << r.ref;
  }
  const URI rb = parsed("b/c/d");
  EXPECT_EQ(text(relativeFrom(parsed("b/c/e"), rb)), "e");
  EXPECT_EQ(text(relativeFrom(parsed("b/x/e"), rb)), "../x/e");
  EXPECT_EQ(text(relativeFrom(parsed("x/y"), rb)), "x/y");
}

// Empty segments and ':' in a directory would turn the difference into an
// absolute path, an authority or a scheme; "./" or "/." in front keeps the
// reference what it must be.
TEST(RelativeFrom, GuardsDirectoriesThatWouldReadAsSomethingElse) {
  struct G {
    const char* target;
    const char* base;
    const char* ref;
  };
  for (const G& c : {G{"s://h///e", "s://h//e?q", ".//e"}, G{"s://h/a/x:y/b", "s://h/a/c", "./x:y/b"},
                     G{"s://h//x/y", "s://h/a/b", "/.//x/y"}}) {
    const URI b = parsed(c.base);
    const URI r = relativeFrom(parsed(c.target), b);
    EXPECT_EQ(text(r), c.ref) << c.target;
    EXPECT_EQ(parseURIReference(renderURI(r)), r) << c.target;
    EXPECT_EQ(text(relativeTo(r, b)), c.target);
  }
}

TEST(RelativeFrom, WhereItDoesNotInvertResolution) {
  const URI b = parsed("s://a/b/c/d;p?q");
  // A target without a path gives "/", which resolves to the root path.
  EXPECT_EQ(text(relativeTo(relativeFrom(parsed("s://a"), b), b)), "s://a/");
  // Only the base has a query: the empty reference takes the base's.
  EXPECT_EQ(text(relativeTo(relativeFrom(parsed("s://a/b/c/d;p"), b), b)), "s://a/b/c/d;p?q");
  // Rootless paths: the reference is taken as it stands.
  const URI rootless = parsed("s:a/c");
  EXPECT_EQ(text(relativeFrom(parsed("s:b"), rootless)), "b");
  EXPECT_EQ(text(relativeTo(relativeFrom(parsed("s:b"), rootless), rootless)), "s:a/b");
}

// Resolving what relativeFrom made gives the target back, for targets with
// the base's scheme and authority, a rooted path free of dot segments,
// and a query whenever the base has one.
TEST(RelativeFrom, InvertsResolutionOnOrdinaryTargets) {
  const std::vector<std::string> segs = {"a", "b", "c", "x:y", "d;p", "e.f", "", "", "g:"};
  std::mt19937 g(11);
  std::uniform_int_distribution<std::size_t> pick(0, segs.size() - 1), depth(1, 4);
  auto randomPath = [&] {
    std::string p;
    for (std::size_t n = depth(g); n > 0; --n) p += "/" + segs[pick(g)];
    return p;
  };
  for (int i = 0; i < 3000 && !HasFailure(); ++i) {
    const std::string bq = i % 3 == 0 ? "" : "?q";
    const URI base = parsed("s://h" + randomPath() + bq);
    std::string t = "s://h" + randomPath();
    if (!bq.empty() || i % 2) t += i % 5 ? "?q" : "?r";
    if (i % 7 == 0) t += "#f";
    const URI target = parsed(t);
    const URI rel = relativeFrom(target, base);
    EXPECT_EQ(text(relativeTo(rel, base)), t) << "base " << text(base) << ", reference " << text(rel) << " path " << Kern::toUtf8(rel.uriPath);
    EXPECT_EQ(parseURIReference(renderURI(rel)), rel) << text(rel);
  }
}

}  // namespace
