// System.Environment.Compat: the same names whatever the platform's release:
// getEnv, lookupEnv
#pragma once

#include <System/Environment.hpp>

namespace System::Environment::Compat {

using ::System::Environment::getEnv;
using ::System::Environment::lookupEnv;

}  // namespace System::Environment::Compat
