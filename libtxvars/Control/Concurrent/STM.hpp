// The transactional structures: channels, variable operations, TMVar,
// semaphores, queues, bounded queues and arrays, with check and mfix.
#pragma once

#include <Control/Concurrent/STM/Core.hpp>
#include <Control/Concurrent/STM/TArray.hpp>
#include <Control/Concurrent/STM/TBQueue.hpp>
#include <Control/Concurrent/STM/TChan.hpp>
#include <Control/Concurrent/STM/TMVar.hpp>
#include <Control/Concurrent/STM/TQueue.hpp>
#include <Control/Concurrent/STM/TSem.hpp>
#include <Control/Concurrent/STM/TVar.hpp>
#include <Control/Monad/STM.hpp>

namespace Control::Concurrent::STM {
using Control::Monad::STM::check;
using Control::Monad::STM::mfix;
}  // namespace Control::Concurrent::STM
