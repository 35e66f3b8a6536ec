// Control.Concurrent.Compat: the same names whatever the platform's release:
// ThreadId, forkIO, killThread, myThreadId, threadDelay, throwTo, yield
#pragma once

#include <Kern/Conc.hpp>

namespace Control::Concurrent::Compat {

using ::Kern::Conc::ThreadId;
using ::Kern::Conc::forkIO;
using ::Kern::Conc::killThread;
using ::Kern::Conc::myThreadId;
using ::Kern::Conc::threadDelay;
using ::Kern::Conc::throwTo;
using ::Kern::Conc::yield;

}  // namespace Control::Concurrent::Compat
