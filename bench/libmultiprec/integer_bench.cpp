// Integer side by side with GMP's C++ class and Boost's cpp_int: one-word
// arithmetic, small and large multi-limb arithmetic, division, gcd, modular
// power and conversion to decimal text.
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

using Kern::Num::Integer;
using Kern::Num::Natural;
using boost::multiprecision::cpp_int;

namespace {

// Random limbs (least significant first), the top one non-zero; the same
// operands for every implementation.
std::vector<std::uint64_t> limbs(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<std::uint64_t> v(n);
  for (auto& x : v) x = rng();
  if (n && v.back() == 0) v.back() = 1;
  return v;
}

Integer toFamily(const std::vector<std::uint64_t>& ls) {
  Kern::Num::MutableWordArray m(ls.size());
  for (std::size_t i = 0; i < ls.size(); ++i) m[i] = ls[i];
  return Kern::Num::integerFromBigNatRaw(Kern::Num::bigNatFromWordArrayRaw(std::move(m).unsafeFreeze(), ls.size()));
}
mpz_class toMpz(const std::vector<std::uint64_t>& ls) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), ls.size(), -1, 8, 0, 0, ls.data());
  return z;
}
cpp_int toBoost(const std::vector<std::uint64_t>& ls) {
  cpp_int z;
  import_bits(z, ls.begin(), ls.end(), 64, false);
  return z;
}

struct Family {
  using T = Integer;
  static T make(const std::vector<std::uint64_t>& ls) { return toFamily(ls); }
  static T small(std::int64_t v) { return Integer(v); }
  static T add(const T& a, const T& b) { return a + b; }
  static T mul(const T& a, const T& b) { return a * b; }
  static bool less(const T& a, const T& b) { return a < b; }
  static std::pair<T, T> quotRem(const T& a, const T& b) { return Kern::Num::integerQuotRem(a, b); }
  static T gcd(const T& a, const T& b) { return Kern::Num::integerGcd(a, b); }
  static T powMod(const T& b, const T& e, const T& m) {
    return Kern::Num::integerFromNatural(*Kern::Num::integerPowModRaw(b, e, Kern::Num::integerToNatural(m)));
  }
  static std::string decimal(const T& a) { return Kern::Num::integerToString(a); }
};

struct Mpz {
  using T = mpz_class;
  static T make(const std::vector<std::uint64_t>& ls) { return toMpz(ls); }
  static T small(std::int64_t v) { return T(long(v)); }
  static T add(const T& a, const T& b) { return a + b; }
  static T mul(const T& a, const T& b) { return a * b; }
  static bool less(const T& a, const T& b) { return a < b; }
  static std::pair<T, T> quotRem(const T& a, const T& b) {
    std::pair<T, T> r;
    mpz_tdiv_qr(r.first.get_mpz_t(), r.second.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return r;
  }
  static T gcd(const T& a, const T& b) { return ::gcd(a, b); }
  static T powMod(const T& b, const T& e, const T& m) {
    T r;
    mpz_powm(r.get_mpz_t(), b.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
    return r;
  }
  static std::string decimal(const T& a) { return a.get_str(); }
};

struct Boost {
  using T = cpp_int;
  static T make(const std::vector<std::uint64_t>& ls) { return toBoost(ls); }
  static T small(std::int64_t v) { return T(v); }
  static T add(const T& a, const T& b) { return a + b; }
  static T mul(const T& a, const T& b) { return a * b; }
  static bool less(const T& a, const T& b) { return a < b; }
  static std::pair<T, T> quotRem(const T& a, const T& b) {
    std::pair<T, T> r;
    divide_qr(a, b, r.first, r.second);
    return r;
  }
  static T gcd(const T& a, const T& b) { return boost::multiprecision::gcd(a, b); }
  static T powMod(const T& b, const T& e, const T& m) { return boost::multiprecision::powm(b, e, m); }
  static std::string decimal(const T& a) { return a.str(); }
};

// One-word operands: a table of values gone through once per iteration, so
// that nothing is folded away, no branch predictor learns a single pair and
// the loop's own cost is shared by many operations. Times are per table.
constexpr std::size_t kSmall = 256;
template <class I>
std::vector<typename I::T> smallValues(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<typename I::T> v;
  for (std::size_t i = 0; i < kSmall; ++i) v.push_back(I::small(std::int64_t(rng() % 2000000001) - 1000000000));
  return v;
}

template <class I, class Op>
void overSmall(benchmark::State& st, std::uint64_t seed, Op op) {
  auto a = smallValues<I>(seed), b = smallValues<I>(seed + 1);
  for (auto _ : st)
    for (std::size_t i = 0; i < kSmall; ++i) {
      auto r = op(a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
}
template <class I>
void add_1word(benchmark::State& st) {
  overSmall<I>(st, 1, [](const auto& x, const auto& y) { return I::add(x, y); });
}
template <class I>
void mul_1word(benchmark::State& st) {
  overSmall<I>(st, 3, [](const auto& x, const auto& y) { return I::mul(x, y); });
}
template <class I>
void compare_1word(benchmark::State& st) {
  overSmall<I>(st, 5, [](const auto& x, const auto& y) { return I::less(x, y); });
}

// Multi-limb operands: op on the same two values, of na and nb limbs, every
// iteration.
template <class I, class Op>
void overPair(benchmark::State& st, std::size_t na, std::size_t nb, std::uint64_t seed, Op op) {
  auto a = I::make(limbs(na, seed)), b = I::make(limbs(nb, seed + 1));
  for (auto _ : st) {
    auto r = op(a, b);
    benchmark::DoNotOptimize(r);
  }
}
template <class I>
void add_limbs(benchmark::State& st) {
  auto n = std::size_t(st.range(0));
  overPair<I>(st, n, n, 7, [](const auto& x, const auto& y) { return I::add(x, y); });
}
template <class I>
void mul_limbs(benchmark::State& st) {
  auto n = std::size_t(st.range(0));
  overPair<I>(st, n, n, 9, [](const auto& x, const auto& y) { return I::mul(x, y); });
}
template <class I>
void quotrem_100_by_50(benchmark::State& st) {
  overPair<I>(st, 100, 50, 11, [](const auto& x, const auto& y) { return I::quotRem(x, y); });
}
template <class I>
void gcd_100(benchmark::State& st) {
  overPair<I>(st, 100, 100, 13, [](const auto& x, const auto& y) { return I::gcd(x, y); });
}
template <class I>
void powmod_1024bit(benchmark::State& st) {
  auto m = limbs(16, 15);
  m[0] |= 1;
  m[15] |= std::uint64_t(1) << 63;
  auto b = I::make(limbs(16, 16)), e = I::make(limbs(16, 17)), mod = I::make(m);
  for (auto _ : st) {
    auto r = I::powMod(b, e, mod);
    benchmark::DoNotOptimize(r);
  }
}
template <class I>
void decimal(benchmark::State& st) {
  auto a = I::make(limbs(std::size_t(st.range(0)), 18));
  for (auto _ : st) {
    auto s = I::decimal(a);
    benchmark::DoNotOptimize(s);
  }
}

#define CASES(impl, I)                                                      \
  BENCHMARK(add_1word<I>)->Name(impl ":add_1word");                         \
  BENCHMARK(mul_1word<I>)->Name(impl ":mul_1word");                         \
  BENCHMARK(compare_1word<I>)->Name(impl ":compare_1word");                 \
  BENCHMARK(add_limbs<I>)->Name(impl ":add_limbs")->Arg(2)->Arg(3)->Arg(4); \
  BENCHMARK(mul_limbs<I>)->Name(impl ":mul_limbs")->Arg(2)->Arg(3)->Arg(4); \
  BENCHMARK(mul_limbs<I>)->Name(impl ":mul_limbs")->Arg(100)->Arg(10000);   \
  BENCHMARK(quotrem_100_by_50<I>)->Name(impl ":quotrem_100_by_50");         \
  BENCHMARK(gcd_100<I>)->Name(impl ":gcd_100");                             \
  BENCHMARK(powmod_1024bit<I>)->Name(impl ":powmod_1024bit");               \
  BENCHMARK(decimal<I>)->Name(impl ":decimal")->Arg(100)->Arg(10000);

CASES("family", Family)
CASES("mpz_class", Mpz)
CASES("cpp_int", Boost)

}  // namespace

FAMILY_BENCH_MAIN()
