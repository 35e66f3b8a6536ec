// libfoldcase: case folding and case-insensitive values.
#pragma once

#include <Data/CaseInsensitive.hpp>
#include <Data/CaseInsensitive/Data.hpp>
#include <Data/CaseInsensitive/Internal.hpp>
#include <Data/CaseInsensitive/Read.hpp>
#include <Data/CaseInsensitive/Unsafe.hpp>
