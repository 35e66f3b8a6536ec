// The strict operations' fast paths (sixteen ASCII bytes at a time, windows
// of steps, the step without branches) against the plain reference step, on
// every length up to 64 at several alignments: random bytes, and ASCII with
// one sequence, well formed or not, at every position. Each input ends where
// its buffer ends, so that a read past it is caught under ASan.
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Data/ByteString/UTF8.hpp>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "UnicodecTest.hpp"

namespace {

namespace BU = Data::ByteString::UTF8;
namespace LU = Data::ByteString::Lazy::UTF8;
namespace D = Codec::Binary::UTF8::detail;
using namespace UnicodecTest;

// b as the last bytes of a buffer whose first off bytes are cut off.
Strict placed(const Bytes& b, std::size_t off) {
  Bytes padded(off, 0x61);
  padded.insert(padded.end(), b.begin(), b.end());
  return Strict(padded).slice(off, b.size());
}

std::vector<Bytes> inputsOfLength(std::size_t len, std::mt19937& g) {
  static const Bytes seqs[] = {{0x80},       {0xC3, 0xA9}, {0xE6, 0x97, 0xA5}, {0xF0, 0x9F, 0x98, 0x80},
                               {0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xE2, 0x82, 0x41}, {0xF8, 0x88, 0x80, 0x80, 0x80},
                               {0xEF, 0xBF, 0xBE}, {0xF4, 0x90, 0x80, 0x80}};
  std::vector<Bytes> out;
  for (const Bytes& q : seqs)
    for (std::size_t at = 0; at < len; ++at) {
      Bytes b(len, 0x61);
      for (std::size_t k = 0; k < q.size() && at + k < len; ++k) b[at + k] = q[k];
      out.push_back(b);
    }
  for (int r = 0; r < 16; ++r) {
    Bytes b = randomBytes(g, len);
    b.resize(len, 0xC3);
    out.push_back(b);
  }
  // Mixed text with every sequence well formed.
  Bytes m;
  while (m.size() < len) {
    const Bytes& q = seqs[g() % 4];
    m.insert(m.end(), q.begin(), q.end());
    m.push_back(0x62);
  }
  m.resize(len);
  out.push_back(m);
  return out;
}

TEST(FastPath, StepFullEqualsTheReferenceOnRandomWords) {
  std::mt19937 g(40);
  for (int r = 0; r < 1 << 20; ++r) {
    const std::uint32_t w = g();
    const std::uint8_t b[4] = {std::uint8_t(0x80 | (w >> 24)), std::uint8_t(w >> 16), std::uint8_t(w >> 8),
                               std::uint8_t(w)};
    const D::Step s = D::stepFull(b);
    const RefStep ref = refStep(b, 4);
    ASSERT_EQ(s.c, ref.c) << std::hex << w;
    ASSERT_EQ(int(s.n), ref.n) << std::hex << w;
  }
}

TEST(FastPath, StrictOperationsEqualThePlainStepOnEveryLengthTo64) {
  std::mt19937 g(64);
  for (std::size_t len = 0; len <= 64; ++len) {
    for (const Bytes& b : inputsOfLength(len, g)) {
      std::vector<std::size_t> ends{0};  // byte offsets after each reference character
      std::u32string ref;
      for (std::size_t i = 0; i < b.size();) {
        const RefStep st = refStep(b.data() + i, b.size() - i);
        ref.push_back(st.c);
        ends.push_back(i += std::size_t(st.n));
      }
      const std::size_t count = ref.size();
      for (std::size_t off : {0, 1, 7, 15}) {
        const Strict s = placed(b, off);
        ASSERT_EQ(BU::length(s), std::int64_t(count)) << len << " " << off;
        ASSERT_EQ(LU::length(LazyBytes(std::vector<Strict>{s})), std::int64_t(count));
        ASSERT_EQ(BU::foldl([](std::u32string a, char32_t c) { return a.push_back(c), a; }, std::u32string(), s), ref);
        for (std::size_t j : {std::size_t(0), count / 2, count ? count - 1 : 0, count}) {
          // p refuses the j-th character; it must see exactly the first j + 1.
          std::u32string seen;
          const auto sp = BU::span([&](char32_t c) { return seen.push_back(c), seen.size() <= j; }, s);
          ASSERT_EQ(seen, ref.substr(0, j + 1)) << len << " " << off << " " << j;
          ASSERT_EQ(sp.first.size(), ends[j]);
          ASSERT_EQ(BU::take(std::int64_t(j), s).size(), ends[j]);
        }
      }
    }
  }
}

}  // namespace
