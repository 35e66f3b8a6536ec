// Numeric.Natural.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Numeric::Natural::Compat {

}  // namespace Numeric::Natural::Compat
