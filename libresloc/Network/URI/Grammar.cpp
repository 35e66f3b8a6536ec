/*
 * Builds the rules bottom up from parser combinators: character rules feed paths, addresses and
 * host, and these feed authority, hierPart or relativePart, and the top rules that fill a URI
 * record. Each parameterless rule sits in a function-local Once and is built when first asked for,
 * which also builds the rules it names; that works because no rule names itself, directly or
 * through others. Where a later rule needs text already read, bind passes it to a function that
 * makes the closing parser during the parse. Alternatives are ordered, and try_ marks the places
 * where a failed one must give its input back.
 */
#include <Network/URI/Escape.hpp>
#include <Network/URI/Grammar.hpp>
#include <Kern/Once.hpp>

namespace Network::URI::Grammar {

using namespace Parsec;

namespace {

Parser<String> lit(Char c) { return asString(char_(c)); }

// c is not read here: the caller has already consumed and dropped it through then, and this puts
// it back in front. For "?a=1", queryOpt reads '?', p reads "a=1" and the result is "?a=1".
Parser<String> prefixed(Char c, Parser<std::vector<String>> p) {
  return fmap(
      [c](std::vector<String>&& xs) {
        String out(1, c);
        out.append(concat(xs));
        return out;
      },
      std::move(p));
}

// k may be 0, as ipv6address uses it for n = 4; the result is then empty and nothing is read.
Parser<String> countCat(int k, Parser<String> p) {
  return fmap([](std::vector<String>&& xs) { return concat(xs); }, count(k, std::move(p)));
}

Parser<String> charsCat(Parser<std::vector<Char>> p) {
  return fmap([](std::vector<Char>&& cs) { return String(cs.begin(), cs.end()); }, std::move(p));
}

constexpr bool isAlpha(Char c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
constexpr bool isSchemeChar(Char c) { return isAlphaNumChar(c) || c == U'+' || c == U'-' || c == U'.'; }

// A lone '?' gives "?" while a missing query gives "", so the two stay distinct in the record.
const Parser<String>& queryOpt() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return option(String(), then(char_(U'?'), queryText())); });
}
const Parser<String>& fragmentOpt() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return option(String(), then(char_(U'#'), fragmentText())); });
}

}  // namespace

// ---- characters ----------------------------------------------------------------

const Parser<String>& unreservedChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return asString(satisfy(isUnreserved)); });
}
// There is no try_ here: once '%' is read, a missing hex pair is a failure after consumed input. A
// repetition such as many(pchar()) therefore fails on "%zz" and does not just end before it.
const Parser<String>& pctEncoded() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return cat(lit(U'%'), hexPair()); });
}
const Parser<String>& subDelims() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return asString(satisfy(isSubDelim)); });
}
const Parser<String>& regNameChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return label(choice<String>({unreservedChar(), pctEncoded(), subDelims()}), U"Name character"); });
}
const Parser<String>& zoneChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return orElse(unreservedChar(), pctEncoded()); });
}
const Parser<String>& zoneID() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return many1Cat(zoneChar()); });
}
// try_ covers the zone as well as the marker, so "%25" with no zone character after it is given
// back whole and the result is "". ipLiteral then fails on the '%', where it wants ']'.
const Parser<String>& zoneSuffix() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return option(String(), try_(cat(string(U"%25"), zoneID()))); });
}
// The characters a component may hold are the shared three groups plus extras. Each success
// consumes at least one character, which the repetitions built on it need in order to end.
Parser<String> componentChar(String extras) {
  return choice<String>({unreservedChar(), pctEncoded(), subDelims(),
                         asString(satisfy([extras = std::move(extras)](Char c) {
                           return extras.find(c) != String::npos;
                         }))});
}
const Parser<String>& pchar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return componentChar(U":@"); });
}
// '#' is not in the set, so a query ends at the fragment mark, and a second '#' ends a fragment.
// '/' and '?' are ordinary text here: "?a?b/c" is one query.
const Parser<String>& queryChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return componentChar(U":@/?"); });
}
// Of these extras only ':' widens the set; the others are sub-delimiters already. Since ':' is
// accepted, this rule also runs over a host and its port, which authority has to undo.
const Parser<String>& userinfoChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return componentChar(U";:&=+$,"); });
}
// Leaves out the ':' that pchar allows, for the first segment of a relative path.
const Parser<String>& segmentNzNcChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return componentChar(U"@"); });
}
const Parser<String>& queryText() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return prefixed(U'?', many(queryChar())); });
}
const Parser<String>& fragmentText() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return prefixed(U'#', many(queryChar())); });
}
// auth and path are captured by value and copied into each result, so the parser can be run more
// than once. The scheme of a relative reference is the empty string.
Parser<URI> relativeRefTail(std::optional<URIAuth> auth, String path) {
  return seq(queryOpt(), fragmentOpt(), [auth = std::move(auth), path = std::move(path)](String&& q, String&& f) {
    return URI{String(), auth, path, std::move(q), std::move(f)};
  });
}
const Parser<String>& ipvfutureChar() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return asString(satisfy([](Char c) { return isUnreserved(c) || isSubDelim(c); })); });
}
// before drops the dot and the caller has dropped the 'v', so both are written back: "1.ab" gives
// "v1.ab".
const Parser<String>& ipvfutureTail() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    return seq(before(hexDigit(), char_(U'.')), many1Cat(ipvfutureChar()), [](Char h, String&& rest) {
      String out = U"v";
      out.push_back(h);
      out.push_back(U'.');
      out.append(rest);
      return out;
    });
  });
}

// ---- scheme and closing steps ----------------------------------------------------

const Parser<String>& uscheme() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    return seq(seq(satisfy(isAlpha), many(satisfy(isSchemeChar)),
                   [](Char c, std::vector<Char>&& cs) {
                     String s(1, c);
                     s.append(cs.begin(), cs.end());
                     return s;
                   }),
               char_(U':'), [](String&& s, Char) {
                 s.push_back(U':');
                 return std::move(s);
               });
  });
}

// Succeeds only where no scheme can be read, and is written against State and Reply directly
// because it must turn a success into a failure. For "a:b" it reports "a:" as unexpected, at the
// position after the colon.
const Parser<std::monostate>& noScheme() {
  static constinit Kern::Once<const Parser<std::monostate>> p;
  return p.get([] {
    return [](const State& s) -> Reply<std::monostate> {
      Reply<String> a = try_(uscheme())(s);
      if (a.ok) {
        ParseError e{a.state.pos, {Message{MessageKind::UnExpect, Parsec::detail::quoteString(a.value)}}};
        return Parsec::detail::failure<std::monostate>(true, mergeError(std::move(a.error), std::move(e)));
      }
      // Success returns the incoming state s, so relativePart starts at the first character. The
      // error of the scheme attempt is merged in and stays available to a later message.
      return Parsec::detail::emptyOk(std::monostate{}, s, mergeError(std::move(a.error), ParseError{s.pos, {}}));
    };
  });
}

// Digits are kept as text with no limit on count or value, and none are required: a bare ':' gives
// ":", which differs from the "" of a missing port.
const Parser<String>& portBody() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    return fmap(
        [](std::vector<Char>&& ds) {
          String out(1, U':');
          out.append(ds.begin(), ds.end());
          return out;
        },
        many(digit()));
  });
}

Parser<String> userinfoTerminator(std::vector<String> pieces) {
  return fmap(
      [pieces = std::move(pieces)](Char) {
        String out = concat(pieces);
        out.push_back(U'@');
        return out;
      },
      char_(U'@'));
}

Parser<String> ipLiteralClose(String address) {
  return fmap(
      [address = std::move(address)](Char) {
        String out(1, U'[');
        out.append(address);
        out.push_back(U']');
        return out;
      },
      char_(U']'));
}

// ---- paths ---------------------------------------------------------------------------

const Parser<String>& segment() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return manyCat(pchar()); });
}
const Parser<String>& slashSegment() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return cat(lit(U'/'), segment()); });
}
// After an authority the path is empty or starts with '/'. Segments may be empty, so "/a//b" is
// read as "/a", "/" and "/b"; the repetition still ends because every round consumes a slash.
Parser<AuthPath> pathAbempty(std::optional<URIAuth> auth) {
  return fmap([auth = std::move(auth)](String&& path) { return AuthPath{auth, std::move(path)}; },
              manyCat(slashSegment()));
}
Parser<String> pathContinuation(String first) {
  return fmap(
      [first = std::move(first)](String&& rest) {
        String out = first;
        out.append(rest);
        return out;
      },
      manyCat(slashSegment()));
}
const Parser<String>& segmentNz() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return many1Cat(pchar()); });
}
const Parser<String>& pathRootless() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return bind(segmentNz(), [](const String& s) { return pathContinuation(s); }); });
}
// The part after the slash needs a non-empty first segment, so "//x" would match only its first
// "/" here. hierPart and relativePart test for "//" before they come to this rule.
const Parser<String>& pathAbsolute() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return cat(lit(U'/'), option(String(), pathRootless())); });
}
// With no ':' in the first segment, a relative path cannot be mistaken for a scheme; later
// segments may hold one, as in "a/b:c".
const Parser<String>& pathNoscheme() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return bind(many1Cat(segmentNzNcChar()), [](const String& s) { return pathContinuation(s); }); });
}

// ---- addresses ---------------------------------------------------------------------

const Parser<String>& decOctet() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    return bind(countBetween(1, 3, digit()), [](const std::vector<Char>& ds) {
      int v = 0;
      for (Char d : ds) v = v * 10 + int(d - U'0');
      // At most three digits are read, so v stays below 1000 and cannot overflow. Leading zeros
      // pass and are kept: "007" has the value 7 and returns "007".
      if (v > 255) return fail<String>(U"Decimal octet value too large");
      return pure(String(ds.begin(), ds.end()));
    });
  });
}
const Parser<String>& ipv4address() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    return before(cat({decOctet(), lit(U'.'), decOctet(), lit(U'.'), decOctet(), lit(U'.'), decOctet()}),
                  notFollowedBy(regNameChar()));
  });
}
const Parser<String>& h16() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return charsCat(countBetween(1, 4, hexDigit())); });
}
// The look-ahead keeps this rule from taking the first colon of "::". On "1::2" it reads "1:",
// sees another ':' and gives everything back, so that h16 can take "1" and leave "::" whole.
const Parser<String>& h16Colon() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return try_(before(cat(h16(), lit(U':')), notFollowedBy(char_(U':')))); });
}
// Reads up to n + 1 groups, the last without its colon, or gives "" when there is none before
// "::".
Parser<String> h16Prefix(int n) {
  return option(String(), seq(countBetween(0, n, h16Colon()), h16(), [](std::vector<String>&& xs, String&& h) {
                  String out = concat(xs);
                  out.append(h);
                  return out;
                }));
}
const Parser<String>& ls32() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return orElse(try_(cat(h16Colon(), h16())), label(ipv4address(), U"IPv4 Address")); });
}
const Parser<String>& ipv6address() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    const Parser<String> dc = string(U"::");
    std::vector<Parser<String>> alts{
        try_(cat(countCat(6, h16Colon()), ls32())),
        try_(cat({dc, countCat(5, h16Colon()), ls32()})),
    };
    // At most n + 1 groups stand before "::" and 4 - n + 2 after it, seven of the eight, so "::"
    // covers at least one. The forms share prefixes, hence a try_ around each.
    for (int n = 0; n <= 4; ++n) alts.push_back(try_(cat({h16Prefix(n), dc, countCat(4 - n, h16Colon()), ls32()})));
    alts.push_back(try_(cat({h16Prefix(5), dc, h16()})));
    // The forms with fewer groups after "::" must come last. Tried first, this one would accept
    // "1::" out of "1::2" and leave the "2"; in the present order that text reaches the
    // h16Prefix(5) form and matches whole.
    alts.push_back(try_(cat(h16Prefix(6), dc)));
    return choice(std::move(alts));
  });
}

// ---- host and authority ----------------------------------------------------------------

const Parser<String>& ipLiteral() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    Parser<String> v6 = cat(label(ipv6address(), U"IPv6 address"), zoneSuffix());
    Parser<String> future = then(char_(U'v'), ipvfutureTail());
    Parser<String> inner = bind(orElse(std::move(v6), std::move(future)), [](const String& a) { return ipLiteralClose(a); });
    return label(then(char_(U'['), std::move(inner)), U"IP address literal");
  });
}
// May match nothing, which makes an empty host valid. A percent escape counts as one of the 255; a
// further character stays unread for the next rule to meet.
const Parser<String>& regName() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    return label(fmap([](std::vector<String>&& xs) { return concat(xs); }, countBetween(0, 255, regNameChar())),
                 U"Registered name");
  });
}
const Parser<String>& host() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] { return choice<String>({ipLiteral(), try_(label(ipv4address(), U"IPv4 Address")), regName()}); });
}
const Parser<URIAuth>& authority() {
  static constinit Kern::Once<const Parser<URIAuth>> p;
  return p.get([] {
    // Whether there is user information is known only at '@'. For "h:80" the repetition reads all
    // four characters, finds no '@', and try_ goes back so that host reads "h" and port ":80".
    // "u@h:80" splits into "u@", "h" and ":80".
    Parser<String> uinfo =
        option(String(), try_(bind(many(userinfoChar()), [](const std::vector<String>& xs) { return userinfoTerminator(xs); })));
    Parser<String> port = option(String(), then(char_(U':'), portBody()));
    return seq(seq(std::move(uinfo), host(), [](String&& u, String&& h) { return std::pair(std::move(u), std::move(h)); }),
               std::move(port), [](std::pair<String, String>&& uh, String&& port) {
                 return URIAuth{std::move(uh.first), std::move(uh.second), std::move(port)};
               });
  });
}
const Parser<AuthPath>& authorityAndPath() {
  static constinit Kern::Once<const Parser<AuthPath>> p;
  return p.get([] { return bind(authority(), [](const URIAuth& a) { return pathAbempty(a); }); });
}

namespace {
Parser<AuthPath> noAuthority(const Parser<String>& path) {
  return fmap([](String&& s) { return AuthPath{std::nullopt, std::move(s)}; }, path);
}
}  // namespace

const Parser<AuthPath>& hierPart() {
  static constinit Kern::Once<const Parser<AuthPath>> p;
  return p.get([] {
    // try_ covers just the two slashes, so "/a" can fall through to pathAbsolute, but after "//"
    // an authority error is final. The closing pure accepts an empty path, as in "a:".
    return choice<AuthPath>({then(try_(string(U"//")), authorityAndPath()), noAuthority(pathAbsolute()),
                             noAuthority(pathRootless()), pure(AuthPath{})});
  });
}
const Parser<AuthPath>& relativePart() {
  static constinit Kern::Once<const Parser<AuthPath>> p;
  return p.get([] {
    return choice<AuthPath>({then(try_(string(U"//")), authorityAndPath()), noAuthority(pathAbsolute()),
                             noAuthority(pathNoscheme()), pure(AuthPath{})});
  });
}

// ---- top rules --------------------------------------------------------------------------

const Parser<URI>& uri() {
  static constinit Kern::Once<const Parser<URI>> p;
  return p.get([] {
    // try_ lets uriReference go on to relativeRef for text like "abc/def", whose letters read as a
    // scheme until the ':' is missing. absoluteURI has no such alternative and does without it.
    return bind(try_(uscheme()), [](const String& sch) {
      return bind(hierPart(), [sch](const AuthPath& ap) {
        return seq(queryOpt(), fragmentOpt(), [sch, ap](String&& q, String&& f) {
          return URI{sch, ap.first, ap.second, std::move(q), std::move(f)};
        });
      });
    });
  });
}
// No fragment is read: a '#' stays in the input, and whole() then rejects the text.
const Parser<URI>& absoluteURI() {
  static constinit Kern::Once<const Parser<URI>> p;
  return p.get([] {
    return bind(uscheme(), [](const String& sch) {
      return bind(hierPart(), [sch](const AuthPath& ap) {
        return fmap(
            [sch, ap](String&& q) {
              return URI{sch, ap.first, ap.second, std::move(q), String()};
            },
            queryOpt());
      });
    });
  });
}
const Parser<URI>& relativeRef() {
  static constinit Kern::Once<const Parser<URI>> p;
  return p.get([] {
    // noScheme runs first so that "a:b" is reported as an unexpected scheme; pathNoscheme alone
    // would stop quietly after "a".
    return then(noScheme(),
                bind(relativePart(), [](const AuthPath& ap) { return relativeRefTail(ap.first, ap.second); }));
  });
}
const Parser<URI>& uriReference() {
  static constinit Kern::Once<const Parser<URI>> p;
  return p.get([] { return orElse(uri(), relativeRef()); });
}

}  // namespace Network::URI::Grammar
