// The whole public face of libpairup.
#pragma once

#include <Data/Semialign.hpp>
