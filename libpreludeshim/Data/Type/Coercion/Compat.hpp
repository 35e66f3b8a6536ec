// Data.Type.Coercion.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Data::Type::Coercion::Compat {

}  // namespace Data::Type::Coercion::Compat
