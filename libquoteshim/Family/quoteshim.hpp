// The whole public face of libquoteshim.
#pragma once

#include <Language/Lumen/TH/Syntax/Compat.hpp>
