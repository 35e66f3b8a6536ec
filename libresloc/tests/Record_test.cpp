// Rendering, the display that hides passwords, delimiter repair, the
// one-component accessors, and the order of the records.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Network/URI.hpp>

#include <sstream>

namespace {

using namespace Network::URI;
using URITest::auth;
using URITest::u32;
using URITest::uri;

// Records are built field by field and never parsed here, so the tests can also use ones whose
// delimiters are missing. They leave as text by two routes: renderURI gives every field as stored,
// while show and the stream operator mask the password. The record below has text in each field,
// so a field that is dropped or swapped shows up in the rendering, accessor and repair tests that
// share it.
const URI example = uri("foo:", auth("anonymous@", "h", ":42"), "/a", "?q", "#f");

TEST(Render, ConcatenatesTheFields) {
  EXPECT_EQ(Kern::toUtf8(renderURI(example)), "foo://anonymous@h:42/a?q#f");
  EXPECT_EQ(Kern::toUtf8(uriToString(defaultUserInfoMap, example)), "foo://anonymous@h:42/a?q#f");
  // The third argument is a tail written after the URI.
  EXPECT_EQ(Kern::toUtf8(uriToString(IdentityUserInfo{}, example, U" rest")), "foo://anonymous@h:42/a?q#f rest");
  // No authority writes no "//", whereas the empty authority on the next line does; that is the
  // only trace of the difference in the text.
  EXPECT_EQ(Kern::toUtf8(renderURI(uri("s:", std::nullopt, "p", "", ""))), "s:p");
  EXPECT_EQ(Kern::toUtf8(renderURI(uri("s:", auth("", "", ""), "", "", ""))), "s://");
  EXPECT_EQ(Kern::toUtf8(renderURI(uri("", std::nullopt, "/p", "a=1", ""))), "/pa=1");  // as stored
  // Appending into a buffer that already holds text.
  Kern::String out = U">";
  // The overload taking out appends and does not clear it, so the ">" survives and the next call
  // continues after the URI.
  uriToString(IdentityUserInfo{}, example, out);
  uriAuthToString(IdentityUserInfo{}, example.uriAuthority, out);
  EXPECT_EQ(Kern::toUtf8(out), ">foo://anonymous@h:42/a?q#f//anonymous@h:42");
  int calls = 0;
  auto counting = [&](Kern::StringView s) {
    ++calls;
    return Kern::String(s);
  };
  (void)uriToString(counting, uri("s:", auth("", "h", ""), "", "", ""));
  EXPECT_EQ(calls, 0);  // never called for an empty user information
}

// Masking starts at the first colon, so "u:p:w@" becomes "u:...@" and no part of a password with
// colons leaks. An empty password has nothing to hide and "user:@" stays; "u:pw" gains the '@' it
// lacked.
TEST(Render, DisplayHidesPasswords) {
  struct Row {
    const char* user;
    const char* shown;
  };
  for (const Row& r : {Row{"user:pw@", "user:...@"}, Row{"user:@", "user:@"}, Row{"user@", "user@"},
                       Row{"u:p:w@", "u:...@"}, Row{"u:pw", "u:...@"}, Row{"", ""}}) {
    EXPECT_EQ(Kern::toUtf8(defaultUserInfoMap(u32(r.user))), r.shown) << r.user;
  }
  const URI secret = uri("s:", auth("user:pw@", "h", ""), "/p", "", "");
  EXPECT_EQ(KernTest::shown(secret), "s://user:...@h/p");
  std::ostringstream os;
  os << secret;
  EXPECT_EQ(os.str(), "s://user:...@h/p");
  // Precedence 11 would put parentheses around a record in constructor form, as URIAuth shows
  // below.
  EXPECT_EQ(KernTest::showAt(11, secret), "s://user:...@h/p");  // never parenthesised
  EXPECT_EQ(Kern::toUtf8(renderURI(secret)), "s://user:pw@h/p");  // the full text on request only
  // List elements must take the masked route too.
  EXPECT_EQ(Kern::toUtf8([&] {
              Kern::String o;
              Kern::showList(std::vector<URI>{example, secret}, o);
              return o;
            }()),
            "[foo://anonymous@h:42/a?q#f,s://user:...@h/p]");
}

// Unlike a URI, an authority is shown as a record, in parentheses from precedence 11 but not at
// 10. Quotes and backslashes inside a field are escaped.
TEST(Render, AuthorityRecordForm) {
  const URIAuth a = auth("ab@", "h", "");
  EXPECT_EQ(KernTest::showAt(0, a), "URIAuth {uriUserInfo = \"ab@\", uriRegName = \"h\", uriPort = \"\"}");
  EXPECT_EQ(KernTest::showAt(10, a), "URIAuth {uriUserInfo = \"ab@\", uriRegName = \"h\", uriPort = \"\"}");
  EXPECT_EQ(KernTest::showAt(11, a), "(URIAuth {uriUserInfo = \"ab@\", uriRegName = \"h\", uriPort = \"\"})");
  EXPECT_EQ(KernTest::shown(auth("u:pw@", "a\"b\\", "")),
            "URIAuth {uriUserInfo = \"u:...@\", uriRegName = \"a\\\"b\\\\\", uriPort = \"\"}");
  std::ostringstream os;
  os << auth("u:pw@", "h", ":1");
  EXPECT_EQ(os.str(), "URIAuth {uriUserInfo = \"u:...@\", uriRegName = \"h\", uriPort = \":1\"}");
}

TEST(Render, RectifyAndAccessors) {
  // Each field but the path lacks its delimiter.
  const URI bare = uri("foo", auth("u", "h", "8"), "/p", "q", "f");
  EXPECT_EQ(rectify(bare), uri("foo:", auth("u@", "h", ":8"), "/p", "?q", "#f"));
  EXPECT_EQ(rectify(example), example);
  // Empty fields must stay empty: adding "?" to an absent query would make it a present, empty
  // one.
  EXPECT_EQ(rectify(uri("", std::nullopt, "p", "", "")), uri("", std::nullopt, "p", "", ""));
  EXPECT_EQ(rectifyAuth(auth("", "h", "")), auth("", "h", ""));
  EXPECT_EQ(ensureSuffix(U"@", U"x@"), U"x@");
  // ensureSuffix makes no exception for empty text, so a caller that wants empty fields left alone
  // must test for that first.
  EXPECT_EQ(ensureSuffix(U"@", U""), U"@");
  EXPECT_EQ(ensureSuffix(U"", U"x"), U"x");

  EXPECT_EQ(scheme(example), U"foo");
  // The inner '@' and ':' stay, but the leading "//" is not part of the result.
  EXPECT_EQ(authority(example), U"anonymous@h:42");
  EXPECT_EQ(path(example), U"/a");
  EXPECT_EQ(query(example), U"q");
  EXPECT_EQ(fragment(example), U"f");
  const URI empty{};
  // The sum is empty only if all five parts are, so one comparison covers them.
  EXPECT_EQ(scheme(empty) + authority(empty) + path(empty) + query(empty) + fragment(empty), U"");
  EXPECT_TRUE(uriIsAbsolute(uri("x:", std::nullopt, "", "", "")));
  EXPECT_FALSE(uriIsAbsolute(empty));
  EXPECT_TRUE(uriIsRelative(empty));
}

TEST(Order, FieldByFieldExactText) {
  const URI upper = uri("A:", std::nullopt, "", "", ""), lower = uri("a:", std::nullopt, "", "", "");
  EXPECT_NE(upper, lower);
  // Plain character order: 'A' (65) comes before 'a' (97), with no case folding.
  EXPECT_LT(upper, lower);
  EXPECT_EQ(compare(upper, lower), Kern::Ordering::LT);
  const URI noAuth = uri("s:", std::nullopt, "/p", "", ""), emptyAuth = uri("s:", auth("", "", ""), "/p", "", "");
  EXPECT_NE(noAuth, emptyAuth);
  EXPECT_LT(noAuth, emptyAuth);
  // The stored colon takes part: at the second character ':' (58) is less than 'b' (98).
  EXPECT_LT(uri("a:", std::nullopt, "", "", ""), uri("ab:", std::nullopt, "", "", ""));
  EXPECT_LT(URI{}, lower);
  EXPECT_EQ(compare(auth("u", "h", ":1"), auth("u", "h", ":2")), Kern::Ordering::LT);
  EXPECT_EQ(compare(auth("u", "h", ":2"), auth("u", "h", ":1")), Kern::Ordering::GT);
  EXPECT_EQ(compare(example, example), Kern::Ordering::EQ);
  // The scheme decides before the path.
  EXPECT_GT(uri("b:", std::nullopt, "a", "", ""), uri("a:", std::nullopt, "z", "", ""));
  EXPECT_EQ(std::max(upper, lower), lower);
}

}  // namespace
