// System.IO.Error.Compat: the same names whatever the platform's release:
// IOError, userError
#pragma once

#include <Kern/Exception.hpp>

namespace System::IO::Error::Compat {

using ::Kern::IOError;
using ::Kern::userError;

}  // namespace System::IO::Error::Compat
