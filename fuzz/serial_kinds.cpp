// The binary decoder over arbitrary bytes, for the kinds serial_decode does
// not read. The first byte picks the type (modulo their count):
//
//   0 type representation     1 kind description       2 type constructor
//   3 runtime representation  4 representation that must be [Maybe Int]
//   5 fingerprint             6 Ratio Int8             7 Ratio Int
//   8 Ratio Word16            9 Rational              10 Fixed 100
//  11 Float                  12 Double                13 Complex Float
//  14 set of Int             15 set of String         16 sequence of Int16
//  17 sequence of String     18 non-empty list of Int32
//  19 non-empty list of non-empty lists of Ordering
//  20 version                21 a recursive sum of three constructors
//  22 a sum of 300 constructors (two-byte codes)
//  23 three Word16 in a fixed-size array
//  24 (Sum Int, Min String, Arg Int8 Bool, Identity Char, All, First Int8, UTF-8 std::string)
//
// The second byte says where the input is split in two chunks. Decoding
// must never crash, hang or allocate without bound, and the two chunks must
// give what the whole input gives. A value read keeps its type's rule (a
// fraction is reduced, its denominator positive); its encoding reads back as
// it and encodes to the same bytes; where the format has one encoding per
// value, the bytes read are that encoding.
#include "../libserial/tests/support/ManyConstructors.hpp"
#include "RoundTrip.hpp"
#include "SerialFuzz.hpp"

#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Generic.hpp>
#include <Data/Binary/Numeric.hpp>
#include <Data/Binary/TypeRep.hpp>

#include <array>
#include <complex>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace DB = Data::Binary;
namespace GR = Kern::GenericRep;
namespace KT = Kern::Type;
namespace N = Kern::Num;

namespace {

// Lit Int32 | Neg Expr | Add Expr Expr, nested as deep as the input says.
struct Expr {
  std::uint8_t con = 0;
  std::int32_t lit = 0;
  std::vector<Expr> kids;
  friend bool operator==(const Expr&, const Expr&) = default;
};

}  // namespace

template <>
struct Kern::Generic<Expr> {
  using Lit = GR::M1<GR::M1<GR::K1<std::int32_t>>>;
  using Neg = GR::M1<GR::M1<GR::K1<Expr>>>;
  using Add = GR::M1<GR::Prod<GR::M1<GR::K1<Expr>>, GR::M1<GR::K1<Expr>>>>;
  using Cons = GR::Sum<Lit, GR::Sum<Neg, Add>>;
  using Rep = GR::M1<Cons>;
  static Rep from(const Expr& e) {
    using Rest = GR::Sum<Neg, Add>;
    if (e.con == 0) return {Cons::L1({{{e.lit}}})};
    if (e.con == 1) return {Cons::R1(Rest::L1({{{e.kids[0]}}}))};
    return {Cons::R1(Rest::R1({{{{e.kids[0]}}, {{e.kids[1]}}}}))};
  }
  static Expr to(Rep r) {
    if (r.unM1.isL1()) return {0, r.unM1.l1().unM1.unM1.unK1, {}};
    const auto& rest = r.unM1.r1();
    if (rest.isL1()) return {1, 0, {rest.l1().unM1.unM1.unK1}};
    const auto& add = rest.r1().unM1;
    return {2, 0, {add.left.unM1.unK1, add.right.unM1.unK1}};
  }
};
template <>
struct Data::Binary::Binary<Expr> : Data::Binary::BinaryGeneric<Expr> {};

namespace {

using fuzz::serial::broken;

// The rule a decoded value must keep beyond what its type enforces.
template <class T>
bool keepsItsRule(const T&) {
  return true;
}
template <class I>
requires std::is_integral_v<I>
bool keepsItsRule(const N::Ratio<I>& q) {
  using U = std::make_unsigned_t<I>;
  const I n = q.numerator(), d = q.denominator();
  return d > 0 && std::gcd(n < 0 ? U(U(0) - U(n)) : U(n), U(d)) == 1;
}
bool keepsItsRule(const N::Rational& q) {
  return q.denominator() > N::Integer(0) && N::integerGcd(q.numerator(), q.denominator()) == N::Integer(1);
}

// Where the value read can be told from the input by other means, the two
// agree: a fraction of a machine integer is its pair's exact value, and is
// refused just when that value has no form in the type.
template <class T>
void agreesWithTheInput(const fuzz::serial::Result<T>&, const std::uint8_t*, std::size_t) {}
template <class I>
requires std::is_integral_v<I>
void agreesWithTheInput(const fuzz::serial::Result<N::Ratio<I>>& r, const std::uint8_t* data, std::size_t size) {
  const DB::Strict all(std::span<const std::uint8_t>(data, size));
  const auto pair = DB::runGetOrFail(DB::get<std::pair<I, I>>(), DB::LazyBytes({all}));
  if (pair.isLeft()) {
    if (r.ok) broken("a fraction reads where its pair does not");
    return;
  }
  const auto [n, d] = std::get<2>(pair.fromRight());
  if (d == 0) {
    if (r.ok) broken("a fraction of zero denominator reads");
    return;
  }
  const N::Rational exact = N::Rational::ratio(N::Integer(n), N::Integer(d));
  auto fits = [](const N::Integer& x) {
    return x >= N::Integer(std::numeric_limits<I>::min()) && x <= N::Integer(std::numeric_limits<I>::max());
  };
  if (r.ok != (fits(exact.numerator()) && fits(exact.denominator())))
    broken("a fraction is refused although its type holds it, or read although it does not");
  if (r.ok && !(N::Rational::fromReduced(N::Integer(r.value->numerator()), N::Integer(r.value->denominator())) == exact))
    broken("a fraction reads as another value");
}

// A type to decode; Canonical: each value has one encoding, so the bytes
// read must be it.
template <class T, bool Canonical = false>
struct Kind {};

struct Check {
  const std::uint8_t* data;
  std::size_t size, split;
  template <class K>
  void operator()() const {
    run(K{});
  }
  template <class T, bool Canonical>
  void run(Kind<T, Canonical>) const {
    const auto r = fuzz::serial::decodeBothWays<T>(data, size, split);
    agreesWithTheInput(r, data, size);
    if (!r.ok) return;
    const T& x = *r.value;
    if (!keepsItsRule(x)) broken("a decoded value breaks its type's rule");
    fuzz::serial::checkEncoding(x);
    if constexpr (Canonical) {
      const std::vector<std::uint8_t> read(data, data + r.offset);
      if (fuzz::serial::bytesOf(DB::encode(x)) != read) broken("the bytes read are not the value's encoding");
    }
  }
};

using Wrappers = std::tuple<Data::Monoid::Sum<std::int64_t>, Data::Semigroup::Min<Kern::String>,
                            Data::Semigroup::Arg<std::int8_t, bool>, Kern::Identity<char32_t>, Data::Monoid::All,
                            Data::Monoid::First<std::int8_t>, std::string>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Check check{data + 2, size - 2, data[1]};
  fuzz::withType<Kind<KT::TypeRep>, Kind<KT::KindRep>, Kind<KT::TyCon>, Kind<KT::RuntimeRep, true>,
                 Kind<DB::TypedRep<std::vector<std::optional<std::int64_t>>>>, Kind<KT::Fingerprint, true>,
                 Kind<N::Ratio<std::int8_t>>, Kind<N::Ratio<std::int64_t>>, Kind<N::Ratio<std::uint16_t>>,
                 Kind<N::Rational>, Kind<N::Fixed<100>>, Kind<float>, Kind<double>, Kind<std::complex<float>>,
                 Kind<std::set<std::int64_t>>, Kind<std::set<Kern::String>>,
                 Kind<Data::Sequence::Seq<std::int16_t>, true>, Kind<Data::Sequence::Seq<Kern::String>>,
                 Kind<Kern::NonEmpty<std::int32_t>, true>, Kind<Kern::NonEmpty<Kern::NonEmpty<Kern::Ordering>>, true>,
                 Kind<Data::Version::Version>, Kind<Expr, true>, Kind<SerialTest::Many<300>, true>,
                 Kind<std::array<std::uint16_t, 3>, true>, Kind<Wrappers>>(data[0], check);
  return 0;
}
