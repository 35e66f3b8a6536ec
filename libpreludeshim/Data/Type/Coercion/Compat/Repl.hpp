// Data.Type.Coercion.Compat.Repl: Data.Type.Coercion.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Type/Coercion/Compat.hpp>
