// The structure of the maps' text form over boxed keys and values, and the
// stream readers of the common element types (Internal/Common.hpp).
#include <Data/HashMap/Read.hpp>
#include <Kern/Num/Integer/Read.hpp>

namespace Data::HashMap::Internal {

Kern::ReadPrec<std::vector<std::pair<detail::Boxed, detail::Boxed>>> detail::boxedMapReader(
    Kern::ReadPrec<Boxed> key, Kern::ReadPrec<Boxed> value) {
  return Kern::parens(Kern::prec(
      10, Kern::expectP(Kern::Lexeme::ident(U"fromList")).then(Kern::list(pairOf(std::move(key), std::move(value))))));
}

TRIEMAP_READ_TYPES(TRIEMAP_COMMON_READ, );

}  // namespace Data::HashMap::Internal
