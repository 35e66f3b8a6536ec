// The POSIX path rules over PosixString, with the validating literal `_pstr`.
#pragma once

#include <optional>
#include <string>

#include <System/OsPath/Posix/Internal.hpp>
#include <System/OsString/Posix.hpp>

namespace System::OsPath::Posix {

using Internal::Rules;
using OsString::Internal::Types::PosixChar;
using OsString::Internal::Types::PosixString;
FSNAMES_PATH_OPERATIONS(Rules)


// What `_pstr` refuses a text with: "Cannot decode input: ...", or
// "filepath not valid: " and the path's text form.
[[nodiscard]] std::optional<std::string> pstrMessage(Kern::StringArg text);

inline namespace Literals {
template <OsString::Literal::FixedString S>
[[nodiscard]] PosixString operator""_pstr() {
  static constexpr auto bytes = OsString::Literal::posixBytes<S, true>();
  return PosixString(::Data::ByteString::Short::ShortByteString(std::string_view(bytes.data(), bytes.size())));
}
}  // namespace Literals

}  // namespace System::OsPath::Posix

// `combine` as `/`, where argument-dependent lookup finds it.
namespace System::OsString::Internal::Types {
[[nodiscard]] inline PosixString operator/(const PosixString& a, const PosixString& b) { return System::OsPath::Posix::combine(a, b); }
}  // namespace System::OsString::Internal::Types
