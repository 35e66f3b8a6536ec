/*
 * Reads environment variables as decoded text; getEnv builds on lookupEnv and turns its empty
 * result into an exception.
 */
#include <System/Environment.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include <Kern/Exception.hpp>
#include <Kern/TextCodec.hpp>

namespace System::Environment {

std::optional<Kern::String> lookupEnv(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos || name.find('=') != std::string_view::npos)
    return std::nullopt;
  // getenv needs a terminating NUL, which a string_view does not promise.
  const std::string n(name);
  const char* v = std::getenv(n.c_str());
  if (v == nullptr) return std::nullopt;
  // A variable set to nothing has length 0 and still gives a value, unlike an unset one.
  return Kern::TextCodec::decodeAll(Kern::TextCodec::getFileSystemEncoding(), reinterpret_cast<const std::uint8_t*>(v),
                                    std::strlen(v));
}

Kern::String getEnv(std::string_view name) {
  if (auto v = lookupEnv(name)) return std::move(*v);
  throw Kern::IOError(Kern::IOError::Kind::NoSuchThing, "getEnv", "no environment variable", std::string(name));
}

}  // namespace System::Environment
