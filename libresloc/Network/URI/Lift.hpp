// Quotation of the URI records: an expression that applies the record's
// constructor (a global data-constructor name of module Network.URI) to one
// expression per field. lift writes the strings as string literals;
// liftTyped writes the strings of a URI as lists of character literals and
// keeps the nested URIAuth as lift writes it.
#pragma once

#include <Language/Lumen/TH/Syntax.hpp>
#include <Network/URI/Record.hpp>

namespace Network::URI::detail {
// The package the global names carry.
inline constexpr std::string_view liftPackage = "libresloc";
Language::Lumen::TH::Syntax::Exp charList(const String& s);
}  // namespace Network::URI::detail

template <>
struct Language::Lumen::TH::Syntax::Lift<Network::URI::URIAuth> {
  static Exp lift(const Network::URI::URIAuth& a);
};

template <>
struct Language::Lumen::TH::Syntax::Lift<Network::URI::URI> {
  static Exp lift(const Network::URI::URI& u);
  static TExp<Network::URI::URI> liftTyped(const Network::URI::URI& u);
};
