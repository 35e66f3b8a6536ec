// Case-insensitive values: the CI type and its operations.
#pragma once

#include <Data/CaseInsensitive/Internal.hpp>

namespace Data::CaseInsensitive {
using Internal::CI;
using Internal::FoldCase;
using Internal::foldCase;
using Internal::foldCaseList;
using Internal::foldedCase;
using Internal::map;
using Internal::mk;
using Internal::original;
using Internal::traverse;
}  // namespace Data::CaseInsensitive
