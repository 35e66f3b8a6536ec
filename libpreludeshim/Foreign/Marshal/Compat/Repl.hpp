// Foreign.Marshal.Compat.Repl: Foreign.Marshal.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Marshal/Compat.hpp>
