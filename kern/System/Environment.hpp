// The process environment: variables and the home directory.
//
// Values are decoded with the file-system encoding (undecodable bytes survive
// as its escapes), as the names they often hold are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Kern/Char.hpp>

namespace System::Environment {

// The variable's value; unset raises the IOError of kind NoSuchThing at
// "getEnv" ("no environment variable"), the file field naming the variable.
[[nodiscard]] Kern::String getEnv(std::string_view name);
// The value, or nothing when unset (a name holding NUL or '=' is never set).
[[nodiscard]] std::optional<Kern::String> lookupEnv(std::string_view name);

}  // namespace System::Environment
