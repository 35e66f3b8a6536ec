#include <Data/Peano/Data.hpp>
#include <Data/Peano/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Kern {

ReadPrec<::Data::Peano::Peano> Read<::Data::Peano::Peano>::readPrec() {
  using P = ::Data::Peano::Peano;
  static const ReadPrec<P> p = [] {
    // The field reads through this very reader, delayed; the delay counts
    // towards kern's nesting bound, so text nested deeper has no parse
    // rather than exhausting the stack.
    const ReadPrec<P> self = delayP([] { return Read<P>::readPrec(); });
    return parens(alt(readCon(U"Zero", [] { return P::zero(); }),
                      readCon(U"Succ", [](P x) { return P::succ(std::move(x)); }, self)));
  }();
  return p;
}

}  // namespace Kern

namespace Data::Peano {

std::istream& operator>>(std::istream& is, Peano& x) { return Kern::readFrom(is, x); }

const ::Data::Data::DataType& detail::peanoDataType() {
  static const ::Data::Data::DataType t = ::Data::Data::mkDataType(
      "Data.Peano.Peano", {::Data::Data::mkConstr("Zero", {}, ::Data::Data::Fixity::Prefix),
                           ::Data::Data::mkConstr("Succ", {}, ::Data::Data::Fixity::Prefix)});
  return t;
}

}  // namespace Data::Peano

Kern::Type::TypeRep Kern::Type::TypeRepOf<::Data::Peano::Peano>::get() {
  static const TypeRep r = mkTrConApp(mkOrdinaryTyCon(U"libunarynat", U"Data.Peano", U"Peano", 0), {});
  return r;
}
