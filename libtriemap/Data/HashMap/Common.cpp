// The insertion paths of the common element types (Internal/Common.hpp).
#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Strict.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::HashMap::Internal {
TRIEMAP_COMMON_TYPES(TRIEMAP_COMMON_CORE, );
TRIEMAP_COMMON_TYPES(TRIEMAP_COMMON_STRICT, );
}  // namespace Data::HashMap::Internal
