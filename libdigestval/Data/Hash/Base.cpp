/*
 * Renders a hash as a one-field record, its word in unsigned decimal.
 */
#include <Data/Hash/Base.hpp>

namespace Kern {

void Show<Data::Hash::Hash>::showsPrec(int d, Data::Hash::Hash h, String& out) {
  showRecord(d, "Hash", out, recordFieldWith("asWord64", [h](String& o) { showUnsignedDecimal(h.asWord64, o); }));
}

}  // namespace Kern
