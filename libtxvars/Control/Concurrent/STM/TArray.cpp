/*
 * Gives array element reads and writes the calling thread's running transaction, or raises when
 * none is running.
 */
#include <Control/Concurrent/STM/TArray.hpp>

namespace Control::Concurrent::STM::detail {

Tx& arrayTransaction() {
  if (Tx* tx = Kern::STM::currentTransaction()) return *tx;
  Kern::errorWithoutStackTrace("Control.Concurrent.STM.TArray: used outside a transaction");
}

}  // namespace Control::Concurrent::STM::detail
