// The platform's path rules (POSIX here) over OsPath, the conversions
// between characters and OsPath, and the validating literal `_osp`.
#pragma once

#include <optional>
#include <string>

#include <System/FilePath/detail/Policies.hpp>
#include <System/FilePath/detail/Rules.hpp>
#include <System/OsPath/Posix.hpp>
#include <System/OsString.hpp>

namespace System::FilePath::detail {
extern template struct Rules<PosixConv, OsBytes>;
}

namespace System::OsPath {

using OsString::Internal::Types::OsChar;
using OsString::Internal::Types::OsPath;
using Rules = FilePath::detail::Rules<FilePath::detail::PosixConv, FilePath::detail::OsBytes>;
FSNAMES_PATH_OPERATIONS(Rules)


// The conversions: the platform string's, on OsPath.
using OsString::decodeFS;
using OsString::decodeUtf;
using OsString::decodeWith;
using OsString::encodeFS;
using OsString::encodeUtf;
using OsString::encodeWith;
using OsString::fromBytes;
using OsString::fromStdString;
using OsString::pack;
using OsString::toStdString;
using OsString::unpack;

[[nodiscard]] inline std::optional<std::string> ospMessage(Kern::StringView text) { return Posix::pstrMessage(text); }

inline namespace Literals {
template <OsString::Literal::FixedString S>
[[nodiscard]] OsPath operator""_osp() {
  return OsPath(Posix::operator""_pstr<S>());
}
}  // namespace Literals

}  // namespace System::OsPath

// `combine` as `/`, where argument-dependent lookup finds it.
namespace System::OsString::Internal::Types {
[[nodiscard]] inline OsString operator/(const OsString& a, const OsString& b) { return System::OsPath::combine(a, b); }
}  // namespace System::OsString::Internal::Types
