/*
 * Builds the runtime descriptions of These and These1: for each, a type constructor with its kind
 * and a data type listing its constructors. Each description sits in a Kern::Once cell local to
 * its function and is returned by reference, so callers share one object. The These1 pair serves
 * TypeRepOf, toConstr and dataTypeOf.
 */
#include <Data/These/Data.hpp>

namespace Data::These {

const Kern::Type::TyCon& theseTyCon() {
  using K = Kern::Type::KindRep;
  // constinit makes the cell ready before any code runs, so other static initializers may call
  // this.
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] {
    return Kern::Type::mkTyCon(U"libinclusive", U"Data.These", U"These", 0,
                               K::fun(K::star(), K::fun(K::star(), K::star())));
  });
}

namespace detail {
const ::Data::Data::DataType& theseDataType() {
  using ::Data::Data::Fixity;
  using ::Data::Data::mkConstr;
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType("Data.These.These",
                                    {mkConstr("This", {}, Fixity::Prefix), mkConstr("That", {}, Fixity::Prefix),
                                     mkConstr("These", {}, Fixity::Prefix)});
  });
}
}  // namespace detail

}  // namespace Data::These

#include <Data/Functor/These/Data.hpp>
#include <Kern/Once.hpp>

namespace Data::Functor::These {

const Kern::Type::TyCon& these1TyCon() {
  using K = Kern::Type::KindRep;
  static constinit Kern::Once<const Kern::Type::TyCon> t;
  return t.get([] {
    // Kind arguments follow F, G, A, the order in which TypeRepOf applies them.
    return Kern::Type::mkTyCon(
        U"libinclusive", U"Data.Functor.These", U"These1", 0,
        K::fun(K::fun(K::star(), K::star()), K::fun(K::fun(K::star(), K::star()), K::fun(K::star(), K::star()))));
  });
}

namespace detail {
const ::Data::Data::DataType& these1DataType() {
  using ::Data::Data::Fixity;
  using ::Data::Data::mkConstr;
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    // Order matters: toConstr indexes this list by kind(), and gunfold takes index 1 as This1, 2
    // as That1.
    return ::Data::Data::mkDataType("Data.Functor.These.These1",
                                    {mkConstr("This1", {}, Fixity::Prefix), mkConstr("That1", {}, Fixity::Prefix),
                                     mkConstr("These1", {}, Fixity::Prefix)});
  });
}
}  // namespace detail

}  // namespace Data::Functor::These
