// The whole public face of libmultiprec: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Kern/Num/Backend.hpp>
#include <Kern/Num/Backend/Contract.hpp>
#include <Kern/Num/Backend/GMP.hpp>
#include <Kern/Num/Backend/GMPInteger.hpp>
#include <Kern/Num/Backend/Native.hpp>
#include <Kern/Num/Backend/Selected.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Fixed/Data.hpp>
#include <Kern/Num/Fixed/Read.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Kern/Num/Integer/Ix.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Integer/TypeRep.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Natural/Read.hpp>
#include <Kern/Num/Primitives.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Num/Rational/Data.hpp>
#include <Kern/Num/Rational/Read.hpp>
#include <Kern/Num/WordArray.hpp>
