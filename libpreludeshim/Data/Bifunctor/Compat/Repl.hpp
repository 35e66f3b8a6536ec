// Data.Bifunctor.Compat.Repl: Data.Bifunctor.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Bifunctor/Compat.hpp>
