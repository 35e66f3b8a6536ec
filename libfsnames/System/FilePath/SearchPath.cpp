#include <cstdlib>

#include <Kern/Exception.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>

namespace System::FilePath {

namespace {
Kern::String pathValue() {
  const char* v = std::getenv("PATH");
  if (v == nullptr)
    throw Kern::IOError(Kern::IOError::Kind::NoSuchThing, "getEnv", "no environment variable",
                        std::string("PATH"));
  return Kern::fromUtf8(v);
}
}  // namespace

std::vector<Kern::String> Posix::getSearchPath() { return Posix::splitSearchPath(pathValue()); }
std::vector<Kern::String> Windows::getSearchPath() { return Windows::splitSearchPath(pathValue()); }

}  // namespace System::FilePath
