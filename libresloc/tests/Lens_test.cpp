// The field lenses: reading, setting and modifying one field, with the
// caller's wrapper or through view/set/over.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Kern/Functor.hpp>
#include <Network/URI/Lens.hpp>

#include <optional>

namespace {

using namespace Network::URI;
using namespace Network::URI::Lens;
using URITest::auth;
using URITest::uri;

// The query alone is empty, which lets the test set a field that has no text yet.
const URI u = uri("s:", auth("u@", "h", ":1"), "/p", "", "#f");

TEST(Lens, ReadSetAndModifyOneField) {
  EXPECT_EQ(view(uriQueryLens, u), U"");
  // A set yields a new record and leaves u as it was, so the lines below still read the original
  // texts.
  const URI q = set(uriQueryLens, U"?x=1", u);
  EXPECT_EQ(q, uri("s:", auth("u@", "h", ":1"), "/p", "?x=1", "#f"));
  EXPECT_EQ(view(uriSchemeLens, u), U"s:");
  EXPECT_EQ(view(uriPathLens, u), U"/p");
  EXPECT_EQ(view(uriFragmentLens, u), U"#f");
  // The function receives the old text, here "/p", and its result replaces the field.
  EXPECT_EQ(over(uriPathLens, [](const Kern::String& p) { return p + U"/q"; }, u).uriPath, U"/p/q");
  EXPECT_EQ(set(uriSchemeLens, U"t:", u).uriScheme, U"t:");
  EXPECT_EQ(set(uriFragmentLens, U"", u).uriFragment, U"");

  const URIAuth a = *u.uriAuthority;
  EXPECT_EQ(view(uriUserInfoLens, a), U"u@");
  EXPECT_EQ(view(uriRegNameLens, a), U"h");
  EXPECT_EQ(set(uriRegNameLens, U"g", a), auth("u@", "g", ":1"));
  // No delimiter is added or removed.
  EXPECT_EQ(set(uriPortLens, U"8080", a).uriPort, U"8080");
  EXPECT_EQ(set(uriUserInfoLens, U"v", a).uriUserInfo, U"v");
}

TEST(Lens, AnyFunctorOfTheCaller) {
  // With optional as the wrapper: f may refuse, and the lens maps over it.
  const auto keepShort = [](const Kern::String& p) -> std::optional<Kern::String> {
    // "/p" has two characters and becomes "/px"; "/long" has five and is refused. A refusal leaves
    // no record to rebuild, so the whole result is empty.
    if (p.size() > 3) return std::nullopt;
    return p + U"x";
  };
  EXPECT_EQ(uriPathLens(keepShort, u), std::optional<URI>(set(uriPathLens, U"/px", u)));
  EXPECT_EQ(uriPathLens(keepShort, set(uriPathLens, U"/long", u)), std::nullopt);
  // An explicit mapping operation, here counting its calls.
  int maps = 0;
  // The lens supplies g, which puts a new field text back into the record. The mapping unwraps the
  // text, applies g and wraps the resulting URI.
  const auto map = [&](auto&& g, Kern::Identity<Kern::String> w) {
    ++maps;
    return Kern::Identity<URI>{g(w.value)};
  };
  const Kern::String fresh = U"?n";
  const auto r = uriQueryLens(map, [&](const Kern::String&) { return Kern::Identity<Kern::String>{fresh}; }, u);
  // One field is visited, so one mapping is enough.
  EXPECT_EQ(maps, 1);
  EXPECT_EQ(r.value.uriQuery, U"?n");
}

TEST(Lens, AuthorityIsOptional) {
  const URI bare = uri("s:", std::nullopt, "p", "", "");
  bool sawAbsent = false;
  // The function gets the optional itself rather than the record inside it, so it can see that the
  // authority is absent and supply one.
  const URI withAuth = over(
      uriAuthorityLens,
      [&](const std::optional<URIAuth>& a) {
        sawAbsent = !a.has_value();
        return std::optional<URIAuth>(auth("", "h", ""));
      },
      bare);
  EXPECT_TRUE(sawAbsent);
  // Rendering puts "//" before the authority but no slash before the path, so host "h" and path
  // "p" run together.
  EXPECT_EQ(Kern::toUtf8(renderURI(withAuth)), "s://hp");
  // Setting the empty optional removes the authority again and gives back the record the test
  // began with.
  EXPECT_EQ(set(uriAuthorityLens, std::nullopt, withAuth), bare);
}

}  // namespace
