// Control.Exception.Compat: the same names whatever the platform's release:
// SomeException, SomeAsyncException, AsyncException, ArithException, ErrorCall, AssertionFailed,
// PatternMatchFail, NonTermination, Deadlock, BlockedIndefinitelyOnMVar, BlockedIndefinitelyOnSTM,
// ThreadKilled, UserInterrupt, IOError, mask, mask_, uninterruptibleMask, getMaskingState,
// MaskingState, bracket, onException
#pragma once

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>

namespace Control::Exception::Compat {

using ::Kern::SomeException;
using ::Kern::SomeAsyncException;
using ::Kern::AsyncException;
using ::Kern::ArithException;
using ::Kern::ErrorCall;
using ::Kern::AssertionFailed;
using ::Kern::PatternMatchFail;
using ::Kern::NonTermination;
using ::Kern::Deadlock;
using ::Kern::BlockedIndefinitelyOnMVar;
using ::Kern::BlockedIndefinitelyOnSTM;
using ::Kern::ThreadKilled;
using ::Kern::UserInterrupt;
using ::Kern::IOError;
using ::Kern::Conc::mask;
using ::Kern::Conc::mask_;
using ::Kern::Conc::uninterruptibleMask;
using ::Kern::Conc::getMaskingState;
using ::Kern::Conc::MaskingState;
using ::Kern::Conc::bracket;
using ::Kern::Conc::onException;

}  // namespace Control::Exception::Compat
