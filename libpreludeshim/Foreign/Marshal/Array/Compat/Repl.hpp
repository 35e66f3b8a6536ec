// Foreign.Marshal.Array.Compat.Repl: Foreign.Marshal.Array.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Marshal/Array/Compat.hpp>
