// Control.Monad.ST.Unsafe.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Control::Monad::ST::Unsafe::Compat {

}  // namespace Control::Monad::ST::Unsafe::Compat
