// Foreign.Marshal.Safe.Compat.Repl: Foreign.Marshal.Safe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Marshal/Safe/Compat.hpp>
