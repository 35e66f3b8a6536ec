// Data.Proxy.Compat.Repl: Data.Proxy.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Proxy/Compat.hpp>
