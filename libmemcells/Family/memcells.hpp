// The whole public face of libmemcells: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/Array/Instances.hpp>
#include <Data/Primitive/Array/Lift.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/ByteArray/Lift.hpp>
#include <Data/Primitive/MVar.hpp>
#include <Data/Primitive/MachDeps.hpp>
#include <Data/Primitive/MutVar.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/PrimArray/Lift.hpp>
#include <Data/Primitive/PrimVar.hpp>
#include <Data/Primitive/Ptr.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/SmallArray/Data.hpp>
#include <Data/Primitive/SmallArray/Instances.hpp>
#include <Data/Primitive/SmallArray/Lift.hpp>
#include <Data/Primitive/SmallArray/Read.hpp>
#include <Data/Primitive/Types.hpp>
