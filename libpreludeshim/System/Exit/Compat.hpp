// System.Exit.Compat: the same names whatever the platform's release.
// kern has none of this module's entities yet, so it names none.
#pragma once

namespace System::Exit::Compat {

}  // namespace System::Exit::Compat
