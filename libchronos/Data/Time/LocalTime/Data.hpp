// The generic data forms (Data::Data) of the local time types.
#pragma once

#include <Data/Time/LocalTime/Internal/CalendarDiffTime/Data.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime/Data.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay/Data.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone/Data.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime/Data.hpp>
