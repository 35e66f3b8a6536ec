// UTF-8 over 1 MB of ASCII and of mixed Latin and CJK text: decoding every
// character, counting them, and a span that runs to the end, against
// utf8proc (utf8proc_iterate), utfcpp (utf8::next, utf8::distance) and ICU
// (U8_NEXT); encoding a string of code points against utf8::utf32to8. The
// peers read the one contiguous buffer; the lazy rows read the same bytes in
// the 4 KB chunks a lazy string holds.
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Data/ByteString/UTF8.hpp>

#include <unicode/utf8.h>
#include <utf8.h>
#include <utf8proc.h>

#include <cstdint>
#include <random>
#include <string>

#include "ratio.hpp"

namespace {

namespace BU = Data::ByteString::UTF8;
namespace LU = Data::ByteString::Lazy::UTF8;
using Strict = Data::ByteString::ByteString;
using LazyBytes = Data::ByteString::Lazy::ByteString;

// This is a lower limit, not an exact size, because text() stops at the first length that reaches
// it. ASCII text ends at exactly 1,048,576 bytes, while mixed text can run over by up to two bytes
// when a three-byte character is added one byte short of the limit.
constexpr std::size_t kSize = 1 << 20;

std::string text(bool mixed) {
  std::mt19937 g(30);
  static const char* const latin[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xC5\x93"};
  static const char* const cjk[] = {"\xE6\x97\xA5", "\xE6\x9C\xAC", "\xE8\xAA\x9E", "\xE4\xB8\xAD"};
  std::string s;
  while (s.size() < kSize) {
    const unsigned r = g() % 10;
    if (!mixed || r < 5)
      s.push_back(char('a' + g() % 26));
    else if (r < 8)
      s += latin[g() % 4];
    else
      s += cjk[g() % 4];
  }
  return s;
}
// Both texts are built together on the first call, whichever is asked for, and live until the
// program exits, so callers may keep the reference.
const std::string& input(bool mixed) {
  static const std::string a = text(false), m = text(true);
  return mixed ? m : a;
}
const Strict& strictOf(bool mixed) {
  static const Strict a(input(false)), m(input(true));
  return mixed ? m : a;
}
const LazyBytes& lazyOf(bool mixed) {
  static const auto make = [](const std::string& s) {
    std::vector<Strict> cs;
    // The cut is made by byte count without regard to characters, so in mixed text a sequence can
    // be split across two chunks and the lazy functions have to join it. ASCII text gives 256 full
    // chunks; substr shortens the last chunk when the size is not a multiple of 4096.
    for (std::size_t i = 0; i < s.size(); i += 4096) cs.push_back(Strict(std::string_view(s).substr(i, 4096)));
    return LazyBytes(std::move(cs));
  };
  static const LazyBytes a = make(input(false)), m = make(input(true));
  return mixed ? m : a;
}

// The rate counts UTF-8 bytes from the real input length, not kSize. The encoding rows use it too,
// so they report bytes produced rather than code points read.
void items(benchmark::State& st, bool mixed) { st.SetBytesProcessed(st.iterations() * std::int64_t(input(mixed).size())); }

// Decoding: the sum of the code points.
void family_decode(benchmark::State& st, bool mixed) {
  for (auto _ : st)
    benchmark::DoNotOptimize(BU::foldl([](std::uint64_t a, char32_t c) { return a + c; }, std::uint64_t(0), strictOf(mixed)));
  items(st, mixed);
}
void lazy_decode(benchmark::State& st, bool mixed) {
  for (auto _ : st)
    benchmark::DoNotOptimize(LU::foldl([](std::uint64_t a, char32_t c) { return a + c; }, std::uint64_t(0), lazyOf(mixed)));
  items(st, mixed);
}
void utf8proc_decode(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    std::uint64_t a = 0;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    // The loop condition keeps the remaining length above zero, so utf8proc_iterate never gets an
    // empty range, for which it would return 0 and stall the loop.
    for (utf8proc_ssize_t i = 0, n = utf8proc_ssize_t(s.size()); i < n;) {
      utf8proc_int32_t c;
      const utf8proc_ssize_t k = utf8proc_iterate(p + i, n - i, &c);
      // A negative result marks an ill-formed sequence: it counts as U+FFFD and the index moves on
      // by one byte, so the loop still advances. For a valid C3 A9, k is 2 and 233 is added.
      if (k < 0) c = 0xFFFD;
      a += std::uint32_t(c);
      i += k < 0 ? 1 : k;
    }
    benchmark::DoNotOptimize(a);
  }
  items(st, mixed);
}
void utfcpp_decode(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    std::uint64_t a = 0;
    // utf8::next moves the iterator itself, hence the empty step in the loop header. It throws on
    // ill-formed input, so there is no replacement branch here.
    for (auto it = s.begin(); it != s.end();) a += utf8::next(it, s.end());
    benchmark::DoNotOptimize(a);
  }
  items(st, mixed);
}
void icu_decode(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    std::uint64_t a = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    for (std::int32_t i = 0, n = std::int32_t(s.size()); i < n;) {
      UChar32 c;
      // U8_NEXT is a macro that advances i in place and sets c negative for an ill-formed
      // sequence, which the next line turns into U+FFFD.
      U8_NEXT(p, i, n, c);
      a += std::uint32_t(c < 0 ? 0xFFFD : c);
    }
    benchmark::DoNotOptimize(a);
  }
  items(st, mixed);
}

// Counting characters.
void family_length(benchmark::State& st, bool mixed) {
  for (auto _ : st) benchmark::DoNotOptimize(BU::length(strictOf(mixed)));
  items(st, mixed);
}
void lazy_length(benchmark::State& st, bool mixed) {
  for (auto _ : st) benchmark::DoNotOptimize(LU::length(lazyOf(mixed)));
  items(st, mixed);
}
void utfcpp_length(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) benchmark::DoNotOptimize(utf8::distance(s.begin(), s.end()));
  items(st, mixed);
}
void utf8proc_length(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    std::size_t n = 0;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    // The header counts one character per step, so an ill-formed byte would count as one, as it
    // does in utf8proc_decode.
    for (utf8proc_ssize_t i = 0, e = utf8proc_ssize_t(s.size()); i < e; ++n) {
      utf8proc_int32_t c;
      const utf8proc_ssize_t k = utf8proc_iterate(p + i, e - i, &c);
      i += k < 0 ? 1 : k;
    }
    benchmark::DoNotOptimize(n);
  }
  items(st, mixed);
}
void icu_length(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    std::size_t n = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    // U8_FWD_1 only moves i past one sequence and yields no code point, so this row does less work
    // than icu_decode.
    for (std::int32_t i = 0, e = std::int32_t(s.size()); i < e; ++n) U8_FWD_1(p, i, e);
    benchmark::DoNotOptimize(n);
  }
  items(st, mixed);
}

// A span that every character passes: the whole input is scanned.
constexpr auto kPass = [](char32_t c) { return c != 0; };
// kPass rejects only U+0000, which text() never produces, so the first part is the whole input and
// its size is the input's byte count.
void family_span(benchmark::State& st, bool mixed) {
  for (auto _ : st) benchmark::DoNotOptimize(BU::span(kPass, strictOf(mixed)).first.size());
  items(st, mixed);
}
void lazy_span(benchmark::State& st, bool mixed) {
  for (auto _ : st) benchmark::DoNotOptimize(LU::span(kPass, lazyOf(mixed)).second.isEvaluated());
  items(st, mixed);
}
void utfcpp_span(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    auto it = s.begin();
    while (it != s.end()) {
      // The start of the character is saved because utf8::next has already stepped past it when
      // the predicate is tested. Restoring it leaves a rejected character out of the span.
      auto at = it;
      if (!kPass(utf8::next(it, s.end()))) {
        it = at;
        break;
      }
    }
    benchmark::DoNotOptimize(it - s.begin());
  }
  items(st, mixed);
}
void utf8proc_span(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t i = 0;
    for (const utf8proc_ssize_t e = utf8proc_ssize_t(s.size()); i < e;) {
      utf8proc_int32_t c;
      const utf8proc_ssize_t k = utf8proc_iterate(p + i, e - i, &c);
      // The test comes before i is advanced, so a rejected character needs no rewinding here,
      // unlike in the utfcpp and ICU versions.
      if (!kPass(char32_t(k < 0 ? 0xFFFD : c))) break;
      i += k < 0 ? 1 : k;
    }
    benchmark::DoNotOptimize(i);
  }
  items(st, mixed);
}
void icu_span(benchmark::State& st, bool mixed) {
  const std::string& s = input(mixed);
  for (auto _ : st) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    std::int32_t i = 0;
    for (const std::int32_t e = std::int32_t(s.size()); i < e;) {
      // U8_NEXT moves i before the test, so the old index is kept for the case where the character
      // is rejected.
      const std::int32_t at = i;
      UChar32 c;
      U8_NEXT(p, i, e, c);
      if (!kPass(char32_t(c < 0 ? 0xFFFD : c))) {
        i = at;
        break;
      }
    }
    benchmark::DoNotOptimize(i);
  }
  items(st, mixed);
}

// Encoding code points.
const std::u32string& codePoints(bool mixed) {
  // Decoding the same inputs means that encoding these code points gives back exactly the bytes
  // that items() counts.
  static const std::u32string a = utf8::utf8to32(input(false)), m = utf8::utf8to32(input(true));
  return mixed ? m : a;
}
void family_fromString(benchmark::State& st, bool mixed) {
  for (auto _ : st) benchmark::DoNotOptimize(LU::fromString(Kern::StringArg(std::u32string_view(codePoints(mixed)))));
  items(st, mixed);
}
void strict_fromString(benchmark::State& st, bool mixed) {
  for (auto _ : st) benchmark::DoNotOptimize(BU::fromString(Kern::StringArg(std::u32string_view(codePoints(mixed)))).size());
  items(st, mixed);
}
void utfcpp_fromString(benchmark::State& st, bool mixed) {
  const std::u32string& cs = codePoints(mixed);
  for (auto _ : st) {
    std::string out;
    // The string starts empty in each iteration and grows through the inserter, so its
    // reallocations are part of the measured time.
    utf8::utf32to8(cs.begin(), cs.end(), std::back_inserter(out));
    benchmark::DoNotOptimize(out.size());
  }
  items(st, mixed);
}

}  // namespace

// The operation name is pasted into the function name and also quoted into the label: decode
// registers family_decode twice, as family:decode/ascii_1MB with mixed false and
// family:decode/mixed_1MB with mixed true.
#define UNICODEC_CASES(op, ...)                                                                                      \
  BENCHMARK_CAPTURE(family_##op, ascii, false)->Name("family:" #op "/ascii_1MB")->UseRealTime();                    \
  BENCHMARK_CAPTURE(family_##op, mixed, true)->Name("family:" #op "/mixed_1MB")->UseRealTime();

// The macro bodies end in their own semicolons, so these lines need none. A peer line compiles
// only if a function named peer_op exists, which is why fromString has just the strict and utfcpp
// peers.
UNICODEC_CASES(decode)
UNICODEC_CASES(length)
UNICODEC_CASES(span)
UNICODEC_CASES(fromString)
#define UNICODEC_PEER(peer, op)                                                                                      \
  BENCHMARK_CAPTURE(peer##_##op, ascii, false)->Name(#peer ":" #op "/ascii_1MB")->UseRealTime();                    \
  BENCHMARK_CAPTURE(peer##_##op, mixed, true)->Name(#peer ":" #op "/mixed_1MB")->UseRealTime();
UNICODEC_PEER(lazy, decode)
UNICODEC_PEER(utf8proc, decode)
UNICODEC_PEER(utfcpp, decode)
UNICODEC_PEER(icu, decode)
UNICODEC_PEER(lazy, length)
UNICODEC_PEER(utf8proc, length)
UNICODEC_PEER(utfcpp, length)
UNICODEC_PEER(icu, length)
UNICODEC_PEER(lazy, span)
UNICODEC_PEER(utf8proc, span)
UNICODEC_PEER(utfcpp, span)
UNICODEC_PEER(icu, span)
UNICODEC_PEER(strict, fromString)
UNICODEC_PEER(utfcpp, fromString)

FAMILY_BENCH_MAIN();
