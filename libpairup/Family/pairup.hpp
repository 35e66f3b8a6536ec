// The whole public face of libpairup.
#pragma once

#include <Data/Crosswalk.hpp>
#include <Data/Semialign.hpp>
#include <Data/Zip.hpp>
#include <Data/Zip/Read.hpp>
