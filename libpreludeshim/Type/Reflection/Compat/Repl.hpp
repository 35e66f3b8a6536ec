// Type.Reflection.Compat.Repl: Type.Reflection.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Type/Reflection/Compat.hpp>
