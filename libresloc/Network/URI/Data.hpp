// Generic views of the records: the generic-data descriptions (one
// constructor each, the fields in declaration order), their run-time type
// representations (the constructors URI and URIAuth of Network.URI, of
// kind *) and the nested-pair representation,
// ((scheme, authority), (path, (query, fragment))) and
// (user information, (registered name, port)).
#pragma once

#include <Data/Data.hpp>
#include <Kern/Generic.hpp>
#include <Kern/TypeRep.hpp>
#include <Network/URI/Record.hpp>

#include <optional>
#include <type_traits>

namespace Network::URI::detail {
const ::Data::Data::DataType& uriDataType();
const ::Data::Data::DataType& uriAuthDataType();

// The constructor in curried form, taking one field per call, because gfoldl and gunfold supply
// the fields one at a time. The inner lambdas copy what earlier calls captured instead of moving
// it, so a partly applied constructor can be called more than once. The nesting order must match
// the members of URI, which is built by position.
inline auto uriConstructor() {
  return [](String s) {
    return [s = std::move(s)](std::optional<URIAuth> a) {
      return [s, a = std::move(a)](String p) {
        return [s, a, p = std::move(p)](String q) {
          return [s, a, p, q = std::move(q)](String f) { return URI{s, a, p, q, std::move(f)}; };
        };
      };
    };
  };
}
inline auto uriAuthConstructor() {
  return [](String u) {
    return [u = std::move(u)](String h) {
      return [u, h = std::move(h)](String p) { return URIAuth{u, h, std::move(p)}; };
    };
  };
}
}  // namespace Network::URI::detail

template <>
struct Data::Data::Data<Network::URI::URI> : DataBase<Data<Network::URI::URI>, Network::URI::URI> {
  using URI = Network::URI::URI;
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const URI& u) {
    // Reads from the inside out: z wraps the bare constructor, then each k applies it to one more
    // field, scheme first and fragment last.
    return k(k(k(k(k(z(Network::URI::detail::uriConstructor()), u.uriScheme), u.uriAuthority), u.uriPath), u.uriQuery),
             u.uriFragment);
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    using S = std::type_identity<Kern::String>;
    // No record exists yet, so k receives a type tag for each field and has to supply the value
    // itself. The tags follow the constructor's parameters: the second is the optional authority,
    // the others are strings. The Constr argument is ignored because there is just one constructor
    // to build.
    return k(k(k(k(k(z(Network::URI::detail::uriConstructor()), S{}), std::type_identity<std::optional<Network::URI::URIAuth>>{}),
                   S{}),
                 S{}),
             S{});
  }
  // The description lists exactly one constructor, so front() is valid and right for every value.
  static const Constr& toConstr(const URI&) { return Network::URI::detail::uriDataType().constrs.front(); }
  static const DataType& dataTypeOf(const URI&) { return Network::URI::detail::uriDataType(); }
};

template <>
struct Data::Data::Data<Network::URI::URIAuth> : DataBase<Data<Network::URI::URIAuth>, Network::URI::URIAuth> {
  using URIAuth = Network::URI::URIAuth;
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const URIAuth& a) {
    return k(k(k(z(Network::URI::detail::uriAuthConstructor()), a.uriUserInfo), a.uriRegName), a.uriPort);
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    using S = std::type_identity<Kern::String>;
    return k(k(k(z(Network::URI::detail::uriAuthConstructor()), S{}), S{}), S{});
  }
  // As for URI, the single constructor is the answer whatever the value holds.
  static const Constr& toConstr(const URIAuth&) { return Network::URI::detail::uriAuthDataType().constrs.front(); }
  static const DataType& dataTypeOf(const URIAuth&) { return Network::URI::detail::uriAuthDataType(); }
};

template <>
struct Kern::Type::TypeRepOf<Network::URI::URI> {
  static TypeRep get();
};
template <>
struct Kern::Type::TypeRepOf<Network::URI::URIAuth> {
  static TypeRep get();
};

template <>
struct Kern::Generic<Network::URI::URIAuth> {
  using S = GenericRep::K1<Kern::String>;
  using Rep = GenericRep::Prod<S, GenericRep::Prod<S, S>>;
  // Copies the fields into the nested pairs, with the user information on the left and the name
  // and port paired on the right.
  static Rep from(const Network::URI::URIAuth& a) { return Rep{{a.uriUserInfo}, {{a.uriRegName}, {a.uriPort}}}; }
  static Network::URI::URIAuth to(Rep r) {
    // r is taken by value, so its strings can be moved out. The order here must mirror from, or
    // the fields would be swapped without a type error, all three being strings.
    return {std::move(r.left.unK1), std::move(r.right.left.unK1), std::move(r.right.right.unK1)};
  }
};

template <>
struct Kern::Generic<Network::URI::URI> {
  using S = GenericRep::K1<Kern::String>;
  using A = GenericRep::K1<std::optional<Network::URI::URIAuth>>;
  using Rep = GenericRep::Prod<GenericRep::Prod<S, A>, GenericRep::Prod<S, GenericRep::Prod<S, S>>>;
  static Rep from(const Network::URI::URI& u) {
    // The first pair holds scheme and authority, the second the path and a further pair of query
    // and fragment.
    return Rep{{{u.uriScheme}, {u.uriAuthority}}, {{u.uriPath}, {{u.uriQuery}, {u.uriFragment}}}};
  }
  static Network::URI::URI to(Rep r) {
    // The inverse of from, walking the pairs left to right so that the values meet the members of
    // URI in declaration order.
    return {std::move(r.left.left.unK1), std::move(r.left.right.unK1), std::move(r.right.left.unK1),
            std::move(r.right.right.left.unK1), std::move(r.right.right.right.unK1)};
  }
};
