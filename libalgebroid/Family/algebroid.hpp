// The whole public face of libalgebroid.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Rows.hpp>
