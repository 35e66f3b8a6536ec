// The Windows path rules over WindowsString, with the validating literal `_pstr`.
#pragma once

#include <optional>
#include <string>

#include <System/OsPath/Windows/Internal.hpp>
#include <System/OsString/Windows.hpp>

namespace System::OsPath::Windows {

using Internal::Rules;
using OsString::Internal::Types::WindowsChar;
using OsString::Internal::Types::WindowsString;
FSNAMES_PATH_OPERATIONS(Rules)


[[nodiscard]] std::optional<std::string> pstrMessage(Kern::StringArg text);

inline namespace Literals {
template <OsString::Literal::FixedString S>
[[nodiscard]] WindowsString operator""_pstr() {
  static constexpr auto units = OsString::Literal::windowsUnits<S, true>();
  return OsString::Windows::detail::fromUnits(units.data(), units.size());
}
}  // namespace Literals

}  // namespace System::OsPath::Windows

// `combine` as `/`, where argument-dependent lookup finds it.
namespace System::OsString::Internal::Types {
[[nodiscard]] inline WindowsString operator/(const WindowsString& a, const WindowsString& b) { return System::OsPath::Windows::combine(a, b); }
}  // namespace System::OsString::Internal::Types
