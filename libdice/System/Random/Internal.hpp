// Generator interfaces, the standard generator, pure generators behind a
// handle, and uniform values and ranges.
#pragma once

#include <System/Random/Internal/CTypes.hpp>
#include <System/Random/Internal/Gen.hpp>
#include <System/Random/Internal/Generic.hpp>
#include <System/Random/Internal/State.hpp>
#include <System/Random/Internal/StdGen.hpp>
#include <System/Random/Internal/Uniform.hpp>
