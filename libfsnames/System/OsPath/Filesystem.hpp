// The path and OS-string types to and from std::filesystem::path (opt-in:
// the other headers need not include <filesystem>).
//
// On this POSIX platform a path's native form is its bytes: a PosixString,
// an OsString and an OsPath hold the very bytes of the path, both ways.
// A WindowsString goes as its UTF-8 text (Windows::toStdString and
// fromStdString). The POSIX character build goes through the file-system
// encoding (encodeFS, decodeFS), so that bytes which are not UTF-8 come back
// as they were; what that encoding raises passes.
#pragma once

#include <filesystem>
#include <type_traits>

#include <Kern/Char.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>
#include <System/OsPath.hpp>
#include <System/OsString.hpp>
#include <System/OsString/Posix.hpp>
#include <System/OsString/Windows.hpp>

static_assert(std::is_same_v<std::filesystem::path::value_type, char>, "a POSIX platform: native paths are bytes");

namespace System::OsString::Posix {
[[nodiscard]] inline std::filesystem::path toFilesystemPath(const PosixString& s) {
  return std::filesystem::path(toStdString(s));
}
[[nodiscard]] inline PosixString fromFilesystemPath(const std::filesystem::path& p) { return fromStdString(p.native()); }
}  // namespace System::OsString::Posix

namespace System::OsString::Windows {
[[nodiscard]] inline std::filesystem::path toFilesystemPath(const WindowsString& s) {
  return std::filesystem::path(toStdString(s));
}
[[nodiscard]] inline WindowsString fromFilesystemPath(const std::filesystem::path& p) {
  return fromStdString(p.native());
}
}  // namespace System::OsString::Windows

namespace System::OsString {
[[nodiscard]] inline std::filesystem::path toFilesystemPath(const OsString& s) {
  return std::filesystem::path(toStdString(s));
}
[[nodiscard]] inline OsString fromFilesystemPath(const std::filesystem::path& p) { return fromStdString(p.native()); }
}  // namespace System::OsString

namespace System::OsPath {
using OsString::fromFilesystemPath;
using OsString::toFilesystemPath;
}  // namespace System::OsPath

namespace System::FilePath::Posix {
[[nodiscard]] inline std::filesystem::path toFilesystemPath(Kern::StringView s) {
  return ::System::OsString::Posix::toFilesystemPath(::System::OsString::Posix::encodeFS(s));
}
[[nodiscard]] inline FilePath fromFilesystemPath(const std::filesystem::path& p) {
  return ::System::OsString::Posix::decodeFS(::System::OsString::Posix::fromFilesystemPath(p));
}
}  // namespace System::FilePath::Posix

// The UTF-8 text, as a WindowsString would go.
namespace System::FilePath::Windows {
[[nodiscard]] inline std::filesystem::path toFilesystemPath(Kern::StringView s) { return std::filesystem::path(Kern::toUtf8(s)); }
[[nodiscard]] inline FilePath fromFilesystemPath(const std::filesystem::path& p) { return Kern::fromUtf8(p.native()); }
}  // namespace System::FilePath::Windows
