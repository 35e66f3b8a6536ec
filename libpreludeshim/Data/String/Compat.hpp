// Data.String.Compat: the same names whatever the platform's release:
// String, StringView, Char
#pragma once

#include <Kern/Char.hpp>

namespace Data::String::Compat {

using ::Kern::String;
using ::Kern::StringView;
using ::Kern::Char;

}  // namespace Data::String::Compat
