// The index interface: types that name the positions of an array between a
// lower and an upper bound, both inclusive.
//
// Ix<I> gives, over bounds (l, u): range (the indices in ascending offset
// order), index (the zero-based offset of an index, or the index failure;
// an offset past 2^63 - 1 raises rangeSize's error),
// inRange, rangeSize (0 for an empty range) and unsafeIndex (the offset,
// unchecked). Given for the machine integers, Char, Bool, Ordering, the
// unit and pairs and triples of index types (row-major).
#pragma once

#include <Kern/Ordering.hpp>

#include <concepts>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Kern {

template <class I>
using Bounds = std::pair<I, I>;

template <class I, class = void>
struct Ix;

template <class I>
concept IxType = requires(const Bounds<I>& b, const I& i) {
  { Ix<I>::rangeSize(b) } -> std::convertible_to<std::int64_t>;
  { Ix<I>::index(b, i) } -> std::convertible_to<std::int64_t>;
  { Ix<I>::inRange(b, i) } -> std::convertible_to<bool>;
  { Ix<I>::unsafeIndex(b, i) } -> std::convertible_to<std::int64_t>;
  Ix<I>::range(b);
};

namespace detail {
// "Ix.index: index out of range" for the scalar index types.
[[noreturn]] void ixIndexError();
// "Ix.rangeSize: range too large for Int": a range with 2^63 or more indices
// has no machine-integer size, and a wrapped size would let an array trust
// a block far smaller than its bounds say.
[[noreturn]] void ixSizeOverflow();

// The size of a range whose last offset is `last`, exact or the overflow error.
[[nodiscard]] inline std::int64_t ixSizeFromLast(std::uint64_t last) {
  if (last >= static_cast<std::uint64_t>(INT64_MAX)) [[unlikely]]
    ixSizeOverflow();
  return static_cast<std::int64_t>(last) + 1;
}

template <class T>
inline constexpr bool isIxScalar = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, char32_t>;
}  // namespace detail

// Machine integers and Char: consecutive values.
template <class T>
struct Ix<T, std::enable_if_t<detail::isIxScalar<T>>> {
  [[nodiscard]] static bool inRange(const Bounds<T>& b, T i) noexcept { return b.first <= i && i <= b.second; }
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<T>& b, T i) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(i) - static_cast<std::uint64_t>(b.first));
  }
  [[nodiscard]] static std::int64_t index(const Bounds<T>& b, T i) {
    if (!inRange(b, i)) [[unlikely]]
      detail::ixIndexError();
    // Past 2^63 - 1 the offset has no machine integer: the size error, as
    // the tuple forms give, rather than a wrapped (negative) offset.
    if constexpr (sizeof(T) >= sizeof(std::int64_t))
      if (static_cast<std::uint64_t>(i) - static_cast<std::uint64_t>(b.first) > static_cast<std::uint64_t>(INT64_MAX))
        [[unlikely]] detail::ixSizeOverflow();
    return unsafeIndex(b, i);
  }
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<T>& b) {
    if (b.second < b.first) return 0;
    return detail::ixSizeFromLast(static_cast<std::uint64_t>(b.second) - static_cast<std::uint64_t>(b.first));
  }
  [[nodiscard]] static std::vector<T> range(const Bounds<T>& b) {
    std::vector<T> out;
    if (b.second < b.first) return out;
    out.reserve(static_cast<std::size_t>(rangeSize(b)));
    for (T i = b.first;; ++i) {
      out.push_back(i);
      if (i == b.second) break;
    }
    return out;
  }
};

namespace detail {
// The index types with a few values: through their position.
template <class T, class Pos, class Val>
struct IxEnum {
  [[nodiscard]] static bool inRange(const Bounds<T>& b, T i) noexcept {
    return Pos{}(b.first) <= Pos{}(i) && Pos{}(i) <= Pos{}(b.second);
  }
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<T>& b, T i) noexcept { return Pos{}(i) - Pos{}(b.first); }
  [[nodiscard]] static std::int64_t index(const Bounds<T>& b, T i) {
    if (!inRange(b, i)) [[unlikely]]
      ixIndexError();
    return unsafeIndex(b, i);
  }
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<T>& b) noexcept {
    return Pos{}(b.second) < Pos{}(b.first) ? 0 : Pos{}(b.second) - Pos{}(b.first) + 1;
  }
  [[nodiscard]] static std::vector<T> range(const Bounds<T>& b) {
    std::vector<T> out;
    for (std::int64_t p = Pos{}(b.first); p <= Pos{}(b.second); ++p) out.push_back(Val{}(p));
    return out;
  }
};
struct BoolPos {
  std::int64_t operator()(bool b) const noexcept { return b ? 1 : 0; }
};
struct BoolVal {
  bool operator()(std::int64_t p) const noexcept { return p != 0; }
};
struct OrdPos {
  std::int64_t operator()(Ordering o) const noexcept { return static_cast<std::int64_t>(o) + 1; }
};
struct OrdVal {
  Ordering operator()(std::int64_t p) const noexcept { return static_cast<Ordering>(p - 1); }
};
}  // namespace detail

template <>
struct Ix<bool> : detail::IxEnum<bool, detail::BoolPos, detail::BoolVal> {};
template <>
struct Ix<Ordering> : detail::IxEnum<Ordering, detail::OrdPos, detail::OrdVal> {};

template <>
struct Ix<std::monostate> {
  [[nodiscard]] static bool inRange(const Bounds<std::monostate>&, std::monostate) noexcept { return true; }
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<std::monostate>&, std::monostate) noexcept { return 0; }
  [[nodiscard]] static std::int64_t index(const Bounds<std::monostate>&, std::monostate) noexcept { return 0; }
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<std::monostate>&) noexcept { return 1; }
  [[nodiscard]] static std::vector<std::monostate> range(const Bounds<std::monostate>&) { return {std::monostate{}}; }
};

namespace detail {
// Tuples of index types, the last component varying fastest.
template <class Tup, std::size_t... K>
struct IxTuple {
  template <std::size_t J>
  using C = std::tuple_element_t<J, Tup>;
  template <std::size_t J>
  static Bounds<C<J>> part(const Bounds<Tup>& b) {
    return {std::get<J>(b.first), std::get<J>(b.second)};
  }
  [[nodiscard]] static bool inRange(const Bounds<Tup>& b, const Tup& i) {
    return (Ix<C<K>>::inRange(part<K>(b), std::get<K>(i)) && ...);
  }
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<Tup>& b, const Tup& i) {
    std::int64_t k = 0;
    ((k = k * Ix<C<K>>::rangeSize(part<K>(b)) + Ix<C<K>>::unsafeIndex(part<K>(b), std::get<K>(i))), ...);
    return k;
  }
  // Checked, unlike unsafeIndex: the bounds need not belong to an array,
  // so their size may not fit.
  [[nodiscard]] static std::int64_t index(const Bounds<Tup>& b, const Tup& i) {
    if (!inRange(b, i)) [[unlikely]]
      ixIndexError();
    std::int64_t k = 0;
    bool over = false;
    ((over |= __builtin_mul_overflow(k, Ix<C<K>>::rangeSize(part<K>(b)), &k),
      over |= __builtin_add_overflow(k, Ix<C<K>>::unsafeIndex(part<K>(b), std::get<K>(i)), &k)),
     ...);
    if (over) [[unlikely]]
      ixSizeOverflow();
    return k;
  }
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<Tup>& b) {
    std::int64_t n = 1;
    bool over = false;
    ((over |= __builtin_mul_overflow(n, Ix<C<K>>::rangeSize(part<K>(b)), &n)), ...);
    if (over) [[unlikely]]
      ixSizeOverflow();
    return n;
  }
  [[nodiscard]] static std::vector<Tup> range(const Bounds<Tup>& b) {
    std::vector<Tup> out;
    if (rangeSize(b) <= 0) return out;
    std::tuple<std::vector<C<K>>...> parts{Ix<C<K>>::range(part<K>(b))...};
    std::size_t pos[sizeof...(K)] = {};
    for (;;) {
      out.push_back(Tup{std::get<K>(parts)[pos[K]]...});
      std::size_t j = sizeof...(K);
      std::size_t sizes[] = {std::get<K>(parts).size()...};
      while (j > 0) {
        --j;
        if (++pos[j] < sizes[j]) break;
        pos[j] = 0;
        if (j == 0) return out;
      }
    }
  }
};
template <class Tup, class Seq>
struct IxTupleOf;
template <class Tup, std::size_t... K>
struct IxTupleOf<Tup, std::index_sequence<K...>> {
  using type = IxTuple<Tup, K...>;
};
}  // namespace detail

template <class A, class B>
struct Ix<std::pair<A, B>> : detail::IxTupleOf<std::pair<A, B>, std::index_sequence<0, 1>>::type {};
template <class... A>
requires(sizeof...(A) >= 2) struct Ix<std::tuple<A...>>
    : detail::IxTupleOf<std::tuple<A...>, std::index_sequence_for<A...>>::type {};

// The free front ends.
template <IxType I>
[[nodiscard]] std::vector<I> range(const Bounds<I>& b) {
  return Ix<I>::range(b);
}
template <IxType I>
[[nodiscard]] std::int64_t index(const Bounds<I>& b, const std::type_identity_t<I>& i) {
  return Ix<I>::index(b, i);
}
template <IxType I>
[[nodiscard]] bool inRange(const Bounds<I>& b, const std::type_identity_t<I>& i) {
  return Ix<I>::inRange(b, i);
}
template <IxType I>
[[nodiscard]] std::int64_t rangeSize(const Bounds<I>& b) {
  return Ix<I>::rangeSize(b);
}

}  // namespace Kern
