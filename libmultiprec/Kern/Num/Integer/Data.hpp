// The generic data form of Integer: a primitive type "Prelude.Integer" of
// integral constructors, one per value, without children.
//
// A constructor holds its value in 128 bits, so toConstr of an Integer
// beyond that range raises instead of giving a constructor that would equal
// the one of another value.
#pragma once

#include <cstdint>
#include <variant>

#include <Data/Data.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Once.hpp>

namespace Kern::Num::detail {

inline const ::Data::Data::DataType& integerDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] { return ::Data::Data::mkIntType("Prelude.Integer"); });
}

// The value when it fits in 128 bits.
[[nodiscard]] inline bool integerToInt128(const Integer& x, Kern::Int128& out) {
  const Integer high = x >> 64;
  if (!high.isIS()) return false;
  const auto low = static_cast<Kern::Word128>(integerToWordRaw(x));
  out = static_cast<Kern::Int128>((static_cast<Kern::Word128>(high.smallValue()) << 64) | low);
  return true;
}
[[nodiscard]] inline Integer integerFromInt128(Kern::Int128 v) {
  const auto high = static_cast<std::int64_t>(v >> 64);
  const auto low = static_cast<std::uint64_t>(static_cast<Kern::Word128>(v));
  return (Integer(high) << 64) + Integer(low);
}

}  // namespace Kern::Num::detail

namespace Data::Data {

template <>
struct Data<Kern::Num::Integer> : DataBase<Data<Kern::Num::Integer>, Kern::Num::Integer> {
  using I = Kern::Num::Integer;
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const I& x) {
    return z(x);
  }
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const Constr& c) {
    const auto* i = std::get_if<IntConstr>(&c.rep);
    if (!i) detail::badPrimGunfold(c, Kern::Num::detail::integerDataType());
    return z(Kern::Num::detail::integerFromInt128(i->value));
  }
  static Constr toConstr(const I& x) {
    Kern::Int128 v = 0;
    if (!Kern::Num::detail::integerToInt128(x, v))
      Kern::errorWithoutStackTrace("Data.Data.toConstr: Integer " + Kern::Num::integerToString(x) +
                                   " is beyond the 128 bits of a constructor");
    return mkIntegralConstr(Kern::Num::detail::integerDataType(), v);
  }
  static const DataType& dataTypeOf(const I&) { return Kern::Num::detail::integerDataType(); }
};

}  // namespace Data::Data
