// The stream readers of the common element types (Internal/Common.hpp).
#include <Data/HashMap/Read.hpp>
#include <Kern/Num/Integer/Read.hpp>

namespace Data::HashMap::Internal {
TRIEMAP_READ_TYPES(TRIEMAP_COMMON_READ, );
}  // namespace Data::HashMap::Internal
