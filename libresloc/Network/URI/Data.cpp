/*
 * Builds the run-time descriptions of the two URI records: their generic data types and their type
 * representations. Each function keeps its result in a static holder of its own and fills it
 * through a lambda. The holders are constinit, so they need no run-time initialisation and can be
 * used from other static initialisers.
 */
#include <Network/URI/Data.hpp>
#include <Kern/Once.hpp>

namespace Network::URI::detail {

const ::Data::Data::DataType& uriDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    // The field names must stay in the order in which gfoldl in Data.hpp passes the fields.
    return ::Data::Data::mkDataType(
        "Network.URI.URI",
        {::Data::Data::mkConstr("URI", {"uriScheme", "uriAuthority", "uriPath", "uriQuery", "uriFragment"},
                                ::Data::Data::Fixity::Prefix)});
  });
}

const ::Data::Data::DataType& uriAuthDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType(
        "Network.URI.URIAuth",
        {::Data::Data::mkConstr("URIAuth", {"uriUserInfo", "uriRegName", "uriPort"}, ::Data::Data::Fixity::Prefix)});
  });
}

}  // namespace Network::URI::detail

namespace {
Kern::Type::TypeRep recordRep(const char32_t* name) {
  return Kern::Type::mkTrCon(Kern::Type::mkOrdinaryTyCon(U"libresloc", U"Network.URI", name, 0), {});
}
}  // namespace

Kern::Type::TypeRep Kern::Type::TypeRepOf<Network::URI::URI>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return recordRep(U"URI"); });
}
Kern::Type::TypeRep Kern::Type::TypeRepOf<Network::URI::URIAuth>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return recordRep(U"URIAuth"); });
}
