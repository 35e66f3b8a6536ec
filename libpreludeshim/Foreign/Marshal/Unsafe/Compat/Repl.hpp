// Foreign.Marshal.Unsafe.Compat.Repl: Foreign.Marshal.Unsafe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Marshal/Unsafe/Compat.hpp>
