/*
 * Implements the operations on unit strings that need no template, counting in units and
 * converting to bytes only at the array level. Most entry points obtain the length through
 * detail::units, which also rejects an odd byte count, then read with detail::at and cut with
 * detail::slice. Functions that build new contents fill an MBA and freeze it as their last step.
 * Searches for one unit wrap it in an equality predicate and pass it to the templates of the
 * header.
 */
#include <System/OsPath/Data/ByteString/Short/Word16.hpp>

#include <cstring>
#include <string>

#include <Kern/Exception.hpp>

namespace System::OsPath::Data::ByteString::Short::Word16 {

// The caller guarantees that from + count lies within s, since nothing is checked here. Both
// arguments are doubled to give byte positions: from 1, count 2 copies bytes 2 to 5.
SBS detail::slice(const SBS& s, std::size_t from, std::size_t count) {
  if (count == 0) return SBS();
  // Returning s itself lets a cut that removes nothing share the array instead of copying it.
  if (from == 0 && 2 * count == s.size()) return s;
  return SBS(s.bytes().subspan(2 * from, 2 * count));
}

// With name "foldl1" the text reads "Prelude.foldl1: empty list".
void detail::emptyFold(const char* name) {
  Kern::error(std::string("Prelude.") + name + ": empty list");
}

SBS singleton(Unit u) { return pack({u}); }
SBS pack(std::span<const Unit> us) { return packWord16(us); }
std::vector<Unit> unpack(const SBS& s) { return unpackWord16(s); }
SBS replicate(std::int64_t n, Unit u) {
  // A negative n has to stop here, because the cast below would turn it into a huge size.
  if (n <= 0) return SBS();
  MBA m(2 * static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) writeWord16Array(m, 2 * static_cast<std::size_t>(k), u);
  return m.freeze();
}
SBS cons(Unit u, const SBS& s) {
  assertEven(s);
  MBA m(s.size() + 2);
  writeWord16Array(m, 0, u);
  // memcpy requires valid pointers even for a length of zero, so an empty s skips the copy and the
  // result is just u.
  if (!s.empty()) std::memcpy(m.data() + 2, s.data(), s.size());
  return m.freeze();
}
SBS snoc(const SBS& s, Unit u) {
  assertEven(s);
  MBA m(s.size() + 2);
  if (!s.empty()) std::memcpy(m.data(), s.data(), s.size());
  writeWord16Array(m, s.size(), u);
  return m.freeze();
}

Unit head(const SBS& s) {
  if (detail::units(s) == 0) errorEmptySBS("head");
  return detail::at(s, 0);
}
Unit last(const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) errorEmptySBS("last");
  return detail::at(s, n - 1);
}
// A string of one unit gives a slice of count 0, hence the empty value; only a string without
// units is an error.
SBS tail(const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) errorEmptySBS("tail");
  return detail::slice(s, 1, n - 1);
}
SBS init(const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) errorEmptySBS("init");
  return detail::slice(s, 0, n - 1);
}
std::optional<std::pair<Unit, SBS>> uncons(const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) return std::nullopt;
  return std::pair{detail::at(s, 0), detail::slice(s, 1, n - 1)};
}
std::optional<std::tuple<Unit, Unit, SBS>> uncons2(const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n < 2) return std::nullopt;
  return std::tuple{detail::at(s, 0), detail::at(s, 1), detail::slice(s, 2, n - 2)};
}
std::optional<std::pair<SBS, Unit>> unsnoc(const SBS& s) {
  const std::size_t n = detail::units(s);
  if (n == 0) return std::nullopt;
  return std::pair{detail::slice(s, 0, n - 1), detail::at(s, n - 1)};
}
Unit index(const SBS& s, std::int64_t i) {
  const std::size_t n = detail::units(s);
  // The sign is tested before the cast, so a negative i cannot wrap round to a large unsigned
  // index.
  if (i < 0 || static_cast<std::size_t>(i) >= n)
    moduleError("index", "error in array index: " + std::to_string(i) + " not in range [0.." + std::to_string(n) + "]");
  return detail::at(s, static_cast<std::size_t>(i));
}
// A negative i gives no value before the parity check, so it does not raise even on an odd string.
std::optional<Unit> indexMaybe(const SBS& s, std::int64_t i) {
  if (i < 0) return std::nullopt;
  const std::size_t n = detail::units(s);
  if (static_cast<std::size_t>(i) >= n) return std::nullopt;
  return detail::at(s, static_cast<std::size_t>(i));
}
std::int64_t numWord16(const SBS& s) { return static_cast<std::int64_t>(detail::units(s)); }

// Parity is checked before n is looked at, so an odd string raises even when n is 0. The same
// order holds in takeEnd, drop and dropEnd.
SBS take(std::int64_t n, const SBS& s) {
  const std::size_t u = detail::units(s);
  if (n <= 0) return SBS();
  if (static_cast<std::size_t>(n) >= u) return s;
  return detail::slice(s, 0, static_cast<std::size_t>(n));
}
SBS takeEnd(std::int64_t n, const SBS& s) {
  const std::size_t u = detail::units(s);
  if (n <= 0) return SBS();
  if (static_cast<std::size_t>(n) >= u) return s;
  // Of 5 units, n = 2 starts the slice at unit 3 and keeps units 3 and 4.
  return detail::slice(s, u - static_cast<std::size_t>(n), static_cast<std::size_t>(n));
}
SBS drop(std::int64_t n, const SBS& s) {
  const std::size_t u = detail::units(s);
  if (n <= 0) return s;
  if (static_cast<std::size_t>(n) >= u) return SBS();
  return detail::slice(s, static_cast<std::size_t>(n), u - static_cast<std::size_t>(n));
}
SBS dropEnd(std::int64_t n, const SBS& s) {
  const std::size_t u = detail::units(s);
  if (n <= 0) return s;
  if (static_cast<std::size_t>(n) >= u) return SBS();
  return detail::slice(s, 0, u - static_cast<std::size_t>(n));
}
std::pair<SBS, SBS> splitAt(std::int64_t n, const SBS& s) {
  // Testing n first also keeps negative values away from the unsigned comparison below.
  if (n <= 0) return {SBS(), s};
  const std::size_t u = detail::units(s);
  if (static_cast<std::size_t>(n) >= u) return {s, SBS()};
  return {detail::slice(s, 0, static_cast<std::size_t>(n)),
          detail::slice(s, static_cast<std::size_t>(n), u - static_cast<std::size_t>(n))};
}

SBS reverse(const SBS& s) {
  const std::size_t n = detail::units(s);
  MBA m(2 * n);
  // Whole units move while the two bytes inside each keep their order: with n = 3, unit 0 is
  // written at byte offset 4 and unit 2 at offset 0.
  for (std::size_t k = 0; k < n; ++k) writeWord16Array(m, 2 * (n - 1 - k), detail::at(s, k));
  return m.freeze();
}

bool elem(Unit w, const SBS& s) {
  return any([w](Unit u) { return u == w; }, s);
}
std::optional<std::int64_t> elemIndex(Unit w, const SBS& s) {
  return findIndex([w](Unit u) { return u == w; }, s);
}
std::vector<std::int64_t> elemIndices(Unit w, const SBS& s) {
  return findIndices([w](Unit u) { return u == w; }, s);
}
// Builds the full list of positions just to take its length, so it allocates in proportion to the
// number of matches.
std::int64_t count(Unit w, const SBS& s) { return static_cast<std::int64_t>(elemIndices(w, s).size()); }
// Separators are dropped and empty pieces kept: splitting the units of "a/" at '/' gives "a" and
// an empty string. An empty input gives no pieces at all.
std::vector<SBS> split(Unit w, const SBS& s) {
  return splitWith([w](Unit u) { return u == w; }, s);
}

namespace {
// The first even byte offset where pattern occurs in s, or none.
std::optional<std::size_t> matchAt(const SBS& pattern, const SBS& s) {
  const std::size_t p = pattern.size();
  // Stepping by two bytes ignores matches that straddle units: the pattern bytes 00 61 do occur at
  // byte 1 of 61 00 61 00, but that is not a unit boundary. Adding p to off, rather than
  // subtracting it from the size, avoids unsigned wrap when the pattern is longer than s. The
  // result is a unit index, as splitAt expects.
  for (std::size_t off = 0; off + p <= s.size(); off += 2)
    if (compareByteArraysOff(asBA(pattern), 0, asBA(s), off, p) == 0) return off / 2;
  return std::nullopt;
}
}  // namespace

// The match stays at the front of the second part. Without a match the whole of s comes first and
// the second part is empty.
std::pair<SBS, SBS> breakSubstring(const SBS& pattern, const SBS& s) {
  const auto k = matchAt(pattern, s);
  if (!k) return {s, SBS()};
  return splitAt(static_cast<std::int64_t>(*k), s);
}
bool isInfixOf(const SBS& pattern, const SBS& s) {
  if (pattern.empty()) return true;
  const auto k = matchAt(pattern, s);
  if (!k) return false;
  assertEven(s);
  return true;
}

}  // namespace System::OsPath::Data::ByteString::Short::Word16
