// The grammar rules one by one: what each matches, what it leaves, and
// whether it fails before or after consuming input (which decides whether an
// enclosing choice may try its next alternative).
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Network/URI/Grammar.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Network::URI;
using namespace Network::URI::Parsec;
namespace G = Network::URI::Grammar;
using URITest::run;
using URITest::u32;

// C stands for input consumed and E for none. The difference matters most for failures: orElse
// tries its second parser after ErrE but not after ErrC.
enum Outcome { OkC, OkE, ErrC, ErrE };

Outcome outcomeOf(const URITest::Run& r) {
  return r.ok ? (r.consumed ? OkC : OkE) : (r.consumed ? ErrC : ErrE);
}

// The value and rest defaults serve two kinds of row: failures, where they are not looked at, and
// successes that leave nothing over.
struct Case {
  const char* rule;
  std::function<URITest::Run(std::string_view)> parse;
  std::string input;
  Outcome outcome;
  std::string value = "";
  std::string rest = "";
};

// The closure holds its own copy of the parser, so a temporary such as char_(U':') can be passed
// in a table row. It also hides the value type, which lets parsers of different types share one
// table.
template <class T>
std::function<URITest::Run(std::string_view)> R(const Parser<T>& p) {
  return [p](std::string_view s) { return run(p, s); };
}

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The trace names rule and input, because a failure inside this shared loop would otherwise
    // point at the same line for every row.
    SCOPED_TRACE(std::string(c.rule) + " on '" + c.input + "'");
    const URITest::Run r = c.parse(c.input);
    EXPECT_EQ(outcomeOf(r), c.outcome);
    // Value and rest have a meaning on success alone, so error rows are judged by their outcome.
    if (r.ok) {
      EXPECT_EQ(r.value, c.value);
      EXPECT_EQ(r.rest, c.rest);
    }
  }
}

// A string match that fails after its first character counts as consuming, so "::" on ":a" is ErrC
// while on "a" it is ErrE. Digits are the ASCII ones; U+0663 is refused. A hexadecimal pair fails
// as consumed once its first digit has been taken.
TEST(Matchers, ConsumeAndGiveBackAsDefined) {
  check({
      {"char :", R(char_(U':')), ":x", OkC, ":", "x"},
      {"char :", R(char_(U':')), "x", ErrE},
      {"char :", R(char_(U':')), "", ErrE},
      {"string ::", R(Parsec::string(U"::")), ":::", OkC, "::", ":"},
      {"string ::", R(Parsec::string(U"::")), ":a", ErrC},
      {"string ::", R(Parsec::string(U"::")), "a", ErrE},
      {"string ::", R(Parsec::string(U"::")), "", ErrE},
      {"string %25", R(Parsec::string(U"%25")), "%2x", ErrC},
      {"string %25", R(Parsec::string(U"%25")), "%2", ErrC},
      {"hexDigit", R(hexDigit()), "a", OkC, "a"},
      {"hexDigit", R(hexDigit()), "F", OkC, "F"},
      {"hexDigit", R(hexDigit()), "7", OkC, "7"},
      {"hexDigit", R(hexDigit()), "g", ErrE},
      {"hexDigit", R(hexDigit()), "G", ErrE},
      {"hexDigit", R(hexDigit()), "\xC3\xA9", ErrE},
      {"digit", R(digit()), "\xD9\xA3", ErrE},  // U+0663, an Arabic-Indic three
      {"hexPair", R(hexPair()), "4g", ErrC},
      {"hexPair", R(hexPair()), "41", OkC, "41"},
      {"anyChar", R(anyChar()), "", ErrE},
  });
}

TEST(Matchers, ErrorItemsNameWhatWasMetAndWanted) {
  const auto r = run(char_(U':'), "x");
  // The item met is recorded with its double quotes, and the end of input as an empty text.
  EXPECT_TRUE(r.error.has(MessageKind::SysUnExpect, U"\"x\""));
  EXPECT_EQ(r.error.texts(MessageKind::Expect), std::vector<Kern::String>{U"\":\""});
  const auto e = run(char_(U':'), "");
  EXPECT_TRUE(e.error.has(MessageKind::SysUnExpect, U""));
  // The failing string match reports at its start, whatever it compared.
  const auto s = run(Parsec::string(U"::"), ":a");
  // The first colon did match, yet the error stands at column 1, where the string began, while its
  // unexpected item is the character that differed.
  EXPECT_EQ(s.error.pos.column, 1);
  EXPECT_TRUE(s.error.has(MessageKind::Expect, U"\"::\""));
  EXPECT_TRUE(s.error.has(MessageKind::SysUnExpect, U"\"a\""));
}

TEST(Matchers, PositionsFollowTabsAndLines) {
  const Kern::String tab = U"\t";
  const auto p = satisfy([](Kern::Char) { return true; });
  // Tab stops lie eight columns apart, starting at column 1. From column 3 a tab goes to 9, and
  // from 9, itself a stop, on to 17.
  for (auto [col, next] : {std::pair{1, 9}, std::pair{9, 17}, std::pair{3, 9}}) {
    const auto r = p(State{tab, SourcePos{{}, 1, col}});
    EXPECT_EQ(r.state.pos.column, next);
  }
  const Kern::String nl = U"\nx";
  const auto r = p(State{nl, SourcePos{{}, 4, 7}});
  // A newline moves to the next line and back to column 1, whatever the column was before.
  EXPECT_EQ(r.state.pos.line, 5);
  EXPECT_EQ(r.state.pos.column, 1);
  // The any-character matcher of the end-of-input test does not move.
  const auto a = anyChar()(State{nl, SourcePos{{}, 4, 7}});
  EXPECT_EQ(a.state.pos.line, 4);
  EXPECT_EQ(a.state.pos.column, 7);
}

TEST(Combinators, ErrorMerge) {
  const SourcePos p1{{}, 1, 3}, p2{{}, 1, 5};
  const Message a{MessageKind::Expect, U"a"}, b{MessageKind::Expect, U"b"};
  // The one with messages wins, even at an earlier position.
  EXPECT_EQ(mergeError(ParseError{p1, {a}}, ParseError{p2, {}}).messages, std::vector<Message>{a});
  EXPECT_EQ(mergeError(ParseError{p2, {}}, ParseError{p1, {b}}).messages, std::vector<Message>{b});
  // Else the later position.
  EXPECT_EQ(mergeError(ParseError{p1, {a}}, ParseError{p2, {b}}).messages, std::vector<Message>{b});
  // Same positions as above with the arguments swapped: the later position wins from either side.
  EXPECT_EQ(mergeError(ParseError{p2, {a}}, ParseError{p1, {b}}).messages, std::vector<Message>{a});
  // At one position both, the first error's first.
  EXPECT_EQ(mergeError(ParseError{p1, {a}}, ParseError{p1, {b}}).messages, (std::vector<Message>{a, b}));
}

TEST(Combinators, ChoiceBacktrackingAndLabels) {
  // The two strings share their first letter, so ab on "ac" fails after consuming it. That is the
  // failure which ends a plain choice and which try_ turns into one without consumption. The same
  // holds for repetition: manyCat(ab) on "abax" fails as a whole because the second round has
  // taken an a, whereas on "ababx" the x is refused untouched and the loop ends with success.
  const Parser<Kern::String> ab = Parsec::string(U"ab"), ac = Parsec::string(U"ac");
  // A failure after consuming ends the choice; backtracking lets it go on.
  check({
      {"ab <|> ac", R(orElse(ab, ac)), "ac", ErrC},
      {"try ab <|> ac", R(orElse(try_(ab), ac)), "ac", OkC, "ac"},
      {"option", R(option(Kern::String(U"d"), ab)), "x", OkE, "d", "x"},
      {"option", R(option(Kern::String(U"d"), ab)), "ax", ErrC},
      {"many", R(manyCat(ab)), "ababx", OkC, "abab", "x"},
      {"many", R(manyCat(ab)), "abax", ErrC},
      {"many", R(manyCat(ab)), "x", OkE, "", "x"},
      {"many1", R(many1Cat(ab)), "x", ErrE},
      {"eof", R(fmap([](std::monostate) { return Kern::String(); }, eof())), "", OkE},
      {"eof", R(fmap([](std::monostate) { return Kern::String(); }, eof())), "x", ErrE},
  });
  // A label replaces the expectation of a parser that failed without consuming, so the inner "ab"
  // no longer appears.
  const auto l = run(label(ab, U"the ab"), "x");
  EXPECT_EQ(l.error.texts(MessageKind::Expect), std::vector<Kern::String>{U"the ab"});
  const auto e = run(eof(), "x");
  EXPECT_EQ(e.error.texts(MessageKind::Expect), std::vector<Kern::String>{U"end of input"});
  // The end-of-input test reports the character it met in single quotes and as UnExpect, unlike
  // the double-quoted SysUnExpect of the plain matchers.
  EXPECT_TRUE(e.error.has(MessageKind::UnExpect, U"'x'"));
  // Neither parser needs input to fail, and they report under different kinds: UnExpect here,
  // Message for fail.
  EXPECT_EQ(run(unexpected<Kern::String>(U"u"), "").error.texts(MessageKind::UnExpect), std::vector<Kern::String>{U"u"});
  EXPECT_EQ(run(Parsec::fail<Kern::String>(U"m"), "").error.texts(MessageKind::Message), std::vector<Kern::String>{U"m"});
}

TEST(Combinators, CountBetweenStopsAtItsBound) {
  // The vector of characters is turned into a string so that the rows can compare it as text.
  const auto digits = [](int lo, int hi) {
    return fmap([](std::vector<Kern::Char>&& cs) { return Kern::String(cs.begin(), cs.end()); },
                countBetween(lo, hi, digit()));
  };
  // Reaching the upper bound is a success, not an error: of "12345" three digits are taken and 45
  // is left. A bound of zero reads nothing even when a digit follows. Falling short of the lower
  // bound after a digit was taken, as with "1x", fails as consumed.
  check({
      {"1..3 digits", R(digits(1, 3)), "12345", OkC, "123", "45"},
      {"1..3 digits", R(digits(1, 3)), "x", ErrE},
      {"0..0 digits", R(digits(0, 0)), "12", OkE, "", "12"},
      {"2..3 digits", R(digits(2, 3)), "1x", ErrC},
      {"exactly 2", R(fmap([](std::vector<Kern::Char>&& cs) { return Kern::String(cs.begin(), cs.end()); },
                           count(2, digit()))),
       "123", OkC, "12", "3"},
  });
}

TEST(Characters, ClassesAndEscapes) {
  // Once the percent sign is read a bad escape is a consuming failure, and this carries through
  // the rules built on it, so "a%4" spoils the whole query-text instead of ending it before the
  // percent sign. The query and fragment texts start after their delimiter and put it back in
  // front: "a/b?c#d" gives "?a/b?c", and empty input gives "?" with nothing consumed.
  check({
      {"pct-encoded", R(G::pctEncoded()), "%41", OkC, "%41"},
      {"pct-encoded", R(G::pctEncoded()), "%4a", OkC, "%4a"},
      {"pct-encoded", R(G::pctEncoded()), "%", ErrC},
      {"pct-encoded", R(G::pctEncoded()), "%4", ErrC},
      {"pct-encoded", R(G::pctEncoded()), "%4g", ErrC},
      {"pct-encoded", R(G::pctEncoded()), "%g4", ErrC},
      {"pct-encoded", R(G::pctEncoded()), "a", ErrE},
      {"reg-name-char", R(G::regNameChar()), "!", OkC, "!"},
      {"reg-name-char", R(G::regNameChar()), "%7E", OkC, "%7E"},
      {"reg-name-char", R(G::regNameChar()), ":", ErrE},
      {"reg-name-char", R(G::regNameChar()), "%zz", ErrC},
      {"zone-char", R(G::zoneChar()), "%zz", ErrC},
      {"query-text", R(G::queryText()), "a/b?c#d", OkC, "?a/b?c", "#d"},
      {"query-text", R(G::queryText()), "", OkE, "?"},
      {"query-text", R(G::queryText()), "a%4", ErrC},
      {"fragment-text", R(G::fragmentText()), "x?/y", OkC, "#x?/y"},
      {"fragment-text", R(G::fragmentText()), "a%g", ErrC},
  });
  // Which rule takes ':', '@', '/' and '?'.
  struct Row {
    const char* rule;
    const Parser<Kern::String>& p;
    // Whether the rule accepts each of the four delimiters as a single character.
    bool colon, at, slash, question;
  };
  // The differences decide where a part ends. User info takes a colon but leaves the at sign,
  // which closes it; a registered name leaves the colon, which starts the port; the first segment
  // of a relative path leaves the colon, which would make it look like a scheme.
  const Row rows[] = {
      {"pchar", G::pchar(), true, true, false, false},
      {"query-char", G::queryChar(), true, true, true, true},
      {"userinfo-char", G::userinfoChar(), true, false, false, false},
      {"segment-nz-nc-char", G::segmentNzNcChar(), false, true, false, false},
      {"reg-name-char", G::regNameChar(), false, false, false, false},
      {"zone-char", G::zoneChar(), false, false, false, false},
      {"ipvfuture-char", G::ipvfutureChar(), false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.rule);
    EXPECT_EQ(run(r.p, ":").ok, r.colon);
    EXPECT_EQ(run(r.p, "@").ok, r.at);
    EXPECT_EQ(run(r.p, "/").ok, r.slash);
    EXPECT_EQ(run(r.p, "?").ok, r.question);
    // These have to be escaped wherever they appear. The refusal must come before consuming, so
    // that a repetition ends in front of them instead of failing.
    for (const char* bad : {"#", "[", "]", " ", "\"", "<", ">", "\\", "^", "`", "{", "|", "}", "\xC3\xA9"}) {
      const auto x = run(r.p, bad);
      EXPECT_FALSE(x.ok) << bad;
      EXPECT_FALSE(x.consumed) << bad;
    }
  }
  EXPECT_EQ(run(G::regNameChar(), ":").error.texts(MessageKind::Expect), std::vector<Kern::String>{U"Name character"});
}

TEST(Characters, RelativeTailZoneAndFuture) {
  // The tail receives the authority and path already parsed and adds query and fragment to them;
  // the path "p" must come out unchanged.
  const auto tail = G::relativeRefTail(std::nullopt, U"p");
  struct Row {
    const char* in;
    const char* query;
    const char* fragment;
    const char* rest;
  };
  // A lone delimiter is kept and so differs from an absent part: "?" gives the query "?" while ""
  // gives an empty one. A fragment cannot hold a second number sign, so "#a#b" leaves "#b" unread.
  for (const Row& r : {Row{"", "", "", ""}, Row{"?", "?", "", ""}, Row{"#", "", "#", ""}, Row{"?#", "?", "#", ""},
                       Row{"#a#b", "", "#a", "#b"}}) {
    SCOPED_TRACE(r.in);
    const Kern::String in = u32(r.in);
    const auto x = tail(State{in, {}});
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.value.uriQuery, u32(r.query));
    EXPECT_EQ(x.value.uriFragment, u32(r.fragment));
    EXPECT_EQ(x.value.uriPath, U"p");
    EXPECT_EQ(x.state.input, u32(r.rest));
  }
  // The zone is optional as a whole. When "%25" is not followed by a valid zone, the input is
  // given back from the percent sign and the result is an empty success, even for "%25%zz]". The
  // tail of an IPvFuture address is read after its v, which is put back in the value, and takes a
  // single hexadecimal digit before the dot, so "AB.x" fails.
  check({
      {"zone-suffix", R(G::zoneSuffix()), "%25eth0]", OkC, "%25eth0", "]"},
      {"zone-suffix", R(G::zoneSuffix()), "%25]", OkE, "", "%25]"},
      {"zone-suffix", R(G::zoneSuffix()), "%2]", OkE, "", "%2]"},
      {"zone-suffix", R(G::zoneSuffix()), "%25%zz]", OkE, "", "%25%zz]"},
      {"zone-suffix", R(G::zoneSuffix()), "]", OkE, "", "]"},
      {"ipvfuture-tail", R(G::ipvfutureTail()), "A.abc]", OkC, "vA.abc", "]"},
      {"ipvfuture-tail", R(G::ipvfutureTail()), "f.x", OkC, "vf.x"},
      {"ipvfuture-tail", R(G::ipvfutureTail()), "AB.x", ErrC},
      {"ipvfuture-tail", R(G::ipvfutureTail()), "A.]", ErrC},
      {"ipvfuture-tail", R(G::ipvfutureTail()), "A.b:c", OkC, "vA.b", ":c"},
  });
}

TEST(Scheme, SchemeCheckPortAndClosingSteps) {
  // The scheme value includes its colon. A letter not followed by a full scheme, as in "abc", is a
  // consuming failure, so a caller that wants to read it as a path has to backtrack. The port is
  // kept as text, with no range check and with its leading zeros, and may be empty. The terminator
  // joins the user info pieces it is given and adds the at sign; the closing step for a literal
  // adds the opening bracket as well as the one it reads.
  check({
      {"uscheme", R(G::uscheme()), "abc://x", OkC, "abc:", "//x"},
      {"uscheme", R(G::uscheme()), "ABC:", OkC, "ABC:"},
      {"uscheme", R(G::uscheme()), "a:", OkC, "a:"},
      {"uscheme", R(G::uscheme()), "a1+b-c.d:", OkC, "a1+b-c.d:"},
      {"uscheme", R(G::uscheme()), "1abc:", ErrE},
      {"uscheme", R(G::uscheme()), "+a:", ErrE},
      {"uscheme", R(G::uscheme()), "", ErrE},
      {"uscheme", R(G::uscheme()), "\xC3\xA9:", ErrE},
      {"uscheme", R(G::uscheme()), "abc", ErrC},
      {"uscheme", R(G::uscheme()), "ab_c:", ErrC},
      {"port", R(G::portBody()), "8080/", OkC, ":8080", "/"},
      {"port", R(G::portBody()), "/x", OkE, ":", "/x"},
      {"port", R(G::portBody()), "99999", OkC, ":99999"},
      {"port", R(G::portBody()), "0080", OkC, ":0080"},
      {"userinfo-terminator", R(G::userinfoTerminator({U"ab", U"%41"})), "@h", OkC, "ab%41@", "h"},
      {"userinfo-terminator", R(G::userinfoTerminator({})), "@h", OkC, "@", "h"},
      {"userinfo-terminator", R(G::userinfoTerminator({U"ab"})), "h", ErrE},
      {"IP-literal-close", R(G::ipLiteralClose(U"::1")), "]:80", OkC, "[::1]", ":80"},
  });
  // The rule only looks ahead and leaves the input whole. In "a/b:c" the slash comes before the
  // colon, so no scheme can be read there; ":x" lacks the leading letter.
  for (const char* ok : {"a/b:c", "./a:b", ":x", "//host", "?q", ""}) {
    const auto r = run(G::noScheme(), ok);
    EXPECT_TRUE(r.ok && !r.consumed) << ok;
    EXPECT_EQ(r.rest, ok);
  }
  // The unexpected item is the scheme with its colon, not the whole input.
  for (auto [in, item] : {std::pair{"abc:x", U"\"abc:\""}, std::pair{"a:", U"\"a:\""}}) {
    const auto r = run(G::noScheme(), in);
    EXPECT_FALSE(r.ok) << in;
    EXPECT_TRUE(r.error.has(MessageKind::UnExpect, item)) << in;
  }
}

TEST(Paths, FormsAndLookAhead) {
  // The rule returns the authority paired with the path; the mapping keeps the path so that the
  // rows can compare it as text.
  const auto abempty = fmap([](G::AuthPath&& ap) { return ap.second; }, G::pathAbempty(std::nullopt));
  // Empty segments are kept, as in "/a//b/". An absolute path stops after the first slash of
  // "//a", since a second slash may not follow directly. The continuation rule appends what it
  // reads to the text it was given: "a" and "/b/c" make "a/b/c". A character outside the path set
  // ends the path, but a broken escape fails it.
  check({
      {"path-abempty", R(abempty), "", OkE, ""},
      {"path-abempty", R(abempty), "/a/b", OkC, "/a/b"},
      {"path-abempty", R(abempty), "/a//b/", OkC, "/a//b/"},
      {"path-abempty", R(abempty), "a/b", OkE, "", "a/b"},
      {"path-abempty", R(abempty), "/a?q", OkC, "/a", "?q"},
      {"path-abempty", R(abempty), "/a%4", ErrC},
      {"path-abempty", R(abempty), "/a b", OkC, "/a", " b"},
      {"path-rootless", R(G::pathRootless()), "a:b/c", OkC, "a:b/c"},
      {"path-rootless", R(G::pathRootless()), "/a", ErrE},
      {"path-rootless", R(G::pathRootless()), "?x", ErrE},
      {"path-absolute", R(G::pathAbsolute()), "/", OkC, "/"},
      {"path-absolute", R(G::pathAbsolute()), "/a/b", OkC, "/a/b"},
      {"path-absolute", R(G::pathAbsolute()), "//a", OkC, "/", "/a"},
      {"path-absolute", R(G::pathAbsolute()), "/%zz", ErrC},
      {"path-continuation", R(G::pathContinuation(U"a")), "/b/c#f", OkC, "a/b/c", "#f"},
      {"path-continuation", R(G::pathContinuation(U"a")), "/b\xC3\xA9", OkC, "a/b", "\xC3\xA9"},
  });
  // The look-ahead succeeds when its parser fails, which includes the end of input, and consumes
  // nothing in either case.
  const auto nfColon = notFollowedBy(char_(U':'));
  for (const char* in : {"/x", "", "1"}) EXPECT_TRUE(run(nfColon, in).ok) << in;
  for (const char* in : {":", "::"}) {
    const auto r = run(nfColon, in);
    EXPECT_FALSE(r.ok || r.consumed) << in;
    EXPECT_TRUE(r.error.has(MessageKind::UnExpect, U"':'"));
  }
  const auto nfName = notFollowedBy(G::regNameChar());
  // On "%zz" the name character fails after consuming, and the look-ahead still succeeds with the
  // input untouched. An IPv4 address followed by a broken escape is accepted for this reason.
  for (const char* in : {":80", "/", "]", "%zz"}) {
    const auto r = run(nfName, in);
    EXPECT_TRUE(r.ok && !r.consumed) << in;
  }
  // Here the shown value is a string, hence the double quotes, and for an escape it is the full
  // "%41".
  for (auto [in, item] : {std::pair{"a", U"\"a\""}, std::pair{"-", U"\"-\""}, std::pair{"%41", U"\"%41\""},
                          std::pair{"!", U"\"!\""}}) {
    const auto r = run(nfName, in);
    EXPECT_FALSE(r.ok || r.consumed) << in;
    EXPECT_TRUE(r.error.has(MessageKind::UnExpect, item)) << in;
  }
}

TEST(Addresses, IPv4) {
  check({
      {"IPv4address", R(G::ipv4address()), "192.168.0.1", OkC, "192.168.0.1"},
      {"IPv4address", R(G::ipv4address()), "0.0.0.0", OkC, "0.0.0.0"},
      {"IPv4address", R(G::ipv4address()), "255.255.255.255", OkC, "255.255.255.255"},
      {"IPv4address", R(G::ipv4address()), "01.002.000.9", OkC, "01.002.000.9"},
      {"IPv4address", R(G::ipv4address()), "256.1.1.1", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.999", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.1000", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4.5", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4a", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4-x", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4~", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4%41", ErrC},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4:80", OkC, "1.2.3.4", ":80"},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4/x", OkC, "1.2.3.4", "/x"},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4?q", OkC, "1.2.3.4", "?q"},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4#f", OkC, "1.2.3.4", "#f"},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4]", OkC, "1.2.3.4", "]"},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4%", OkC, "1.2.3.4", "%"},
      {"IPv4address", R(G::ipv4address()), "1.2.3.4%4G", OkC, "1.2.3.4", "%4G"},
      {"IPv4address", R(G::ipv4address()), "1234.1.1.1", ErrC},
      {"IPv4address", R(G::ipv4address()), "\xD9\xA3.1.1.1", ErrE},
      {"dec-octet", R(G::decOctet()), "007", OkC, "007"},
  });
  const auto big = run(G::decOctet(), "256.");
  EXPECT_EQ(big.error.texts(MessageKind::Message), std::vector<Kern::String>{U"Decimal octet value too large"});
  // The three digits are read before the value is checked, so the error lies behind them, at
  // column 4.
  EXPECT_EQ(big.error.pos.column, 4);
  const auto labelled = run(label(G::ipv4address(), U"IPv4 Address"), "x");
  EXPECT_EQ(labelled.error.texts(MessageKind::Expect), std::vector<Kern::String>{U"IPv4 Address"});
}

TEST(Addresses, IPv6) {
  const auto& v6 = G::ipv6address();
  check({
      {"IPv6address", R(v6), "1:2:3:4:5:6:7:8", OkC, "1:2:3:4:5:6:7:8"},
      {"IPv6address", R(v6), "1:2:3:4:5:6:1.2.3.4", OkC, "1:2:3:4:5:6:1.2.3.4"},
      {"IPv6address", R(v6), "::", OkC, "::"},
      {"IPv6address", R(v6), "1::", OkC, "1::"},
      {"IPv6address", R(v6), "::1", OkC, "::1"},
      {"IPv6address", R(v6), "FE80::1", OkC, "FE80::1"},
      {"IPv6address", R(v6), "1:2::3:4", OkC, "1:2::3:4"},
      {"IPv6address", R(v6), "::ffff:192.0.2.1", OkC, "::ffff:192.0.2.1"},
      {"IPv6address", R(v6), "1:2:3:4:5:6:7::", OkC, "1:2:3:4:5:6:7::"},
      {"IPv6address", R(v6), "1:2:3:4:5:6:7:8:9", OkC, "1:2:3:4:5:6:7:8", ":9"},
      {"IPv6address", R(v6), ":::", OkC, "::", ":"},
      {"IPv6address", R(v6), "1:::2", OkC, "1::", ":2"},
      {"IPv6address", R(v6), "12345::1", ErrE},
      {"IPv6address", R(v6), "::12345", OkC, "::1234", "5"},
      {"IPv6address", R(v6), "::ffff:1.2.3.4%25eth0", OkC, "::ffff:1", ".2.3.4%25eth0"},
      {"IPv6address", R(v6), "::ffff:1.2.3.4]", OkC, "::ffff:1.2.3.4", "]"},
      {"IPv6address", R(v6), "1:2:3:4:5:6:7:8%25eth0", OkC, "1:2:3:4:5:6:7:8", "%25eth0"},
      {"IPv6address", R(v6), "::1.2.3.256", OkC, "::1", ".2.3.256"},
      {"IPv6address", R(v6), "x", ErrE},
      {"h16-prefix 3", R(G::h16Prefix(3)), "1::x", OkC, "1", "::x"},
      {"h16-prefix 3", R(G::h16Prefix(3)), "::x", OkE, "", "::x"},
      {"h16-prefix 3", R(G::h16Prefix(3)), "1:x", ErrC},
      {"ls32", R(G::ls32()), "7:8", OkC, "7:8"},
      {"ls32", R(G::ls32()), "1.2.3.4", OkC, "1.2.3.4"},
      {"ls32", R(G::ls32()), "1.2.3.400", ErrC},
  });
  const auto x = run(label(v6, U"IPv6 address"), "x");
  EXPECT_EQ(x.error.texts(MessageKind::Expect), std::vector<Kern::String>{U"IPv6 address"});
  // The alternatives give their input back on failure, so the error stays at the start.
  EXPECT_EQ(x.error.pos.column, 1);
}

TEST(Host, AlternativesAndTheirTexts) {
  check({
      {"host", R(G::host()), "1.2.3.4", OkC, "1.2.3.4"},
      {"host", R(G::host()), "1.2.3.4x", OkC, "1.2.3.4x"},
      {"host", R(G::host()), "1.2.3.256", OkC, "1.2.3.256"},
      {"host", R(G::host()), "1.2.3", OkC, "1.2.3"},
      {"host", R(G::host()), "", OkE, ""},
      {"host", R(G::host()), "%41b", OkC, "%41b"},
      {"host", R(G::host()), "%4g", ErrC},
      {"host", R(G::host()), "[::1]:80", OkC, "[::1]", ":80"},
      {"host", R(G::host()), "[fe80::1%25eth0]", OkC, "[fe80::1%25eth0]"},
      {"host", R(G::host()), "[v7.abc]", OkC, "[v7.abc]"},
      {"host", R(G::host()), "[v12.abc]", ErrC},
      {"host", R(G::host()), "[V7.abc]", ErrC},
      {"host", R(G::host()), "[v7.a:b]", ErrC},
      {"host", R(G::host()), "[::1%25]", ErrC},
      {"host", R(G::host()), "[fe80::1%eth0]", ErrC},
      {"host", R(G::host()), "[::1", ErrC},
      {"host", R(G::host()), "[", ErrC},
      {"host", R(G::host()), "[::ffff:1.2.3.4%25eth0]", ErrC},
  });
  // A registered name holds at most 255 characters; the 256th is left in the input and is not an
  // error of this rule.
  const std::string n255(255, 'a');
  check({{"host", R(G::host()), n255 + "a", OkC, n255, "a"}});
}

}  // namespace
