// Foreign.Marshal.Alloc.Compat.Repl: Foreign.Marshal.Alloc.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Marshal/Alloc/Compat.hpp>
