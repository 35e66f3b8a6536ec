#include <System/Random.hpp>

#include <splitmix_init.h>

namespace System::Random {

Shared<StdGen>& theStdGen() {
  static Shared<StdGen> ref(StdGen{SplitMix::mkSMGen(splitmix_init())});
  [[maybe_unused]] static const int forkGuard = System::Random::detail::renewInChild<ref>();
  return ref;
}

namespace {
// Made as the library loads, as libseedgen's generators are: a fork amid the
// first draw's initialisation would leave the child waiting on its guard.
[[maybe_unused]] const bool madeAtLoad = (static_cast<void>(theStdGen()), true);
}  // namespace

StdGen initStdGen() { return StdGen{SplitMix::mkSMGen(splitmix_init())}; }

void setStdGen(StdGen g) { theStdGen().write(g); }

StdGen getStdGen() { return theStdGen().read(); }

StdGen newStdGen() {
  return theStdGen().modify([](StdGen g) {
    auto [keep, give] = split(g);
    return std::pair{give, keep};
  });
}

}  // namespace System::Random

#include <System/Random/Stateful.hpp>

namespace System::Random {
// No owner: the shared generator lives as long as the process.
AtomicGenM<StdGen> globalStdGen() { return AtomicGenM<StdGen>(std::shared_ptr<Shared<StdGen>>(std::shared_ptr<void>(), &theStdGen())); }
}  // namespace System::Random
