// Scientific values from outside, the input taken both as text and as
// bytes: the reader of scientific text keeps the show/read round trip; the
// binary decoder either fails or gives a value that encodes and decodes to
// the same fields; whatever either yields goes through the conversions and
// renderings, which must end quickly (a huge exponent is refused with an
// error call, never built).
#include <Data/Binary.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Binary.hpp>
#include <Data/Scientific/Read.hpp>

#include <cstdint>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

namespace S = Data::Scientific;
using S::Scientific;

// Runs f; an error call (a bound reached) is an outcome, anything else escapes.
template <class F>
void bounded(F&& f) {
  try {
    f();
  } catch (const Kern::ErrorCall&) {
  }
}

void exercise(const Scientific& s, std::string_view text) {
  (void)S::toRealFloat<double>(s);
  (void)S::toRealFloat<float>(s);
  (void)S::toBoundedInteger<std::int64_t>(s);
  (void)S::round<std::int64_t>(s);
  (void)S::floor<std::int32_t>(s);
  (void)S::isInteger(s);
  (void)Kern::hash(s);
  fuzz::check(S::compare(s, s) == Kern::Ordering::EQ, "a value is not equal to itself", text);
  // Stripping zeros only raises the exponent; where that carries it past 64
  // bits, normalize gives the wrapped exponent by design.
  const Scientific n = S::normalize(s);
  fuzz::check(n == s || n.base10Exponent() < s.base10Exponent(), "the normal form is another number", text);
  bounded([&] { (void)S::round<Kern::Num::Integer>(s); });
  bounded([&] { (void)S::formatScientific(S::FormatStyle::Fixed, std::nullopt, s); });
  bounded([&] { (void)S::formatScientific(S::FormatStyle::Fixed, 3, s); });
  bounded([&] { (void)S::toRational(s); });
  bounded([&] { (void)(s + Scientific(1, 0)); });
  (void)S::formatScientific(S::FormatStyle::Exponent, 2, s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  fuzz::checkRead<Scientific>(text);
  const Kern::String wide = Kern::fromUtf8(text);
  Kern::ReadResults<Scientific> rs;
  S::scientificP().run(wide, 0, rs);
  fuzz::check(rs.size() <= 2, "more than two readings", text);
  for (const auto& r : rs) exercise(r.first, text);

  namespace DB = Data::Binary;
  const auto decoded = DB::decodeOrFail<Scientific>(DB::LazyBytes({DB::Strict(std::span<const std::uint8_t>(data, size))}));
  if (decoded.isRight()) {
    const Scientific& v = std::get<2>(decoded.fromRight());
    const Scientific back = DB::decode<Scientific>(DB::encode(v));
    fuzz::check(back.coefficient() == v.coefficient() && back.base10Exponent() == v.base10Exponent(),
                "a decoded value does not survive its encoding", text);
    exercise(v, text);
  }
  return 0;
}
