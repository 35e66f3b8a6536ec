// Generic representations: a type described as nested sums and products of
// a few pieces, so that code written once over the pieces (uniform draws,
// finite numbering, encodings) serves every type that gives its description.
//
//   V1           no values
//   U1           one value (a constructor without fields)
//   K1<T>        one field of type T
//   M1<F, Meta>  F with a description (transparent to every consumer)
//   Sum<F, G>    a choice: L1 holds an F, R1 a G
//   Prod<F, G>   a pair: an F and a G
//   UChar, UDouble, UFloat, UInt, UWord, UAddr
//                one unboxed field of a machine kind
//
// Meta says what an M1 describes: MetaData (a datatype: name, module,
// package, newtype or not) around the constructors, MetaCons (a
// constructor: name, fixity, record or not) around each constructor's
// fields, MetaSel (a field: its selector name, empty when it has none)
// around each field. Their members are compile-time constants; each also
// has `name`, as the metadata of Generic1 does. NoMeta, the default, is an
// M1 that describes nothing.
//
// Generic<T> gives `using Rep = ...;`, `static Rep from(const T&)` and
// `static T to(Rep)`. Constructors and fields nest balanced, the left side
// holding the first half (floor n/2) of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <concepts>

namespace Kern::GenericRep {

// A name held in a template argument: MetaCons<"Just">.
template <std::size_t N>
struct MetaText {
  char chars[N];
  constexpr MetaText(const char (&s)[N]) noexcept {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  [[nodiscard]] constexpr std::string_view view() const noexcept { return {chars, N - 1}; }
};

enum class Associativity : std::uint8_t { LeftAssociative, RightAssociative, NotAssociative };
// Prefix, or infix with an associativity and a precedence (0 to 9).
struct Fixity {
  bool infix = false;
  Associativity associativity = Associativity::LeftAssociative;
  int precedence = 9;
  friend constexpr bool operator==(const Fixity&, const Fixity&) = default;
};
inline constexpr Fixity Prefix{};
[[nodiscard]] constexpr Fixity Infix(Associativity a, int precedence) noexcept { return {true, a, precedence}; }

struct NoMeta {
  static constexpr const char* name = "";
};
template <MetaText Name, MetaText Module, MetaText Package = "main", bool Newtype = false>
struct MetaData {
  static constexpr const char* name = Name.chars;
  static constexpr std::string_view datatypeName = Name.view();
  static constexpr std::string_view moduleName = Module.view();
  static constexpr std::string_view packageName = Package.view();
  static constexpr bool isNewtype = Newtype;
};
template <MetaText Name, Fixity F = Prefix, bool Record = false>
struct MetaCons {
  static constexpr const char* name = Name.chars;
  static constexpr std::string_view conName = Name.view();
  static constexpr Fixity conFixity = F;
  static constexpr bool conIsRecord = Record;
};
template <MetaText Name = "">
struct MetaSel {
  static constexpr const char* name = Name.chars;
  // Empty for a field without a selector.
  static constexpr std::string_view selName = Name.view();
};

template <class M>
concept IsMetaData = requires {
  { M::datatypeName } -> std::convertible_to<std::string_view>;
  M::isNewtype;
};
template <class M>
concept IsMetaCons = requires {
  { M::conName } -> std::convertible_to<std::string_view>;
  M::conFixity;
  M::conIsRecord;
};
template <class M>
concept IsMetaSel = requires {
  { M::selName } -> std::convertible_to<std::string_view>;
};

struct V1 {};
struct U1 {
  friend constexpr bool operator==(U1, U1) noexcept { return true; }
};
template <class T>
struct K1 {
  T unK1;
  friend bool operator==(const K1&, const K1&) = default;
};
template <class F, class Meta = NoMeta>
struct M1 {
  using meta = Meta;
  F unM1;
  friend bool operator==(const M1&, const M1&) = default;
};
template <class F, class G>
struct Sum {
  std::variant<F, G> v;  // index 0: L1, index 1: R1
  [[nodiscard]] bool isL1() const noexcept { return v.index() == 0; }
  [[nodiscard]] const F& l1() const { return std::get<0>(v); }
  [[nodiscard]] const G& r1() const { return std::get<1>(v); }
  [[nodiscard]] static Sum L1(F f) { return Sum{std::variant<F, G>(std::in_place_index<0>, std::move(f))}; }
  [[nodiscard]] static Sum R1(G g) { return Sum{std::variant<F, G>(std::in_place_index<1>, std::move(g))}; }
  friend bool operator==(const Sum&, const Sum&) = default;
};
template <class F, class G>
struct Prod {
  F left;
  G right;
  friend bool operator==(const Prod&, const Prod&) = default;
};


// Unboxed fields: a character, the two floating kinds, a machine integer
// and word, an address.
struct UChar {
  char32_t uChar;
  friend bool operator==(const UChar&, const UChar&) = default;
};
struct UDouble {
  double uDouble;
  friend bool operator==(const UDouble&, const UDouble&) = default;
};
struct UFloat {
  float uFloat;
  friend bool operator==(const UFloat&, const UFloat&) = default;
};
struct UInt {
  std::int64_t uInt;
  friend bool operator==(const UInt&, const UInt&) = default;
};
struct UWord {
  std::uint64_t uWord;
  friend bool operator==(const UWord&, const UWord&) = default;
};
struct UAddr {
  const void* uAddr;
  friend bool operator==(const UAddr&, const UAddr&) = default;
};

}  // namespace Kern::GenericRep

namespace Kern {

template <class T, class = void>
struct Generic;

template <class T>
concept HasGeneric = requires(const T& x) {
  typename Generic<T>::Rep;
  { Generic<T>::from(x) } -> std::same_as<typename Generic<T>::Rep>;
};

}  // namespace Kern
