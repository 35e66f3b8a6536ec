// The word that opens the prefixed text forms of the boxed arrays:
// "fromList" or "fromListN", shared by the readers of both array modules.
#pragma once

#include <Kern/ReadP.hpp>

namespace Data::Primitive::Internal {

enum class Tag { FromListTag, FromListNTag };

// Matches "fromList" exactly, then looks ahead without consuming: an 'N'
// followed by a decimal digit fails (a longer word such as fromListN3), an
// 'N' followed by anything else is consumed and gives FromListNTag, and
// anything else (an 'N' at the very end included) gives FromListTag.
Kern::ReadP<Tag> lexTag();

}  // namespace Data::Primitive::Internal
