/*
 * Parses text into URI records and tests text against the same grammar. The parse functions for
 * characters and for UTF-8 meet in parseWith, where scan yields a verdict and the field boundaries
 * as offsets; fromBoundaries cuts the strings at those offsets, and hosts flagged as rare are
 * parsed again by the combinator rules. The predicates stop at the scanner and build no record.
 * normalizePathSegments parses, then writes the fields back out.
 */
#include <Kern/Exception.hpp>
#include <Network/URI/Grammar.hpp>
#include <Network/URI/Parse.hpp>
#include <Network/URI/Resolve.hpp>
#include <Network/URI/Scan.hpp>
#include <Network/URI/Static.hpp>
#include <Kern/Once.hpp>
#include <array>

namespace Network::URI {

namespace detail {

namespace {

// The table is indexed by the numeric value of Top, so its order must match the enumerators; a
// mismatch would still compile and run the wrong rule. It is built on the first call and shared by
// later ones.
const Grammar::Parser<URI>& topRule(Top top) {
  static constinit Kern::Once<const std::array<Grammar::Parser<URI>, 4>> rules;
  return rules.get([] {
    return std::array{Grammar::whole(Grammar::uri()), Grammar::whole(Grammar::absoluteURI()),
                      Grammar::whole(Grammar::relativeRef()), Grammar::whole(Grammar::uriReference())};
  })[static_cast<int>(top)];
}

template <class C>
String piece(std::basic_string_view<C> s, std::size_t b, std::size_t e) {
  // Accepted text is ASCII, so each code unit is one character.
  return String(s.begin() + std::ptrdiff_t(b), s.begin() + std::ptrdiff_t(e));
}
// Chosen over the template for character text, as a non-template wins an equal match. Both take an
// end offset, not a length: offsets 5 and 8 give three characters, equal offsets an empty string.
String piece(StringView s, std::size_t b, std::size_t e) { return String(s.substr(b, e - b)); }

// The record of the boundaries: one string per field, each made in its
// place (the aggregate's prvalues are not moved).
template <class C>
URI fromBoundaries(std::basic_string_view<C> s, const Spans& sp) {
  // A missing authority becomes nullopt, which stays distinct from one that is present with empty
  // parts; the other fields have no such mark.
  return URI{piece(s, 0, sp.schemeEnd),
             sp.hasAuthority ? std::optional<URIAuth>(URIAuth{piece(s, sp.userBegin, sp.userEnd),
                                                              piece(s, sp.hostBegin, sp.hostEnd),
                                                              piece(s, sp.portBegin, sp.portEnd)})
                             : std::nullopt,
             piece(s, sp.pathBegin, sp.pathEnd), piece(s, sp.queryBegin, sp.queryEnd),
             piece(s, sp.fragmentBegin, sp.fragmentEnd)};
}
// An optional's value made in place by a conversion from a function's
// prvalue, so that the record is never moved.
template <class C>
struct FromBoundaries {
  std::basic_string_view<C> s;
  const Spans& sp;
  operator URI() const { return fromBoundaries(s, sp); }
};
template <class C>
std::optional<URI> build(std::basic_string_view<C> s, const Spans& sp) {
  return std::optional<URI>(std::in_place, FromBoundaries<C>{s, sp});
}

// The recogniser decides and cuts; the rare hosts (an IPv6 zone, a future
// version literal) go through the combinator grammar, which the recogniser
// mirrors.
template <class C>
std::optional<URI> parseWith(std::basic_string_view<C> s, Top top) {
  const Spans sp = scan(s, top);
  // Tested before ok, since for these hosts the grammar's answer is the one returned. UTF-8 is
  // first decoded because the rules read Char; the temporary lasts until the record, which owns
  // its strings, is made.
  if (sp.rareHost) {
    if constexpr (std::is_same_v<C, Char>)
      return parseByGrammar(s, top);
    else
      return parseByGrammar(Kern::fromUtf8(s), top);
  }
  if (!sp.ok) return std::nullopt;
  return build(s, sp);
}

}  // namespace

std::optional<URI> parseByGrammar(StringView s, Top top) {
  return Parsec::runParser(topRule(top), s).value;
}

std::optional<URI> parseByScan(StringView s, Top top) {
  const Spans sp = scan(s, top);
  if (!sp.ok) return std::nullopt;
  return build(s, sp);
}

}  // namespace detail

// The literals' records, from the boundaries found at compile time.
URI Static::detail::fromSpans(std::string_view s, const Network::URI::detail::Spans& sp) {
  // Nothing here checks sp.ok: the boundaries must come from an accepted scan of this same s.
  return Network::URI::detail::fromBoundaries(s, sp);
}

using detail::Top;

std::optional<URI> parseURI(StringView s) { return detail::parseWith(s, Top::URI); }
std::optional<URI> parseURIReference(StringView s) { return detail::parseWith(s, Top::URIReference); }
std::optional<URI> parseRelativeReference(StringView s) { return detail::parseWith(s, Top::RelativeRef); }
std::optional<URI> parseAbsoluteURI(StringView s) { return detail::parseWith(s, Top::AbsoluteURI); }

std::optional<URI> parseURI(std::string_view s) { return detail::parseWith(s, Top::URI); }
std::optional<URI> parseURIReference(std::string_view s) { return detail::parseWith(s, Top::URIReference); }
std::optional<URI> parseRelativeReference(std::string_view s) { return detail::parseWith(s, Top::RelativeRef); }
std::optional<URI> parseAbsoluteURI(std::string_view s) { return detail::parseWith(s, Top::AbsoluteURI); }

URI fromStdString(std::string_view utf8) {
  std::optional<URI> u = parseURIReference(utf8);
  if (!u)
    Kern::errorWithoutStackTrace("Network.URI.fromStdString: not a URI reference: " +
                                 Kern::showUtf8(std::string(utf8)));
  return std::move(*u);
}

bool isURI(StringView s) noexcept { return detail::scan(s, Top::URI).ok; }
bool isURIReference(StringView s) noexcept { return detail::scan(s, Top::URIReference).ok; }
bool isRelativeReference(StringView s) noexcept { return detail::scan(s, Top::RelativeRef).ok; }
bool isAbsoluteURI(StringView s) noexcept { return detail::scan(s, Top::AbsoluteURI).ok; }
bool isIPv4address(StringView s) noexcept { return detail::Scanner<Char>(s).ipv4(0) == s.size(); }
bool isIPv6address(StringView s) noexcept { return detail::Scanner<Char>(s).ipv6(0) == s.size(); }

bool isURI(std::string_view s) noexcept { return detail::scan(s, Top::URI).ok; }
bool isURIReference(std::string_view s) noexcept { return detail::scan(s, Top::URIReference).ok; }
bool isRelativeReference(std::string_view s) noexcept { return detail::scan(s, Top::RelativeRef).ok; }
bool isAbsoluteURI(std::string_view s) noexcept { return detail::scan(s, Top::AbsoluteURI).ok; }
bool isIPv4address(std::string_view s) noexcept { return detail::Scanner<char>(s).ipv4(0) == s.size(); }
bool isIPv6address(std::string_view s) noexcept { return detail::Scanner<char>(s).ipv6(0) == s.size(); }

String normalizePathSegments(Kern::StringArg s) {
  const std::optional<URI> u = parseURI(s);
  // A relative reference such as "../a" is no URI, so it comes back unchanged.
  if (!u) return String(s);
  String out = u->uriScheme;
  uriAuthToString(defaultUserInfoMap, u->uriAuthority, out);
  out.append(removeDotSegments(u->uriPath));
  out.append(u->uriQuery);
  out.append(u->uriFragment);
  return out;
}

}  // namespace Network::URI
