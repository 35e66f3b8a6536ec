// Structural 64-bit hashes: the hash type and its building blocks
// (Data/Hash/Base.hpp) and the hashing interface with its implementations
// (Data/Hash/Instances.hpp). The rolling hash is Data/Hash/Rolling.hpp.
#pragma once

#include <Data/Hash/Base.hpp>
#include <Data/Hash/Instances.hpp>
