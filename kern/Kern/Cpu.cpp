#include <Kern/Cpu.hpp>

namespace Kern::Cpu {

namespace {
bool detectPopcnt() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  // Other initialisers may run first: the model is filled in here.
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}
}  // namespace

extern const bool hasPopcnt = detectPopcnt();

}  // namespace Kern::Cpu
