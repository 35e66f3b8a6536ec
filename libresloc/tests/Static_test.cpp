// Literals checked at compile time, the code generators and their messages,
// and the quotation of the records.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Language/Lumen/TH/Ppr.hpp>
#include <Network/URI/Parse.hpp>
#include <Network/URI/Static.hpp>

namespace {

using namespace Network::URI;
using namespace Network::URI::Static;
namespace TH = Language::Lumen::TH::Syntax;
using URITest::auth;
using URITest::u32;
using URITest::uri;

// The compile-time check: what is accepted and refused never reaches run time.
static_assert(validURI<"s://u@h:1/p?q#f">);
static_assert(validURI<"s://[v7.abc]/">);
static_assert(validURI<"s://[::ffff:1.2.3.4]">);
// The empty text lacks a scheme, yet it is a valid relative reference, as asserted below.
static_assert(!validURI<"">);
// Blanks are not trimmed at either end.
static_assert(!validURI<" s:x">);
static_assert(!validURI<"s:x ">);
static_assert(!validURI<"s://[::1%25]">);
static_assert(validRelativeReference<"">);
static_assert(validRelativeReference<"../a?b#c">);
static_assert(!validRelativeReference<"s:x">);
// A malformed literal is not an expression at all.
template <Literal L>
constexpr bool usableURI = requires { Static::uri<L>(); };
// The requires-expression turns a refused literal into false instead of a compile error, which
// lets the asserts below test refusals. This works only while the literal's check is a constraint
// on the function and not an assertion in its body.
template <Literal L>
constexpr bool usableRelative = requires { relativeReference<L>(); };
static_assert(usableURI<"s:x"> && !usableURI<"s x"> && !usableURI<"../a">);
static_assert(usableRelative<"../a"> && !usableRelative<"s:x">);

// The calls are written Static::uri because the test helper uri is in scope as well. The run-time
// parser serves as the reference for the longer literals.
TEST(Literals, GiveTheParsedRecord) {
  EXPECT_EQ(Static::uri<"s://u@h:1/p?q#f">(), uri("s:", auth("u@", "h", ":1"), "/p", "?q", "#f"));
  EXPECT_EQ(Static::uri<"s://[fe80::1%25eth0]:80">(), *parseURI("s://[fe80::1%25eth0]:80"));
  EXPECT_EQ(relativeReference<"">(), URI{});
  EXPECT_EQ(relativeReference<"//h/a?b#c">(), *parseRelativeReference("//h/a?b#c"));
  // Equal addresses mean the calls return a reference to one stored object, not a fresh record
  // each time.
  EXPECT_EQ(&Static::uri<"s:x">(), &Static::uri<"s:x">());  // built once
}

TEST(Literals, GeneratorsAndTheirMessages) {
  struct Row {
    const char* text;
    bool relative;
    const char* error;
  };
  // The message repeats the text untouched, so a leading blank gives two spaces after the colon
  // and the empty text leaves the message ending in one.
  for (const Row& r : {Row{" s://h", false, "Invalid URI:  s://h"}, Row{"s://h ", false, "Invalid URI: s://h "},
                       Row{"", false, "Invalid URI: "}, Row{"s:x", true, "Invalid relative reference: s:x"},
                       Row{"a b", true, "Invalid relative reference: a b"}}) {
    const Kern::String t = u32(r.text);
    EXPECT_EQ(KernTest::errorText([&] { (void)(r.relative ? staticRelativeReference(t) : staticURI(t)); }), r.error);
    // The Prime generators must fail with the same messages as the typed ones.
    EXPECT_EQ(KernTest::errorText([&] { (void)(r.relative ? staticRelativeReferencePrime(t) : staticURIPrime(t)); }),
              r.error);
  }
  // unType drops the typed wrapper so that the expression can be compared with the plain lift of
  // the same record.
  EXPECT_EQ(staticURI(U"s:x#f").unType(), TH::lift(*parseURI("s:x#f")));
  EXPECT_EQ(staticRelativeReferencePrime(U""), TH::lift(URI{}));
}

// Expressions are compared by exact name, so package and module must be those the quotation uses.
TH::Exp con(const char* n) { return TH::conE(TH::mkNameG_d("libresloc", "Network.URI", n)); }
TH::Exp str(const char* s) { return TH::litE(TH::stringL(u32(s))); }
// Builds a list with one character literal per character, the form liftTyped gives a string; ""
// becomes the empty list.
TH::Exp chars(const char* s) {
  std::vector<TH::Exp> cs;
  for (Kern::Char c : u32(s)) cs.push_back(TH::litE(TH::charL(c)));
  return TH::listE(cs);
}
// Application nests to the left: f with x and y becomes appE(appE(f, x), y), and with no arguments
// f is returned as it is.
TH::Exp apps(TH::Exp f, std::vector<TH::Exp> xs) {
  for (TH::Exp& x : xs) f = TH::appE(f, x);
  return f;
}

// The arguments follow the field order, with a missing authority quoted as the nothing constructor
// and a present one wrapped in just. lift and liftTyped build the same tree except for the outer
// record's strings: "s:" is one string literal under lift and a list of two characters under
// liftTyped.
TEST(Quotation, ConstructorAppliedToTheFields) {
  const TH::Exp nothing = TH::conE(TH::nothingName());
  const URI bare = uri("s:", std::nullopt, "/p", "?q", "");
  EXPECT_EQ(TH::lift(bare), apps(con("URI"), {str("s:"), nothing, str("/p"), str("?q"), str("")}));
  EXPECT_EQ(TH::liftTyped(bare).unType(), apps(con("URI"), {chars("s:"), nothing, chars("/p"), chars("?q"), chars("")}));
  const URI full = uri("s:", auth("u@", "h", ""), "", "", "#f");
  const TH::Exp a = apps(con("URIAuth"), {str("u@"), str("h"), str("")});
  const TH::Exp justA = TH::appE(TH::conE(TH::justName()), a);
  EXPECT_EQ(TH::lift(full), apps(con("URI"), {str("s:"), justA, str(""), str(""), str("#f")}));
  // The nested record keeps its string literals under liftTyped.
  EXPECT_EQ(TH::liftTyped(full).unType(), apps(con("URI"), {chars("s:"), justA, chars(""), chars(""), chars("#f")}));
  // Printing qualifies the constructor with its module but leaves out the package.
  EXPECT_EQ(Kern::toUtf8(Language::Lumen::TH::Ppr::pprint(TH::lift(*full.uriAuthority))), "Network.URI.URIAuth \"u@\" \"h\" \"\"");
}

}  // namespace
