/*
 * Raises the rolling hash's two errors out of line, which keeps Kern::ErrorCall out of the
 * header's templates.
 */
#include <Data/Hash/Rolling.hpp>

#include <string>

#include <Kern/Exception.hpp>

namespace Data::Hash::Rolling::detail {

[[gnu::cold]] void invalidWindowSize(std::int64_t n) {
  throw Kern::ErrorCall("rollingHash: invalid window size " + std::to_string(n));
}

[[gnu::cold]] void emptyWindow() { throw Kern::ErrorCall("Data.Hash.Rolling.accumulateNext: empty window"); }

}  // namespace Data::Hash::Rolling::detail
