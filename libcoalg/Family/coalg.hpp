// The whole public face of libcoalg.
#pragma once

#include <Control/Comonad.hpp>
