// The hashes of libdigestval and libmixhash side by side with their peers.
//
// Murmur (byte strings of 8 B, 64 B, 4 KiB, 1 MiB): the family's incremental
// hashes against a plain loop of the same algorithm written here (tag, one
// step per byte, finalisation: the limit), and xxHash's XXH64 and XXH3,
// which hash the same bytes by another algorithm (reported for scale).
// Structural hashing: a vector of 64-bit integers and a pair of an integer
// and a short string against absl::Hash of the same objects.
#include <Data/Digest/Murmur32.hpp>
#include <Data/Digest/Murmur64.hpp>
#include <Data/Hash.hpp>
#include <absl/hash/hash.h>
#include <xxhash.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ratio.hpp"

namespace {

namespace BS = Data::ByteString;

BS::ByteString bytes(std::size_t n) {
  std::mt19937_64 rng(n);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return BS::ByteString(v);
}

// The algorithm as written down: tag 8, then per byte k1 = k*m,
// k2 = k1 ^ (k1 >> r), k3 = k2*m, h = (h*m) ^ k3; then the avalanche.
template <class W, W M, int R, int F1, int F2>
W referenceLoop(const std::uint8_t* p, std::size_t n, W h) {
  auto step = [](W k, W s) {
    W k1 = k * M;
    W k2 = k1 ^ (k1 >> R);
    W k3 = k2 * M;
    return (s * M) ^ k3;
  };
  h = step(8, h);
  for (std::size_t i = 0; i < n; ++i) h = step(p[i], h);
  h ^= h >> F1;
  h *= M;
  return h ^ (h >> F2);
}

template <class F>
void run(benchmark::State& state, F f) {
  const BS::ByteString s = bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto r = f(s);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

#define SIZES ->Arg(8)->Arg(64)->Arg(4096)->Arg(1 << 20)

void family_murmur64(benchmark::State& st) {
  run(st, [](const BS::ByteString& s) { return Data::Digest::Murmur64::hash64(s); });
}
void reference_murmur64(benchmark::State& st) {
  run(st, [](const BS::ByteString& s) {
    return referenceLoop<std::uint64_t, 0xc6a4a7935bd1e995ULL, 47, 47, 47>(s.data(), s.size(), 0xdeadbeef);
  });
}
void family_murmur32(benchmark::State& st) {
  run(st, [](const BS::ByteString& s) { return Data::Digest::Murmur32::hash32(s); });
}
void reference_murmur32(benchmark::State& st) {
  run(st, [](const BS::ByteString& s) {
    return referenceLoop<std::uint32_t, 0x5bd1e995u, 24, 13, 15>(s.data(), s.size(), 0xdeadbeefu);
  });
}
void xxh64_bytes(benchmark::State& st) {
  run(st, [](const BS::ByteString& s) { return XXH64(s.data(), s.size(), 0); });
}
void xxh3_bytes(benchmark::State& st) {
  run(st, [](const BS::ByteString& s) { return XXH3_64bits(s.data(), s.size()); });
}

BENCHMARK(family_murmur64)->Name("family:murmur64") SIZES;
BENCHMARK(reference_murmur64)->Name("reference_loop:murmur64") SIZES;
BENCHMARK(xxh64_bytes)->Name("xxh64:murmur64") SIZES;
BENCHMARK(xxh3_bytes)->Name("xxh3:murmur64") SIZES;
BENCHMARK(family_murmur32)->Name("family:murmur32") SIZES;
BENCHMARK(reference_murmur32)->Name("reference_loop:murmur32") SIZES;
BENCHMARK(xxh64_bytes)->Name("xxh64:murmur32") SIZES;
BENCHMARK(xxh3_bytes)->Name("xxh3:murmur32") SIZES;

std::vector<std::int64_t> ints(std::size_t n) {
  std::mt19937_64 rng(n);
  std::vector<std::int64_t> v(n);
  for (auto& x : v) x = static_cast<std::int64_t>(rng());
  return v;
}

template <class F>
void vec(benchmark::State& state, F f) {
  const auto v = ints(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto r = f(v);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
void family_vector(benchmark::State& st) {
  vec(st, [](const std::vector<std::int64_t>& v) { return Data::Hash::hash(v); });
}
void absl_vector(benchmark::State& st) {
  vec(st, [](const std::vector<std::int64_t>& v) { return absl::Hash<std::vector<std::int64_t>>{}(v); });
}
BENCHMARK(family_vector)->Name("family:vector_int64")->Arg(16)->Arg(1000);
BENCHMARK(absl_vector)->Name("absl_hash:vector_int64")->Arg(16)->Arg(1000);

using Pair = std::tuple<std::int64_t, Kern::String>;
template <class F>
void tup(benchmark::State& state, F f) {
  const Pair p{123456789, U"key-04711"};
  for (auto _ : state) {
    auto r = f(p);
    benchmark::DoNotOptimize(r);
  }
}
void family_tuple(benchmark::State& st) {
  tup(st, [](const Pair& p) { return Data::Hash::hash(p); });
}
void absl_tuple(benchmark::State& st) {
  tup(st, [](const Pair& p) { return absl::Hash<Pair>{}(p); });
}
BENCHMARK(family_tuple)->Name("family:int_and_short_string");
BENCHMARK(absl_tuple)->Name("absl_hash:int_and_short_string");

}  // namespace

FAMILY_BENCH_MAIN();
