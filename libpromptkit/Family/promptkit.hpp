// libpromptkit's whole public face: every module but the internal ones.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <System/Console/Promptly/Completion.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/Recover.hpp>
#include <promptly_wcwidth.h>
