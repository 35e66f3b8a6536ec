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
