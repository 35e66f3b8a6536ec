#include <Data/Scientific/Utils.hpp>

#include <Data/Primitive/Array.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Once.hpp>

namespace Data::Scientific {

namespace {

using Table = ::Data::Primitive::Array<Kern::Lazy<Integer>>;

// Slot 2j is (10^j)^2 and slot 2j+1 is 10 times slot 2j, each computed on
// its first read; a first read forces only the slots on its halving chain.
// The table is never freed: values of the shared-node layer must not be let
// go by exit handlers, which may run after that layer's own.
const Table& expts10() {
  static constinit Kern::Once<const Table> table;
  return table.get([] {
    return Table([] {
      std::vector<Kern::Lazy<Integer>> slots;
      slots.reserve(std::size_t(maxExpt));
      slots.push_back(Kern::Lazy<Integer>::pure(Integer(1)));
      slots.push_back(Kern::Lazy<Integer>::pure(Integer(10)));
      for (std::int64_t i = 2; i < maxExpt; i += 2) {
        Kern::Lazy<Integer> half = slots[std::size_t(i / 2)];
        Kern::Lazy<Integer> even = Kern::Lazy<Integer>::defer([half] { return half.value() * half.value(); });
        slots.push_back(even);
        slots.push_back(Kern::Lazy<Integer>::defer([even] { return Integer(10) * even.value(); }));
      }
      return ::Data::Primitive::arrayFromListN(maxExpt, slots);
    }());
  });
}

}  // namespace

const Integer& detail::tablePower(std::int64_t k) { return ::Data::Primitive::indexArray(expts10(), k).value(); }

Integer detail::bigPower(std::int64_t e) {
  static constinit Kern::Once<const Integer* const> topOnce;
  const Integer& top = *topOnce.get([] { return &tablePower(maxExpt - 1); });
  Integer p(1), b(10);
  for (auto k = std::uint64_t(e - (maxExpt - 1)); k != 0; k >>= 1) {
    if (k & 1) p = p * b;
    if (k > 1) b = b * b;
  }
  return top * p;
}

std::pair<int, std::vector<int>> roundTo(std::int64_t n, const std::vector<int>& ds) {
  // Below zero the recursion never reaches a rounding decision.
  if (n < 0) return {0, ds};
  const std::size_t len = ds.size();
  std::vector<int> out(std::size_t(n), 0);
  for (std::size_t i = 0; i < out.size() && i < len; ++i) out[i] = ds[i];
  int carry = 0;
  if (std::size_t(n) < len) {
    const int x = ds[std::size_t(n)];
    const bool even = n == 0 || isEven(ds[std::size_t(n) - 1]);
    bool restZero = true;
    for (std::size_t i = std::size_t(n) + 1; i < len && restZero; ++i) restZero = ds[i] == 0;
    carry = (x == 5 && even && restZero) ? 0 : (x >= 5 ? 1 : 0);
  }
  for (std::size_t i = out.size(); i-- > 0;) {
    const int s = carry + out[i];
    if (s == 10) {
      out[i] = 0;
      carry = 1;
    } else {
      out[i] = s;
      carry = 0;
    }
  }
  if (carry == 0) return {0, std::move(out)};
  if (carry != 1) Kern::errorWithoutStackTrace("roundTo: bad Value");
  out.insert(out.begin(), 1);
  return {1, std::move(out)};
}

}  // namespace Data::Scientific
