// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>
#include <System/OsPath.hpp>
#include <System/OsPath/Posix.hpp>
#include <System/OsPath/Windows.hpp>
#include <System/OsString.hpp>
#include <System/OsString/Posix.hpp>
#include <System/OsString/Windows.hpp>

#include "KernTest.hpp"

// The five path modules offer the same operations under the same names.
#define PATH_NAMES(X) \
  X(pathSeparator) X(pathSeparators) X(isPathSeparator) X(searchPathSeparator) X(isSearchPathSeparator) \
  X(extSeparator) X(isExtSeparator) X(splitSearchPath) X(hasTrailingPathSeparator) X(addTrailingPathSeparator) \
  X(dropTrailingPathSeparator) X(splitPath) X(splitDirectories) X(splitExtension) X(takeExtension) \
  X(dropExtension) X(replaceExtension) X(addExtension) X(hasExtension) X(splitExtensions) X(takeExtensions) \
  X(dropExtensions) X(replaceExtensions) X(isExtensionOf) X(stripExtension) X(splitDrive) X(takeDrive) \
  X(dropDrive) X(hasDrive) X(isDrive) X(joinDrive) X(isRelative) X(isAbsolute) X(splitFileName) X(takeFileName) \
  X(dropFileName) X(replaceFileName) X(takeBaseName) X(replaceBaseName) X(takeDirectory) X(replaceDirectory) \
  X(combine) X(normalise) X(equalFilePath) X(makeRelative) X(isValid) X(makeValid) X(joinPath)
// NS_ is looked up when USING_ expands, not when it is defined here, so one macro serves every
// module: with NS_ set to System::OsPath, USING_(splitPath) becomes using
// System::OsPath::splitPath;.
#define USING_(n) using NS_::n;

// NS_ must stay defined until the last PATH_NAMES(USING_) of its block and be undefined before the
// next block, since redefining a macro with a different body is an error. Each block also has a
// namespace of its own, so that equal names from different modules don't clash.
#define NS_ System::FilePath::Posix
namespace posix_face {
PATH_NAMES(USING_)
using System::FilePath::Posix::FilePath;
using System::FilePath::Posix::getSearchPath;
}  // namespace posix_face
#undef NS_
#define NS_ System::FilePath::Windows
namespace windows_face {
PATH_NAMES(USING_)
using System::FilePath::Windows::FilePath;
}  // namespace windows_face
#undef NS_
#define NS_ System::OsPath
namespace ospath_face {
PATH_NAMES(USING_)
using System::OsPath::decodeUtf;
using System::OsPath::encodeUtf;
using System::OsPath::OsChar;
using System::OsPath::OsPath;
using System::OsPath::pack;
using System::OsPath::unpack;
}  // namespace ospath_face
#undef NS_
#define NS_ System::OsPath::Posix
namespace ospath_posix_face {
PATH_NAMES(USING_)
using System::OsPath::Posix::PosixString;
}  // namespace ospath_posix_face
#undef NS_
#define NS_ System::OsPath::Windows
namespace ospath_windows_face {
PATH_NAMES(USING_)
using System::OsPath::Windows::WindowsString;
}  // namespace ospath_windows_face
#undef NS_
#undef USING_

namespace osstring_face {
using System::OsString::decodeFS;
using System::OsString::decodeUtf;
using System::OsString::decodeWith;
using System::OsString::encodeFS;
using System::OsString::encodeUtf;
using System::OsString::encodeWith;
using System::OsString::EncodingException;
using System::OsString::fromBytes;
using System::OsString::OsChar;
using System::OsString::OsString;
using System::OsString::pack;
using System::OsString::toChar;
using System::OsString::unpack;
using System::OsString::unsafeFromChar;
using System::OsString::Posix::PosixString;
using System::OsString::Windows::WindowsString;
}  // namespace osstring_face

namespace {

// The declarations above are checked by compiling alone; this test also calls through two of the
// modules, so that the names must link and give results as well.
TEST(PublicNames, PathsThroughThePublicModules) {
  // One input covers several rules: the drive letter is raised to C:, slashes turn into
  // backslashes, the doubled separator collapses and the "." step drops out. The result is UTF-32
  // text, hence toUtf8 before comparing it with a narrow literal.
  EXPECT_EQ(Kern::toUtf8(System::FilePath::Windows::normalise(U"c:/Users//bob/./x")), "C:\\Users\\bob\\x");
  using namespace System::OsPath::Literals;
  // The split falls at the last dot, so "b.tar.gz" gives up only ".gz", and the dot stays with the
  // extension.
  EXPECT_EQ(System::OsPath::splitExtension("/a/b.tar.gz"_osp).second, ".gz"_osp);
}

}  // namespace
