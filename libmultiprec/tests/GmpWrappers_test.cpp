// The exported C adapters, called as C callers call them.
#include <gmp_wrappers.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Num/Backend.hpp>
#include <Kern/Num/BigNat.hpp>

namespace {
// A limb with its 64 bits set; adding 1 to it carries into the next limb.
constexpr mp_limb_t MAXW = ~mp_limb_t(0);
using V = std::vector<mp_limb_t>;
}  // namespace

TEST(GmpWrappers, Shifts) {
  // Limbs are listed least significant first, so {0, 1} is 2^64. rlimbs is the length of the
  // result the call has to fill, and ret is the value it has to return, which in these cases
  // equals the top limb written.
  struct Case {
    V s;
    mp_bitcnt_t count;
    std::size_t rlimbs;
    V want;
    mp_limb_t ret;
  };
  // Right shifts.
  const Case rs[] = {{{0, 1}, 64, 1, {1}, 1}, {{0, 1}, 1, 2, {mp_limb_t(1) << 63, 0}, 0}, {{6, 5}, 0, 2, {6, 5}, 5}};
  for (const Case& c : rs) {
    // The filler 0xEE makes a limb that the call leaves unwritten show up in the comparison.
    V r(c.rlimbs, 0xEE);
    EXPECT_EQ(integer_gmp_mpn_rshift(r.data(), c.s.data(), mp_size_t(c.s.size()), c.count), c.ret);
    EXPECT_EQ(r, c.want);
  }
  // Here the limbs are the magnitude of a negative number, and the shift rounds that number down,
  // so the magnitude grows by one when a set bit is lost. {1, 5} shifted by 64 loses the 1 and
  // gives 6, while {0, 5} loses nothing and gives 5. In the fourth case the added one carries
  // through two full limbs into a third.
  const Case r2c[] = {{{1, 5}, 64, 2, {6, 0}, 0},
                      {{0, 5}, 64, 2, {5, 0}, 0},
                      {{3}, 1, 1, {2}, 2},
                      {{MAXW, MAXW, 1}, 1, 3, {0, 0, 1}, 1},
                      {{0, 0, 4}, 129, 1, {2}, 2}};
  for (const Case& c : r2c) {
    V r(c.rlimbs, 0xEE);
    EXPECT_EQ(integer_gmp_mpn_rshift_2c(r.data(), c.s.data(), mp_size_t(c.s.size()), c.count), c.ret);
    EXPECT_EQ(r, c.want);
  }
  // A shift by 65 fills three limbs, with a zero on top, because the bits moved within a limb may
  // spill upward. A shift by exactly 64 needs only two.
  const Case ls[] = {{{1}, 65, 3, {0, 2, 0}, 0}, {{1}, 64, 2, {0, 1}, 1}, {{mp_limb_t(1) << 63}, 1, 2, {0, 1}, 1}};
  for (const Case& c : ls) {
    V r(c.rlimbs, 0xEE);
    EXPECT_EQ(integer_gmp_mpn_lshift(r.data(), c.s.data(), mp_size_t(c.s.size()), c.count), c.ret);
    EXPECT_EQ(r, c.want);
  }
}

TEST(GmpWrappers, ConversionToDouble) {
  const mp_limb_t zero = 0, three = 3, one = 1;
  // The result is the limbs times 2^exponent, with its sign taken from the limb count: count -1
  // and exponent 2 turn 3 into -12. A count of 0 means zero, although the pointer leads to a 3.
  EXPECT_EQ(integer_gmp_mpn_get_d(&three, 0, 55), 0.0);
  EXPECT_EQ(integer_gmp_mpn_get_d(&zero, -1, 5), 0.0);
  EXPECT_EQ(integer_gmp_mpn_get_d(&three, -1, 2), -12.0);
  EXPECT_EQ(integer_gmp_mpn_get_d(&three, 1, 0), 3.0);
  const mp_limb_t two64[] = {0, 1};
  EXPECT_EQ(integer_gmp_mpn_get_d(two64, 2, -64), 1.0);
  // Exponents that do not fit an int are not cut to their low 32 bits.
  const double inf = std::numeric_limits<double>::infinity();
  // Cut to 32 bits, this exponent would be 0 and the result 1.0 instead of infinity.
  EXPECT_EQ(integer_gmp_mpn_get_d(&one, 1, std::int64_t(1) << 32), inf);
  EXPECT_EQ(integer_gmp_mpn_get_d(&one, -1, (std::int64_t(1) << 32) + 1), -inf);
  EXPECT_EQ(integer_gmp_mpn_get_d(&one, 1, -(std::int64_t(1) << 32)), 0.0);
  EXPECT_EQ(integer_gmp_mpn_get_d(&one, 1, INT64_MAX), inf);
  EXPECT_EQ(integer_gmp_mpn_get_d(&one, 1, INT64_MIN), 0.0);
}

TEST(GmpWrappers, Gcd) {
  EXPECT_EQ(integer_gmp_gcd_word(0, 0), 0u);
  EXPECT_EQ(integer_gmp_gcd_word(0, 7), 7u);
  EXPECT_EQ(integer_gmp_gcd_word(12, 18), 6u);
  const mp_limb_t x[] = {0, 6};  // 6 * 2^64
  // 2^64 leaves 7 when divided by 9, so 6 * 2^64 leaves 42 mod 9 = 6, and gcd(6, 9) is 3.
  EXPECT_EQ(integer_gmp_mpn_gcd_1(x, 2, 9), 3u);
  mp_limb_t r[2] = {};
  const mp_limb_t x1 = 42, y0 = 0;
  // The return value is the number of limbs in the result. Zero is passed here as one limb holding
  // 0, and the other operand comes back.
  EXPECT_EQ(integer_gmp_mpn_gcd(r, &x1, 1, &y0, 1), 1);
  EXPECT_EQ(r[0], 42u);
  const mp_limb_t y[] = {0, 4};
  EXPECT_EQ(integer_gmp_mpn_gcd(r, x, 2, y, 2), 2);
  EXPECT_EQ(r[0], 0u);
  EXPECT_EQ(r[1], 2u);

  // 240 * s + 46 * t = 2.
  mp_limb_t s[1], t[1], g[1];
  std::int32_t sn = 0, tn = 0, gn = 0;
  const mp_limb_t a = 240, b = 46;
  integer_gmp_gcdext(s, &sn, t, &tn, g, &gn, &a, 1, &b, 1);
  ASSERT_EQ(gn, 1);
  EXPECT_EQ(g[0], 2u);
  // Each factor arrives as a magnitude and a signed limb count, where 0 means zero. The test
  // checks the identity instead of fixed factors, since many pairs satisfy it, for example 240 *
  // -9 + 46 * 47 = 2.
  auto val = [](const mp_limb_t* p, std::int32_t n) {
    return n == 0 ? 0 : n > 0 ? std::int64_t(p[0]) : -std::int64_t(p[0]);
  };
  EXPECT_EQ(240 * val(s, sn) + 46 * val(t, tn), 2);
}

TEST(GmpWrappers, Division) {
  // 2^128 / (2^64 + 1) = 2^64 - 1 remainder 1.
  const mp_limb_t n[] = {0, 0, 1}, d[] = {1, 1};
  mp_limb_t q[2], r[2];
  // The quotient takes 3 - 2 + 1 = 2 limbs even when its top limb is zero, and the remainder takes
  // as many limbs as the divisor.
  integer_gmp_mpn_tdiv_q(q, n, 3, d, 2);
  integer_gmp_mpn_tdiv_r(r, n, 3, d, 2);
  EXPECT_EQ(q[0], MAXW);
  EXPECT_EQ(q[1], 0u);
  EXPECT_EQ(r[0], 1u);
  EXPECT_EQ(r[1], 0u);
  // Scratch beyond the stack buffer comes from the heap.
  V big(300, MAXW), dv(2, MAXW), qv(299), rv(2);
  integer_gmp_mpn_tdiv_q(qv.data(), big.data(), 300, dv.data(), 2);
  integer_gmp_mpn_tdiv_r(rv.data(), big.data(), 300, dv.data(), 2);
  // 300 limbs of ones are 150 copies of the two-limb divisor side by side, so nothing is left
  // over.
  EXPECT_EQ(rv, (V{0, 0}));
}

TEST(GmpWrappers, DigitsBytesAndScans) {
  const mp_limb_t zero = 0;
  // Zero counts as one digit in each base from 2 to 256.
  for (std::uint32_t base = 2; base <= 256; ++base) EXPECT_EQ(integer_gmp_mpn_sizeinbase(&zero, 1, base), 1u);
  EXPECT_EQ(integer_gmp_mpn_sizeinbase1(0xFFF, 16), 3u);  // exact for powers of 2
  EXPECT_EQ(integer_gmp_mpn_sizeinbase1(0, 10), 1u);

  std::uint8_t out[10] = {};
  // The third argument is an offset into out and the last one picks the most significant byte
  // first, so the bytes 1, 2 land at out[1] and out[2]. The return value is the number of bytes
  // written.
  EXPECT_EQ(integer_gmp_mpn_export1(0x0102, out, 1, 1), 2u);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(integer_gmp_mpn_export1(0x0102, out, 0, 0), 2u);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 1);
  // Zero has no bytes to write, so out[0] still holds the 2 from the call before.
  EXPECT_EQ(integer_gmp_mpn_export1(0, out, 0, 1), 0u);
  EXPECT_EQ(out[0], 2);

  const std::uint8_t nine[] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  mp_limb_t r[2] = {7, 7};
  // Read with the most significant byte first, the nine bytes are 2^64, which needs the second
  // limb. Read the other way they are 1, and the second limb must then be cleared.
  integer_gmp_mpn_import(r, nine, 0, 9, 1);
  EXPECT_EQ(r[0], 0u);
  EXPECT_EQ(r[1], 1u);
  integer_gmp_mpn_import(r, nine, 0, 9, 0);
  EXPECT_EQ(r[0], 1u);
  EXPECT_EQ(r[1], 0u);
  const std::uint8_t ab[] = {0xAA, 0xBB};
  EXPECT_EQ(integer_gmp_mpn_import1(ab, 0, 2, 1), 0xAABBu);
  EXPECT_EQ(integer_gmp_mpn_import1(ab, 0, 2, 0), 0xBBAAu);
  EXPECT_EQ(integer_gmp_mpn_import1(ab, 0, 0, 0), 0u);

  const std::uint8_t tail[] = {5, 0, 0};
  // The backward scan returns the length left once trailing zero bytes are dropped: 1 for {5, 0,
  // 0} and 0 when only zeros are found.
  EXPECT_EQ(integer_gmp_rscan_nzbyte(tail, 0, 3), 1u);
  const std::uint8_t zeros[] = {0, 0, 0};
  EXPECT_EQ(integer_gmp_rscan_nzbyte(zeros, 0, 3), 0u);
  const std::uint8_t head[] = {9, 9, 0, 0, 7};
  // The forward scan returns an index counted from the pointer, not from the offset: the 7 sits at
  // index 4. With no nonzero byte it returns offset plus length, here 1 + 2 = 3.
  EXPECT_EQ(integer_gmp_scan_nzbyte(head, 2, 3), 4u);
  EXPECT_EQ(integer_gmp_scan_nzbyte(zeros, 1, 2), 3u);
}

TEST(GmpWrappers, Primes) {
  mp_limb_t r[2] = {};
  // The return value is the limb above those written to r. An empty number leaves no room in r, so
  // the prime 2 itself comes back this way; from 1, the 2 goes to r[0] and the return value is 0.
  EXPECT_EQ(integer_gmp_next_prime(r, nullptr, 0), 2u);
  const mp_limb_t one = 1;
  EXPECT_EQ(integer_gmp_next_prime(r, &one, 1), 0u);
  EXPECT_EQ(r[0], 2u);
  EXPECT_EQ(integer_gmp_next_prime1(7), 11u);
  EXPECT_EQ(integer_gmp_next_prime1(0), 2u);
  // As in GMP, 2 means certainly prime and 0 means not prime; 91 is 7 * 13.
  EXPECT_EQ(integer_gmp_test_prime1(97, 25), 2);
  EXPECT_EQ(integer_gmp_test_prime1(91, 25), 0);
  EXPECT_EQ(integer_gmp_test_prime1(0, 25), 0);

  // The largest prime below 2^64 is 2^64 - 59; beyond it the next prime
  // needs two limbs: the one-limb form says so with 0 instead of wrapping.
  const mp_limb_t largest = MAXW - 58;
  EXPECT_EQ(integer_gmp_next_prime1(largest - 1), largest);
  EXPECT_EQ(integer_gmp_next_prime1(largest), 0u);
  EXPECT_EQ(integer_gmp_next_prime1(MAXW), 0u);
  EXPECT_EQ(integer_gmp_next_prime(r, &largest, 1), 1u);  // 2^64 + 13
  EXPECT_EQ(r[0], 13u);
}

TEST(GmpWrappers, PowersAndInverses) {
  mp_limb_t r[2] = {0xEE, 0xEE};
  const mp_limb_t one = 1, zero = 0, five = 5, two = 2, three = 3;
  // The return value is the limb count of the result. Modulo 1 the result is zero, so the count is
  // 0 and r keeps its filler.
  EXPECT_EQ(integer_gmp_powm(r, &five, 1, &three, 1, &one, 1), 0);
  EXPECT_EQ(r[0], 0xEEu);
  // An exponent of no limbs is zero, and 5^0 is 1.
  EXPECT_EQ(integer_gmp_powm(r, &five, 1, &zero, 0, &three, 1), 1);
  EXPECT_EQ(r[0], 1u);
  const mp_limb_t m2[] = {0, 1};  // 2^64
  EXPECT_EQ(integer_gmp_powm(r, &three, 1, &two, 1, m2, 2), 1);
  EXPECT_EQ(r[0], 9u);
  // (-2)^3 mod 5 = 2.
  EXPECT_EQ(integer_gmp_powm(r, &two, -1, &three, 1, &five, 1), 1);
  EXPECT_EQ(r[0], 2u);
  EXPECT_EQ(integer_gmp_powm_word(2, 10, 1000), 24u);
  EXPECT_EQ(integer_gmp_powm_word(5, 0, 7), 1u);
  EXPECT_EQ(integer_gmp_powm_word(0, 5, 7), 0u);
  EXPECT_EQ(integer_gmp_powm_word(3, 4, 1), 0u);
  EXPECT_EQ(integer_gmp_powm1(&three, 1, &two, 1, 5), 4u);
  EXPECT_EQ(integer_gmp_powm_sec(r, &three, 1, &two, 1, &five, 1), 1);
  EXPECT_EQ(r[0], 4u);

  const mp_limb_t seven = 7, nine = 9, six = 6;
  // 3 * 5 = 15 = 2 * 7 + 1, so 5 is the inverse. A return value of 0 means there is none, as for 6
  // and 9, which share the factor 3; modulus 1 gives 0 as well.
  EXPECT_EQ(integer_gmp_invert(r, &three, 1, &seven, 1), 1);
  EXPECT_EQ(r[0], 5u);
  EXPECT_EQ(integer_gmp_invert(r, &six, 1, &nine, 1), 0);
  EXPECT_EQ(integer_gmp_invert(r, &six, 1, &one, 1), 0);
  for (mp_limb_t m : {2u, 3u, 1000u}) EXPECT_EQ(integer_gmp_invert_word(1, m), 1u);
  EXPECT_EQ(integer_gmp_invert_word(2, 4), 0u);
  EXPECT_EQ(integer_gmp_invert_word(3, 7), 5u);
  EXPECT_EQ(integer_gmp_invert_word(3, 1), 0u);
}

TEST(GmpWrappers, Bitwise) {
  const mp_limb_t a[] = {0b1100, MAXW}, b[] = {0b1010, 1};
  mp_limb_t r[2];
  integer_gmp_mpn_and_n(r, a, b, 2);
  EXPECT_EQ(r[0], 0b1000u);
  // This is a and not b: 1100 with the bits of 1010 cleared leaves 0100.
  integer_gmp_mpn_andn_n(r, a, b, 2);
  EXPECT_EQ(r[0], 0b0100u);
  EXPECT_EQ(r[1], MAXW - 1);
  integer_gmp_mpn_ior_n(r, a, b, 2);
  EXPECT_EQ(r[0], 0b1110u);
  integer_gmp_mpn_xor_n(r, a, b, 2);
  EXPECT_EQ(r[0], 0b0110u);
}

// Broken preconditions stop the process with the assertion's text.
TEST(GmpWrappersDeathTest, ChecksStopWithTheirText) {
  // The threadsafe style runs the test binary afresh for each death check instead of going on in a
  // bare fork, which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::uint8_t out[16];
  const mp_limb_t four = 4, three = 3, zero = 0, one = 1;
  mp_limb_t r[2];
  // The expected text is a regular expression, so bars and brackets in the condition are escaped.
  EXPECT_DEATH(integer_gmp_mpn_export1(5, out, 0, 2), "msbf == 0 \\|\\| msbf == 1");
  EXPECT_DEATH(integer_gmp_mpn_import1(out, 0, 9, 0), "srclen <= SIZEOF_LMWORD");
  EXPECT_DEATH(integer_gmp_mpn_sizeinbase(&three, 1, 257), "2 <= base && base <= 256");
  EXPECT_DEATH(integer_gmp_powm_sec(r, &three, 1, &three, 1, &four, 1), "mp\\[0\\] & 1");
  EXPECT_DEATH(integer_gmp_powm(r, &three, 1, &three, 1, &zero, 1), "!mp_limb_zero_p\\(mp,mn\\)");
  EXPECT_DEATH(integer_gmp_powm1(&three, 1, &three, 1, 0), "m0");
  EXPECT_DEATH(integer_gmp_mpn_gcd_1(&three, 0, 1), "xn > 0");
  EXPECT_DEATH(integer_gmp_mpn_tdiv_q(r, &one, 1, r, 2), "nn>=dn");
  EXPECT_DEATH(integer_gmp_next_prime(r, &one, -1), "sn>=0");
  EXPECT_DEATH(integer_gmp_mpn_export1(5, out, 0, 2), "gmp_wrappers");
  // A count GMP's records cannot hold is refused, not cut to 32 bits.
  EXPECT_DEATH(integer_gmp_mpn_get_d(&three, mp_size_t(1) << 32, 0), "mp_size_fits_int");
}

// The C++ layer reports what would stop the process in the adapters.
TEST(GmpBackend, LimbCountsBeyondGmpsRecordsRaiseOverflow) {
  using namespace Kern::Num;
  EXPECT_EQ(Backend::GMP::checkedGmpSize(INT_MAX), INT_MAX);
  EXPECT_EQ(Backend::GMP::checkedGmpSize(-INT_MAX), -INT_MAX);
  // The low 32 bits of the last two values are zero, so cutting them instead of checking would
  // yield 0, a valid size.
  for (std::int64_t n : {std::int64_t(INT_MAX) + 1, std::int64_t(1) << 32, -(std::int64_t(1) << 40)}) {
    try {
      Backend::GMP::checkedGmpSize(n);
      ADD_FAILURE() << n;
    } catch (const Kern::ArithException& e) {
      EXPECT_EQ(e.kind(), Kern::ArithException::Kind::Overflow);
    }
  }
  // An array claiming 2^31 limbs over a one-limb buffer: the count is
  // refused before GMP or the adapter reads a limb.
  MutableWordArray m(1);
  m[0] = 1;
  WordArray w = std::move(m).unsafeFreeze();
  w.buffer()->count = std::size_t(1) << 31;
  try {
    Backend::Selected::bignat_encode_double(w, 0);
    ADD_FAILURE() << "no exception";
  } catch (const Kern::ArithException& e) {
    EXPECT_EQ(e.kind(), Kern::ArithException::Kind::Overflow);
  }
  // The real length goes back so that w no longer claims limbs its buffer lacks when it goes out
  // of scope.
  w.buffer()->count = 1;
  EXPECT_EQ(Backend::backendName(), "gmp");
  // Unlike checkedGmpSize, this keeps the low 32 bits as a signed number and raises nothing:
  // 0xFFFFFFFF becomes -1.
  EXPECT_EQ(Backend::GMP::narrowCIntRaw((std::int64_t(1) << 32) + 5), 5);
  EXPECT_EQ(Backend::GMP::narrowCIntRaw(0xFFFFFFFF), -1);
}

TEST(GmpBackend, ContractEdgeCases) {
  using namespace Kern::Num;
  namespace S = Backend::Selected;
  auto wa = [](V ls) {
    MutableWordArray m(ls.size());
    for (std::size_t i = 0; i < ls.size(); ++i) m[i] = ls[i];
    return std::move(m).unsafeFreeze();
  };
  // The copy uses the array's current size, so the comparisons below also show whether an
  // operation shortened its result.
  auto contents = [](const MutableWordArray& m) { return V(m.limbs(), m.limbs() + m.size()); };
  {
    MutableWordArray m(2);
    S::bignat_add(m, wa({MAXW}), wa({1}));
    EXPECT_EQ(contents(m), (V{0, 1}));
    // Room for a carry limb is provided, but 2 + 3 has no carry and the array shrinks to one limb.
    MutableWordArray n(2);
    S::bignat_add(n, wa({2}), wa({3}));
    EXPECT_EQ(contents(n), V{5});
  }
  {
    MutableWordArray m(1);
    // False reports that the result would be negative; the next call then reuses m for a
    // difference that fits.
    EXPECT_FALSE(S::bignat_sub(m, wa({5}), wa({7})));
    EXPECT_TRUE(S::bignat_sub(m, wa({7}), wa({5})));
    EXPECT_EQ(contents(m), V{2});
  }
  {
    MutableWordArray m(2), n(2);
    S::bignat_mul_word(m, wa({mp_limb_t(1) << 63}), 2);
    EXPECT_EQ(contents(m), (V{0, 1}));
    S::bignat_mul_word(n, wa({mp_limb_t(1) << 63}), 1);
    EXPECT_EQ(contents(n), V{mp_limb_t(1) << 63});
  }
  {
    MutableWordArray m(2), n(2);
    // Limbs absent from the shorter operand count as zero, so the upper limb passes through.
    S::bignat_and_not(m, wa({1, 1}), wa({1}));
    EXPECT_EQ(contents(m), (V{0, 1}));
    MutableWordArray o(2);
    S::bignat_or(o, wa({1}), wa({0, 1}));
    EXPECT_EQ(contents(o), (V{1, 1}));
    S::bignat_shiftr_neg(n, wa({0, 5}), 64);
    EXPECT_EQ(contents(n), (V{5, 0}));  // one limb more for a whole-limb shift
  }
  EXPECT_EQ(S::bignat_compare(wa({1, 2}), wa({1, 2})), 0);
  EXPECT_EQ(S::bignat_gcd_word_word(0, 0), 0u);
  EXPECT_EQ(S::bignat_gcd_word_word(0, 7), 7u);
  EXPECT_EQ(S::bignat_powmod_words(3, 0, 7), 1u);
  EXPECT_EQ(S::bignat_powmod_words(3, 4, 1), 0u);
  {
    MutableWordArray q(2), r(2);
    // Quotient and remainder keep their zero top limbs here, unlike the sum above, which is
    // shortened.
    S::bignat_quotrem(q, r, wa({0, 0, 1}), wa({1, 1}));
    EXPECT_EQ(contents(q), (V{MAXW, 0}));
    EXPECT_EQ(contents(r), (V{1, 0}));
  }
}
