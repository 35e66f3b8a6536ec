#include <cstdlib>

#include <cstring>

#include <Kern/Exception.hpp>
#include <Kern/TextCodec.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>

namespace System::FilePath {

namespace {
Kern::String pathValue() {
  const char* v = std::getenv("PATH");
  if (v == nullptr)
    throw Kern::IOError(Kern::IOError::Kind::NoSuchThing, "getEnv", "no environment variable",
                        std::string("PATH"));
  // Decoded as the file-system names it lists are: undecodable bytes survive as escapes.
  return Kern::TextCodec::decodeAll(Kern::TextCodec::getFileSystemEncoding(), reinterpret_cast<const std::uint8_t*>(v),
                                    std::strlen(v));
}
}  // namespace

std::vector<Kern::String> Posix::getSearchPath() { return Posix::splitSearchPath(pathValue()); }
std::vector<Kern::String> Windows::getSearchPath() { return Windows::splitSearchPath(pathValue()); }

}  // namespace System::FilePath
