// Foreign.ForeignPtr.Compat.Repl: Foreign.ForeignPtr.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/ForeignPtr/Compat.hpp>
