// Local time: time zones, times of day, local and zoned time, calendar
// differences with a time part, and the conversions between them and UTC.
#pragma once

#include <Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime.hpp>
