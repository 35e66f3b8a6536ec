// Data.Functor.Const.Compat.Repl: Data.Functor.Const.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Const/Compat.hpp>
