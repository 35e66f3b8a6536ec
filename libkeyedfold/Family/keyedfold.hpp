// The whole public face of libkeyedfold.
#pragma once

#include <Data/Functor/WithIndex/Instances.hpp>
