// The classic random interface over pure generators: random and randomR give
// a value and the next generator; randoms and randomRs give endless input
// ranges that draw only as they are advanced. Also the process-wide standard
// generator. None of these generators is fit for keys, tokens or secrets.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Data/ByteString.hpp>
#include <System/Random/Internal.hpp>
#include <System/Random/Internal/Endless.hpp>
#include <System/Random/SplitMix/Shared.hpp>

namespace System::Random {

// Specialise with static randomR(lo, hi, g) and random(g) (templates over the
// generator); either may be left out where Uniform or UniformRange gives it.
template <class T, class = void>
struct RandomImpl {};

namespace detail {
struct AnyGen;
template <class T, class G>
concept HasRandomSlot = requires(const G& g) {
  { RandomImpl<T>::template random<G>(g) } -> std::same_as<std::pair<T, G>>;
};
template <class T, class G>
concept HasRandomRSlot = requires(const T& a, const G& g) {
  { RandomImpl<T>::template randomR<G>(a, a, g) } -> std::same_as<std::pair<T, G>>;
};
}  // namespace detail

// Through the handle over the pure generator.
template <class T, RandomGen G>
[[nodiscard]] std::pair<T, G> uniform(const G& g) {
  return runStateGen(g, [](StateGenM<G>& h) { return Uniform<T>::uniformM(h); });
}
template <class T, RandomGen G>
[[nodiscard]] std::pair<T, G> uniformR(const T& lo, const std::type_identity_t<T>& hi, const G& g) {
  return runStateGen(g, [&](StateGenM<G>& h) { return UniformRange<T>::uniformRM(lo, hi, h); });
}

template <class T, RandomGen G>
[[nodiscard]] std::pair<T, G> random(const G& g) {
  if constexpr (detail::HasRandomSlot<T, G>)
    return RandomImpl<T>::template random<G>(g);
  else
    return uniform<T>(g);
}
template <class T, RandomGen G>
[[nodiscard]] std::pair<T, G> randomR(const T& lo, const std::type_identity_t<T>& hi, const G& g) {
  if constexpr (detail::HasRandomRSlot<T, G>)
    return RandomImpl<T>::template randomR<G>(lo, hi, g);
  else
    return uniformR<T>(lo, hi, g);
}
template <class T, RandomGen G>
[[nodiscard]] std::pair<T, G> randomR(const std::pair<T, T>& range, const G& g) {
  return randomR<T>(range.first, range.second, g);
}

namespace detail {
template <class T>
struct RandomStep {
  template <class G>
  std::pair<T, G> operator()(const G& g) const {
    return random<T>(g);
  }
};
template <class T>
struct RandomRStep {
  T lo, hi;
  template <class G>
  std::pair<T, G> operator()(const G& g) const {
    return randomR<T>(lo, hi, g);
  }
};
}  // namespace detail

template <class T, RandomGen G>
[[nodiscard]] Endless<T, G, detail::RandomStep<T>> randoms(const G& g) {
  return {g, detail::RandomStep<T>{}};
}
template <class T, RandomGen G>
[[nodiscard]] Endless<T, G, detail::RandomRStep<T>> randomRs(const T& lo, const std::type_identity_t<T>& hi,
                                                            const G& g) {
  return {g, detail::RandomRStep<T>{lo, hi}};
}
template <class T, RandomGen G>
[[nodiscard]] auto randomRs(const std::pair<T, T>& range, const G& g) {
  return randomRs<T>(range.first, range.second, g);
}

// n bytes (none for n <= 0) from one genShortByteString.
template <RandomGen G>
[[nodiscard]] std::pair<Data::ByteString::ByteString, G> genByteString(std::int64_t n, const G& g) {
  auto [s, g1] = genShortByteString(n, g);
  return {Data::ByteString::ByteString(std::span<const std::uint8_t>(s)), g1};
}

// n bytes (none for n <= 0) through a handle.
template <StatefulGen H>
Data::ByteString::ByteString uniformByteStringM(std::int64_t n, H& h) {
  const ShortByteString s = uniformShortByteString(n, h);
  return Data::ByteString::ByteString(std::span<const std::uint8_t>(s));
}

// ---- implementations -----------------------------------------------------------------

// 1 minus the unit value: in [0, 1], a zero word giving 1.
template <class F>
struct RandomImpl<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  template <class G>
  static std::pair<F, G> random(const G& g) {
    if constexpr (std::is_same_v<F, float>) {
      auto [w, g1] = genWord32(g);
      return {1.0f - float(w) / 4294967296.0f, g1};
    } else {
      auto [w, g1] = genWord64(g);
      return {1.0 - double(w) / 18446744073709551616.0, g1};
    }
  }
};
template <class U, int Tag>
struct RandomImpl<CNum<U, Tag>, std::enable_if_t<std::is_floating_point_v<U>>> {
  template <class G>
  static std::pair<CNum<U, Tag>, G> random(const G& g) {
    auto [x, g1] = RandomImpl<U>::template random<G>(g);
    return {CNum<U, Tag>{x}, g1};
  }
};

// One genWord64 read as a signed word.
template <>
struct RandomImpl<Kern::Num::Integer> {
  template <class G>
  static std::pair<Kern::Num::Integer, G> random(const G& g) {
    auto [w, g1] = genWord64(g);
    return {Kern::Num::Integer(std::int64_t(w)), g1};
  }
};

// Tuples: component by component, the first drawn first; ranges component-wise.
template <class... A>
struct RandomImpl<std::tuple<A...>, std::enable_if_t<(sizeof...(A) >= 2 && sizeof...(A) <= 7)>> {
  template <class G>
  static std::pair<std::tuple<A...>, G> random(const G& g) {
    G cur = g;
    // Braced initialisation runs its elements in order.
    std::tuple<A...> t{take(System::Random::random<A>(cur), cur)...};
    return {std::move(t), cur};
  }
  template <class G>
  static std::pair<std::tuple<A...>, G> randomR(const std::tuple<A...>& lo, const std::tuple<A...>& hi, const G& g) {
    return rangeAt(lo, hi, g, std::index_sequence_for<A...>{});
  }

 private:
  template <class X, class G>
  static X take(std::pair<X, G> r, G& cur) {
    cur = std::move(r.second);
    return std::move(r.first);
  }
  template <class G, std::size_t... I>
  static std::pair<std::tuple<A...>, G> rangeAt(const std::tuple<A...>& lo, const std::tuple<A...>& hi, const G& g,
                                                std::index_sequence<I...>) {
    G cur = g;
    std::tuple<A...> t{take(System::Random::randomR<A>(std::get<I>(lo), std::get<I>(hi), cur), cur)...};
    return {std::move(t), cur};
  }
};
template <class A, class B>
struct RandomImpl<std::pair<A, B>> {
  template <class G>
  static std::pair<std::pair<A, B>, G> random(const G& g) {
    auto [a, g1] = System::Random::random<A>(g);
    auto [b, g2] = System::Random::random<B>(g1);
    return {std::pair<A, B>(std::move(a), std::move(b)), g2};
  }
  template <class G>
  static std::pair<std::pair<A, B>, G> randomR(const std::pair<A, B>& lo, const std::pair<A, B>& hi, const G& g) {
    auto [a, g1] = System::Random::randomR<A>(lo.first, hi.first, g);
    auto [b, g2] = System::Random::randomR<B>(lo.second, hi.second, g1);
    return {std::pair<A, B>(std::move(a), std::move(b)), g2};
  }
};

// ---- the process-wide standard generator -------------------------------------------

// Created and seeded once from the system as the library loads (so that no
// fork lands inside its initialisation); reads, writes and updates are each
// indivisible.
[[nodiscard]] Shared<StdGen>& theStdGen();

// A fresh generator seeded from the system; the shared one is not touched.
[[nodiscard]] StdGen initStdGen();
void setStdGen(StdGen g);
[[nodiscard]] StdGen getStdGen();
// Split off the shared generator, which keeps the first half.
StdGen newStdGen();

// f: StdGen -> (A, StdGen), run in one indivisible update of the shared generator.
template <class F>
auto getStdRandom(F&& f) {
  return theStdGen().modify(std::forward<F>(f));
}
template <class T>
T randomRIO(const T& lo, const std::type_identity_t<T>& hi) {
  return getStdRandom([&](const StdGen& g) { return randomR<T>(lo, hi, g); });
}
template <class T>
T randomIO() {
  return getStdRandom([](const StdGen& g) { return random<T>(g); });
}

}  // namespace System::Random
