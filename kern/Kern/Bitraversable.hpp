// Bitraversable lives with the other interfaces over two-argument constructors.
#pragma once

#include <Kern/Bifunctor.hpp>
