// Data.Proxy.Compat: the same names whatever the platform's release:
// Proxy, ProxyF
#pragma once

#include <Kern/Proxy.hpp>

namespace Data::Proxy::Compat {

using ::Kern::Proxy;
using ::Kern::ProxyF;

}  // namespace Data::Proxy::Compat
