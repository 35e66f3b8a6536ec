#include <Network/URI/Data.hpp>

namespace Network::URI::detail {

const ::Data::Data::DataType& uriDataType() {
  static const ::Data::Data::DataType t = ::Data::Data::mkDataType(
      "Network.URI.URI", {::Data::Data::mkConstr("URI", {"uriScheme", "uriAuthority", "uriPath", "uriQuery", "uriFragment"},
                                                 ::Data::Data::Fixity::Prefix)});
  return t;
}

const ::Data::Data::DataType& uriAuthDataType() {
  static const ::Data::Data::DataType t = ::Data::Data::mkDataType(
      "Network.URI.URIAuth",
      {::Data::Data::mkConstr("URIAuth", {"uriUserInfo", "uriRegName", "uriPort"}, ::Data::Data::Fixity::Prefix)});
  return t;
}

}  // namespace Network::URI::detail

namespace {
Kern::Type::TypeRep recordRep(const char32_t* name) {
  return Kern::Type::mkTrCon(Kern::Type::mkOrdinaryTyCon(U"libresloc", U"Network.URI", name, 0), {});
}
}  // namespace

Kern::Type::TypeRep Kern::Type::TypeRepOf<Network::URI::URI>::get() {
  static const TypeRep r = recordRep(U"URI");
  return r;
}
Kern::Type::TypeRep Kern::Type::TypeRepOf<Network::URI::URIAuth>::get() {
  static const TypeRep r = recordRep(U"URIAuth");
  return r;
}
