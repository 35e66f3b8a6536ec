// The reader of the time lengths, apart from Clock.hpp so that code which
// only computes and prints does not compile the parser machinery. The
// instants read through Data/Time/Format/Read.hpp.
#pragma once

#include <Data/Time/Clock/Internal/DiffTime/Read.hpp>
