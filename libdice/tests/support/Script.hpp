// Generators that replay given words, so that tests fix every draw.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <System/Random/Internal.hpp>

namespace DiceTest {

// A handle whose every draw, of any width, is the next word (narrowed).
struct Script {
  std::vector<std::uint64_t> words;
  std::size_t pos = 0;

  std::uint64_t take() {
    if (pos >= words.size()) throw std::runtime_error("script exhausted");
    return words[pos++];
  }
  std::uint8_t uniformWord8() { return std::uint8_t(take()); }
  std::uint16_t uniformWord16() { return std::uint16_t(take()); }
  std::uint32_t uniformWord32() { return std::uint32_t(take()); }
  std::uint64_t uniformWord64() { return take(); }
};

// A handle with only 32-bit draws: the other widths come from the defaults.
struct Script32 {
  std::vector<std::uint32_t> words;
  std::size_t pos = 0;
  std::uint32_t uniformWord32() {
    if (pos >= words.size()) throw std::runtime_error("script exhausted");
    return words[pos++];
  }
};

// A pure generator that replays words of one width through one slot; the
// position is its state, so old generators replay from where they were.
template <int Kind>
struct Replay {
  std::shared_ptr<const std::vector<std::uint64_t>> words;
  std::size_t pos = 0;
  std::int64_t lo = INT64_MIN, hi = INT64_MAX;

  static Replay of(std::vector<std::uint64_t> ws) {
    return Replay{std::make_shared<const std::vector<std::uint64_t>>(std::move(ws))};
  }
  std::pair<std::uint64_t, Replay> take() const {
    if (pos >= words->size()) throw std::runtime_error("script exhausted");
    Replay n = *this;
    ++n.pos;
    return {(*words)[pos], n};
  }
};
using ReplayNext = Replay<0>;
using Replay32 = Replay<1>;
using Replay64 = Replay<2>;

}  // namespace DiceTest

template <>
struct System::Random::RandomGenImpl<DiceTest::ReplayNext> {
  using G = DiceTest::ReplayNext;
  static std::pair<std::int64_t, G> next(const G& g) {
    auto [w, n] = g.take();
    return {std::int64_t(w), n};
  }
  static std::pair<std::int64_t, std::int64_t> genRange(const G& g) { return {g.lo, g.hi}; }
  static std::pair<G, G> split(const G& g) { return {g, g}; }
};
template <>
struct System::Random::RandomGenImpl<DiceTest::Replay32> {
  using G = DiceTest::Replay32;
  static std::pair<std::uint32_t, G> genWord32(const G& g) {
    auto [w, n] = g.take();
    return {std::uint32_t(w), n};
  }
  static std::pair<G, G> split(const G& g) { return {g, g}; }
};
template <>
struct System::Random::RandomGenImpl<DiceTest::Replay64> {
  using G = DiceTest::Replay64;
  static std::pair<std::uint64_t, G> genWord64(const G& g) { return g.take(); }
  static std::pair<std::int64_t, std::int64_t> genRange(const G& g) { return {g.lo, g.hi}; }
  static std::pair<G, G> split(const G& g) { return {g, g}; }
};
