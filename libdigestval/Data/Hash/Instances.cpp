/*
 * Hashes Integer and Natural as the list of characters of their decimal text, so equal values
 * agree across both types. One-word values are written to a stack buffer; larger ones go through a
 * string.
 */
#include <Data/Hash/Instances.hpp>

#include <string>

#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

namespace Data::Hash {

namespace {

Hash hashDecimal(std::string_view digits) noexcept {
  Hash acc = h0;
  for (char c : digits) acc = combine(acc, Hashable<Kern::Char>::hash(static_cast<unsigned char>(c)));
  return acc;
}

// The decimal text of a one-word value, without allocating.
Hash hashSmall(bool negative, std::uint64_t magnitude) noexcept {
  // Room for the 20 digits of 18446744073709551615 and a sign.
  char buf[21];
  char* p = buf + sizeof buf;
  // Runs at least once, so 0 gives "0", not empty text.
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  return hashDecimal(std::string_view(p, static_cast<std::size_t>(buf + sizeof buf - p)));
}

}  // namespace

Hash Hashable<Kern::Num::Integer>::hash(const Kern::Num::Integer& n) {
  if (n.isIS()) {
    const std::int64_t v = n.smallValue();
    // Unsigned negation stays defined for INT64_MIN, giving 9223372036854775808.
    const std::uint64_t m = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return hashSmall(v < 0, m);
  }
  return hashDecimal(Kern::Num::integerToString(n));
}

Hash Hashable<Kern::Num::Natural>::hash(const Kern::Num::Natural& n) {
  if (n.kind() == Kern::Num::Natural::Kind::NS) return hashSmall(false, n.word());
  return hashDecimal(Kern::Num::naturalToString(n));
}

}  // namespace Data::Hash
