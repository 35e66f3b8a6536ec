// The seed of the SplitMix generators, from the system.
#pragma once

#include <cstdint>

#include <splitmix_init.h>

namespace System::Random::SplitMix::Init {

// One read of the system's random device (see splitmix_init.h for the fallback).
[[nodiscard]] inline std::uint64_t initialSeed() { return splitmix_init(); }

}  // namespace System::Random::SplitMix::Init
