// What the 32-bit and the 64-bit incremental hashes share: the mixing step
// and the finalisation over one word width, the byte loops, and the rules of
// the standard types, written once over a flavour that names the width's
// hash type, its interface and its Int and Integer steps.
//
// A flavour F gives
//   Word, Hash                 the word type and the state type
//   step(k, h)                 one mixing step of the word k into h
//   addInt(x, h)               the step(s) of a signed 64-bit value
//   addInteger(n, h)           the steps of an Integer (in the library)
//   add(x, h)                  the width's interface applied to x
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {
class Integer;
class Natural;
}  // namespace Kern::Num

namespace Data::Digest::detail {

// MurmurHash2's word step and avalanche for one width: multiplier M, mixing
// shift R, finalisation shifts F1 and F2, all arithmetic wrapping.
template <class W, W M, int R, int F1, int F2>
struct Mixer {
  static_assert(std::is_unsigned_v<W> && sizeof(W) >= sizeof(unsigned));
  static constexpr W mix(W k) noexcept {
    k *= M;
    k ^= k >> R;
    return k * M;
  }
  // The hash is multiplied before the mixed word is xored in.
  static constexpr W step(W k, W h) noexcept { return (h * M) ^ mix(k); }
  static constexpr W finalise(W h) noexcept {
    h ^= h >> F1;
    h *= M;
    return h ^ (h >> F2);
  }

  static constexpr std::array<W, 256> mixedBytes = [] {
    std::array<W, 256> t{};
    for (unsigned b = 0; b < 256; ++b) t[b] = mix(W(b));
    return t;
  }();

  // One step per byte, first to last, the reference form.
  static W addBytesBytewise(const std::uint8_t* p, std::size_t n, W h) noexcept {
    for (std::size_t i = 0; i < n; ++i) h = step(W(p[i]), h);
    return h;
  }
  // The same steps: eight bytes read at a time and each byte's mixed word
  // taken from a table, so only the multiply and xor on h stay in the chain.
  static W addBytes(const std::uint8_t* p, std::size_t n, W h) noexcept {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
      for (int j = 0; j < 8; ++j, w >>= 8) h = (h * M) ^ mixedBytes[w & 0xFF];
    }
    for (; i < n; ++i) h = (h * M) ^ mixedBytes[p[i]];
    return h;
  }
};

// The rules of the standard types; the primary has none, so a type without
// a rule does not satisfy the interface.
template <class F, class T, class = void>
struct Rules {};

template <class T>
inline constexpr bool isMachineWord =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// The width's own word (every unsigned type of its size): one step.
template <class F, class T>
struct Rules<F, T,
             std::enable_if_t<isMachineWord<T> && std::is_unsigned_v<T> && sizeof(T) == sizeof(typename F::Word)>> {
  static constexpr typename F::Hash hashAdd(T w, typename F::Hash h) noexcept { return F::step(w, h); }
};

// Int (every signed 64-bit type).
template <class F, class T>
struct Rules<F, T, std::enable_if_t<isMachineWord<T> && std::is_signed_v<T> && sizeof(T) == 8>> {
  static constexpr typename F::Hash hashAdd(T x, typename F::Hash h) noexcept {
    return F::addInt(static_cast<std::int64_t>(x), h);
  }
};

// Char: the code point as an Int.
template <class F>
struct Rules<F, Kern::Char> {
  static constexpr typename F::Hash hashAdd(Kern::Char c, typename F::Hash h) noexcept {
    return F::addInt(static_cast<std::int64_t>(c), h);
  }
};

// The tags: False 1, True 2, Nothing 3, Just 4, Left 5, Right 6, unit 7,
// byte string 8, chunked byte string 9.
template <class F>
struct Rules<F, bool> {
  static constexpr typename F::Hash hashAdd(bool b, typename F::Hash h) noexcept { return F::step(b ? 2 : 1, h); }
};

template <class F>
struct Rules<F, std::monostate> {
  static constexpr typename F::Hash hashAdd(std::monostate, typename F::Hash h) noexcept { return F::step(7, h); }
};

template <class F, class A>
struct Rules<F, std::optional<A>, std::void_t<decltype(F::add(std::declval<const A&>(), typename F::Hash{}))>> {
  static typename F::Hash hashAdd(const std::optional<A>& x, typename F::Hash h) {
    return x ? F::add(*x, F::step(4, h)) : F::step(3, h);
  }
};

template <class F, class L, class R>
struct Rules<F, Kern::Either<L, R>,
             std::void_t<decltype(F::add(std::declval<const L&>(), typename F::Hash{})),
                         decltype(F::add(std::declval<const R&>(), typename F::Hash{}))>> {
  static typename F::Hash hashAdd(const Kern::Either<L, R>& e, typename F::Hash h) {
    return e.isLeft() ? F::add(e.fromLeft(), F::step(5, h)) : F::add(e.fromRight(), F::step(6, h));
  }
};

template <class F>
struct Rules<F, ::Data::ByteString::ByteString> {
  static typename F::Hash hashAdd(const ::Data::ByteString::ByteString& s, typename F::Hash h) noexcept {
    return F::addBytes(s.data(), s.size(), F::step(8, h));
  }
};

// Chunk boundaries do not matter: the bytes are stepped one by one.
template <class F>
struct Rules<F, ::Data::ByteString::Lazy::ByteString> {
  static typename F::Hash hashAdd(const ::Data::ByteString::Lazy::ByteString& s, typename F::Hash h) noexcept {
    h = F::step(9, h);
    for (const auto& c : s.chunks()) h = F::addBytes(c.data(), c.size(), h);
    return h;
  }
};

// Lists: the elements in order, no tag and no length.
template <class F, class A, class Alloc>
struct Rules<F, std::vector<A, Alloc>, std::void_t<decltype(F::add(std::declval<const A&>(), typename F::Hash{}))>> {
  static typename F::Hash hashAdd(const std::vector<A, Alloc>& xs, typename F::Hash h) {
    for (const A& x : xs) h = F::add(x, h);
    return h;
  }
};
template <class F, class Tr, class Alloc>
struct Rules<F, std::basic_string<Kern::Char, Tr, Alloc>> {
  static typename F::Hash hashAdd(const std::basic_string<Kern::Char, Tr, Alloc>& s, typename F::Hash h) noexcept {
    for (Kern::Char c : s) h = F::addInt(static_cast<std::int64_t>(c), h);
    return h;
  }
};

template <class F>
struct Rules<F, Kern::String> : Rules<F, std::u32string> {};

// Pairs and tuples of two to four: the components in order, no tag. The
// empty tuple is the unit.
template <class F, class A, class B>
struct Rules<F, std::pair<A, B>,
             std::void_t<decltype(F::add(std::declval<const A&>(), typename F::Hash{})),
                         decltype(F::add(std::declval<const B&>(), typename F::Hash{}))>> {
  static typename F::Hash hashAdd(const std::pair<A, B>& p, typename F::Hash h) {
    return F::add(p.second, F::add(p.first, h));
  }
};
template <class F, class... Ts>
struct Rules<F, std::tuple<Ts...>,
             std::enable_if_t<(sizeof...(Ts) == 0 || (sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4)),
                              std::void_t<decltype(F::add(std::declval<const Ts&>(), typename F::Hash{}))...>>> {
  static typename F::Hash hashAdd(const std::tuple<Ts...>& t, typename F::Hash h) {
    if constexpr (sizeof...(Ts) == 0) {
      return F::step(7, h);
    } else {
      std::apply([&h](const Ts&... xs) { ((h = F::add(xs, h)), ...); }, t);
      return h;
    }
  }
};

// Integer and Natural (a Natural as the Integer of the same value).
template <class F>
struct Rules<F, Kern::Num::Integer> {
  static typename F::Hash hashAdd(const Kern::Num::Integer& n, typename F::Hash h) { return F::addInteger(n, h); }
};
template <class F>
struct Rules<F, Kern::Num::Natural> {
  static typename F::Hash hashAdd(const Kern::Num::Natural& n, typename F::Hash h) { return F::addNatural(n, h); }
};

// "<name> 0x" and the lower-case hexadecimal digits of w, no leading zeros.
void showHex(const char* name, std::uint64_t w, Kern::String& out);

// The faces of a hash code type H whose one word is H::*Field and whose
// text form starts with H::showName: its text form (never parenthesised),
// its hash as a key (the word), its bounds (0 and all ones).
template <class H, auto Field>
struct CodeShow : Kern::ShowDefaults<H> {
  static void showsPrec(int, H h, Kern::String& out) { showHex(H::showName, h.*Field, out); }
};
template <class H, auto Field>
struct CodeHashable : Kern::HashableBase<H, CodeHashable<H, Field>> {
  static constexpr std::int64_t hashWithSalt(std::int64_t salt, H h) noexcept { return Kern::hashWord(salt, h.*Field); }
};
template <class H, auto Field>
struct CodeLimits {
  using W = std::remove_cvref_t<decltype(std::declval<H>().*Field)>;
  static constexpr bool is_specialized = true;
  static constexpr H min() noexcept { return {0}; }
  static constexpr H lowest() noexcept { return {0}; }
  static constexpr H max() noexcept { return {std::numeric_limits<W>::max()}; }
};

// The interface of a width over the rules: Trait<T> has hashAdd when T has a rule.
template <class F, class T, class = void>
struct HasRule : std::false_type {};
template <class F, class T>
struct HasRule<F, T, std::void_t<decltype(&Rules<F, T>::hashAdd)>> : std::true_type {};

}  // namespace Data::Digest::detail
