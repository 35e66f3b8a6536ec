// Data.Functor.Product.Compat.Repl: Data.Functor.Product.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Product/Compat.hpp>
