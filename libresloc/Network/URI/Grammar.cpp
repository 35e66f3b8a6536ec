#include <Network/URI/Escape.hpp>
#include <Network/URI/Grammar.hpp>

namespace Network::URI::Grammar {

using namespace Parsec;

namespace {

Parser<String> lit(Char c) { return asString(char_(c)); }

Parser<String> prefixed(Char c, Parser<std::vector<String>> p) {
  return fmap(
      [c](std::vector<String>&& xs) {
        String out(1, c);
        out.append(concat(xs));
        return out;
      },
      std::move(p));
}

Parser<String> countCat(int k, Parser<String> p) {
  return fmap([](std::vector<String>&& xs) { return concat(xs); }, count(k, std::move(p)));
}

Parser<String> charsCat(Parser<std::vector<Char>> p) {
  return fmap([](std::vector<Char>&& cs) { return String(cs.begin(), cs.end()); }, std::move(p));
}

constexpr bool isAlpha(Char c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
constexpr bool isSchemeChar(Char c) { return isAlphaNumChar(c) || c == U'+' || c == U'-' || c == U'.'; }

const Parser<String>& queryOpt() {
  static const Parser<String> p = option(String(), then(char_(U'?'), queryText()));
  return p;
}
const Parser<String>& fragmentOpt() {
  static const Parser<String> p = option(String(), then(char_(U'#'), fragmentText()));
  return p;
}

}  // namespace

// ---- characters ----------------------------------------------------------------

const Parser<String>& unreservedChar() {
  static const Parser<String> p = asString(satisfy(isUnreserved));
  return p;
}
const Parser<String>& pctEncoded() {
  static const Parser<String> p = cat(lit(U'%'), hexPair());
  return p;
}
const Parser<String>& subDelims() {
  static const Parser<String> p = asString(satisfy(isSubDelim));
  return p;
}
const Parser<String>& regNameChar() {
  static const Parser<String> p = label(choice<String>({unreservedChar(), pctEncoded(), subDelims()}), U"Name character");
  return p;
}
const Parser<String>& zoneChar() {
  static const Parser<String> p = orElse(unreservedChar(), pctEncoded());
  return p;
}
const Parser<String>& zoneID() {
  static const Parser<String> p = many1Cat(zoneChar());
  return p;
}
const Parser<String>& zoneSuffix() {
  static const Parser<String> p = option(String(), try_(cat(string(U"%25"), zoneID())));
  return p;
}
Parser<String> componentChar(String extras) {
  return choice<String>({unreservedChar(), pctEncoded(), subDelims(),
                         asString(satisfy([extras = std::move(extras)](Char c) {
                           return extras.find(c) != String::npos;
                         }))});
}
const Parser<String>& pchar() {
  static const Parser<String> p = componentChar(U":@");
  return p;
}
const Parser<String>& queryChar() {
  static const Parser<String> p = componentChar(U":@/?");
  return p;
}
const Parser<String>& userinfoChar() {
  static const Parser<String> p = componentChar(U";:&=+$,");
  return p;
}
const Parser<String>& segmentNzNcChar() {
  static const Parser<String> p = componentChar(U"@");
  return p;
}
const Parser<String>& queryText() {
  static const Parser<String> p = prefixed(U'?', many(queryChar()));
  return p;
}
const Parser<String>& fragmentText() {
  static const Parser<String> p = prefixed(U'#', many(queryChar()));
  return p;
}
Parser<URI> relativeRefTail(std::optional<URIAuth> auth, String path) {
  return seq(queryOpt(), fragmentOpt(), [auth = std::move(auth), path = std::move(path)](String&& q, String&& f) {
    return URI{String(), auth, path, std::move(q), std::move(f)};
  });
}
const Parser<String>& ipvfutureChar() {
  static const Parser<String> p = asString(satisfy([](Char c) { return isUnreserved(c) || isSubDelim(c); }));
  return p;
}
const Parser<String>& ipvfutureTail() {
  static const Parser<String> p =
      seq(before(hexDigit(), char_(U'.')), many1Cat(ipvfutureChar()), [](Char h, String&& rest) {
        String out = U"v";
        out.push_back(h);
        out.push_back(U'.');
        out.append(rest);
        return out;
      });
  return p;
}

// ---- scheme and closing steps ----------------------------------------------------

const Parser<String>& uscheme() {
  static const Parser<String> p = seq(seq(satisfy(isAlpha), many(satisfy(isSchemeChar)),
                                          [](Char c, std::vector<Char>&& cs) {
                                            String s(1, c);
                                            s.append(cs.begin(), cs.end());
                                            return s;
                                          }),
                                      char_(U':'), [](String&& s, Char) {
                                        s.push_back(U':');
                                        return std::move(s);
                                      });
  return p;
}

const Parser<std::monostate>& noScheme() {
  static const Parser<std::monostate> p = [](const State& s) -> Reply<std::monostate> {
    Reply<String> a = try_(uscheme())(s);
    if (a.ok) {
      ParseError e{a.state.pos, {Message{MessageKind::UnExpect, Parsec::detail::quoteString(a.value)}}};
      return Parsec::detail::failure<std::monostate>(true, mergeError(std::move(a.error), std::move(e)));
    }
    return Parsec::detail::emptyOk(std::monostate{}, s, mergeError(std::move(a.error), ParseError{s.pos, {}}));
  };
  return p;
}

const Parser<String>& portBody() {
  static const Parser<String> p = fmap(
      [](std::vector<Char>&& ds) {
        String out(1, U':');
        out.append(ds.begin(), ds.end());
        return out;
      },
      many(digit()));
  return p;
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
  static const Parser<String> p = manyCat(pchar());
  return p;
}
const Parser<String>& slashSegment() {
  static const Parser<String> p = cat(lit(U'/'), segment());
  return p;
}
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
  static const Parser<String> p = many1Cat(pchar());
  return p;
}
const Parser<String>& pathRootless() {
  static const Parser<String> p = bind(segmentNz(), [](const String& s) { return pathContinuation(s); });
  return p;
}
const Parser<String>& pathAbsolute() {
  static const Parser<String> p = cat(lit(U'/'), option(String(), pathRootless()));
  return p;
}
const Parser<String>& pathNoscheme() {
  static const Parser<String> p = bind(many1Cat(segmentNzNcChar()), [](const String& s) { return pathContinuation(s); });
  return p;
}

// ---- addresses ---------------------------------------------------------------------

const Parser<String>& decOctet() {
  static const Parser<String> p = bind(countBetween(1, 3, digit()), [](const std::vector<Char>& ds) {
    int v = 0;
    for (Char d : ds) v = v * 10 + int(d - U'0');
    if (v > 255) return fail<String>(U"Decimal octet value too large");
    return pure(String(ds.begin(), ds.end()));
  });
  return p;
}
const Parser<String>& ipv4address() {
  static const Parser<String> p = before(
      cat({decOctet(), lit(U'.'), decOctet(), lit(U'.'), decOctet(), lit(U'.'), decOctet()}), notFollowedBy(regNameChar()));
  return p;
}
const Parser<String>& h16() {
  static const Parser<String> p = charsCat(countBetween(1, 4, hexDigit()));
  return p;
}
const Parser<String>& h16Colon() {
  static const Parser<String> p = try_(before(cat(h16(), lit(U':')), notFollowedBy(char_(U':'))));
  return p;
}
Parser<String> h16Prefix(int n) {
  return option(String(), seq(countBetween(0, n, h16Colon()), h16(), [](std::vector<String>&& xs, String&& h) {
                  String out = concat(xs);
                  out.append(h);
                  return out;
                }));
}
const Parser<String>& ls32() {
  static const Parser<String> p = orElse(try_(cat(h16Colon(), h16())), label(ipv4address(), U"IPv4 Address"));
  return p;
}
const Parser<String>& ipv6address() {
  static const Parser<String> p = [] {
    const Parser<String> dc = string(U"::");
    std::vector<Parser<String>> alts{
        try_(cat(countCat(6, h16Colon()), ls32())),
        try_(cat({dc, countCat(5, h16Colon()), ls32()})),
    };
    for (int n = 0; n <= 4; ++n) alts.push_back(try_(cat({h16Prefix(n), dc, countCat(4 - n, h16Colon()), ls32()})));
    alts.push_back(try_(cat({h16Prefix(5), dc, h16()})));
    alts.push_back(try_(cat(h16Prefix(6), dc)));
    return choice(std::move(alts));
  }();
  return p;
}

// ---- host and authority ----------------------------------------------------------------

const Parser<String>& ipLiteral() {
  static const Parser<String> p = [] {
    Parser<String> v6 = cat(label(ipv6address(), U"IPv6 address"), zoneSuffix());
    Parser<String> future = then(char_(U'v'), ipvfutureTail());
    Parser<String> inner = bind(orElse(std::move(v6), std::move(future)), [](const String& a) { return ipLiteralClose(a); });
    return label(then(char_(U'['), std::move(inner)), U"IP address literal");
  }();
  return p;
}
const Parser<String>& regName() {
  static const Parser<String> p =
      label(fmap([](std::vector<String>&& xs) { return concat(xs); }, countBetween(0, 255, regNameChar())),
            U"Registered name");
  return p;
}
const Parser<String>& host() {
  static const Parser<String> p = choice<String>({ipLiteral(), try_(label(ipv4address(), U"IPv4 Address")), regName()});
  return p;
}
const Parser<URIAuth>& authority() {
  static const Parser<URIAuth> p = [] {
    Parser<String> uinfo =
        option(String(), try_(bind(many(userinfoChar()), [](const std::vector<String>& xs) { return userinfoTerminator(xs); })));
    Parser<String> port = option(String(), then(char_(U':'), portBody()));
    return seq(seq(std::move(uinfo), host(), [](String&& u, String&& h) { return std::pair(std::move(u), std::move(h)); }),
               std::move(port), [](std::pair<String, String>&& uh, String&& port) {
                 return URIAuth{std::move(uh.first), std::move(uh.second), std::move(port)};
               });
  }();
  return p;
}
const Parser<AuthPath>& authorityAndPath() {
  static const Parser<AuthPath> p = bind(authority(), [](const URIAuth& a) { return pathAbempty(a); });
  return p;
}

namespace {
Parser<AuthPath> noAuthority(const Parser<String>& path) {
  return fmap([](String&& s) { return AuthPath{std::nullopt, std::move(s)}; }, path);
}
}  // namespace

const Parser<AuthPath>& hierPart() {
  static const Parser<AuthPath> p = choice<AuthPath>({then(try_(string(U"//")), authorityAndPath()),
                                                      noAuthority(pathAbsolute()), noAuthority(pathRootless()),
                                                      pure(AuthPath{})});
  return p;
}
const Parser<AuthPath>& relativePart() {
  static const Parser<AuthPath> p = choice<AuthPath>({then(try_(string(U"//")), authorityAndPath()),
                                                      noAuthority(pathAbsolute()), noAuthority(pathNoscheme()),
                                                      pure(AuthPath{})});
  return p;
}

// ---- top rules --------------------------------------------------------------------------

const Parser<URI>& uri() {
  static const Parser<URI> p = bind(try_(uscheme()), [](const String& sch) {
    return bind(hierPart(), [sch](const AuthPath& ap) {
      return seq(queryOpt(), fragmentOpt(), [sch, ap](String&& q, String&& f) {
        return URI{sch, ap.first, ap.second, std::move(q), std::move(f)};
      });
    });
  });
  return p;
}
const Parser<URI>& absoluteURI() {
  static const Parser<URI> p = bind(uscheme(), [](const String& sch) {
    return bind(hierPart(), [sch](const AuthPath& ap) {
      return fmap([sch, ap](String&& q) { return URI{sch, ap.first, ap.second, std::move(q), String()}; }, queryOpt());
    });
  });
  return p;
}
const Parser<URI>& relativeRef() {
  static const Parser<URI> p =
      then(noScheme(), bind(relativePart(), [](const AuthPath& ap) { return relativeRefTail(ap.first, ap.second); }));
  return p;
}
const Parser<URI>& uriReference() {
  static const Parser<URI> p = orElse(uri(), relativeRef());
  return p;
}

}  // namespace Network::URI::Grammar
