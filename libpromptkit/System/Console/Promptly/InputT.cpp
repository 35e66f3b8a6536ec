/*
 * Chooses which backend an input context will open and finds the preferences kept in the home
 * directory. The behaviours only store functions: no terminal or file is opened until
 * withBehaviorPrefs calls one inside its bracket, whose release then runs the RunTerm's closeTerm.
 * The two terminal choices also supply the form that takes a preferences getter, while the
 * file-based ones leave it null and so are opened by the plain function.
 */
#include <System/Console/Promptly/InputT.hpp>

#include <System/Console/Promptly/Backend.hpp>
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
    // Only Kern::IOError is turned into the defaults; any other exception passes to the caller.
    return Promptly::Prefs::readPrefs(System::FilePath::Posix::joinDrive(dir, U".promptly"));
  } catch (const Kern::IOError&) {
    return Promptly::Prefs::defaultPrefs();
  }
}

Behavior defaultBehavior() {
  return {[] { return Backend::defaultRunTerm(); }, [](std::function<Prefs()> p) { return Backend::defaultRunTerm(std::move(p)); }};
}

Behavior preferTerm() {
  return {[] { return Backend::terminalRunTerm(); },
          [](std::function<Prefs()> p) { return Backend::terminalRunTerm(std::move(p)); }};
}

Behavior useFileHandle(System::IO::Handle h) {
  return {[h] { return Backend::fileHandleRunTerm(h); }, nullptr};
}

Behavior useFile(Kern::String path) {
  return {[path] {
            const System::IO::Handle h = System::IO::openBinaryFile(
                System::OsPath::Encoding::Internal::encodeWithBasePosix2(
                    path, [](const std::uint8_t* b, std::size_t n) { return std::string(reinterpret_cast<const char*>(b), n); }),
                System::IO::IOMode::ReadMode);
            RunTerm rt = Backend::fileHandleRunTerm(h);
            // The init-capture copies the backend's closeTerm before the assignment replaces it,
            // so the new function calls the old one and not itself. It may be empty, hence the
            // test; finally closes h even when the backend's close raises.
            rt.closeTerm = [close = rt.closeTerm, h] {
              Kern::Conc::finally(
                  [&] {
                    if (close) close();
                  },
                  [&] { h.close(); });
            };
            return rt;
          },
          nullptr};
}

}  // namespace System::Console::Promptly::InputT
