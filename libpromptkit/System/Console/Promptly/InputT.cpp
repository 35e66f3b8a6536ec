#include <System/Console/Promptly/InputT.hpp>

#include <System/Directory.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/OsPath/Encoding/Internal.hpp>

namespace System::Console::Promptly::InputT {

Prefs readPrefsFromHome() {
  try {
    const std::string home = System::Directory::getHomeDirectory();
    if (home.empty()) return Promptly::Prefs::defaultPrefs();
    const Kern::String dir = System::OsPath::Encoding::Internal::decodeWithBasePosix2(
        reinterpret_cast<const std::uint8_t*>(home.data()), home.size());
    return Promptly::Prefs::readPrefs(System::FilePath::Posix::joinDrive(dir, U".promptly"));
  } catch (const Kern::IOError&) {
    return Promptly::Prefs::defaultPrefs();
  }
}

}  // namespace System::Console::Promptly::InputT
