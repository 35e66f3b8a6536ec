// The whole public face of libescseq.
#pragma once

#include <System/Console/ANSI.hpp>
#include <System/Console/ANSI/Codes.hpp>
#include <System/Console/ANSI/Types.hpp>
