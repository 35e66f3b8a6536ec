// The transactional core of kern under the names of this library.
#pragma once

#include <Kern/STM.hpp>

namespace Control::Concurrent::STM {

using Kern::STM::atomically;
using Kern::STM::catchSTM;
using Kern::STM::newTVar;
using Kern::STM::newTVarIO;
using Kern::STM::orElse;
using Kern::STM::readTVar;
using Kern::STM::readTVarIO;
using Kern::STM::retry;
using Kern::STM::throwSTM;
using Kern::STM::Tx;
using Kern::STM::TVar;
using Kern::STM::writeTVar;
template <class A>
using STM = Kern::STM::STM<A>;

}  // namespace Control::Concurrent::STM
