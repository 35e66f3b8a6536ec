// Instructions beyond the baseline the family is built for, found once as
// libkern.so loads. Header code (templates compiled into the user's program)
// keeps a clone of its hot loop built for the instruction and calls it when
// the processor has it:
//
//   template <...> KERN_TARGET_POPCNT R loopPopcnt(...) { return loop(...); }
//   if (Kern::Cpu::usePopcntClone()) return loopPopcnt(...);
//   return loop(...);
//
// where `loop` is always inlined, so that its population counts become the
// instruction in the clone. Built with the instruction enabled already
// (-mpopcnt, -march=...), or for another architecture, there is no clone.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__)
#define KERN_CPU_POPCNT_CLONE 1
#define KERN_TARGET_POPCNT __attribute__((target("popcnt")))
#else
#define KERN_TARGET_POPCNT
#endif

namespace Kern::Cpu {

// Set as libkern.so is initialised; false before, so code that runs earlier
// takes the portable path.
extern const bool hasPopcnt;

[[nodiscard]] inline bool usePopcntClone() noexcept {
#ifdef KERN_CPU_POPCNT_CLONE
  return hasPopcnt;
#else
  return false;
#endif
}

}  // namespace Kern::Cpu
