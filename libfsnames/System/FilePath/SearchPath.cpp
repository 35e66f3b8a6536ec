#include <System/Environment.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>

namespace System::FilePath {

namespace {
// Decoded as the file-system names it lists are: undecodable bytes survive as escapes.
Kern::String pathValue() { return System::Environment::getEnv("PATH"); }
}  // namespace

std::vector<Kern::String> Posix::getSearchPath() { return Posix::splitSearchPath(pathValue()); }
std::vector<Kern::String> Windows::getSearchPath() { return Windows::splitSearchPath(pathValue()); }

}  // namespace System::FilePath
