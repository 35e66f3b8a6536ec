// The whole public face of libcotraverse.
#pragma once

#include <Data/Distributive.hpp>
#include <Data/Distributive/Generic.hpp>
