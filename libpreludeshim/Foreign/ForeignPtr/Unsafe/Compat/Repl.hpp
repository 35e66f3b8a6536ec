// Foreign.ForeignPtr.Unsafe.Compat.Repl: Foreign.ForeignPtr.Unsafe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/ForeignPtr/Unsafe/Compat.hpp>
