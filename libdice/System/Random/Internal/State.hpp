// Pure generators behind a handle: StateGenM draws from a generator held as
// the state of one run, each draw replacing the state with the generator its
// pure draw returned.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <Kern/Show.hpp>
#include <System/Random/Internal/Gen.hpp>

namespace System::Random {

// The snapshot of a pure generator.
template <class G>
struct StateGen {
  G unStateGen;
  friend bool operator==(const StateGen& a, const StateGen& b) requires std::equality_comparable<G> {
    return a.unStateGen == b.unStateGen;
  }
  friend auto operator<=>(const StateGen& a, const StateGen& b) requires std::three_way_comparable<G> {
    return a.unStateGen <=> b.unStateGen;
  }
};

namespace detail {
// The pure-generator slots of a one-field wrapper W of a generator G: each is
// G's, generators in results wrapped again. W names its field through
// Unwrap<W>::get.
template <class W>
struct Unwrap;

template <class W, class G>
struct WrappedGenImpl {
  template <class A>
  static std::pair<A, W> wrap(std::pair<A, G> r) {
    return {std::move(r.first), W{r.second}};
  }
  static const G& in(const W& w) { return Unwrap<W>::get(w); }
  static std::pair<std::int64_t, W> next(const W& g) { return wrap(System::Random::next(in(g))); }
  static std::pair<std::uint8_t, W> genWord8(const W& g) { return wrap(System::Random::genWord8(in(g))); }
  static std::pair<std::uint16_t, W> genWord16(const W& g) { return wrap(System::Random::genWord16(in(g))); }
  static std::pair<std::uint32_t, W> genWord32(const W& g) { return wrap(System::Random::genWord32(in(g))); }
  static std::pair<std::uint64_t, W> genWord64(const W& g) { return wrap(System::Random::genWord64(in(g))); }
  static std::pair<std::uint32_t, W> genWord32R(std::uint32_t m, const W& g) {
    return wrap(System::Random::genWord32R(m, in(g)));
  }
  static std::pair<std::uint64_t, W> genWord64R(std::uint64_t m, const W& g) {
    return wrap(System::Random::genWord64R(m, in(g)));
  }
  static std::pair<ShortByteString, W> genShortByteString(std::int64_t n, const W& g) {
    return wrap(System::Random::genShortByteString(n, in(g)));
  }
  static std::pair<std::int64_t, std::int64_t> genRange(const W& g) { return System::Random::genRange(in(g)); }
  static std::pair<W, W> split(const W& g) {
    auto [a, b] = System::Random::split(in(g));
    return {W{a}, W{b}};
  }
};

template <class G>
struct Unwrap<StateGen<G>> {
  static const G& get(const StateGen<G>& w) { return w.unStateGen; }
};
}  // namespace detail

template <RandomGen G>
struct RandomGenImpl<StateGen<G>> : detail::WrappedGenImpl<StateGen<G>, G> {};

template <class G>
void rnf(const StateGen<G>& g) {
  rnf(g.unStateGen);
}

// The handle: every draw is one pure draw on the state.
template <RandomGen G>
class StateGenM {
 public:
  explicit StateGenM(G& state) noexcept : state_(&state) {}

  [[nodiscard]] G& state() const noexcept { return *state_; }

  std::uint8_t uniformWord8() { return take(genWord8(*state_)); }
  std::uint16_t uniformWord16() { return take(genWord16(*state_)); }
  std::uint32_t uniformWord32() { return take(genWord32(*state_)); }
  std::uint64_t uniformWord64() { return take(genWord64(*state_)); }
  std::uint32_t uniformWord32R(std::uint32_t r) { return take(genWord32R(r, *state_)); }
  std::uint64_t uniformWord64R(std::uint64_t r) { return take(genWord64R(r, *state_)); }
  ShortByteString uniformShortByteString(std::int64_t n) { return take(genShortByteString(n, *state_)); }

 private:
  template <class A>
  A take(std::pair<A, G> r) {
    *state_ = r.second;
    return std::move(r.first);
  }
  G* state_;
};

// f(handle) run from g: (result, final generator). g itself is unchanged.
namespace detail {
// f(handle H over a local copy of g): (result, final generator).
template <class H, class G, class F>
auto runLocal(const G& g, F&& f) {
  G state = g;
  H h(state);
  auto r = std::forward<F>(f)(h);
  return std::pair<decltype(r), G>{std::move(r), state};
}
}  // namespace detail

template <RandomGen G, class F>
[[nodiscard]] auto runStateGen(const G& g, F&& f) {
  return detail::runLocal<StateGenM<G>>(g, std::forward<F>(f));
}
template <RandomGen G, class F>
[[nodiscard]] auto runStateGen_(const G& g, F&& f) {
  return runStateGen(g, std::forward<F>(f)).first;
}

// The first half of a split of the state; the state keeps the second.
template <RandomGen G>
G splitGen(StateGenM<G>& h) {
  auto [a, b] = split(h.state());
  h.state() = b;
  return a;
}

template <RandomGen G>
[[nodiscard]] StateGen<G> freezeGen(const StateGenM<G>& h) {
  return StateGen<G>{h.state()};
}
// Replaces the state with the snapshot's generator.
template <RandomGen G>
StateGenM<G> thawGen(const StateGen<G>& s, StateGenM<G>& h) {
  h.state() = s.unStateGen;
  return h;
}

}  // namespace System::Random

namespace Kern {
template <class G>
struct Show<System::Random::StateGen<G>> : ShowDefaults<System::Random::StateGen<G>> {
  static void showsPrec(int d, const System::Random::StateGen<G>& g, String& out) {
    showRecord(d, "StateGen", out, recordField("unStateGen", g.unStateGen));
  }
};
}  // namespace Kern

namespace System::Random {
template <class G>
std::ostream& operator<<(std::ostream& os, const StateGen<G>& g) {
  return Kern::showTo(os, g);
}
}  // namespace System::Random
