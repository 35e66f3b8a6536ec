// The whole public face of libtxvars: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Control/Concurrent/STM.hpp>
#include <Control/Concurrent/STM/Core.hpp>
#include <Control/Concurrent/STM/List.hpp>
#include <Control/Concurrent/STM/TArray.hpp>
#include <Control/Concurrent/STM/TBQueue.hpp>
#include <Control/Concurrent/STM/TChan.hpp>
#include <Control/Concurrent/STM/TMVar.hpp>
#include <Control/Concurrent/STM/TQueue.hpp>
#include <Control/Concurrent/STM/TSem.hpp>
#include <Control/Concurrent/STM/TVar.hpp>
#include <Control/Monad/STM.hpp>
#include <Control/Sequential/STM.hpp>
