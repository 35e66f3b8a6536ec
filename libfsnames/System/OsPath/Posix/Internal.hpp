// The path rules of the POSIX convention over POSIX byte strings, with the
// internal steps the other layers use. Every result is a fresh array of
// exactly its length, or an argument itself.
#pragma once

#include <System/FilePath/detail/Policies.hpp>
#include <System/FilePath/detail/Rules.hpp>

namespace System::FilePath::detail {
extern template struct Rules<PosixConv, PosixBytes>;
}

namespace System::OsPath::Posix::Internal {

using Rules = FilePath::detail::Rules<FilePath::detail::PosixConv, FilePath::detail::PosixBytes>;
using OsString::Internal::Types::PosixChar;
using OsString::Internal::Types::PosixString;
FSNAMES_PATH_OPERATIONS(Rules)
FSNAMES_PATH_INTERNALS(Rules)

}  // namespace System::OsPath::Posix::Internal
