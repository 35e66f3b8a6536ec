// The generic data form of CI: one constructor "CI" with the fields
// "original" and "foldedCase", rebuilt without folding.
#pragma once

#include <string>
#include <vector>

#include <Data/CaseInsensitive/Internal.hpp>
#include <Data/Data.hpp>

namespace Data::CaseInsensitive::Internal {
[[nodiscard]] const ::Data::Data::DataType& ciDataType();
// gmapQi's failure for an index past the two fields.
[[noreturn]] void ciNoSuchChild();
}  // namespace Data::CaseInsensitive::Internal

namespace Data::Data {
template <class S>
struct Data<::Data::CaseInsensitive::Internal::CI<S>>
    : DataBase<Data<::Data::CaseInsensitive::Internal::CI<S>>, ::Data::CaseInsensitive::Internal::CI<S>> {
  using CI = ::Data::CaseInsensitive::Internal::CI<S>;
  static auto make() {
    return [](S o) { return [o = std::move(o)](S f) { return CI(o, std::move(f)); }; };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const CI& x) {
    return k(k(z(make()), x.original()), x.foldedCase());
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    return k(k(z(make()), std::type_identity<S>{}), std::type_identity<S>{});
  }
  static const Constr& toConstr(const CI&) { return ::Data::CaseInsensitive::Internal::ciDataType().constrs[0]; }
  static const DataType& dataTypeOf(const CI&) { return ::Data::CaseInsensitive::Internal::ciDataType(); }
  template <class U, class F>
  static U gmapQi(int i, F&& f, const CI& x) {
    if (i == 0) return f(x.original());
    if (i == 1) return f(x.foldedCase());
    ::Data::CaseInsensitive::Internal::ciNoSuchChild();
  }
};
}  // namespace Data::Data
