#include <Network/URI/Parse.hpp>
#include <Network/URI/Static.hpp>

#include <Kern/Exception.hpp>

namespace TH = Language::Lumen::TH::Syntax;

namespace Network::URI::Static {

URI detail::fromSpans(std::string_view s, const Network::URI::detail::Spans& sp) {
  // The literal was accepted, so it is ASCII: one character per byte.
  const auto piece = [&](std::size_t b, std::size_t e) { return String(s.begin() + b, s.begin() + e); };
  URI u;
  u.uriScheme = piece(0, sp.schemeEnd);
  if (sp.hasAuthority)
    u.uriAuthority = URIAuth{piece(sp.userBegin, sp.userEnd), piece(sp.hostBegin, sp.hostEnd), piece(sp.portBegin, sp.portEnd)};
  u.uriPath = piece(sp.pathBegin, sp.pathEnd);
  u.uriQuery = piece(sp.queryBegin, sp.queryEnd);
  u.uriFragment = piece(sp.fragmentBegin, sp.fragmentEnd);
  return u;
}

namespace {
TH::TExp<URI> generate(const std::optional<URI>& u, std::string_view message, StringView text) {
  if (!u) {
    std::string m(message);
    m += Kern::toUtf8(text);
    Kern::error(std::move(m));
  }
  return TH::TExp<URI>(TH::lift(*u));
}
}  // namespace

TH::TExp<URI> staticURI(StringView text) { return generate(parseURI(text), "Invalid URI: ", text); }
TH::TExp<URI> staticRelativeReference(StringView text) {
  return generate(parseRelativeReference(text), "Invalid relative reference: ", text);
}
TH::Exp staticURIPrime(StringView text) { return staticURI(text).unType(); }
TH::Exp staticRelativeReferencePrime(StringView text) { return staticRelativeReference(text).unType(); }

}  // namespace Network::URI::Static
