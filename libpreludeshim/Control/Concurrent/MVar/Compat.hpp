// Control.Concurrent.MVar.Compat: the same names whatever the platform's release:
// MVar, newMVar, newEmptyMVar, takeMVar, putMVar, readMVar, swapMVar, tryTakeMVar, tryPutMVar,
// tryReadMVar, isEmptyMVar, modifyMVar, modifyMVar_
#pragma once

#include <Kern/Conc.hpp>

namespace Control::Concurrent::MVar::Compat {

using ::Kern::Conc::MVar;
using ::Kern::Conc::newMVar;
using ::Kern::Conc::newEmptyMVar;
using ::Kern::Conc::takeMVar;
using ::Kern::Conc::putMVar;
using ::Kern::Conc::readMVar;
using ::Kern::Conc::swapMVar;
using ::Kern::Conc::tryTakeMVar;
using ::Kern::Conc::tryPutMVar;
using ::Kern::Conc::tryReadMVar;
using ::Kern::Conc::isEmptyMVar;
using ::Kern::Conc::modifyMVar;
using ::Kern::Conc::modifyMVar_;

}  // namespace Control::Concurrent::MVar::Compat
