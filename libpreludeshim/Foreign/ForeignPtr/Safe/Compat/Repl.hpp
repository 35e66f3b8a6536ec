// Foreign.ForeignPtr.Safe.Compat.Repl: Foreign.ForeignPtr.Safe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/ForeignPtr/Safe/Compat.hpp>
