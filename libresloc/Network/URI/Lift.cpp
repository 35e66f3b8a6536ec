/*
 * Turns a URI or URIAuth value into a syntax tree that rebuilds it: the constructor name, then one
 * application per field. Both URI entry points share uriWith and differ just in the function they
 * pass for writing strings.
 */
#include <Network/URI/Lift.hpp>

namespace TH = Language::Lumen::TH::Syntax;

namespace Network::URI::detail {

TH::Exp charList(const String& s) {
  std::vector<TH::Exp> cs;
  cs.reserve(s.size());
  for (Char c : s) cs.push_back(TH::litE(TH::charL(c)));
  return TH::listE(std::move(cs));
}

namespace {
TH::Exp con(std::string_view name) { return TH::conE(TH::mkNameG_d(liftPackage, "Network.URI", name)); }

template <class Str>
TH::Exp uriWith(const URI& u, Str str) {
  // Constructors are curried, so each appE wraps the one before and the order here is the
  // constructor's argument order; swapping two string lines would still build a tree, with the
  // fields exchanged.
  TH::Exp e = TH::appE(con("URI"), str(u.uriScheme));
  e = TH::appE(std::move(e), TH::lift(u.uriAuthority));
  e = TH::appE(std::move(e), str(u.uriPath));
  e = TH::appE(std::move(e), str(u.uriQuery));
  return TH::appE(std::move(e), str(u.uriFragment));
}
TH::Exp stringLit(const String& s) { return TH::litE(TH::stringL(s)); }
}  // namespace

}  // namespace Network::URI::detail

TH::Exp TH::Lift<Network::URI::URIAuth>::lift(const Network::URI::URIAuth& a) {
  using namespace Network::URI::detail;
  Exp e = appE(con("URIAuth"), stringLit(a.uriUserInfo));
  e = appE(std::move(e), stringLit(a.uriRegName));
  return appE(std::move(e), stringLit(a.uriPort));
}

TH::Exp TH::Lift<Network::URI::URI>::lift(const Network::URI::URI& u) {
  return Network::URI::detail::uriWith(u, Network::URI::detail::stringLit);
}

TH::TExp<Network::URI::URI> TH::Lift<Network::URI::URI>::liftTyped(const Network::URI::URI& u) {
  return TExp<Network::URI::URI>(Network::URI::detail::uriWith(u, Network::URI::detail::charList));
}
