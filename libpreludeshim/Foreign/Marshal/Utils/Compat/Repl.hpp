// Foreign.Marshal.Utils.Compat.Repl: Foreign.Marshal.Utils.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Marshal/Utils/Compat.hpp>
