// Encoding and decoding a list of 10^6 int64, 10^5 short strings and a map
// of 10^5 entries: the family's format against cereal's binary archive,
// msgpack-cxx, and (for the integers) a memcpy plus byte-swap loop as the
// limit. `incremental_4k` is the family's decoder fed in 4 KiB chunks: its
// ratio against `family` (fully buffered) is the cost of feeding.
#include <Data/Binary.hpp>
#include <Data/Binary/Containers.hpp>

#include <cereal/archives/binary.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace DB = Data::Binary;

namespace {

// Freed memory stays with the process for every implementation alike, so
// that the figures measure encoding rather than the kernel clearing pages.
const bool kKeepMemory = [] {
  // The lambda runs during this file's dynamic initialisation, so the setting is in place before a
  // benchmark allocates. With a trim threshold of 1 GiB, glibc keeps up to that much free memory
  // at the top of the heap instead of giving it back.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  return true;
}();

// These counts size the inputs and are also passed as n, so the reported rates are elements per
// second, not bytes. The row names spell the sizes out as text and have to be changed together
// with them.
constexpr std::int64_t kInts = 1'000'000;
constexpr std::int64_t kStrings = 100'000;
constexpr std::int64_t kEntries = 100'000;

// Built on the first call and kept for the rest of the run, so the benchmarks share one input and
// may hold references to it.
const std::vector<std::int64_t>& ints() {
  static const std::vector<std::int64_t> v = [] {
    std::vector<std::int64_t> x(kInts);
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    // The state is unsigned, so the product wraps modulo 2^64 with defined behaviour, and the
    // fixed seed gives the same list in each run. The values spread over the full 64 bits,
    // negatives included, so msgpack's variable-length integers gain little from small numbers
    // here.
    for (auto& e : x) e = static_cast<std::int64_t>(s = s * 6364136223846793005ull + 1442695040888963407ull);
    return x;
  }();
  return v;
}
// Short ASCII strings of 4 to 19 characters, as UTF-8 and as characters.
const std::vector<std::string>& strings8() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> x;
    // The largest product is 99999 * 7919 = 791892081, below the modulus, so no two strings are
    // equal. The list starts with name-0, name-7919 and name-15838 and ends with name-791892081.
    for (std::int64_t i = 0; i < kStrings; ++i) x.push_back("name-" + std::to_string(i * 7919 % 1000000000));
    return x;
  }();
  return v;
}
const std::vector<Kern::String>& strings32() {
  static const std::vector<Kern::String> v = [] {
    std::vector<Kern::String> x;
    // Copies one byte into one character, which matches decoding UTF-8 only while the strings are
    // ASCII. A name outside ASCII would make the two lists hold different text.
    for (const std::string& s : strings8()) x.emplace_back(s.begin(), s.end());
    return x;
  }();
  return v;
}
const std::map<std::int64_t, std::int64_t>& entries() {
  static const std::map<std::int64_t, std::int64_t> m = [] {
    std::map<std::int64_t, std::int64_t> x;
    // Keys rise by 37 from -1000000 to 2699963, so none repeats and the map really has kEntries
    // entries. Both signs occur: i = 27027 gives key -1 and i = 27028 gives 36.
    for (std::int64_t i = 0; i < kEntries; ++i) x.emplace(i * 37 - 1000000, i);
    return x;
  }();
  return m;
}

// ---- the family ----

template <class T>
void family_encode(benchmark::State& st, const T& x, std::int64_t n) {
  for (auto _ : st) {
    DB::LazyBytes s = DB::encode(x);
    // Keeps the compiler from dropping a result nobody reads. The value dies at the end of the
    // iteration, so freeing it is part of the measured time, as in the peers' loops.
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * n);
}

template <class T>
void family_decode(benchmark::State& st, const T& x, std::int64_t n) {
  // Encodes once outside the timed loop and joins the output into a single strict piece, so the
  // decoder meets one contiguous buffer. This is the fully buffered case that family_decode_4k is
  // compared with.
  const DB::LazyBytes whole = DB::LazyBytes({DB::LazyBytes(DB::encode(x)).toStrict()});
  for (auto _ : st) {
    T y = DB::decode<T>(whole);
    benchmark::DoNotOptimize(y);
  }
  st.SetItemsProcessed(st.iterations() * n);
}

template <class T>
void family_decode_4k(benchmark::State& st, const T& x, std::int64_t n) {
  const DB::Strict all = DB::encode(x).toStrict();
  std::vector<DB::Strict> chunks;
  // The step at the end asks for more than is left and relies on slice stopping at the end of the
  // data. For the integers, 8 + 8 * 10^6 = 8000008 bytes make 1954 chunks, the last of 520 bytes.
  // As 4096 is a multiple of 8, no integer there straddles two chunks, while strings of varying
  // length can.
  for (std::size_t i = 0; i < all.size(); i += 4096) chunks.push_back(all.slice(i, 4096));
  for (auto _ : st) {
    DB::Decoder<T> d = DB::runGetIncremental(DB::get<T>());
    // Each push consumes the decoder state and returns the next one, so d has to be assigned
    // again. The chunks themselves are not moved from, because the next iteration feeds the same
    // list.
    for (const DB::Strict& c : chunks) d = DB::pushChunk(std::move(d), c);
    // Tells the decoder that no more bytes will come. This has to follow the last chunk and
    // precede value().
    d = DB::pushEndOfInput(std::move(d));
    benchmark::DoNotOptimize(d.value());
  }
  st.SetItemsProcessed(st.iterations() * n);
}

// ---- cereal's binary archive ----

template <class T>
void cereal_encode(benchmark::State& st, const T& x, std::int64_t n) {
  for (auto _ : st) {
    std::ostringstream os;
    {
      // The inner block destroys the archive before the stream is used, which is how cereal
      // guarantees that the output is complete. cereal_decode prepares its bytes in the same way.
      cereal::BinaryOutputArchive ar(os);
      ar(x);
    }
    benchmark::DoNotOptimize(os);
  }
  st.SetItemsProcessed(st.iterations() * n);
}

template <class T>
void cereal_decode(benchmark::State& st, const T& x, std::int64_t n) {
  std::ostringstream os;
  {
    cereal::BinaryOutputArchive ar(os);
    ar(x);
  }
  const std::string bytes = os.str();
  for (auto _ : st) {
    // The stream takes its own copy of the bytes, so that copy is paid in each iteration and
    // belongs to cereal's decoding time.
    std::istringstream is(bytes);
    cereal::BinaryInputArchive ar(is);
    T y;
    ar(y);
    benchmark::DoNotOptimize(y);
  }
  st.SetItemsProcessed(st.iterations() * n);
}

// ---- msgpack-cxx ----

template <class T>
void msgpack_encode(benchmark::State& st, const T& x, std::int64_t n) {
  for (auto _ : st) {
    // Starts empty in each iteration, so growing the buffer is timed along with packing.
    msgpack::sbuffer buf;
    msgpack::pack(buf, x);
    benchmark::DoNotOptimize(buf);
  }
  st.SetItemsProcessed(st.iterations() * n);
}

template <class T>
void msgpack_decode(benchmark::State& st, const T& x, std::int64_t n) {
  msgpack::sbuffer buf;
  msgpack::pack(buf, x);
  for (auto _ : st) {
    // Decoding takes two passes: unpack builds a tree of generic objects owned by the handle, then
    // as<T>() converts that tree. The handle must stay alive until the conversion is done.
    msgpack::object_handle oh = msgpack::unpack(buf.data(), buf.size());
    T y = oh.get().as<T>();
    benchmark::DoNotOptimize(y);
  }
  st.SetItemsProcessed(st.iterations() * n);
}

// ---- the limit: a count and byte-swapped words, copied ----

void bswap_encode(benchmark::State& st) {
  const auto& x = ints();
  for (auto _ : st) {
    // Layout is an 8-byte count followed by one 8-byte word per element. The vector clears its
    // storage before the loop overwrites it, so that clearing is part of the limit's cost.
    std::vector<std::uint8_t> out(8 + 8 * x.size());
    std::uint64_t n = __builtin_bswap64(x.size());
    std::memcpy(out.data(), &n, 8);
    for (std::size_t i = 0; i < x.size(); ++i) {
      // The cast to unsigned keeps the bit pattern, so negative values survive the swap. On a
      // little-endian machine the swapped word lies in memory with its most significant byte
      // first.
      const std::uint64_t w = __builtin_bswap64(static_cast<std::uint64_t>(x[i]));
      std::memcpy(out.data() + 8 + 8 * i, &w, 8);
    }
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kInts);
}

void bswap_decode(benchmark::State& st) {
  // Reads the family's own output, so it depends on that format being a big-endian count and then
  // big-endian words. If the format changes, n and the offsets below must change with it.
  const DB::Strict all = DB::encode(ints()).toStrict();
  for (auto _ : st) {
    std::uint64_t n;
    std::memcpy(&n, all.data(), 8);
    n = __builtin_bswap64(n);
    std::vector<std::int64_t> y(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t w;
      // memcpy reads the word without asking for alignment of the source and without breaking the
      // aliasing rules.
      std::memcpy(&w, all.data() + 8 + 8 * i, 8);
      y[i] = static_cast<std::int64_t>(__builtin_bswap64(w));
    }
    benchmark::DoNotOptimize(y);
  }
  st.SetItemsProcessed(st.iterations() * kInts);
}

// The data expression is evaluated inside the registered function, before its timed loop, so an
// input is built when a benchmark first needs it and not at registration. The text after the colon
// is the same for the implementations of a case, apart from the direction.
#define CASES(what, data, n)                                                                                   \
  BENCHMARK_CAPTURE(family_encode, what, data, n)->Name("family:encode/" #what)->UseRealTime();                     \
  BENCHMARK_CAPTURE(cereal_encode, what, data, n)->Name("cereal:encode/" #what)->UseRealTime();                     \
  BENCHMARK_CAPTURE(msgpack_encode, what, data, n)->Name("msgpack:encode/" #what)->UseRealTime();                   \
  BENCHMARK_CAPTURE(family_decode, what, data, n)->Name("family:decode/" #what)->UseRealTime();                     \
  BENCHMARK_CAPTURE(family_decode_4k, what, data, n)->Name("incremental_4k:decode/" #what)->UseRealTime();          \
  BENCHMARK_CAPTURE(cereal_decode, what, data, n)->Name("cereal:decode/" #what)->UseRealTime();                     \
  BENCHMARK_CAPTURE(msgpack_decode, what, data, n)->Name("msgpack:decode/" #what)->UseRealTime();

CASES(int64_list_1000000, ints(), kInts)
BENCHMARK(bswap_encode)->Name("memcpy_bswap:encode/int64_list_1000000")->UseRealTime();
BENCHMARK(bswap_decode)->Name("memcpy_bswap:decode/int64_list_1000000")->UseRealTime();
CASES(map_100000, entries(), kEntries)

// Strings: the family's strings are characters (UTF-8 on the wire), the
// peers' are UTF-8 bytes held inline when short; the char_strings rows give
// cereal the same character strings.
BENCHMARK_CAPTURE(family_encode, s, strings32(), kStrings)->Name("family:encode/strings_100000")->UseRealTime();
// Name() replaces the name made from the function and the label s, so using s again for several
// captures does not make the rows collide.
BENCHMARK_CAPTURE(cereal_encode, s, strings8(), kStrings)->Name("cereal:encode/strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(msgpack_encode, s, strings8(), kStrings)->Name("msgpack:encode/strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(family_decode, s, strings32(), kStrings)->Name("family:decode/strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(family_decode_4k, s, strings32(), kStrings)->Name("incremental_4k:decode/strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(cereal_decode, s, strings8(), kStrings)->Name("cereal:decode/strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(msgpack_decode, s, strings8(), kStrings)->Name("msgpack:decode/strings_100000")->UseRealTime();

// The same strings as characters on both sides (cereal writes their 4-byte units).
BENCHMARK_CAPTURE(family_encode, s, strings32(), kStrings)->Name("family:encode/char_strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(cereal_encode, s, strings32(), kStrings)->Name("cereal:encode/char_strings_100000")->UseRealTime();
// Measures the same input as the family's strings_100000 row, under the suffix that the cereal row
// below also carries.
BENCHMARK_CAPTURE(family_decode, s, strings32(), kStrings)->Name("family:decode/char_strings_100000")->UseRealTime();
BENCHMARK_CAPTURE(cereal_decode, s, strings32(), kStrings)->Name("cereal:decode/char_strings_100000")->UseRealTime();

}  // namespace

FAMILY_BENCH_MAIN();
