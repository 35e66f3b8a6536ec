// Data.Functor.Sum.Compat.Repl: Data.Functor.Sum.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Sum/Compat.hpp>
