// libpctcode: percent-encoding of strings, text and byte strings.
#pragma once

#include <Network/URI/Encode.hpp>
