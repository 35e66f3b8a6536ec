// The path rules of the Windows convention over Windows strings of 16-bit
// units, with the internal steps the other layers use. An argument of odd
// byte count raises the unevenness error where its units are read: `combine`
// reads its second operand first, and an empty operand of `joinDrive` or
// `combine` is returned or dropped without being read.
#pragma once

#include <System/FilePath/detail/Policies.hpp>
#include <System/FilePath/detail/Rules.hpp>

namespace System::FilePath::detail {
extern template struct Rules<WindowsConv, WindowsUnits>;
}

namespace System::OsPath::Windows::Internal {

using Rules = FilePath::detail::Rules<FilePath::detail::WindowsConv, FilePath::detail::WindowsUnits>;
using OsString::Internal::Types::WindowsChar;
using OsString::Internal::Types::WindowsString;
FSNAMES_PATH_OPERATIONS(Rules)
FSNAMES_PATH_INTERNALS(Rules)

}  // namespace System::OsPath::Windows::Internal
