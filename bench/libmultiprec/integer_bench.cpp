// Integer side by side with GMP's C++ class and Boost's cpp_int: one-word
// arithmetic, small and large multi-limb arithmetic, division, gcd, modular
// power and conversion to decimal text. The one-word loops also run over a
// plain std::int64_t with overflow checks and over __int128, the forms an
// exact program would write without a multiprecision type.
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <charconv>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string_view>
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
  static T sub(const T& a, const T& b) { return a - b; }
  static T negate(const T& a) { return -a; }
  static T mul(const T& a, const T& b) { return a * b; }
  static bool less(const T& a, const T& b) { return a < b; }
  static std::pair<T, T> quotRem(const T& a, const T& b) { return Kern::Num::integerQuotRem(a, b); }
  static T gcd(const T& a, const T& b) { return Kern::Num::integerGcd(a, b); }
  static T powMod(const T& b, const T& e, const T& m) {
    return Kern::Num::integerFromNatural(*Kern::Num::integerPowModRaw(b, e, Kern::Num::integerToNatural(m)));
  }
  static std::string decimal(const T& a) { return Kern::Num::integerToString(a); }
  static std::optional<T> fromDecimal(std::string_view s) { return Kern::Num::integerFromString(s); }
  static T shl(const T& a, unsigned n) { return a << n; }
  static T shr(const T& a, unsigned n) { return a >> n; }
  static void addTo(T& s, const T& a, const T& b) { s = a + b; }
  static void mulTo(T& s, const T& a, const T& b) { s = a * b; }
  static void quotTo(T& s, const T& a, const T& b) { s = a / b; }
  // The explicit forms that write into s's own limbs.
  static void sumInto(T& s, const T& a, const T& b) { Kern::Num::assignSum(s, a, b); }
  static void productInto(T& s, const T& a, const T& b) { Kern::Num::assignProduct(s, a, b); }
};

struct Mpz {
  using T = mpz_class;
  static T make(const std::vector<std::uint64_t>& ls) { return toMpz(ls); }
  static T small(std::int64_t v) { return T(long(v)); }
  static T add(const T& a, const T& b) { return a + b; }
  static T sub(const T& a, const T& b) { return a - b; }
  static T negate(const T& a) { return -a; }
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
  static std::optional<T> fromDecimal(std::string_view s) {
    T z;
    if (z.set_str(std::string(s), 10) != 0) return std::nullopt;
    return z;
  }
  static T shl(const T& a, unsigned n) { return a << n; }
  static T shr(const T& a, unsigned n) { return a >> n; }
  static void addTo(T& s, const T& a, const T& b) { s = a + b; }
  static void mulTo(T& s, const T& a, const T& b) { s = a * b; }
  static void quotTo(T& s, const T& a, const T& b) { s = a / b; }
  // mpz_class writes s = a + b into s's limbs already.
  static void sumInto(T& s, const T& a, const T& b) { s = a + b; }
  static void productInto(T& s, const T& a, const T& b) { s = a * b; }
};

[[noreturn]] __attribute__((noinline, cold)) void overflowed() { throw std::overflow_error("int64 overflow"); }

// A plain machine integer whose every operation checks for overflow, as an
// exact program without a multiprecision type would write it.
struct Int64 {
  using T = std::int64_t;
  static T small(std::int64_t v) { return v; }
  static T add(T a, T b) {
    T r;
    if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
      overflowed();
    return r;
  }
  static T mul(T a, T b) {
    T r;
    if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
      overflowed();
    return r;
  }
  static bool less(T a, T b) { return a < b; }
  static std::pair<T, T> quotRem(T a, T b) {
    if (b == 0 || (b == -1 && a == INT64_MIN)) [[unlikely]]
      overflowed();
    return {a / b, a % b};
  }
  static T gcd(T a, T b) {
    std::uint64_t x = a < 0 ? 0 - std::uint64_t(a) : std::uint64_t(a),
                  y = b < 0 ? 0 - std::uint64_t(b) : std::uint64_t(b);
    std::uint64_t g = std::gcd(x, y);
    if (g > std::uint64_t(INT64_MAX)) [[unlikely]]
      overflowed();
    return T(g);
  }
  static T shl(T a, unsigned n) {
    if (n >= 63 || a < (INT64_MIN >> n) || a > (INT64_MAX >> n)) [[unlikely]]
      overflowed();
    return T(std::uint64_t(a) << n);
  }
  static T shr(T a, unsigned n) { return n < 64 ? a >> n : a < 0 ? -1 : 0; }
  static std::string decimal(T a) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, a).ptr);
  }
  static std::optional<T> fromDecimal(std::string_view s) {
    T v;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
  }
};

// Twice the width, no checks: exact as long as values stay below 2^127.
struct Int128 {
  __extension__ using T = __int128;
  __extension__ using U = unsigned __int128;
  static T small(std::int64_t v) { return v; }
  static T add(T a, T b) { return a + b; }
  static T mul(T a, T b) { return a * b; }
  static bool less(T a, T b) { return a < b; }
  static std::pair<T, T> quotRem(T a, T b) { return {a / b, a % b}; }
  static T gcd(T a, T b) {
    U x = a < 0 ? 0 - U(a) : U(a), y = b < 0 ? 0 - U(b) : U(b);
    while (y != 0) {
      U t = x % y;
      x = y;
      y = t;
    }
    return T(x);
  }
  static T shl(T a, unsigned n) { return T(U(a) << n); }
  static T shr(T a, unsigned n) { return a >> n; }
  static std::string decimal(T a) {
    char buf[48];
    char* e = buf + sizeof buf;
    char* p = e;
    U m = a < 0 ? 0 - U(a) : U(a);
    do {
      *--p = char('0' + int(m % 10));
      m /= 10;
    } while (m != 0);
    if (a < 0) *--p = '-';
    return std::string(p, e);
  }
  static std::optional<T> fromDecimal(std::string_view s) {
    bool neg = !s.empty() && s[0] == '-';
    if (neg) s.remove_prefix(1);
    if (s.empty() || s.size() > 38) return std::nullopt;
    U m = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      m = m * 10 + U(c - '0');
    }
    return neg ? T(0 - m) : T(m);
  }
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
// Each step either feeds the next (an accumulator) or hands its result to
// DoNotOptimize, so that no implementation's loop is vectorised.
constexpr std::size_t kSmall = 256;
template <class I>
std::vector<typename I::T> smallValues(std::uint64_t seed, std::int64_t lo = -1000000000,
                                       std::int64_t hi = 1000000000) {
  std::mt19937_64 rng(seed);
  std::vector<typename I::T> v;
  for (std::size_t i = 0; i < kSmall; ++i) v.push_back(I::small(lo + std::int64_t(rng() % std::uint64_t(hi - lo + 1))));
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
template <class I>
void gcd_1word(benchmark::State& st) {
  overSmall<I>(st, 19, [](const auto& x, const auto& y) { return I::gcd(x, y); });
}
// The result of an accumulating loop leaves through a copy, as it would be
// returned or printed: handing the accumulator itself to DoNotOptimize takes
// its address and keeps it in memory for the whole loop.
template <class T>
void keep(const T& acc) {
  T out = acc;
  benchmark::DoNotOptimize(out);
}
// A running sum: each addition waits for the one before.
template <class I>
void sum_1word(benchmark::State& st) {
  auto a = smallValues<I>(21);
  for (auto _ : st) {
    typename I::T acc = I::small(0);
    for (std::size_t i = 0; i < kSmall; ++i) acc = I::add(acc, a[i]);
    keep(acc);
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
}
// a*b + acc, the products small enough that the sum stays in one word.
template <class I>
void mac_1word(benchmark::State& st) {
  auto a = smallValues<I>(23, -1000000, 1000000), b = smallValues<I>(24, -1000000, 1000000);
  for (auto _ : st) {
    typename I::T acc = I::small(0);
    for (std::size_t i = 0; i < kSmall; ++i) acc = I::add(I::mul(a[i], b[i]), acc);
    keep(acc);
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
}
template <class I>
void quotrem_1word(benchmark::State& st) {
  auto a = smallValues<I>(25), d = smallValues<I>(26, 1, 1000);
  for (auto _ : st)
    for (std::size_t i = 0; i < kSmall; ++i) {
      auto r = I::quotRem(a[i], d[i]);
      benchmark::DoNotOptimize(r);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
}
template <class I, bool Left>
void shift_1word(benchmark::State& st) {
  auto a = smallValues<I>(27);
  std::mt19937_64 rng(28);
  std::vector<unsigned> n(kSmall);
  for (auto& k : n) k = unsigned(rng() % 31);
  for (auto _ : st)
    for (std::size_t i = 0; i < kSmall; ++i) {
      auto r = Left ? I::shl(a[i], n[i]) : I::shr(a[i], n[i]);
      benchmark::DoNotOptimize(r);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
}
template <class I>
void shl_1word(benchmark::State& st) {
  shift_1word<I, true>(st);
}
template <class I>
void shr_1word(benchmark::State& st) {
  shift_1word<I, false>(st);
}
template <class I>
void todecimal_1word(benchmark::State& st) {
  auto a = smallValues<I>(29, INT64_MIN / 2, INT64_MAX / 2);
  for (auto _ : st)
    for (std::size_t i = 0; i < kSmall; ++i) {
      auto s = I::decimal(a[i]);
      benchmark::DoNotOptimize(s);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
}
template <class I>
void fromdecimal_1word(benchmark::State& st) {
  std::vector<std::string> texts;
  for (const auto& v : smallValues<Int64>(31, INT64_MIN / 2, INT64_MAX / 2)) texts.push_back(Int64::decimal(v));
  for (auto _ : st)
    for (std::size_t i = 0; i < kSmall; ++i) {
      auto r = I::fromDecimal(texts[i]);
      benchmark::DoNotOptimize(r);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSmall));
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

// Two to four limbs, the values a fresh result and an existing variable of
// the same size are written to. For compare the operands differ only in the
// lowest limb, so every limb is read; a divisor has half the limbs.
template <class I, class Op>
void overLimbs(benchmark::State& st, std::uint64_t seed, std::size_t nb, Op op) {
  auto n = std::size_t(st.range(0));
  auto a = I::make(limbs(n, seed)), b = I::make(limbs(nb ? nb : n, seed + 1));
  for (auto _ : st) {
    typename I::T r = op(a, b);  // not an unevaluated expression object
    benchmark::DoNotOptimize(r);
  }
}
template <class I, class Op>
void intoLimbs(benchmark::State& st, std::uint64_t seed, std::size_t nb, Op op) {
  auto n = std::size_t(st.range(0));
  auto a = I::make(limbs(n, seed)), b = I::make(limbs(nb ? nb : n, seed + 1));
  typename I::T s = I::make(limbs(n, seed + 2));
  op(s, a, b);
  for (auto _ : st) {
    op(s, a, b);
    benchmark::DoNotOptimize(s);
  }
}
template <class I>
void quot_limbs(benchmark::State& st) {
  overLimbs<I>(st, 33, std::size_t(st.range(0) + 1) / 2, [](const auto& x, const auto& y) { return x / y; });
}
template <class I>
void compare_limbs(benchmark::State& st) {
  auto n = std::size_t(st.range(0));
  auto ls = limbs(n, 35);
  auto a = I::make(ls);
  ls[0] ^= 1;
  auto b = I::make(ls);
  for (auto _ : st) {
    bool r = I::less(a, b);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(a);
  }
}
template <class I>
void add_into_limbs(benchmark::State& st) {
  intoLimbs<I>(st, 37, 0, [](auto& s, const auto& x, const auto& y) { I::addTo(s, x, y); });
}
// s += b, s one limb longer than b after the first steps.
template <class I>
void add_assign_limbs(benchmark::State& st) {
  auto n = std::size_t(st.range(0));
  auto b = I::make(limbs(n, 43));
  typename I::T s = I::make(limbs(n, 44));
  for (auto _ : st) {
    s += b;
    benchmark::DoNotOptimize(s);
  }
}
template <class I>
void mul_into_limbs(benchmark::State& st) {
  intoLimbs<I>(st, 39, 0, [](auto& s, const auto& x, const auto& y) { I::mulTo(s, x, y); });
}
// The same with the family's explicit forms, assignSum and assignProduct.
template <class I>
void assign_sum_limbs(benchmark::State& st) {
  intoLimbs<I>(st, 37, 0, [](auto& s, const auto& x, const auto& y) { I::sumInto(s, x, y); });
}
template <class I>
void assign_product_limbs(benchmark::State& st) {
  intoLimbs<I>(st, 39, 0, [](auto& s, const auto& x, const auto& y) { I::productInto(s, x, y); });
}
template <class I>
void quot_into_limbs(benchmark::State& st) {
  intoLimbs<I>(st, 41, std::size_t(st.range(0) + 1) / 2,
               [](auto& s, const auto& x, const auto& y) { I::quotTo(s, x, y); });
}

// Sums and differences of signed operands of n limbs, the top bit set so
// that one limb is a limb form too: a table of pairs gone through once per
// iteration, their signs the same (both positive or both negative), opposite
// (either way round) or mixed (any of the four), drawn at random so that no
// branch predictor learns one shape. Times are per operation. For `-` the
// signs are the operands', so opposite signs add the magnitudes there.
enum class Signs { Same, Opposite, Mixed };
constexpr std::size_t kSignedPairs = 16;
template <class I>
typename I::T signedOperand(std::size_t n, std::uint64_t seed, bool negative) {
  auto ls = limbs(n, seed);
  ls.back() |= std::uint64_t(1) << 63;
  auto v = I::make(ls);
  return negative ? I::negate(v) : v;
}
template <class I>
std::pair<std::vector<typename I::T>, std::vector<typename I::T>> signedPairs(std::size_t n, Signs signs,
                                                                              std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<typename I::T> a, b;
  for (std::size_t i = 0; i < kSignedPairs; ++i) {
    const bool na = rng() & 1;
    const bool nb = signs == Signs::Same ? na : signs == Signs::Opposite ? !na : bool(rng() & 1);
    a.push_back(signedOperand<I>(n, seed + 2 * i + 1, na));
    b.push_back(signedOperand<I>(n, seed + 2 * i + 2, nb));
  }
  return {std::move(a), std::move(b)};
}
// A fresh result for each pair (s = a + b, s = a - b with s new).
template <class I, Signs S, class Op>
void freshSigned(benchmark::State& st, std::uint64_t seed, Op op) {
  auto [a, b] = signedPairs<I>(std::size_t(st.range(0)), S, seed);
  for (auto _ : st)
    for (std::size_t i = 0; i < kSignedPairs; ++i) {
      typename I::T r = op(a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSignedPairs));
}
template <class I, Signs S>
void add_signed(benchmark::State& st) {
  freshSigned<I, S>(st, 51, [](const auto& x, const auto& y) { return I::add(x, y); });
}
template <class I, Signs S>
void sub_signed(benchmark::State& st) {
  freshSigned<I, S>(st, 53, [](const auto& x, const auto& y) { return I::sub(x, y); });
}
// Every result written into one variable: assignSum for the family,
// mpz_class's s = a + b.
template <class I, Signs S>
void assign_sum_signed(benchmark::State& st) {
  const auto n = std::size_t(st.range(0));
  auto [a, b] = signedPairs<I>(n, S, 55);
  typename I::T s = signedOperand<I>(n, 54, false);
  for (auto _ : st)
    for (std::size_t i = 0; i < kSignedPairs; ++i) {
      I::sumInto(s, a[i], b[i]);
      benchmark::DoNotOptimize(s);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kSignedPairs));
}

// Programs of a user's kind, written with the compound operators: 2000! as
// f *= i over machine words, and fib(10^5) as a += b; swap(a, b), each
// variable updating its own number.
template <class I>
void factorial_2000(benchmark::State& st) {
  for (auto _ : st) {
    typename I::T f = I::small(1);
    for (long i = 2; i <= 2000; ++i) f *= i;
    benchmark::DoNotOptimize(f);
  }
}
template <class I>
void fib_100000(benchmark::State& st) {
  for (auto _ : st) {
    typename I::T a = I::small(0), b = I::small(1);
    for (int i = 0; i < 100000; ++i) {
      a += b;
      using std::swap;
      swap(a, b);
    }
    benchmark::DoNotOptimize(a);
  }
}

#define ONE_WORD(impl, I)                                       \
  BENCHMARK(add_1word<I>)->Name(impl ":add_1word");             \
  BENCHMARK(mul_1word<I>)->Name(impl ":mul_1word");             \
  BENCHMARK(compare_1word<I>)->Name(impl ":compare_1word");     \
  BENCHMARK(sum_1word<I>)->Name(impl ":sum_1word");             \
  BENCHMARK(mac_1word<I>)->Name(impl ":mac_1word");             \
  BENCHMARK(quotrem_1word<I>)->Name(impl ":quotrem_1word");     \
  BENCHMARK(gcd_1word<I>)->Name(impl ":gcd_1word");             \
  BENCHMARK(shl_1word<I>)->Name(impl ":shl_1word");             \
  BENCHMARK(shr_1word<I>)->Name(impl ":shr_1word");             \
  BENCHMARK(todecimal_1word<I>)->Name(impl ":todecimal_1word"); \
  BENCHMARK(fromdecimal_1word<I>)->Name(impl ":fromdecimal_1word");

#define SMALL_LIMBS(impl, I)                                                              \
  BENCHMARK(add_limbs<I>)->Name(impl ":add_limbs")->Arg(2)->Arg(3)->Arg(4);               \
  BENCHMARK(mul_limbs<I>)->Name(impl ":mul_limbs")->Arg(2)->Arg(3)->Arg(4);               \
  BENCHMARK(quot_limbs<I>)->Name(impl ":quot_limbs")->Arg(2)->Arg(3)->Arg(4);             \
  BENCHMARK(compare_limbs<I>)->Name(impl ":compare_limbs")->Arg(2)->Arg(3)->Arg(4);       \
  BENCHMARK(add_into_limbs<I>)->Name(impl ":add_into_limbs")->Arg(2)->Arg(3)->Arg(4);     \
  BENCHMARK(add_assign_limbs<I>)->Name(impl ":add_assign_limbs")->Arg(2)->Arg(3)->Arg(4); \
  BENCHMARK(mul_into_limbs<I>)->Name(impl ":mul_into_limbs")->Arg(2)->Arg(3)->Arg(4);     \
  BENCHMARK(quot_into_limbs<I>)->Name(impl ":quot_into_limbs")->Arg(2)->Arg(3)->Arg(4);         \
  BENCHMARK(assign_sum_limbs<I>)->Name(impl ":assign_sum_limbs")->Arg(2)->Arg(3)->Arg(4);         \
  BENCHMARK(assign_product_limbs<I>)->Name(impl ":assign_product_limbs")->Arg(2)->Arg(3)->Arg(4);

#define SIGNED_ONE(impl, I, op, S, name) \
  BENCHMARK(op<I, Signs::S>)->Name(impl ":" name)->Arg(1)->Arg(2)->Arg(3)->Arg(4);
#define SIGNED(impl, I)                                                         \
  SIGNED_ONE(impl, I, add_signed, Same, "add_same_signs")                       \
  SIGNED_ONE(impl, I, add_signed, Opposite, "add_opposite_signs")               \
  SIGNED_ONE(impl, I, add_signed, Mixed, "add_mixed_signs")                     \
  SIGNED_ONE(impl, I, sub_signed, Same, "sub_same_signs")                       \
  SIGNED_ONE(impl, I, sub_signed, Opposite, "sub_opposite_signs")               \
  SIGNED_ONE(impl, I, sub_signed, Mixed, "sub_mixed_signs")                     \
  SIGNED_ONE(impl, I, assign_sum_signed, Same, "assign_sum_same_signs")         \
  SIGNED_ONE(impl, I, assign_sum_signed, Opposite, "assign_sum_opposite_signs") \
  SIGNED_ONE(impl, I, assign_sum_signed, Mixed, "assign_sum_mixed_signs")

#define LARGE(impl, I)                                                    \
  BENCHMARK(mul_limbs<I>)->Name(impl ":mul_limbs")->Arg(100)->Arg(10000); \
  BENCHMARK(quotrem_100_by_50<I>)->Name(impl ":quotrem_100_by_50");       \
  BENCHMARK(gcd_100<I>)->Name(impl ":gcd_100");                           \
  BENCHMARK(powmod_1024bit<I>)->Name(impl ":powmod_1024bit");             \
  BENCHMARK(decimal<I>)->Name(impl ":decimal")->Arg(100)->Arg(10000); \
  BENCHMARK(factorial_2000<I>)->Name(impl ":factorial_2000");         \
  BENCHMARK(fib_100000<I>)->Name(impl ":fib_100000");

ONE_WORD("family", Family)
ONE_WORD("int64_checked", Int64)
ONE_WORD("int128", Int128)
ONE_WORD("mpz_class", Mpz)
SMALL_LIMBS("family", Family)
SMALL_LIMBS("mpz_class", Mpz)
SIGNED("family", Family)
SIGNED("mpz_class", Mpz)
LARGE("family", Family)
LARGE("mpz_class", Mpz)
LARGE("cpp_int", Boost)
BENCHMARK(add_1word<Boost>)->Name("cpp_int:add_1word");
BENCHMARK(mul_1word<Boost>)->Name("cpp_int:mul_1word");
BENCHMARK(compare_1word<Boost>)->Name("cpp_int:compare_1word");
BENCHMARK(add_limbs<Boost>)->Name("cpp_int:add_limbs")->Arg(2)->Arg(3)->Arg(4);
BENCHMARK(mul_limbs<Boost>)->Name("cpp_int:mul_limbs")->Arg(2)->Arg(3)->Arg(4);

}  // namespace

FAMILY_BENCH_MAIN()
