// Data.Functor.Product.Compat: the same names whatever the platform's release:
// Product, ProductF
#pragma once

#include <Kern/Compose.hpp>

namespace Data::Functor::Product::Compat {

using ::Kern::Product;
using ::Kern::ProductF;

}  // namespace Data::Functor::Product::Compat
