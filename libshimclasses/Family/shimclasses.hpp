// The whole public face of libshimclasses.
#pragma once

#include <Data/Functor/Classes/Generic/Internal.hpp>
