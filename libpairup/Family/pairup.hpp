// The whole public face of libpairup.
#pragma once

#include <Data/Crosswalk.hpp>
#include <Data/Semialign.hpp>
