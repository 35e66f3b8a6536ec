// Data.STRef.Compat.Repl: Data.STRef.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/STRef/Compat.hpp>
