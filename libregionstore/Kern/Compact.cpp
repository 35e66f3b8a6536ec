/*
 * Gives underLock its two non-template helpers, the error for a lock already held and the calling
 * thread's number.
 */
#include <Kern/Compact.hpp>

#include <Kern/Exception.hpp>

namespace Kern::Compact::detail {

void lockHeldHere() { throw ErrorCall("Kern.Compact: the region's lock is already held by this thread"); }

std::uint64_t threadNumber() { return Conc::myThreadId().number(); }

}  // namespace Kern::Compact::detail
