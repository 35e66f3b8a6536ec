// The whole public face of libinclusive.
#pragma once

#include <Data/Functor/These.hpp>
#include <Data/Functor/These/Data.hpp>
#include <Data/Functor/These/Read.hpp>
#include <Data/These.hpp>
#include <Data/These/Binary.hpp>
#include <Data/These/Combinators.hpp>
#include <Data/These/Data.hpp>
#include <Data/These/Read.hpp>
