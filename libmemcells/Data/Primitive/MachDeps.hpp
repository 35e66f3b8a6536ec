// Sizes and alignments of the machine types, in bytes.
#pragma once

#include <Data/Primitive/Internal/Storage.hpp>

namespace Data::Primitive::MachDeps {

// Each alignment here equals its size, so elements packed from an aligned base stay aligned: with
// size 8, element 3 starts at byte 24. A character takes four bytes, unlike a C++ char, so 3 of
// them fill 12 bytes.
inline constexpr Int sIZEOF_CHAR = 4;
inline constexpr Int aLIGNMENT_CHAR = 4;
inline constexpr Int sIZEOF_INT = 8;
inline constexpr Int aLIGNMENT_INT = 8;
inline constexpr Int sIZEOF_WORD = 8;
inline constexpr Int aLIGNMENT_WORD = 8;
inline constexpr Int sIZEOF_DOUBLE = 8;
inline constexpr Int aLIGNMENT_DOUBLE = 8;
inline constexpr Int sIZEOF_FLOAT = 4;
inline constexpr Int aLIGNMENT_FLOAT = 4;
// These are literals, not sizeof results, so they hold for targets with 64-bit pointers; a 32-bit
// target would need other values here and for the two pointer-like kinds below.
inline constexpr Int sIZEOF_PTR = 8;
inline constexpr Int aLIGNMENT_PTR = 8;
inline constexpr Int sIZEOF_FUNPTR = 8;
inline constexpr Int aLIGNMENT_FUNPTR = 8;
inline constexpr Int sIZEOF_STABLEPTR = 8;
inline constexpr Int aLIGNMENT_STABLEPTR = 8;
inline constexpr Int sIZEOF_INT8 = 1;
inline constexpr Int aLIGNMENT_INT8 = 1;
inline constexpr Int sIZEOF_WORD8 = 1;
inline constexpr Int aLIGNMENT_WORD8 = 1;
inline constexpr Int sIZEOF_INT16 = 2;
inline constexpr Int aLIGNMENT_INT16 = 2;
inline constexpr Int sIZEOF_WORD16 = 2;
inline constexpr Int aLIGNMENT_WORD16 = 2;
inline constexpr Int sIZEOF_INT32 = 4;
inline constexpr Int aLIGNMENT_INT32 = 4;
inline constexpr Int sIZEOF_WORD32 = 4;
inline constexpr Int aLIGNMENT_WORD32 = 4;
inline constexpr Int sIZEOF_INT64 = 8;
inline constexpr Int aLIGNMENT_INT64 = 8;
inline constexpr Int sIZEOF_WORD64 = 8;
inline constexpr Int aLIGNMENT_WORD64 = 8;

}  // namespace Data::Primitive::MachDeps
