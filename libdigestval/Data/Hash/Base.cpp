#include <Data/Hash/Base.hpp>

#include <ostream>

namespace Kern {

void Show<Data::Hash::Hash>::showsPrec(int d, Data::Hash::Hash h, String& out) {
  showRecord(d, "Hash", out, recordFieldWith("asWord64", [h](String& o) { showUnsignedDecimal(h.asWord64, o); }));
}

}  // namespace Kern

namespace Data::Hash {

std::ostream& operator<<(std::ostream& os, Hash h) { return os << Kern::showUtf8(h); }

}  // namespace Data::Hash
