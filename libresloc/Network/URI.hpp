// URIs: the records and their rendering, percent escaping and
// normalisation, reference resolution, and parsing. The lenses, literals,
// generic data and quotation are headers of their own
// (Network/URI/Lens.hpp, Static.hpp, Data.hpp, Lift.hpp); the grammar rules
// and their combinator layer are Network/URI/Grammar.hpp and Parsec.hpp.
#pragma once

#include <Network/URI/Escape.hpp>
#include <Network/URI/Parse.hpp>
#include <Network/URI/Record.hpp>
#include <Network/URI/Resolve.hpp>
