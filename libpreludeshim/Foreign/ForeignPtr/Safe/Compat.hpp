// Foreign.ForeignPtr.Safe.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace Foreign::ForeignPtr::Safe::Compat {

}  // namespace Foreign::ForeignPtr::Safe::Compat
