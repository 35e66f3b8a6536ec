// The whole public face of libgrid: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Array/Base.hpp>
#include <Data/Array/Base/Boxed.hpp>
#include <Data/Array/Base/Core.hpp>
#include <Data/Array/Base/LazyST.hpp>
#include <Data/Array/Base/Ops.hpp>
#include <Data/Array/Base/Read.hpp>
#include <Data/Array/Base/Text.hpp>
#include <Data/Array/IO.hpp>
#include <Data/Array/ST.hpp>
#include <Data/Array/Storable.hpp>
