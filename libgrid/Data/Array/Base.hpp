// Arrays indexed by bounds: the IArray and MArray interfaces, the index
// checks, the unboxed element layouts, the boxed and unboxed arrays and the
// operations over them. The reader is in Data/Array/Base/Read.hpp.
#pragma once

#include <Data/Array/Base/Boxed.hpp>
#include <Data/Array/Base/Core.hpp>
#include <Data/Array/Base/Ops.hpp>
#include <Data/Array/Base/Text.hpp>
