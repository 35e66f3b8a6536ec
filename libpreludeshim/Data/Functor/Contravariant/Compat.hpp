// Data.Functor.Contravariant.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Data::Functor::Contravariant::Compat {

}  // namespace Data::Functor::Contravariant::Compat
