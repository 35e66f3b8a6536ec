// Control.Exception.Compat.Repl: Control.Exception.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Exception/Compat.hpp>
