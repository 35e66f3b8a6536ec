// Control.Monad.IO.Class.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Control::Monad::IO::Class::Compat {

}  // namespace Control::Monad::IO::Class::Compat
