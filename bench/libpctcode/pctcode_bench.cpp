// Percent-encoding and decoding of 1 MB of text (path-like ASCII with
// spaces, reserved characters and some non-ASCII UTF-8) as byte strings,
// against Boost.URL's encode and decode and a plain loop over a table.
#include <Network/URI/Encode.hpp>

#include <boost/url/encode.hpp>
#include <boost/url/pct_string_view.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include <cstdint>
#include <array>
#include <cctype>
#include <random>
#include <string>

#include "ratio.hpp"

namespace {

namespace E = Network::URI::Encode;
constexpr std::size_t kSize = 1 << 20;

const std::string& plain() {
  static const std::string s = [] {
    std::mt19937 g(31);
    static const char* const pieces[] = {"docs", "/", " ", "index.html", "?q=", "a+b", "&", "caf\xC3\xA9", "~x", "2024-",
                                         "\xE6\x97\xA5\xE6\x9C\xAC", "report_final", "#", "%"};
    // Whole pieces are appended until the size is reached, so no UTF-8 sequence is cut; the text
    // can run up to 11 bytes over, the longest piece having 12.
    std::string out;
    while (out.size() < kSize) out += pieces[g() % (sizeof pieces / sizeof *pieces)];
    return out;
  }();
  return s;
}
// The family's encoder makes the input for all three decoders, so they read the same bytes.
const std::string& escaped() {
  static const std::string s = [] {
    const E::ByteString e = E::encodeByteString(E::ByteString(plain()));
    return std::string(e.begin(), e.end());
  }();
  return s;
}
const E::ByteString& plainBytes() {
  static const E::ByteString b(plain());
  return b;
}
const E::ByteString& escapedBytes() {
  static const E::ByteString b(escaped());
  return b;
}

// `n` is the input size of one iteration. The decoders pass the escaped length, so their rate is
// per byte read, not per byte produced.
void items(benchmark::State& st, std::size_t n) { st.SetBytesProcessed(st.iterations() * std::int64_t(n)); }

void family_encode(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(E::encodeByteString(plainBytes()).size());
  items(st, plain().size());
}
void boost_encode(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(boost::urls::encode(plain(), boost::urls::unreserved_chars).size());
  items(st, plain().size());
}
void loop_encode(benchmark::State& st) {
  static const auto keep = [] {
    std::array<bool, 256> t{};
    // The table is indexed by byte, while isAllowed takes a code point. Without the bound of 0x80,
    // a byte such as 0xC3, half of a UTF-8 character, would be judged as the letter U+00C3.
    for (int c = 0; c < 256; ++c) t[std::size_t(c)] = E::isAllowed(char32_t(c)) && c < 0x80;
    return t;
  }();
  const std::string& s = plain();
  for (auto _ : st) {
    // Three output bytes per input byte is the worst case, so the writes below need no bounds
    // check; resize cuts off the rest.
    std::string out(3 * s.size(), '\0');
    std::size_t o = 0;
    // Unsigned, so that bytes from 0x80 up index the table at 128 to 255 and not below zero.
    for (unsigned char c : s) {
      if (keep[c]) {
        out[o++] = char(c);
      } else {
        // High half first: a space, 0x20, becomes %20.
        out[o] = '%', out[o + 1] = "0123456789ABCDEF"[c >> 4], out[o + 2] = "0123456789ABCDEF"[c & 15];
        o += 3;
      }
    }
    out.resize(o);
    benchmark::DoNotOptimize(out.size());
  }
  items(st, s.size());
}

void family_decode(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(E::decodeByteString(escapedBytes()).size());
  items(st, escaped().size());
}
void boost_decode(benchmark::State& st) {
  // The constructor validates the escapes, once and ahead of the timed loop.
  const boost::urls::pct_string_view v(escaped());
  for (auto _ : st) benchmark::DoNotOptimize(v.decode().size());
  items(st, escaped().size());
}
void loop_decode(benchmark::State& st) {
  // Expects a hex digit, which the caller checks first. Setting bit 0x20 folds case: 'C' becomes
  // 'c' and gives 12.
  const auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  const std::string& s = escaped();
  for (auto _ : st) {
    std::string out(s.size(), '\0');
    std::size_t o = 0;
    for (std::size_t i = 0; i < s.size();) {
      // The length test comes first, so nothing past the end is read. A '%' without two hex digits
      // after it is copied as it stands.
      if (s[i] == '%' && i + 2 < s.size() + 0 && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        // "%C3" gives 12 * 16 + 3 = 195.
        out[o++] = char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
        i += 3;
      } else {
        out[o++] = s[i++];
      }
    }
    out.resize(o);
    benchmark::DoNotOptimize(out.size());
  }
  items(st, s.size());
}

}  // namespace

BENCHMARK(family_encode)->Name("family:encode/1MB")->UseRealTime();
BENCHMARK(boost_encode)->Name("boost:encode/1MB")->UseRealTime();
BENCHMARK(loop_encode)->Name("loop:encode/1MB")->UseRealTime();
BENCHMARK(family_decode)->Name("family:decode/1MB")->UseRealTime();
BENCHMARK(boost_decode)->Name("boost:decode/1MB")->UseRealTime();
BENCHMARK(loop_decode)->Name("loop:decode/1MB")->UseRealTime();

FAMILY_BENCH_MAIN();
