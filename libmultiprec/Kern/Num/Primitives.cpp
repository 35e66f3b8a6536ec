#include <Kern/Num/Primitives.hpp>

#include <cmath>

namespace Kern::Num {

namespace {
// (v div b^e, e) for the largest e with b^e <= v, squaring b on the way down.
std::pair<std::uint64_t, std::uint64_t> logStep(std::uint64_t v, std::uint64_t b) noexcept {
  if (v < b) return {v, 0};
  unsigned __int128 bb = (unsigned __int128)b * b;
  if (bb >> 64) return {v / b, 1};
  auto [q, e] = logStep(v, std::uint64_t(bb));
  if (q < b) return {q, 2 * e};
  return {q / b, 2 * e + 1};
}
// Beyond the int range ldexp's result is already an infinity or zero.
int clampExponent(std::int64_t e) noexcept { return e > 1000000 ? 1000000 : e < -1000000 ? -1000000 : int(e); }
}  // namespace

double intEncodeDoubleRaw(std::int64_t x, std::int64_t e) noexcept { return std::ldexp(double(x), clampExponent(e)); }
double wordEncodeDoubleRaw(std::uint64_t v, std::int64_t e) noexcept { return std::ldexp(double(v), clampExponent(e)); }

std::uint64_t wordLogBaseRaw(std::uint64_t base, std::uint64_t v) {
  if (base < 2) Kern::raiseOverflow();
  if (base == 2) return wordLog2Raw(v);
  return logStep(v, base).second;
}

}  // namespace Kern::Num
