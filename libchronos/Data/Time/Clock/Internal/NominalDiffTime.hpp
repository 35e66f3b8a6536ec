// NominalDiffTime: lengths that count every day as 86400 s (see DiffTime.hpp,
// which declares both time-length types).
#pragma once

#include <Data/Time/Clock/Internal/DiffTime.hpp>
