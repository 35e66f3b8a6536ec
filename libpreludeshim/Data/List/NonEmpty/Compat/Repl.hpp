// Data.List.NonEmpty.Compat.Repl: Data.List.NonEmpty.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/List/NonEmpty/Compat.hpp>
