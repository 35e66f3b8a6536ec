#include <Text/EditDistance/Bits.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <Kern/Exception.hpp>

namespace Text::EditDistance {

namespace {

using Word = std::uint64_t;

template <class C>
inline std::uint32_t code(C c) noexcept {
  if constexpr (std::is_same_v<C, char>)
    return static_cast<unsigned char>(c);
  else
    return static_cast<std::uint32_t>(c);
}

// The match masks of the word form. Code points below 256 index a table kept
// all zero between calls (each call clears the entries it set); the others
// go to a small open-addressing map, made only when the pattern has one.
// The family's libraries are bound when a program is loaded, never opened
// later, so the table can take the fast static thread-local model.
[[gnu::tls_model("initial-exec")]] thread_local Word lowMaskTable[256];

struct WordMasks {
  static constexpr std::size_t kSlots = 128;  // twice the most positions the word form uses
  std::uint32_t keys[kSlots];
  Word values[kSlots];
  bool any = false;

  static std::size_t slot(std::uint32_t c) noexcept { return (c * 0x9E3779B1u) >> (32 - 7); }
  void add(std::uint32_t c, Word bit) noexcept {
    if (!any) {
      std::memset(keys, 0, sizeof keys);
      any = true;
    }
    std::size_t k = slot(c);
    while (keys[k] != 0 && keys[k] != c) k = (k + 1) & (kSlots - 1);
    if (keys[k] == 0) {
      keys[k] = c;
      values[k] = 0;
    }
    values[k] |= bit;
  }
  Word find(std::uint32_t c) const noexcept {
    if (!any) return 0;
    for (std::size_t k = slot(c);; k = (k + 1) & (kSlots - 1)) {
      if (keys[k] == c) return values[k];
      if (keys[k] == 0) return 0;
    }
  }
};

[[noreturn]] [[gnu::cold]] void negativeExponent() { Kern::errorWithoutStackTrace("Negative exponent"); }

// The cases settled before any bit vector, true with the result in r when
// one applies: an empty pattern gives the text's length; a negative pattern
// length fails as the power 2^m would; an empty text gives the pattern's
// length; the length 0 of a real pattern would put its top bit at 2^-1.
template <class C>
bool settled(Int m, Int n, std::basic_string_view<C> p, std::basic_string_view<C> t, Int& r) {
  if (p.empty()) {
    r = n;
    return true;
  }
  if (m < 0) negativeExponent();
  if (t.empty()) {
    r = m;
    return true;
  }
  if (m == 0) Kern::raiseOverflow();
  return false;
}

// The word form, m <= 64. Bits at or above m never reach the bits below them
// (carries and shifts only move upwards), so pattern positions from m on
// are left out of the masks: the result is the one of the full vectors.
template <bool Restricted, class C>
Int wordWorker(Int m, Int n, std::basic_string_view<C> p, std::basic_string_view<C> t) {
  Int dist;
  if (settled(m, n, p, t, dist)) return dist;
  const Word mask = m >= 64 ? ~Word{0} : (Word{1} << m) - 1;
  const Word top = Word{1} << (m - 1);
  const std::size_t used = std::min<std::size_t>(p.size(), static_cast<std::size_t>(m));
  Word* const lowMasks = lowMaskTable;  // one look-up of the thread's table
  WordMasks high;
  for (std::size_t i = 0; i < used; ++i) {
    const std::uint32_t c = code(p[i]);
    if (c < 256)
      lowMasks[c] |= Word{1} << i;
    else
      high.add(c, Word{1} << i);
  }
  Word vp = mask, vn = 0, d0prev = 0, pmprev = 0;
  dist = m;
  for (const C ch : t) {
    const std::uint32_t c = code(ch);
    const Word pm = c < 256 ? lowMasks[c] : high.find(c);
    Word d0 = ((((pm & vp) + vp) & mask) ^ vp) | pm | vn;
    if constexpr (Restricted) d0 |= (((mask ^ d0prev) & pm) << 1) & pmprev;
    const Word hn = d0 & vp;
    const Word hp = vn | (mask ^ (d0 | vp));
    dist += (hp & top) != 0;
    dist -= (hn & top) != 0;
    const Word hps = ((hp << 1) | 1) & mask;
    vn = d0 & hps;
    vp = ((hn << 1) & mask) | (mask ^ (d0 | hps));
    if constexpr (Restricted) {
      d0prev = d0;
      pmprev = pm;
    }
  }
  for (std::size_t i = 0; i < used; ++i) {
    const std::uint32_t c = code(p[i]);
    if (c < 256) lowMasks[c] = 0;
  }
  return dist;
}

// The pattern's characters numbered by first occurrence, 0 standing for
// any character not in it: code points below 256 through a table, the
// others through a small open-addressing map.
class Alphabet {
 public:
  template <class C>
  Alphabet(std::basic_string_view<C> p, std::size_t used) : numberOf(used) {
    std::size_t distinctHigh = 0;
    for (std::size_t i = 0; i < used; ++i)
      if (code(p[i]) >= 256) ++distinctHigh;  // an upper bound
    if (distinctHigh != 0) {
      std::size_t cap = 16;
      while (cap < 2 * distinctHigh) cap *= 2;
      highSlots_.assign(cap, {0, 0});
      highMask_ = cap - 1;
    }
    for (std::size_t i = 0; i < used; ++i) {
      const std::uint32_t c = code(p[i]);
      std::uint32_t* slot;
      if (c < 256) {
        slot = &low_[c];
      } else {
        auto& [key, number] = highSlots_[highSlot(c)];
        key = c;
        slot = &number;
      }
      if (*slot == 0) *slot = count++;
      numberOf[i] = *slot;
    }
  }
  std::uint32_t number(std::uint32_t c) const noexcept {
    if (c < 256) return low_[c];
    return highSlots_.empty() ? 0 : highSlots_[highSlot(c)].second;
  }

  std::uint32_t count = 1;              // characters, the 0 of the others included
  std::vector<std::uint32_t> numberOf;  // of each used pattern position

 private:
  // c's slot, or the empty one where it would go.
  std::size_t highSlot(std::uint32_t c) const noexcept {
    std::size_t k = (c * 0x9E3779B1u) & highMask_;
    while (highSlots_[k].first != 0 && highSlots_[k].first != c) k = (k + 1) & highMask_;
    return k;
  }

  std::uint32_t low_[256] = {};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> highSlots_;  // (code, number), 0 = empty
  std::size_t highMask_ = 0;
};

// The match masks of a small alphabet: a dense table of count x blocks
// words, a character's blocks side by side.
class DenseMasks {
 public:
  using Cursor = const Word*;
  DenseMasks(const Alphabet& a, std::size_t blocks)
      : blocks_(blocks), table_(static_cast<std::size_t>(a.count) * blocks, 0) {
    for (std::size_t i = 0; i < a.numberOf.size(); ++i) table_[a.numberOf[i] * blocks + i / 64] |= Word{1} << (i % 64);
  }
  Cursor of(std::uint32_t number) const noexcept { return table_.data() + number * blocks_; }
  // Block k's mask; the blocks are asked for in order.
  static Word next(Cursor& c, std::size_t k) noexcept { return c[k]; }

 private:
  std::size_t blocks_;
  std::vector<Word> table_;
};

// The match masks of any alphabet: each character keeps only the blocks it
// occurs in, in block order, closed by an entry of no block, so all of them
// together take at most used + count entries.
class SparseMasks {
  struct Entry {
    std::size_t block;
    Word bits;
  };
  static constexpr std::size_t kNoBlock = SIZE_MAX;

 public:
  using Cursor = const Entry*;
  explicit SparseMasks(const Alphabet& a) : start_(static_cast<std::size_t>(a.count) + 1, 0) {
    const std::vector<std::uint32_t>& numberOf = a.numberOf;
    {
      std::vector<std::size_t> lastBlock(a.count, kNoBlock);
      for (std::size_t i = 0; i < numberOf.size(); ++i)
        if (lastBlock[numberOf[i]] != i / 64) {
          lastBlock[numberOf[i]] = i / 64;
          ++start_[numberOf[i] + 1];
        }
    }
    for (std::size_t k = 0; k < a.count; ++k) start_[k + 1] += start_[k] + 1;  // + 1: the closing entry
    entries_.resize(start_[a.count]);
    std::vector<std::size_t> end(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < numberOf.size(); ++i) {
      const std::uint32_t k = numberOf[i];
      if (end[k] == start_[k] || entries_[end[k] - 1].block != i / 64) entries_[end[k]++] = Entry{i / 64, 0};
      entries_[end[k] - 1].bits |= Word{1} << (i % 64);
    }
    for (std::size_t k = 0; k < a.count; ++k) entries_[end[k]] = Entry{kNoBlock, 0};
  }
  Cursor of(std::uint32_t number) const noexcept { return entries_.data() + start_[number]; }
  // Block k's mask: the cursor's entry is block k's or a later one's; no
  // branch on which.
  static Word next(Cursor& c, std::size_t k) noexcept {
    const bool here = c->block == k;
    const Word bits = c->bits & (Word{0} - here);
    c += here;
    return bits;
  }

 private:
  std::vector<std::size_t> start_;  // of each character's entries
  std::vector<Entry> entries_;
};

// A dense table is the faster one; it is taken while it needs at most four
// words per pattern position (and some to spare), which holds for any
// alphabet of up to about 256 characters.
inline bool denseFits(std::uint32_t count, std::size_t blocks, std::size_t used) noexcept {
  return count <= 4 * (used + 64) / blocks;
}

// The state of one block: the vertical deltas, and for the transposition
// term the previous character's d0 and match mask there.
template <bool Restricted>
struct BlockState {
  Word vp, vn;
};
template <>
struct BlockState<true> {
  Word vp, vn, d0, pm;
};

// No address space holds more than 2^56 bytes, so a state that large (a
// stated length far beyond its string) is refused before the allocator is
// asked.
constexpr std::size_t kMostStateBytes = std::size_t{1} << 56;

// The integer form: the same operations over vectors of m bits held in
// 64-bit blocks, least significant first, the carries of the addition and of
// the shifts passed from block to block. Only the m low bits are kept; as in
// the word form, nothing above them can change the result.
template <bool Restricted, class Masks, class C>
Int blockScan(Int m, std::size_t blocks, const Alphabet& alphabet, const Masks& masks, std::basic_string_view<C> t) {
  using State = BlockState<Restricted>;
  const int lastBits = static_cast<int>(m - 64 * static_cast<Int>(blocks - 1));
  const Word lastMask = lastBits == 64 ? ~Word{0} : (Word{1} << lastBits) - 1;
  const Word top = Word{1} << (lastBits - 1);
  std::vector<State> st(blocks);  // zeros
  for (State& s : st) s.vp = ~Word{0};
  st[blocks - 1].vp = lastMask;
  Int dist = m;
  for (const C ch : t) {
    typename Masks::Cursor cursor = masks.of(alphabet.number(code(ch)));
    Word addCarry = 0, hpCarry = 1, hnCarry = 0, tcCarry = 0;
    // One block; mk is all ones but in the last block. Returns hp and hn.
    auto step = [&](std::size_t k, Word mk) __attribute__((always_inline)) {
      State& s = st[k];
      const Word pm = Masks::next(cursor, k);
      const Word x = pm & s.vp;
      Word sum;
      const Word c1 = __builtin_add_overflow(x, s.vp, &sum);
      const Word c2 = __builtin_add_overflow(sum, addCarry, &sum);
      addCarry = c1 | c2;
      Word d0 = ((sum & mk) ^ s.vp) | pm | s.vn;
      if constexpr (Restricted) {
        const Word y = (mk ^ s.d0) & pm;
        d0 |= ((y << 1) | tcCarry) & s.pm;
        tcCarry = y >> 63;
        s.d0 = d0;
        s.pm = pm;
      }
      const Word hn = d0 & s.vp;
      const Word hp = s.vn | (mk ^ (d0 | s.vp));
      const Word hps = ((hp << 1) | hpCarry) & mk;
      hpCarry = hp >> 63;
      s.vn = d0 & hps;
      s.vp = (((hn << 1) | hnCarry) & mk) | (mk ^ (d0 | hps));
      hnCarry = hn >> 63;
      return std::pair<Word, Word>(hp, hn);
    };
    for (std::size_t k = 0; k + 1 < blocks; ++k) (void)step(k, ~Word{0});
    const auto [hp, hn] = step(blocks - 1, lastMask);
    dist += (hp & top) != 0;
    dist -= (hn & top) != 0;
  }
  return dist;
}

template <bool Restricted, class C>
Int blockWorker(Int m, Int n, std::basic_string_view<C> p, std::basic_string_view<C> t) {
  Int dist;
  if (settled(m, n, p, t, dist)) return dist;
  const std::size_t blocks = static_cast<std::size_t>(m / 64 + (m % 64 != 0));
  if (blocks > kMostStateBytes / sizeof(BlockState<Restricted>)) throw std::bad_alloc();
  const std::size_t used = std::min<std::size_t>(p.size(), static_cast<std::size_t>(m));
  const Alphabet alphabet(p, used);
  if (denseFits(alphabet.count, blocks, used))
    return blockScan<Restricted>(m, blocks, alphabet, DenseMasks(alphabet, blocks), t);
  return blockScan<Restricted>(m, blocks, alphabet, SparseMasks(alphabet), t);
}

}  // namespace

namespace detail {

template <bool Restricted, class C>
Int bitsWithLengths(Int m, Int n, std::basic_string_view<C> s1, std::basic_string_view<C> s2) {
  if (m > n)
    return m <= 64 ? wordWorker<Restricted>(n, m, s2, s1) : blockWorker<Restricted>(n, m, s2, s1);
  return n <= 64 ? wordWorker<Restricted>(m, n, s1, s2) : blockWorker<Restricted>(m, n, s1, s2);
}

template Int bitsWithLengths<false, char>(Int, Int, std::string_view, std::string_view);
template Int bitsWithLengths<true, char>(Int, Int, std::string_view, std::string_view);
template Int bitsWithLengths<false, char32_t>(Int, Int, Kern::StringView, Kern::StringView);
template Int bitsWithLengths<true, char32_t>(Int, Int, Kern::StringView, Kern::StringView);

}  // namespace detail

namespace Bits {

namespace {
template <bool Restricted>
Int utf8WithLengths(Int m, Int n, std::string_view s1, std::string_view s2) {
  return detail::withUtf8(s1, s2, [&](auto a, auto b) { return detail::bitsWithLengths<Restricted>(m, n, a, b); });
}
template <bool Restricted>
Int utf8Measured(std::string_view s1, std::string_view s2) {
  return detail::withUtf8(s1, s2, [&](auto a, auto b) {
    return detail::bitsWithLengths<Restricted>(static_cast<Int>(a.size()), static_cast<Int>(b.size()), a, b);
  });
}
}  // namespace

Int levenshteinDistanceWithLengths(Int m, Int n, Kern::StringView s1, Kern::StringView s2) {
  return detail::bitsWithLengths<false>(m, n, s1, s2);
}
Int restrictedDamerauLevenshteinDistanceWithLengths(Int m, Int n, Kern::StringView s1, Kern::StringView s2) {
  return detail::bitsWithLengths<true>(m, n, s1, s2);
}
Int levenshteinDistance(Kern::StringView s1, Kern::StringView s2) {
  return detail::bitsWithLengths<false>(static_cast<Int>(s1.size()), static_cast<Int>(s2.size()), s1, s2);
}
Int restrictedDamerauLevenshteinDistance(Kern::StringView s1, Kern::StringView s2) {
  return detail::bitsWithLengths<true>(static_cast<Int>(s1.size()), static_cast<Int>(s2.size()), s1, s2);
}
Int levenshteinDistanceWithLengths(Int m, Int n, std::string_view s1, std::string_view s2) {
  return utf8WithLengths<false>(m, n, s1, s2);
}
Int restrictedDamerauLevenshteinDistanceWithLengths(Int m, Int n, std::string_view s1, std::string_view s2) {
  return utf8WithLengths<true>(m, n, s1, s2);
}
Int levenshteinDistance(std::string_view s1, std::string_view s2) { return utf8Measured<false>(s1, s2); }
Int restrictedDamerauLevenshteinDistance(std::string_view s1, std::string_view s2) {
  return utf8Measured<true>(s1, s2);
}

}  // namespace Bits

}  // namespace Text::EditDistance
