/*
 * Renders fixed-point numbers and supplies the non-template steps of the format walk.
 * showPaddedFixed writes the sign and whole part, then has showPaddedFixedFraction produce the
 * digits after the point. readDirective splits a directive into its parts before a letter is
 * rendered, and mapCase changes the case of the text afterwards.
 */
#include <Data/Time/Format/Class.hpp>

#include <Kern/Unicode.hpp>

#include <cstdint>
#include <limits>

namespace Data::Time::Format {

namespace {

// 10^18 is the largest power that also fits a signed 64-bit integer.
std::uint64_t pow10(unsigned d) {
  std::uint64_t r = 1;
  while (d-- > 0) r *= 10;
  return r;
}

}  // namespace

void showPaddedFixedFraction(PadOption pad, FixedView x, String& out) {
  // The fraction digits of |x|, all `decimals` of them, then trailing zeros cut.
  Char buf[40];
  std::size_t len = 0;
  if (x.decimals > 0 && x.decimals <= 18) {
    const std::uint64_t scale = pow10(x.decimals);
    std::uint64_t frac;
    if (x.units.isIS()) {
      const std::int64_t u = x.units.smallValue();
      // Negating as unsigned also works for the lowest 64-bit value, whose magnitude has no signed
      // form.
      const std::uint64_t mag = u < 0 ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
      frac = mag % scale;
    } else {
      Integer m = Kern::Num::integerRem(x.units, Integer(std::int64_t(scale)));
      frac = std::uint64_t(m.smallValue() < 0 ? -m.smallValue() : m.smallValue());
    }
    // Filling from the right keeps leading zeros: 1050 with three decimals gives "050", then "05"
    // after the cut.
    for (unsigned i = x.decimals; i-- > 0;) {
      buf[i] = Char(U'0' + frac % 10);
      frac /= 10;
    }
    len = x.decimals;
    while (len > 0 && buf[len - 1] == U'0') --len;
  }
  if (!pad.isPad()) {
    out.append(buf, len);
    return;
  }
  if (pad.width < std::int64_t(len)) {
    // Cuts without rounding: "987" at width 2 is "98".
    if (pad.width > 0) out.append(buf, std::size_t(pad.width));
    return;
  }
  out.append(buf, len);
  out.append(std::size_t(pad.width) - len, pad.padChar);
}

void showPaddedFixed(PadOption padn, PadOption padf, FixedView x, String& out) {
  const Integer zero;
  if (x.units < zero) {
    out.push_back(U'-');
    const Integer mag = -x.units;
    showPaddedFixed(padn, padf, FixedView{mag, x.decimals}, out);
    return;
  }
  const Integer scale(std::int64_t(pow10(x.decimals)));
  appendPaddedNum(padn, Kern::Num::integerQuot(x.units, scale), out);
  // Built apart, because the point is written only if digits or padding follow.
  String fs;
  showPaddedFixedFraction(padf, x, fs);
  if (!fs.empty()) {
    out.push_back(U'.');
    out.append(fs);
  }
}

namespace detail {

bool readDirective(StringView fmt, std::size_t& i, Directive& d) noexcept {
  if (i >= fmt.size()) return false;
  switch (fmt[i]) {
    case U'_': d.padding = std::optional<Char>(U' '); ++i; break;
    case U'-': d.padding = std::optional<Char>(); ++i; break;
    case U'0': d.padding = std::optional<Char>(U'0'); ++i; break;
    case U'^': d.caseMap = 1; ++i; break;
    case U'#': d.caseMap = -1; ++i; break;
    default: break;
  }
  // One modifier has been taken by now, so "05" means pad '0' and width 5.
  if (i < fmt.size() && fmt[i] >= U'0' && fmt[i] <= U'9') {
    std::int64_t w = 0;
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    for (; i < fmt.size() && fmt[i] >= U'0' && fmt[i] <= U'9'; ++i) {
      const std::int64_t digit = std::int64_t(fmt[i] - U'0');
      w = w > (top - digit) / 10 ? top : w * 10 + digit;
    }
    d.width = w;
  }
  // i may have moved when this fails; walkFormat passes a copy and goes on from its own index.
  if (i >= fmt.size()) return false;
  if (fmt[i] == U'E') {
    d.e = true;
    if (++i >= fmt.size()) return false;
  }
  d.letter = fmt[i++];
  return true;
}

void mapCase(int how, String& out, std::size_t from) {
  // Text before from belongs to earlier parts of the format and keeps its case.
  for (std::size_t k = from; k < out.size(); ++k) out[k] = how > 0 ? Kern::toUpper(out[k]) : Kern::toLower(out[k]);
}

}  // namespace detail

}  // namespace Data::Time::Format
