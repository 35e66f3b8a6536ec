/*
 * Turns URI text into syntax-tree code: the text is parsed first, then generate lifts the record
 * or raises an error, and the Prime forms strip the type from the same result.
 */
#include <Network/URI/Parse.hpp>
#include <Network/URI/Static.hpp>

#include <Kern/Exception.hpp>

namespace TH = Language::Lumen::TH::Syntax;

namespace Network::URI::Static {

namespace {
TH::TExp<URI> generate(const std::optional<URI>& u, std::string_view message, StringView text) {
  // Kern::error has to leave the function here, because the lift below dereferences u, which is
  // empty on this branch.
  if (!u) {
    std::string m(message);
    m += Kern::toUtf8(text);
    Kern::error(std::move(m));
  }
  return TH::TExp<URI>(TH::lift(*u));
}
}  // namespace

TH::TExp<URI> staticURI(Kern::StringArg text) { return generate(parseURI(text), "Invalid URI: ", text); }
TH::TExp<URI> staticRelativeReference(Kern::StringArg text) {
  return generate(parseRelativeReference(text), "Invalid relative reference: ", text);
}
TH::Exp staticURIPrime(Kern::StringArg text) { return staticURI(text).unType(); }
TH::Exp staticRelativeReferencePrime(Kern::StringArg text) { return staticRelativeReference(text).unType(); }

}  // namespace Network::URI::Static
