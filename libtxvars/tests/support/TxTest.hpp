// Helpers shared by the tests of the transactional structures.
#pragma once

#include <stdexcept>

#include <Kern/STM.hpp>

namespace TxTest {

// Two exception types a test raises inside a transaction.
struct Boom : std::runtime_error {
  Boom() : std::runtime_error("boom") {}
};
struct Other : std::runtime_error {
  Other() : std::runtime_error("other") {}
};

// Whether running f in a transaction would wait: it retries, so orElse takes
// the other branch (and f's writes are undone).
template <class F>
bool waits(F f) {
  using Kern::STM::Tx;
  return Kern::STM::atomically([&](Tx& tx) {
    return Kern::STM::orElse(
        tx,
        [&](Tx& t) {
          f(t);
          return false;
        },
        [](Tx&) { return true; });
  });
}

}  // namespace TxTest
