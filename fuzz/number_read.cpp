// The text readers of the fractional numbers. The first byte picks the type
// and the mode: a lower-case letter reads the rest of the input as UTF-8
// text (where it reads, the value must survive show then read), an
// upper-case letter builds a value of that type from the rest of the input
// and checks that reading its text form gives it back.
//
//   a double   b float   c Rational   d Uni   e Centi   f Pico   g Fixed E16
//   h vector of double   i optional Rational
//
// A double or float read from a plain decimal literal is the one strtod
// gives; a Rational read is reduced, its denominator positive.
#include <fuzzer/FuzzedDataProvider.h>

#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Fixed/Read.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Num/Rational/Read.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "RoundTrip.hpp"

namespace {

using Kern::Num::Fixed;
using Kern::Num::Integer;
using Kern::Num::Rational;

// NaN is no value equal to itself: floating values compare by their bits,
// any NaN matching any other.
template <class F>
bool sameFloat(F a, F b) {
  using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

template <class F>
void floatRoundTrip(F x) {
  const Kern::String s = Kern::show(x);
  const std::optional<F> y = Kern::readMaybe<F>(Kern::StringView(s));
  if (!y) fuzz::fail("the text form does not read back", s);
  if (!sameFloat(*y, x)) fuzz::fail("the text form reads back to another value", s);
}

void floatsRoundTrip(const std::vector<double>& v) {
  const Kern::String s = Kern::show(v);
  const std::optional<std::vector<double>> y = Kern::readMaybe<std::vector<double>>(Kern::StringView(s));
  if (!y) fuzz::fail("the text form does not read back", s);
  bool same = y->size() == v.size();
  for (std::size_t i = 0; same && i < v.size(); ++i) same = sameFloat((*y)[i], v[i]);
  if (!same) fuzz::fail("the text form reads back to another value", s);
}

// Digits, a point and an exponent, and nothing strtod would read otherwise.
bool plainLiteral(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  return true;
}

template <class F>
void checkFloatText(std::string_view text) {
  const std::optional<F> v = Kern::readMaybe<F>(text);
  if (!v) return;
  floatRoundTrip(*v);
  if (!plainLiteral(text)) return;
  const std::string z(text);
  char* end = nullptr;
  const F want = sizeof(F) == 8 ? F(std::strtod(z.c_str(), &end)) : F(std::strtof(z.c_str(), &end));
  if (end == z.c_str() + z.size() && !sameFloat(*v, want)) fuzz::fail("a decimal literal reads otherwise than strtod", text);
}

void checkReduced(const Rational& r, std::string_view text) {
  fuzz::check(Kern::Num::integerSignumRaw(r.denominator()) > 0, "a Rational read with a denominator not positive", text);
  fuzz::check(Kern::Num::integerGcd(r.numerator(), r.denominator()) == Integer::IS(1), "a Rational read unreduced",
              text);
}

struct ReadText {
  std::string_view text;
  template <class T>
  void operator()() const {
    if constexpr (std::is_floating_point_v<T>) {
      checkFloatText<T>(text);
    } else if constexpr (std::is_same_v<T, std::vector<double>>) {
      if (const auto v = Kern::readMaybe<T>(text)) floatsRoundTrip(*v);
    } else {
      fuzz::checkRead<T>(text);
      if constexpr (std::is_same_v<T, Rational>) {
        if (const auto r = Kern::readMaybe<Rational>(text)) checkReduced(*r, text);
      }
    }
  }
};

// An Integer of up to 40 decimal digits, either sign.
Integer integerOf(FuzzedDataProvider& in) {
  const bool negative = in.ConsumeBool();
  std::string digits;
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1, 40); n > 0; --n)
    digits.push_back(char('0' + in.ConsumeIntegralInRange<int>(0, 9)));
  if (negative) digits.insert(digits.begin(), '-');
  return *Kern::Num::integerFromString(digits);
}

struct Build {
  FuzzedDataProvider* in;
  template <class T>
  void operator()() const {
    if constexpr (std::is_same_v<T, double>) {
      floatRoundTrip(std::bit_cast<double>(in->ConsumeIntegral<std::uint64_t>()));
    } else if constexpr (std::is_same_v<T, float>) {
      floatRoundTrip(std::bit_cast<float>(in->ConsumeIntegral<std::uint32_t>()));
    } else if constexpr (std::is_same_v<T, Rational>) {
      const Integer n = integerOf(*in);
      Integer d = integerOf(*in);
      if (Kern::Num::integerSignumRaw(d) == 0) d = Integer::IS(1);
      fuzz::checkRoundTrip(Kern::Num::ratio(n, d));
    } else if constexpr (std::is_same_v<T, std::vector<double>>) {
      std::vector<double> v;
      for (std::size_t n = in->ConsumeIntegralInRange<std::size_t>(0, 6); n > 0; --n)
        v.push_back(std::bit_cast<double>(in->ConsumeIntegral<std::uint64_t>()));
      floatsRoundTrip(v);
    } else if constexpr (std::is_same_v<T, std::optional<Rational>>) {
      if (in->ConsumeBool()) fuzz::checkRoundTrip(T{Kern::Num::ratio(integerOf(*in), Integer::IS(7))});
      else fuzz::checkRoundTrip(T{});
    } else {
      fuzz::checkRoundTrip(T::MkFixed(integerOf(*in)));
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Pick p = fuzz::pick(data[0]);
  FuzzedDataProvider in(data + 1, size - 1);
  auto run = [&](auto f) {
    fuzz::withType<double, float, Rational, Kern::Num::Uni, Kern::Num::Centi, Kern::Num::Pico,
                   Fixed<Kern::Num::E16>, std::vector<double>, std::optional<Rational>>(p.type, f);
  };
  if (p.build)
    run(Build{&in});
  else
    run(ReadText{fuzz::asText(data + 1, size - 1)});
  return 0;
}
