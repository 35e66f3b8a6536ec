// libreifier, the whole face: datatype descriptions, substitution, infix
// resolution and binder operations over kern's syntax trees.
#pragma once

#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Data.hpp>
#include <Language/Lumen/TH/Datatype/Generic.hpp>
#include <Language/Lumen/TH/Datatype/Internal.hpp>
#include <Language/Lumen/TH/Datatype/Read.hpp>
#include <Language/Lumen/TH/Datatype/TyVarBndr.hpp>
