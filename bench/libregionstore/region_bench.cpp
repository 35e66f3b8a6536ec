// A vector of short strings copied into a region, against a deep copy into a
// monotonic buffer; exported and imported, against Boost.Serialization's
// binary archive saved and loaded; the import's checks, against memcpy of the
// same bytes.
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <cstring>
#include <memory_resource>
#include <sstream>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace C = Kern::Compact;
using Data::ByteString::ByteString;

namespace {

using Words = std::vector<std::string>;

// Keeps one list per size in a static vector, so a size is built on first request and shared by
// later callers. The reference points into that vector: a call with a new size can move its
// elements, so finish with one list before asking for another size.
const Words& words(std::size_t n) {
  static std::vector<std::pair<std::size_t, Words>> made;
  for (const auto& [k, w] : made)
    if (k == n) return w;
  Words w;
  w.reserve(n);
  // 1000003 is prime, so the numbers differ for every i below it, and the largest size registered
  // here, 1000000, has no repeats. For i = 127 the product 1005713 wraps to 5710, giving
  // "word-5710"; no word exceeds 12 characters.
  for (std::size_t i = 0; i < n; ++i) w.push_back("word-" + std::to_string(i * 7919 % 1000003));
  made.emplace_back(n, std::move(w));
  return made.back().second;
}

struct Exported {
  C::SerializedCompact<Words> list;
  std::vector<ByteString> blocks;
};
// Collects everything inside the callback and returns it through withSerializedCompact. Entry i of
// blocks comes from entry i of the block list, and the imports below are given the two together.
Exported exportWords(const C::Compact<Words>& c) {
  return C::withSerializedCompact(c, [](const C::SerializedCompact<Words>& s) {
    Exported e{s, {}};
    for (const auto& [address, size] : s.serializedCompactBlockList)
      e.blocks.emplace_back(std::span<const std::uint8_t>(address, size));
    return e;
  });
}

void family_compact(benchmark::State& st) {
  const Words& w = words(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st) {
    auto c = C::compact(w);
    benchmark::DoNotOptimize(c.root());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void pmr_compact(benchmark::State& st) {
  const Words& w = words(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st) {
    std::pmr::monotonic_buffer_resource arena(31268);
    std::pmr::vector<std::pmr::string> copy(&arena);
    // A monotonic buffer does not reuse freed memory, so growing step by step would leave each
    // outgrown array behind in the arena.
    copy.reserve(w.size());
    // The vector hands its arena to each string it constructs, so a string too long for its
    // internal buffer would allocate there too.
    for (const std::string& s : w) copy.emplace_back(s);
    benchmark::DoNotOptimize(copy.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

// Blocks out as byte strings, then a checked import.
void family_export_import(benchmark::State& st) {
  const auto c = C::compact(words(static_cast<std::size_t>(st.range(0))));
  for (auto _ : st) {
    const Exported e = exportWords(c);
    auto back = C::importCompactByteStrings(e.list, e.blocks);
    benchmark::DoNotOptimize(back->root());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void boost_export_import(benchmark::State& st) {
  const Words& w = words(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st) {
    std::stringstream buf;
    {
      // The inner scope destroys the output archive before reading starts, so whatever it writes
      // on closing is already in buf.
      boost::archive::binary_oarchive out(buf);
      out << w;
    }
    Words back;
    {
      boost::archive::binary_iarchive in(buf);
      in >> back;
    }
    benchmark::DoNotOptimize(back.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

// The import alone (blocks allocated, filled and checked), against copying
// the same bytes.
void family_import(benchmark::State& st) {
  // Compacting and exporting happen once, before the timed loop.
  const Exported e = exportWords(C::compact(words(static_cast<std::size_t>(st.range(0)))));
  for (auto _ : st) {
    auto back = C::importCompactByteStrings(e.list, e.blocks);
    benchmark::DoNotOptimize(back->root());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void memcpy_import(benchmark::State& st) {
  const Exported e = exportWords(C::compact(words(static_cast<std::size_t>(st.range(0)))));
  for (auto _ : st) {
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    for (const ByteString& b : e.blocks) {
      // Plain new[] leaves the bytes uninitialised, so no zero fill is timed on top of the copy.
      blocks.emplace_back(new std::uint8_t[b.size()]);
      std::memcpy(blocks.back().get(), b.data(), b.size());
    }
    benchmark::DoNotOptimize(blocks.back().get());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

}  // namespace

// The text after the colon is the same for the two rivals of a case.
#define REGION_BENCH(fn, name) \
  BENCHMARK(fn)->Name(name)->Arg(10)->Arg(1000)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond)
REGION_BENCH(family_compact, "family:compact_strings");
REGION_BENCH(pmr_compact, "pmr:compact_strings");
REGION_BENCH(family_export_import, "family:export_import_strings");
REGION_BENCH(boost_export_import, "boost_serialization:export_import_strings");
REGION_BENCH(family_import, "family:import_check_strings");
REGION_BENCH(memcpy_import, "memcpy:import_check_strings");

FAMILY_BENCH_MAIN();
