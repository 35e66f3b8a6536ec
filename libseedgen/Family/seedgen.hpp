// The whole public face of libseedgen: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix/Draws.hpp>
#include <System/Random/SplitMix/Init.hpp>
#include <System/Random/SplitMix/Read.hpp>
#include <System/Random/SplitMix/Shared.hpp>
#include <System/Random/SplitMix32.hpp>
