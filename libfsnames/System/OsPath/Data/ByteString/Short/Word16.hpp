// List-like operations on strings of little-endian 16-bit units, counted and
// indexed in units.
//
// Every operation that takes a string first checks that its byte count is
// even (the unevenness error otherwise), except where noted. A cut covering
// the whole input returns the input itself (the same array); empty results
// are the shared empty value; everything else is a fresh exact array.
// C++ evaluates eagerly: `splitAt` with n <= 0 returns the input itself
// unchecked as its second part (the check comes with the next operation that
// reads its units), `foldr` hands f the rest of the fold as a callable that
// computes it on demand. `break` is spelt `break_`; `!?` is `indexMaybe`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <System/OsPath/Data/ByteString/Short.hpp>

namespace System::OsPath::Data::ByteString::Short::Word16 {

using Unit = std::uint16_t;
using SBS = ShortByteString;

namespace detail {
// The units from index `from`, `count` of them (already within range).
[[nodiscard]] SBS slice(const SBS& s, std::size_t from, std::size_t count);
[[nodiscard]] inline std::size_t units(const SBS& s) { return assertEven(s).size() / 2; }
[[nodiscard]] inline Unit at(const SBS& s, std::size_t k) noexcept { return unitAt(s, 2 * k); }
}  // namespace detail

// Construction.
[[nodiscard]] SBS singleton(Unit u);
[[nodiscard]] SBS pack(std::span<const Unit> us);
[[nodiscard]] inline SBS pack(std::initializer_list<Unit> us) { return pack(std::span<const Unit>(us.begin(), us.size())); }
[[nodiscard]] std::vector<Unit> unpack(const SBS& s);
[[nodiscard]] SBS replicate(std::int64_t n, Unit u);
[[nodiscard]] SBS cons(Unit u, const SBS& s);
[[nodiscard]] SBS snoc(const SBS& s, Unit u);
// f(seed) gives std::optional<std::pair<Unit, Seed>>; no bound.
template <class F, class Seed>
[[nodiscard]] SBS unfoldr(F f, Seed seed) {
  std::vector<Unit> us;
  while (auto next = f(seed)) {
    us.push_back(next->first);
    seed = std::move(next->second);
  }
  return pack(us);
}
template <class F, class Seed>
[[nodiscard]] std::pair<SBS, std::optional<Seed>> unfoldrN(std::int64_t n, F f, Seed seed) {
  if (n <= 0) return {SBS(), std::optional<Seed>(std::move(seed))};
  MBA m(2 * static_cast<std::size_t>(n));
  std::size_t k = 0;
  while (true) {
    auto next = f(seed);
    if (!next) return {trimmed(m, 2 * k), std::nullopt};
    writeWord16Array(m, 2 * k, next->first);
    seed = std::move(next->second);
    if (++k == static_cast<std::size_t>(n)) return {m.freeze(), std::optional<Seed>(std::move(seed))};
  }
}

// Access.
[[nodiscard]] Unit head(const SBS& s);
[[nodiscard]] Unit last(const SBS& s);
[[nodiscard]] SBS tail(const SBS& s);
[[nodiscard]] SBS init(const SBS& s);
[[nodiscard]] std::optional<std::pair<Unit, SBS>> uncons(const SBS& s);
[[nodiscard]] std::optional<std::tuple<Unit, Unit, SBS>> uncons2(const SBS& s);
[[nodiscard]] std::optional<std::pair<SBS, Unit>> unsnoc(const SBS& s);
[[nodiscard]] Unit index(const SBS& s, std::int64_t i);
[[nodiscard]] std::optional<Unit> indexMaybe(const SBS& s, std::int64_t i);
[[nodiscard]] std::int64_t numWord16(const SBS& s);

// Cuts by count.
[[nodiscard]] SBS take(std::int64_t n, const SBS& s);
[[nodiscard]] SBS takeEnd(std::int64_t n, const SBS& s);
[[nodiscard]] SBS drop(std::int64_t n, const SBS& s);
[[nodiscard]] SBS dropEnd(std::int64_t n, const SBS& s);
[[nodiscard]] std::pair<SBS, SBS> splitAt(std::int64_t n, const SBS& s);

// Transformations.
[[nodiscard]] SBS reverse(const SBS& s);
template <class F>
[[nodiscard]] SBS map(F f, const SBS& s) {
  const std::size_t n = detail::units(s);
  MBA m(2 * n);
  for (std::size_t k = 0; k < n; ++k) writeWord16Array(m, 2 * k, static_cast<Unit>(f(detail::at(s, k))));
  return m.freeze();
}
template <class P>
[[nodiscard]] SBS filter(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) return s;
  MBA m(2 * n);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < n; ++k)
    if (const Unit u = detail::at(s, k); p(u)) writeWord16Array(m, 2 * kept++, u);
  return trimmed(m, 2 * kept);
}
template <class P>
[[nodiscard]] std::pair<SBS, SBS> partition(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) return {s, s};
  MBA yes(2 * n), no(2 * n);
  std::size_t a = 0, b = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Unit u = detail::at(s, k);
    if (p(u))
      writeWord16Array(yes, 2 * a++, u);
    else
      writeWord16Array(no, 2 * b++, u);
  }
  SBS first = trimmed(yes, 2 * a);
  return {std::move(first), trimmed(no, 2 * b)};
}

// Folds.
template <class F, class Z>
[[nodiscard]] Z foldl(F f, Z z, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k) z = f(std::move(z), detail::at(s, k));
  return z;
}
template <class F, class Z>
[[nodiscard]] Z foldlPrime(F f, Z z, const SBS& s) {
  return foldl(std::move(f), std::move(z), s);
}
// f(unit, rest) with rest() computing the fold of the units after it.
template <class F, class Z>
[[nodiscard]] Z foldr(F f, Z z, const SBS& s) {
  const std::size_t n = detail::units(s);
  std::function<Z(std::size_t)> go = [&](std::size_t k) -> Z {
    if (k == n) return z;
    return f(detail::at(s, k), std::function<Z()>([&go, k] { return go(k + 1); }));
  };
  return go(0);
}
// From the last unit to the first, each step computed at once: f(unit, acc).
template <class F, class Z>
[[nodiscard]] Z foldrPrime(F f, Z z, const SBS& s) {
  for (std::size_t k = detail::units(s); k-- > 0;) z = f(detail::at(s, k), std::move(z));
  return z;
}
namespace detail {
[[noreturn]] void emptyFold(const char* name);
}
template <class F>
[[nodiscard]] Unit foldl1(F f, const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) detail::emptyFold("foldl1");
  Unit z = detail::at(s, 0);
  for (std::size_t k = 1; k < n; ++k) z = f(z, detail::at(s, k));
  return z;
}
template <class F>
[[nodiscard]] Unit foldl1Prime(F f, const SBS& s) {
  if (detail::units(s) == 0) detail::emptyFold("foldl1'");
  return foldl1(std::move(f), s);
}
template <class F>
[[nodiscard]] Unit foldr1(F f, const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) detail::emptyFold("foldr1");
  Unit z = detail::at(s, n - 1);
  for (std::size_t k = n - 1; k-- > 0;) z = f(detail::at(s, k), z);
  return z;
}
template <class F>
[[nodiscard]] Unit foldr1Prime(F f, const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) errorEmptySBS("foldr1'");
  return foldr1(std::move(f), s);
}
template <class P>
[[nodiscard]] bool all(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k)
    if (!p(detail::at(s, k))) return false;
  return true;
}
template <class P>
[[nodiscard]] bool any(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k)
    if (p(detail::at(s, k))) return true;
  return false;
}

// Searches.
template <class P>
[[nodiscard]] std::optional<std::int64_t> findIndex(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k)
    if (p(detail::at(s, k))) return static_cast<std::int64_t>(k);
  return std::nullopt;
}
template <class P>
[[nodiscard]] std::optional<Unit> find(P p, const SBS& s) {
  const auto k = findIndex(std::move(p), s);
  if (!k) return std::nullopt;
  return detail::at(s, static_cast<std::size_t>(*k));
}
template <class P>
[[nodiscard]] std::vector<std::int64_t> findIndices(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  std::vector<std::int64_t> out;
  for (std::size_t k = 0; k < n; ++k)
    if (p(detail::at(s, k))) out.push_back(static_cast<std::int64_t>(k));
  return out;
}
[[nodiscard]] bool elem(Unit w, const SBS& s);
[[nodiscard]] std::optional<std::int64_t> elemIndex(Unit w, const SBS& s);
[[nodiscard]] std::vector<std::int64_t> elemIndices(Unit w, const SBS& s);
[[nodiscard]] std::int64_t count(Unit w, const SBS& s);
[[nodiscard]] std::pair<SBS, SBS> breakSubstring(const SBS& pattern, const SBS& s);
[[nodiscard]] bool isInfixOf(const SBS& pattern, const SBS& s);

// Cuts by predicate.
template <class P>
[[nodiscard]] std::pair<SBS, SBS> break_(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k)
    if (p(detail::at(s, k))) return splitAt(static_cast<std::int64_t>(k), s);
  return {s, SBS()};
}
template <class P>
[[nodiscard]] std::pair<SBS, SBS> span(P p, const SBS& s) {
  return break_([&p](Unit u) { return !p(u); }, s);
}
template <class P>
[[nodiscard]] SBS takeWhile(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k)
    if (!p(detail::at(s, k))) return take(static_cast<std::int64_t>(k), s);
  return s;
}
template <class P>
[[nodiscard]] SBS dropWhile(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  for (std::size_t k = 0; k < n; ++k)
    if (!p(detail::at(s, k))) return drop(static_cast<std::int64_t>(k), s);
  return SBS();
}
template <class P>
[[nodiscard]] std::pair<SBS, SBS> breakEnd(P p, const SBS& s) {
  for (std::size_t k = detail::units(s); k-- > 0;)
    if (p(detail::at(s, k))) return splitAt(static_cast<std::int64_t>(k + 1), s);
  return {SBS(), s};
}
template <class P>
[[nodiscard]] std::pair<SBS, SBS> spanEnd(P p, const SBS& s) {
  return breakEnd([&p](Unit u) { return !p(u); }, s);
}
template <class P>
[[nodiscard]] SBS takeWhileEnd(P p, const SBS& s) {
  // The parity check comes first here too: an odd count has no units to scan.
  for (std::size_t k = detail::units(s); k-- > 0;)
    if (!p(detail::at(s, k))) return drop(static_cast<std::int64_t>(k + 1), s);
  return s;
}
template <class P>
[[nodiscard]] SBS dropWhileEnd(P p, const SBS& s) {
  for (std::size_t k = detail::units(s); k-- > 0;)
    if (!p(detail::at(s, k))) return take(static_cast<std::int64_t>(k + 1), s);
  return SBS();
}

// Splitting: pieces between the units where p holds.
template <class P>
[[nodiscard]] std::vector<SBS> splitWith(P p, const SBS& s) {
  const std::size_t n = detail::units(s);
  std::vector<SBS> out;
  if (n == 0) return out;
  std::size_t from = 0;
  for (std::size_t k = 0; k < n; ++k)
    if (p(detail::at(s, k))) {
      out.push_back(detail::slice(s, from, k - from));
      from = k + 1;
    }
  out.push_back(detail::slice(s, from, n - from));
  return out;
}
[[nodiscard]] std::vector<SBS> split(Unit w, const SBS& s);

}  // namespace System::OsPath::Data::ByteString::Short::Word16
