// Alignment and zipping: the interfaces, their defaults and derived
// functions (Internal/Classes.hpp), and the instances for optional values,
// lists, non-empty and zip lists, rose trees (Internal/Lists.hpp),
// sequences (Internal/Seq.hpp), ordered and integer maps (Internal/Maps.hpp),
// hash maps (Internal/HashMap.hpp), the functor building blocks
// (Internal/Combinators.hpp), streams, bundles and boxed vectors
// (Internal/Streams.hpp).
#pragma once

#include <Data/Semialign/Internal/Classes.hpp>
#include <Data/Semialign/Internal/Combinators.hpp>
#include <Data/Semialign/Internal/HashMap.hpp>
#include <Data/Semialign/Internal/Lists.hpp>
#include <Data/Semialign/Internal/Maps.hpp>
#include <Data/Semialign/Internal/Seq.hpp>
#include <Data/Semialign/Internal/Streams.hpp>
