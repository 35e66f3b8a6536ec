// Data.Monoid.Compat.Repl: Data.Monoid.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Monoid/Compat.hpp>
