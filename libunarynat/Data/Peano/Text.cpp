#include <Data/Peano/Data.hpp>
#include <Data/Peano/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Once.hpp>

namespace Kern {

ReadPrec<::Data::Peano::Peano> Read<::Data::Peano::Peano>::readPrec() {
  using P = ::Data::Peano::Peano;
  static constinit Kern::Once<const ReadPrec<P>> p;
  return p.get([] {
    // The field reads through this very reader, delayed; the delay counts
    // towards kern's nesting bound, so text nested deeper has no parse
    // rather than exhausting the stack.
    const ReadPrec<P> self = delayP([] { return Read<P>::readPrec(); });
    return parens(alt(readCon(U"Zero", [] { return P::zero(); }),
                      readCon(U"Succ", [](P x) { return P::succ(std::move(x)); }, self)));
  });
}

}  // namespace Kern

namespace Data::Peano {

std::istream& operator>>(std::istream& is, Peano& x) { return Kern::readFrom(is, x); }

const ::Data::Data::DataType& detail::peanoDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType("Data.Peano.Peano",
                                    {::Data::Data::mkConstr("Zero", {}, ::Data::Data::Fixity::Prefix),
                                     ::Data::Data::mkConstr("Succ", {}, ::Data::Data::Fixity::Prefix)});
  });
}

}  // namespace Data::Peano

Kern::Type::TypeRep Kern::Type::TypeRepOf<::Data::Peano::Peano>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return mkTrConApp(mkOrdinaryTyCon(U"libunarynat", U"Data.Peano", U"Peano", 0), {}); });
}
