// Colours to and from 8-bit sRGB side by side: toSRGB24 of a million linear
// colours against a Little CMS transform from a linear profile with the
// sRGB primaries and white to its built-in sRGB profile, 8 bits out; and
// sRGB24 of a million byte triples against the opposite transform.
#include <Data/Colour/SRGB.hpp>

#include <lcms2.h>

#include <random>
#include <vector>

#include "ratio.hpp"

namespace {

using namespace Data::Colour;

// Largest n that registerAll passes. linear() and bytes() each hold exactly 3 * kCount values, so
// a benchmark given a larger n would read past their ends.
constexpr std::size_t kCount = 1000000;

// Built on the first call and shared afterwards. The fixed seed gives both contenders the same
// input, laid out as r, g, b, r, g, b, so colour i starts at index 3 * i.
const std::vector<double>& linear() {
  static const std::vector<double> v = [] {
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    std::vector<double> out(3 * kCount);
    for (double& x : out) x = d(g);
    return out;
  }();
  return v;
}
const std::vector<std::uint8_t>& bytes() {
  static const std::vector<std::uint8_t> v = [] {
    std::mt19937_64 g(8);
    std::vector<std::uint8_t> out(3 * kCount);
    // Keeps the low 8 bits of each 64-bit draw, so every byte value from 0 to 255 can occur.
    for (auto& b : out) b = std::uint8_t(g());
    return out;
  }();
  return v;
}

// The caller owns the returned profile and must close it. A gamma of 1.0 makes the tone curve the
// identity, which is what makes the profile linear.
cmsHPROFILE linearProfile() {
  const cmsCIExyY white{0.31271, 0.32902, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.3, 0.6, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* one = cmsBuildGamma(nullptr, 1.0);
  // One curve serves all three channels, so it is freed once, after the profile has taken its own
  // copy.
  cmsToneCurve* curves[3] = {one, one, one};
  cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(one);
  return p;
}

// Converts colour by colour into a buffer allocated before the timed loop, so the loop measures
// conversion and stores but no allocation.
void family_to(benchmark::State& st, std::size_t n) {
  const auto& v = linear();
  std::vector<std::uint8_t> out(3 * n);
  for (auto _ : st) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = SRGB::toSRGB24(SRGB::Linear::rgb(v[3 * i], v[3 * i + 1], v[3 * i + 2]));
      out[3 * i] = c.channelRed;
      out[3 * i + 1] = c.channelGreen;
      out[3 * i + 2] = c.channelBlue;
    }
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * n));
}

// Both profiles and the transform are built ahead of the loop, so their set-up is not timed. The
// format constants must match the buffers: three doubles per colour in, three bytes out.
void lcms_to(benchmark::State& st, std::size_t n) {
  cmsHPROFILE in = linearProfile(), srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  const auto& v = linear();
  std::vector<std::uint8_t> out(3 * n);
  for (auto _ : st) {
    // The size argument counts pixels, not samples, hence n for a buffer of 3 * n values.
    cmsDoTransform(t, v.data(), out.data(), cmsUInt32Number(n));
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * n));
  // Little CMS handles have no owner that cleans up, so the transform and both profiles are
  // released by hand.
  cmsDeleteTransform(t);
  cmsCloseProfile(in);
  cmsCloseProfile(srgb);
}

// The mirror of family_to: three bytes in, three linear doubles out, taken from the value member
// of each channel.
void family_from(benchmark::State& st, std::size_t n) {
  const auto& b = bytes();
  std::vector<double> out(3 * n);
  for (auto _ : st) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = SRGB::sRGB24<double>(b[3 * i], b[3 * i + 1], b[3 * i + 2]);
      out[3 * i] = c.red.value;
      out[3 * i + 1] = c.green.value;
      out[3 * i + 2] = c.blue.value;
    }
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * n));
}

void lcms_from(benchmark::State& st, std::size_t n) {
  cmsHPROFILE out_p = linearProfile(), srgb = cmsCreate_sRGBProfile();
  // Source and destination swap places compared with lcms_to, and the pixel formats swap with
  // them.
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, out_p, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  const auto& b = bytes();
  std::vector<double> out(3 * n);
  for (auto _ : st) {
    cmsDoTransform(t, b.data(), out.data(), cmsUInt32Number(n));
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * n));
  cmsDeleteTransform(t);
  cmsCloseProfile(out_p);
  cmsCloseProfile(srgb);
}

// Registers four benchmarks per size, for example family:toSRGB24/10000 next to
// lcms2:toSRGB24/10000. The temporary name strings may die after each call because the library
// keeps its own copy.
void registerAll() {
  for (std::size_t n : {std::size_t(10000), kCount}) {
    const std::string to = "toSRGB24/" + std::to_string(n), from = "sRGB24/" + std::to_string(n);
    benchmark::RegisterBenchmark(("family:" + to).c_str(), family_to, n)->UseRealTime();
    benchmark::RegisterBenchmark(("lcms2:" + to).c_str(), lcms_to, n)->UseRealTime();
    benchmark::RegisterBenchmark(("family:" + from).c_str(), family_from, n)->UseRealTime();
    benchmark::RegisterBenchmark(("lcms2:" + from).c_str(), lcms_from, n)->UseRealTime();
  }
}

// The initialiser runs registerAll before main starts, so the benchmarks are known when the run
// begins. The comma operator only supplies a value for the variable.
const int registered = (registerAll(), 0);

}  // namespace

FAMILY_BENCH_MAIN();
