// A long decimal string to an integer: the family against GMP's
// mpz_set_str. The all-digit case takes the limb library's conversion; the
// case with one non-digit byte runs the pairwise limb combination.
#include <Data/Integer/Conversion.hpp>

#include <gmp.h>

#include <random>
#include <string>

#include "ratio.hpp"

namespace C = Data::Integer::Conversion;

namespace {

std::string digits(std::size_t n) {
  std::mt19937_64 g(1);
  std::string s(n, '0');
  for (char& c : s) c = char('0' + g() % 10);
  s[0] = '7';
  return s;
}

const std::string& million() {
  static const std::string s = digits(1'000'000);
  return s;
}

void family_bytes(benchmark::State& st) {
  const std::string& s = million();
  for (auto _ : st) benchmark::DoNotOptimize(C::bytesToInteger(s));
}

void family_text(benchmark::State& st) {
  const std::string& s = million();
  for (auto _ : st) benchmark::DoNotOptimize(C::textToInteger(s));
}

// A trailing ':' (digit value 10) keeps the input off the all-digit path.
void family_pairwise(benchmark::State& st) {
  const std::string s = million() + ":";
  for (auto _ : st) benchmark::DoNotOptimize(C::bytesToInteger(s));
}

void gmp_set_str(benchmark::State& st) {
  const std::string& s = million();
  mpz_t z;
  mpz_init(z);
  for (auto _ : st) {
    mpz_set_str(z, s.c_str(), 10);
    benchmark::DoNotOptimize(z);
  }
  mpz_clear(z);
}

}  // namespace

BENCHMARK(family_bytes)->Name("family:digits_to_integer/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_text)->Name("family:text_to_integer/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_pairwise)->Name("family:pairwise_limbs/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gmp_set_str)->Name("mpz_set_str:digits_to_integer/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gmp_set_str)->Name("mpz_set_str:text_to_integer/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gmp_set_str)->Name("mpz_set_str:pairwise_limbs/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
