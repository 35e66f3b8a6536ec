// The whole public face of librecursion.
#pragma once

#include <Data/Fix.hpp>
#include <Data/Fix/Data.hpp>
#include <Data/Fix/Read.hpp>
