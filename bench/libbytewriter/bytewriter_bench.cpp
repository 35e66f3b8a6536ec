// Builders run into 32 KiB chunks: 10^6 big-endian 32-bit words against
// Boost.Endian and a plain loop; UTF-8 strings against fmt's memory_buffer;
// HTML escaping of 1 MB against a per-byte loop; chunked framing against
// the same builder unframed.
#include <Family/bytewriter.hpp>

#include <boost/endian/conversion.hpp>
#include <fmt/format.h>

#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace {
namespace B = Flare::ByteString::Builder;
constexpr std::size_t kWords = 1000000;

// Runs the builder to the end and returns the length of its output. Adding up the sizes visits
// every chunk, so the timed loops cover the whole run.
std::size_t run(const B::Builder& b) {
  std::size_t n = 0;
  for (const auto& c : B::toLazyByteStringWith(32752, 0, 32752, b).chunks()) n += c.size();
  return n;
}

const std::vector<std::uint32_t>& words() {
  static const std::vector<std::uint32_t> w = [] {
    std::mt19937 g(3);
    std::vector<std::uint32_t> v(kWords);
    for (auto& x : v) x = g();
    return v;
  }();
  return w;
}

void family_words(benchmark::State& st) {
  // Made before the loop, so only running it is timed.
  const B::Builder b = B::Word::fromWord32sbe(words());
  for (auto _ : st) benchmark::DoNotOptimize(run(b));
  // Counts words, so the table shows the time per word, not per pass over the million.
  st.SetItemsProcessed(st.iterations() * std::int64_t(kWords));
}
void boost_words(benchmark::State& st) {
  for (auto _ : st) {
    // A new vector per iteration: the time includes allocating 4000000 bytes and filling them with
    // zeros.
    std::vector<unsigned char> out(4 * kWords);
    unsigned char* p = out.data();
    for (auto x : words()) boost::endian::store_big_u32(p, x), p += 4;
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kWords));
}
void loop_words(benchmark::State& st) {
  for (auto _ : st) {
    std::vector<unsigned char> out(4 * kWords);
    unsigned char* p = out.data();
    for (auto x : words()) {
      // On a little-endian machine the swap puts the high byte first: 0x01020304 is stored as 01
      // 02 03 04. memcpy writes it without needing p to be aligned.
      const std::uint32_t s = __builtin_bswap32(x);
      std::memcpy(p, &s, 4);
      p += 4;
    }
    benchmark::DoNotOptimize(out.data());
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kWords));
}

const Kern::String& chars() {
  static const Kern::String s = [] {
    std::mt19937 g(9);
    // Four of these take one UTF-8 byte, two take two, one three and one four, so fmt_utf8 uses
    // all its branches and a character averages 15 / 8 bytes.
    const char32_t pool[] = {U'a', U'b', U' ', U'é', U'€', U'Ж', U'z', U'😀'};
    Kern::String out;
    for (std::size_t i = 0; i < kWords; ++i) out += pool[g() % 8];
    return out;
  }();
  return s;
}
void family_utf8(benchmark::State& st) {
  const B::Builder b = B::Char::Utf8::fromString(chars());
  for (auto _ : st) benchmark::DoNotOptimize(run(b));
  st.SetItemsProcessed(st.iterations() * std::int64_t(kWords));
}
void fmt_utf8(benchmark::State& st) {
  for (auto _ : st) {
    fmt::memory_buffer buf;
    for (char32_t c : chars()) {
      if (c < 0x80) {
        buf.push_back(char(c));
      } else if (c < 0x800) {
        // U+00E9 has 3 above its low six bits and 0x29 in them, giving C3 A9.
        const char b[2] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        buf.append(b, b + 2);
      } else if (c < 0x10000) {
        // U+20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        const char b[3] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        buf.append(b, b + 3);
      } else {
        const char b[4] = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                           char(0x80 | (c & 0x3F))};
        buf.append(b, b + 4);
      }
    }
    benchmark::DoNotOptimize(buf.size());
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t(kWords));
}

const Data::ByteString::ByteString& html() {
  static const Data::ByteString::ByteString s = [] {
    std::mt19937 g(1);
    // Whole pieces are added until the text reaches 2^20 bytes, so it can pass that by up to 16,
    // the longest piece being 17 bytes.
    const char* pieces[] = {"<p>", "text ", "a & b ", "\"quoted\" ", "it's ", "</p>\n", "plain words here "};
    std::string out;
    while (out.size() < (1u << 20)) out += pieces[g() % 7];
    return Data::ByteString::ByteString(std::string_view(out));
  }();
  return s;
}
void family_html(benchmark::State& st) {
  const B::Builder b = B::Html::Word::fromHtmlEscapedByteString(html());
  for (auto _ : st) benchmark::DoNotOptimize(run(b));
  // Sets bytes, not items; the reporter divides by items only, so the table gives the time of one
  // whole pass.
  st.SetBytesProcessed(st.iterations() * std::int64_t(html().size()));
}
void loop_html(benchmark::State& st) {
  for (auto _ : st) {
    std::string out;
    // Escaping takes the seven pieces together from 50 to 80 bytes, so twice the input leaves room
    // for an even mix without regrowth.
    out.reserve(html().size() * 2);
    for (std::uint8_t c : html()) {
      switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
          // This break leaves the switch and so drops the byte: control characters other than tab,
          // line feed and carriage return, and 0x7F, give no output. Bytes from 0x80 up are
          // copied.
          if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) break;
          out += char(c);
      }
    }
    benchmark::DoNotOptimize(out.size());
  }
  st.SetBytesProcessed(st.iterations() * std::int64_t(html().size()));
}

const B::Builder& body() {
  static const B::Builder b = [] {
    // Holds 20000 pieces of 48 bytes, 960000 in all. Both chunked benchmarks use 20000 as their
    // item count, so the three must change together.
    std::vector<B::Builder> parts;
    for (int i = 0; i < 20000; ++i)
      parts.push_back(B::ByteString::copyByteString(Data::ByteString::ByteString(std::string_view("fifty bytes of a body, copied in small pieces.\r\n"))));
    return Data::ByteString::Builder::Internal::mconcat(parts);
  }();
  return b;
}
void family_chunked(benchmark::State& st) {
  // The terminator must come last, since a zero-length chunk ends a chunked body.
  const B::Builder b = B::HTTP::chunkedTransferEncoding(body()) + B::HTTP::chunkedTransferTerminator();
  for (auto _ : st) benchmark::DoNotOptimize(run(b));
  st.SetItemsProcessed(st.iterations() * 20000);
}
void unframed_chunked(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(run(body()));
  st.SetItemsProcessed(st.iterations() * 20000);
}
}  // namespace

BENCHMARK(family_words)->Name("family:fromWord32sbe/1e6")->UseRealTime();
BENCHMARK(boost_words)->Name("boost_endian:fromWord32sbe/1e6")->UseRealTime();
BENCHMARK(loop_words)->Name("loop:fromWord32sbe/1e6")->UseRealTime();
BENCHMARK(family_utf8)->Name("family:utf8_fromString/1e6")->UseRealTime();
BENCHMARK(fmt_utf8)->Name("fmt:utf8_fromString/1e6")->UseRealTime();
BENCHMARK(family_html)->Name("family:html_escape/1MB")->UseRealTime();
BENCHMARK(loop_html)->Name("loop:html_escape/1MB")->UseRealTime();
BENCHMARK(family_chunked)->Name("family:chunked/1MB")->UseRealTime();
BENCHMARK(unframed_chunked)->Name("unframed:chunked/1MB")->UseRealTime();

FAMILY_BENCH_MAIN();
