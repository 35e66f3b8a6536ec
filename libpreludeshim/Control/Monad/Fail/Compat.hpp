// Control.Monad.Fail.Compat: the same names whatever the platform's release:
// MonadFail, fail
#pragma once

#include <Kern/Alternative.hpp>

namespace Control::Monad::Fail::Compat {

using ::Kern::MonadFail;
using ::Kern::fail;

}  // namespace Control::Monad::Fail::Compat
