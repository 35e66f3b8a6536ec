// The generic data forms (Data::Data) of the clock types.
#pragma once

#include <Data/Time/Clock/Internal/AbsoluteTime/Data.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Data.hpp>
#include <Data/Time/Clock/Internal/SystemTime/Data.hpp>
#include <Data/Time/Clock/Internal/UTCTime/Data.hpp>
#include <Data/Time/Clock/Internal/UniversalTime/Data.hpp>
