// Foreign.Compat.Repl: Foreign.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Foreign/Compat.hpp>
