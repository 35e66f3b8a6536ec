// The clock: time lengths (DiffTime, NominalDiffTime), UTC and universal
// time, their arithmetic and the current time. The time scales and readings
// of their own are in Clock/POSIX.hpp, Clock/System.hpp and Clock/TAI.hpp.
#pragma once

#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <Data/Time/Clock/Internal/UTCDiff.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/Clock/Internal/UniversalTime.hpp>
#include <Data/Time/Clock/POSIX.hpp>
