// The whole public face of libunarynat.
#pragma once

#include <Data/Peano.hpp>
#include <Data/Peano/Data.hpp>
#include <Data/Peano/Read.hpp>
