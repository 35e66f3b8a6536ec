/*
 * Runs a force callback and drops whatever it throws, unless the exception is asynchronous, which
 * is rethrown.
 */
#include <Data/Functor/WithIndex/Instances.hpp>

#include <exception>

namespace Data::Functor::WithIndex::Instances::detail {

void forceKeepingFailure(void (*force)(const void*), const void* cell) {
  try {
    force(cell);
  } catch (...) {
    if (Kern::detail::isAsyncException(std::current_exception())) throw;
  }
}

}  // namespace Data::Functor::WithIndex::Instances::detail
