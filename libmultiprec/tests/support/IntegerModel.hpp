// Test support: Integer and Natural against GMP's own mpz integers, and
// random operands with the edges that matter for the normal form.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <gmp.h>
#include <gtest/gtest.h>

#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

namespace model {

using Kern::Num::BigNat;
using Kern::Num::Integer;
using Kern::Num::Natural;

// An owned mpz value.
struct Z {
  mpz_t v;
  Z() { mpz_init(v); }
  explicit Z(long x) { mpz_init_set_si(v, x); }
  explicit Z(const char* dec) { mpz_init_set_str(v, dec, 10); }
  Z(const Z& o) { mpz_init_set(v, o.v); }
  Z& operator=(const Z& o) {
    mpz_set(v, o.v);
    return *this;
  }
  ~Z() { mpz_clear(v); }
  int sgn() const { return mpz_sgn(v); }
  operator mpz_ptr() { return v; }
  operator mpz_srcptr() const { return v; }
  std::string str() const {
    char* s = mpz_get_str(nullptr, 10, v);
    std::string r(s);
    void (*freefn)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &freefn);
    freefn(s, r.size() + 1);
    return r;
  }
};

// Reads the representation directly, so that it shares no code with the
// library's own conversions.
inline Z toZ(const Integer& x) {
  Z z;
  if (x.isIS()) {
    mpz_set_si(z, x.smallValue());
    return z;
  }
  const BigNat& m = x.magnitude();
  mpz_import(z, m.size(), -1, 8, 0, 0, m.limbs());
  if (x.isIN()) mpz_neg(z, z);
  return z;
}
inline Z toZ(const Natural& n) {
  Z z;
  if (n.isNS()) {
    std::uint64_t w = n.word();
    mpz_import(z, 1, -1, 8, 0, 0, &w);
    return z;
  }
  mpz_import(z, n.bigNat().size(), -1, 8, 0, 0, n.bigNat().limbs());
  return z;
}

inline std::vector<std::uint64_t> wordsMsFirst(mpz_srcptr z) {
  std::vector<std::uint64_t> ws(mpz_size(z));
  std::size_t count = 0;
  mpz_export(ws.data(), &count, 1, 8, 0, 0, z);
  ws.resize(count);
  return ws;
}
inline Integer fromZ(mpz_srcptr z) {
  std::vector<std::uint64_t> ws = wordsMsFirst(z);
  return Kern::Num::integerFromWordList(mpz_sgn(z) < 0, ws);
}
inline Natural natFromZ(mpz_srcptr z) {
  std::vector<std::uint64_t> ws = wordsMsFirst(z);
  return Kern::Num::naturalFromWordList(ws);
}

// A BigNat from its limbs, least significant first.
inline BigNat limbs(std::initializer_list<std::uint64_t> ls) {
  std::vector<std::uint64_t> ms(ls.begin(), ls.end());
  std::reverse(ms.begin(), ms.end());
  return Kern::Num::bigNatFromWordList(ms);
}

inline Integer I(const char* dec) { return fromZ(Z(dec)); }
inline Natural N(const char* dec) { return natFromZ(Z(dec)); }

// Same value as the model and in normal form.
template <class V>
::testing::AssertionResult sameValue(const V& x, bool normal, mpz_srcptr want) {
  if (!normal) return ::testing::AssertionFailure() << "not in normal form: " << toZ(x).str();
  if (mpz_cmp(toZ(x), want) != 0) {
    Z w;
    mpz_set(w, want);
    return ::testing::AssertionFailure() << "got " << toZ(x).str() << ", want " << w.str();
  }
  return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult sameAs(const Integer& x, mpz_srcptr want) {
  return sameValue(x, Kern::Num::integerCheck(x), want);
}
inline ::testing::AssertionResult sameAs(const Natural& x, mpz_srcptr want) {
  return sameValue(x, Kern::Num::naturalCheck(x), want);
}
inline ::testing::AssertionResult sameAs(const Integer& x, const char* dec) { return sameAs(x, Z(dec)); }
inline ::testing::AssertionResult sameAs(const Natural& x, const char* dec) { return sameAs(x, Z(dec)); }

// Values at the edges of the one-word and one-limb forms: 0, +-1, +-2,
// +-(2^63 - 1), +-2^63, +-(2^63 + 1), +-(2^64 - 1), +-2^64, +-(2^64 + 1),
// +-2^128 and their neighbours.
inline std::vector<Z> edgeValues() {
  std::vector<Z> out;
  const char* pos[] = {"0",
                       "1",
                       "2",
                       "3",
                       "9223372036854775806",
                       "9223372036854775807",
                       "9223372036854775808",
                       "9223372036854775809",
                       "18446744073709551615",
                       "18446744073709551616",
                       "18446744073709551617",
                       "340282366920938463463374607431768211455",
                       "340282366920938463463374607431768211456",
                       "340282366920938463463374607431768211457"};
  for (const char* p : pos) {
    Z z(p);
    out.push_back(z);
    if (z.sgn() != 0) {
      mpz_neg(z, z);
      out.push_back(z);
    }
  }
  return out;
}

// A random value of 0 to maxLimbs limbs, of either sign. The limbs are
// often all ones, zero or sparse, so that carries and borrows run far.
inline Z randomZ(std::mt19937_64& g, std::size_t maxLimbs, bool allowNegative = true) {
  std::size_t n = std::uniform_int_distribution<std::size_t>(0, maxLimbs)(g);
  // Most operands are short: the one- and two-limb paths matter most.
  if (g() % 3 == 0) n = n % 3;
  std::vector<std::uint64_t> limbs(n);
  int style = int(g() % 4);
  for (auto& l : limbs) {
    switch (style) {
      case 0:
        l = g();
        break;
      case 1:
        l = g() % 4 == 0 ? g() : ~std::uint64_t(0);
        break;
      case 2:
        l = g() % 4 == 0 ? g() : 0;
        break;
      default:
        l = g() >> (g() % 64);
        break;
    }
  }
  Z z;
  if (n) mpz_import(z, n, -1, 8, 0, 0, limbs.data());
  if (allowNegative && (g() & 1)) mpz_neg(z, z);
  return z;
}

// Operand pairs: every pair of edge values, then random ones.
inline std::vector<std::pair<Z, Z>> operandPairs(std::uint64_t seed, std::size_t randomCount,
                                                 std::size_t maxLimbs = 200, bool allowNegative = true) {
  std::vector<std::pair<Z, Z>> out;
  std::vector<Z> edges = edgeValues();
  for (const Z& a : edges)
    for (const Z& b : edges)
      if (allowNegative || (a.sgn() >= 0 && b.sgn() >= 0)) out.emplace_back(a, b);
  std::mt19937_64 g(seed);
  for (std::size_t k = 0; k < randomCount; ++k) {
    Z a = randomZ(g, maxLimbs, allowNegative);
    Z b = g() % 4 == 0 ? a : randomZ(g, maxLimbs, allowNegative);
    if (g() % 5 == 0) mpz_add_ui(b, a, g() % 3);  // values one apart
    if (!allowNegative) mpz_abs(b, b);
    out.emplace_back(a, b);
  }
  return out;
}

}  // namespace model
