/*
 * Writes numbers, literals and quoted text for the formats and turns runs of digits back into
 * values. A number becomes decimal text that is padded, given a point or trimmed, then appended to
 * the caller's string; reading joins the digits and parses them as one integer. Big integers
 * borrow the machine-integer routines while the value or digit count is small. A value that cannot
 * be shown or held is reported by false or an absent result, and badValue is what raises.
 */
#include <Data/Format.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Show.hpp>

#include <limits>

namespace Data::Format {

namespace detail {

std::string quoted(StringView s) {
  String out;
  out.push_back(U'"');
  Kern::showLitString(s, out);
  out.push_back(U'"');
  return Kern::toUtf8(out);
}

void badValue() {
  Kern::error("formatShow: bad value",
              Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"chronos", "Data.Format", "Data/Format.cpp", 0, 0, 0, 0}}});
}

// The width n counts integer digits alone, so "7.50" with n = 3 gives "007.5". Longer integer
// parts are never cut. Any sign must be removed first, or the zeros would go before it.
void padNumberText(StringView t, std::optional<std::int64_t> n, String& out) {
  const std::size_t dot = t.find(U'.');
  const StringView ip = t.substr(0, dot);
  if (n && *n > 0 && std::uint64_t(*n) > ip.size()) out.append(std::size_t(*n) - ip.size(), U'0');
  out.append(ip);
  if (dot != StringView::npos) out.append(trimTrailing(String(t.substr(dot))));
}

// Zeros are added until one digit stands before the point: raw -5 with 3 decimals goes from "5" to
// "0005" and comes out as "-0.005".
void fixedText(const Kern::Num::Integer& raw, unsigned decimals, String& out) {
  const bool negative = raw < Kern::Num::Integer();
  const Kern::Num::Integer mag = negative ? -raw : raw;
  String digits;
  NumberText<Kern::Num::Integer>::text(mag, digits);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), U'0');
  if (negative) out.push_back(U'-');
  out.append(digits, 0, digits.size() - decimals);
  if (decimals > 0) {
    out.push_back(U'.');
    out.append(digits, digits.size() - decimals, decimals);
  }
}

// With 3 decimals, "1" and "25" become "1250", while "1" and "2567" become "1256". The digits must
// not be empty, because the optional result is dereferenced.
Kern::Num::Integer fixedFromDigits(bool negative, StringView digits, StringView fraction, unsigned decimals) {
  String all(digits);
  const StringView kept = fraction.substr(0, decimals);
  all.append(kept);
  all.append(decimals - kept.size(), U'0');
  return *NumberText<Kern::Num::Integer>::fromDigits(negative, all, {});
}

bool showSmallNumber(SignOption sign, std::optional<std::int64_t> n, std::int64_t v, String& out) {
  if (v < 0) {
    // Declining comes before anything is appended. The sign goes out ahead of the padding, so -7
    // with n = 3 gives "-007".
    if (sign == SignOption::NoSign) return false;
    out.push_back(U'-');
  } else if (sign == SignOption::PosNegSign) {
    out.push_back(U'+');
  }
  Char buf[24];
  Char* const e = buf + 24;
  Char* p = e;
  // Negating as unsigned keeps the smallest 64-bit value defined, since its magnitude 2^63 does
  // not fit the signed type.
  std::uint64_t m = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
  do {
    *--p = Char(U'0' + m % 10);
    m /= 10;
  } while (m);
  const auto len = std::size_t(e - p);
  if (n && *n > 0 && std::uint64_t(*n) > len) out.append(std::size_t(*n) - len, U'0');
  out.append(p, len);
  return true;
}

}  // namespace detail

Format<Unit> pUnit() {
  return {[](const Unit&, String&) { return true; }, Kern::Readings::pure(Unit{})};
}

Format<Kern::Void> pVoid() {
  return {[](const Kern::Void&, String&) { return false; }, Kern::Readings::failure<Kern::Void>()};
}

Format<Unit> literalFormat(String s) {
  // The reader is built first because s is moved into the show function below.
  auto read = Kern::Readings::literal(s);
  return {[s = std::move(s)](const Unit&, String& out) {
            out.append(s);
            return true;
          },
          std::move(read)};
}

// Meant for a fraction that starts with its point; a whole number such as "100" would shrink to
// "1".
String trimTrailing(String s) {
  while (!s.empty() && s.back() == U'0') s.pop_back();
  if (s == U".") s.clear();
  return s;
}

void NumberText<std::int64_t>::text(std::int64_t v, String& out) {
  Char buf[24];
  Char* e = buf + 24;
  Char* p = e;
  std::uint64_t m = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
  do {
    *--p = Char(U'0' + m % 10);
    m /= 10;
  } while (m);
  if (v < 0) *--p = U'-';
  out.append(p, std::size_t(e - p));
}

std::optional<std::int64_t> NumberText<std::int64_t>::fromLongDigits(bool negative, StringView digits,
                                                                     StringView fraction) {
  // Digits that do not fit 64 bits are no value (never their low bits).
  if (!fraction.empty() || digits.empty()) return std::nullopt;
  const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : std::uint64_t(std::numeric_limits<std::int64_t>::max());
  std::uint64_t v = 0;
  for (Char c : digits) {
    const std::uint64_t d = std::uint64_t(c - U'0');
    // Tests v * 10 + d <= limit without overflowing. At the positive limit 9223372036854775807, v
    // = 922337203685477580 accepts a next digit of 7 and refuses 8.
    if (v > (limit - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return negative ? std::int64_t(std::uint64_t(0) - v) : std::int64_t(v);
}

void NumberText<Kern::Num::Integer>::text(const Kern::Num::Integer& v, String& out) {
  if (v.isIS()) return NumberText<std::int64_t>::text(v.smallValue(), out);
  for (char c : Kern::Num::integerToString(v)) out.push_back(Char(c));
}

std::optional<Kern::Num::Integer> NumberText<Kern::Num::Integer>::fromDigits(bool negative, StringView digits,
                                                                             StringView fraction) {
  if (!fraction.empty() || digits.empty()) return std::nullopt;
  // Eighteen digits fit 64 bits and the text is not empty here, so the dereferenced result is
  // present.
  if (digits.size() <= 18) return Kern::Num::Integer(*NumberText<std::int64_t>::fromDigits(negative, digits, {}));
  std::string text;
  text.reserve(digits.size() + 1);
  if (negative) text.push_back('-');
  for (Char c : digits) text.push_back(char(c));
  return Kern::Num::integerFromString(text);
}

}  // namespace Data::Format
