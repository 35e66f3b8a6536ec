// A structural check of a map against the trie's invariants: the first
// violation met on a depth-first walk, with the position of the node where
// it was met.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Internal.hpp>

namespace Data::HashMap::Internal::Debug {

// The subkeys chosen from the root to a node: the root's in bits 0-4, the
// next in bits 5-9, ...; lengthInBits is 5 times the depth.
struct SubHashPath {
  // Bits at lengthInBits and above stay zero, because carries() compares the masked hash word with
  // the whole field. Subkey 3 at the root and then 7 give 3 | 7 << 5 = 227 with lengthInBits 10.
  std::uint64_t partialHash = 0;
  std::int64_t lengthInBits = 0;
  friend bool operator==(const SubHashPath&, const SubHashPath&) = default;
};

// The violations, one constructor each.
struct INV1_internal_Empty {
  friend bool operator==(const INV1_internal_Empty&, const INV1_internal_Empty&) = default;
};
// Holds the node's whole bitmap, not just the bits outside fullBitmap.
struct INV2_Bitmap_unexpected_1_bits {
  std::uint64_t bitmap = 0;
  friend bool operator==(const INV2_Bitmap_unexpected_1_bits&, const INV2_Bitmap_unexpected_1_bits&) = default;
};
struct INV3_bad_BitmapIndexed_size {
  std::int64_t size = 0;
  friend bool operator==(const INV3_bad_BitmapIndexed_size&, const INV3_bad_BitmapIndexed_size&) = default;
};
struct INV4_bitmap_array_size_mismatch {
  std::uint64_t bitmap = 0;
  std::int64_t size = 0;
  friend bool operator==(const INV4_bitmap_array_size_mismatch&, const INV4_bitmap_array_size_mismatch&) = default;
};
// Has no fields: the path reported with it is that of the parent holding the single child, not of
// the child.
struct INV5_BitmapIndexed_invalid_single_subtree {
  friend bool operator==(const INV5_BitmapIndexed_invalid_single_subtree&,
                         const INV5_BitmapIndexed_invalid_single_subtree&) = default;
};
struct INV6_misplaced_hash {
  std::uint64_t hash = 0;
  friend bool operator==(const INV6_misplaced_hash&, const INV6_misplaced_hash&) = default;
};
// hash is the word stored in the node; the word recomputed from key, which differs from it, is not
// kept.
template <class K>
struct INV7_key_hash_mismatch {
  K key;
  std::uint64_t hash = 0;
  // The keys first, the hash words only when they are equal.
  friend bool operator==(const INV7_key_hash_mismatch& a, const INV7_key_hash_mismatch& b) {
    return a.key == b.key && a.hash == b.hash;
  }
};
struct INV8_bad_Full_size {
  std::int64_t size = 0;
  friend bool operator==(const INV8_bad_Full_size&, const INV8_bad_Full_size&) = default;
};
struct INV9_Collision_size {
  std::int64_t size = 0;
  friend bool operator==(const INV9_Collision_size&, const INV9_Collision_size&) = default;
};
template <class K>
struct INV10_Collision_duplicate_key {
  K key;
  std::uint64_t hash = 0;
  friend bool operator==(const INV10_Collision_duplicate_key& a, const INV10_Collision_duplicate_key& b) {
    return a.key == b.key && a.hash == b.hash;
  }
};

template <class K>
class Error {
 public:
  // kind() computes these as the variant index plus 1, so the enumerators must stay in the order
  // of Variant's alternatives. INV4, for instance, is alternative 3 and has value 4.
  enum class Kind : std::uint8_t {
    INV1_internal_Empty = 1,
    INV2_Bitmap_unexpected_1_bits,
    INV3_bad_BitmapIndexed_size,
    INV4_bitmap_array_size_mismatch,
    INV5_BitmapIndexed_invalid_single_subtree,
    INV6_misplaced_hash,
    INV7_key_hash_mismatch,
    INV8_bad_Full_size,
    INV9_Collision_size,
    INV10_Collision_duplicate_key,
  };
  using Variant =
      std::variant<Debug::INV1_internal_Empty, Debug::INV2_Bitmap_unexpected_1_bits, Debug::INV3_bad_BitmapIndexed_size,
                   Debug::INV4_bitmap_array_size_mismatch, Debug::INV5_BitmapIndexed_invalid_single_subtree,
                   Debug::INV6_misplaced_hash, Debug::INV7_key_hash_mismatch<K>, Debug::INV8_bad_Full_size,
                   Debug::INV9_Collision_size, Debug::INV10_Collision_duplicate_key<K>>;

  template <class C>
  requires std::is_constructible_v<Variant, C&&> Error(C&& c)
      : v_(std::forward<C>(c)) {}  // NOLINT: each constructor converts

  [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(v_.index() + 1); }
  [[nodiscard]] const Variant& node() const noexcept { return v_; }
  template <class C>
  [[nodiscard]] const C* get_if() const noexcept {
    // Null when another alternative is held; otherwise it points into this Error and lives no
    // longer than it.
    return std::get_if<C>(&v_);
  }

  // The variants first, then the fields of the common one.
  friend bool operator==(const Error& a, const Error& b) {
    // This test must come first: get_if<C> on b is null when b holds a different alternative, and
    // the visitor dereferences it.
    if (a.v_.index() != b.v_.index()) return false;
    return std::visit(
        [&b](const auto& x) {
          using C = std::remove_cvref_t<decltype(x)>;
          return x == *std::get_if<C>(&b.v_);
        },
        a.v_);
  }

 private:
  Variant v_;
};

template <class K>
class Validity {
 public:
  struct Invalid {
    Error<K> error;
    SubHashPath path;
    friend bool operator==(const Invalid& a, const Invalid& b) { return a.error == b.error && a.path == b.path; }
  };
  struct Valid {
    friend bool operator==(const Valid&, const Valid&) = default;
  };
  enum class Kind : std::uint8_t { Invalid = 1, Valid = 2 };

  Validity(Invalid i) : v_(std::move(i)) {}  // NOLINT
  Validity(Valid v) : v_(v) {}               // NOLINT
  [[nodiscard]] static Validity makeInvalid(Error<K> e, SubHashPath p) { return Validity(Invalid{std::move(e), p}); }
  [[nodiscard]] static Validity makeValid() { return Validity(Valid{}); }

  [[nodiscard]] Kind kind() const noexcept { return v_.index() == 0 ? Kind::Invalid : Kind::Valid; }
  [[nodiscard]] bool isValid() const noexcept { return kind() == Kind::Valid; }
  // Null for Valid, which is how the Show instance tells the two apart.
  [[nodiscard]] const Invalid* invalid() const noexcept { return std::get_if<Invalid>(&v_); }

  friend bool operator==(const Validity& a, const Validity& b) { return a.v_ == b.v_; }

 private:
  // Invalid must stay the first alternative, since kind() reads index 0 as Invalid.
  std::variant<Invalid, Valid> v_;
};

// ---------------------------------------------------------------------------
// Combining results: the first Invalid wins, and what follows it is never
// evaluated (pass a Kern::Lazy to defer it).

template <class K, class B>
[[nodiscard]] Validity<K> mappend(const Validity<K>& a, const B& b) {
  // Returning here leaves b unforced, so a deferred check on the right costs nothing once the left
  // one has failed.
  if (!a.isValid()) return a;
  return Kern::whnf(b);
}

// Forces elements from left to right and stops at the first Invalid. The last one is returned
// whatever it is, as nothing remains to combine it with. For Valid, Invalid, x the loop returns at
// i = 1 and x is not evaluated. The code relies on xs having at least one element, or n - 1 would
// wrap.
template <class E>
[[nodiscard]] auto sconcat(const Kern::NonEmpty<E>& xs) {
  using V = Kern::Forced<E>;
  const std::size_t n = xs.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const V& v = Kern::whnf(xs[i]);
    if (!v.isValid()) return v;
  }
  return V(Kern::whnf(xs[n - 1]));
}

// Unlike sconcat this accepts no elements at all, and then gives Valid, the neutral result. That
// is why K has to be named by the caller: the element type E may be a deferred result.
template <class K, class E>
[[nodiscard]] Validity<K> mconcat(const std::vector<E>& xs) {
  for (const E& x : xs) {
    const Validity<K>& v = Kern::whnf(x);
    if (!v.isValid()) return v;
  }
  return typename Validity<K>::Valid{};
}

// The repeated combination: n >= 1 copies of v combine to v itself.
template <class N, class K>
[[nodiscard]] Validity<K> stimes(const N& n, const Validity<K>& v) {
  // One copy is enough because combining a result with itself changes nothing. A zero or negative
  // n raises the error even when v is Valid.
  if (!(n > N(0))) Kern::errorWithoutStackTrace("stimes: positive multiplier expected");
  return v;
}

// ---------------------------------------------------------------------------
// The walk.

namespace detail {

// The low len bits set: 5 gives 31, 10 gives 1023. Shifting a 64-bit word by 64 or more is
// undefined, and thirteen levels already make len 65, so long paths take the all-ones branch.
[[nodiscard]] inline std::uint64_t pathMask(std::int64_t len) noexcept {
  return len >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1;
}
// True when the low bits of w spell out the subkeys on the path. With path 227 of length 10, the
// word 1251 passes (1251 & 1023 = 227) and 228 does not. At the root the mask is 0 and any word
// passes.
[[nodiscard]] inline bool carries(std::uint64_t w, const SubHashPath& p) noexcept {
  return (w & pathMask(p.lengthInBits)) == p.partialHash;
}

// Declared ahead because checkChildren and check call each other, and argument-dependent lookup
// would not search this detail namespace.
template <class K, class V, class H>
[[nodiscard]] Validity<K> check(const HashMap<K, V, H>& t, const SubHashPath& p);

// Precondition: b has exactly as many bits set as a has elements, since positions in a are
// computed from b alone. Both calls in check() establish this first.
template <class K, class V, class H, class R>
[[nodiscard]] Validity<K> checkChildren(Bitmap b, const R& a, const SubHashPath& p) {
  // A lone leaf or collision should have taken this node's place. A lone inner node is allowed,
  // since keys whose hashes agree in several subkeys need such a chain. Testing before the descent
  // reports the parent rather than a fault deeper down. A Full node has 32 children here and
  // cannot match.
  if (a.size() == 1 && isLeafOrCollision(a[0]))
    return Validity<K>::makeInvalid(INV5_BitmapIndexed_invalid_single_subtree{}, p);
  // rest &= rest - 1 clears the lowest set bit, so subkeys are visited in ascending order, which
  // is also the order of the child array.
  for (Bitmap rest = b; rest; rest &= rest - 1) {
    const int i = std::countr_zero(rest);
    // A child's position is the number of set bits below its own. For b = 0b101001 and i = 5, bits
    // 0 and 3 lie below, so pos is 2.
    const std::size_t pos = static_cast<std::size_t>(std::popcount(b & ((Bitmap{1} << i) - 1)));
    // The new subkey goes just above the bits already chosen. The & 63 keeps the shift count below
    // the word's width, as a larger count would be undefined.
    const SubHashPath cp{p.partialHash | (static_cast<std::uint64_t>(i) << (p.lengthInBits & 63)), p.lengthInBits + 5};
    Validity<K> r = check(a[pos], cp);
    if (!r.isValid()) return r;
  }
  return typename Validity<K>::Valid{};
}

// Tests one node and, for inner nodes, descends through checkChildren. The order of tests within a
// case decides which violation is reported when a node has several, and later tests lean on
// earlier ones.
template <class K, class V, class H>
[[nodiscard]] Validity<K> check(const HashMap<K, V, H>& t, const SubHashPath& p) {
  using R = Validity<K>;
  switch (t.kind()) {
    case Kind::Empty:
      // valid() has already answered for an empty map, so an Empty met here sits inside the trie.
      return R::makeInvalid(INV1_internal_Empty{}, p);
    case Kind::Leaf: {
      const Hash w = t.hash();
      // Placement is tested before the key is hashed, so a leaf that is both misplaced and wrongly
      // hashed reports INV6.
      if (!carries(w, p)) return R::makeInvalid(INV6_misplaced_hash{w}, p);
      const K& k = t.leaf().key;
      if (static_cast<Hash>(H::hash(k)) != w) return R::makeInvalid(INV7_key_hash_mismatch<K>{k, w}, p);
      return typename R::Valid{};
    }
    case Kind::BitmapIndexed: {
      const Bitmap b = t.bitmap();
      const auto a = t.children();
      const auto n = static_cast<std::int64_t>(a.size());
      // Stray bits are ruled out first, as the popcount below would count them too.
      if (b & ~fullBitmap) return R::makeInvalid(INV2_Bitmap_unexpected_1_bits{b}, p);
      // The upper limit is 31 because a node with all 32 children has the kind Full.
      if (n < 1 || n > 31) return R::makeInvalid(INV3_bad_BitmapIndexed_size{n}, p);
      // Must precede the descent: with bitmap 0b1011 and two children, bit 3 would be looked up at
      // position 2, past the end.
      if (std::popcount(b) != n) return R::makeInvalid(INV4_bitmap_array_size_mismatch{b, n}, p);
      return checkChildren<K, V, H>(b, a, p);
    }
    case Kind::Full: {
      const auto a = t.children();
      const auto n = static_cast<std::int64_t>(a.size());
      if (n != 32) return R::makeInvalid(INV8_bad_Full_size{n}, p);
      // No bitmap is read from a Full node; fullBitmap stands in for it and matches the 32
      // children just confirmed.
      return checkChildren<K, V, H>(fullBitmap, a, p);
    }
    case Kind::Collision: {
      const Hash w = t.hash();
      const auto a = t.leaves();
      const auto n = static_cast<std::int64_t>(a.size());
      // All entries share one stored word, so a single placement test covers the node.
      if (!carries(w, p)) return R::makeInvalid(INV6_misplaced_hash{w}, p);
      // A single entry belongs in a Leaf, and none at all in no node.
      if (n < 2) return R::makeInvalid(INV9_Collision_size{n}, p);
      // This pass ends before any keys are compared, so a wrong hash on a later entry is reported
      // ahead of a duplicate among earlier ones.
      for (const auto& l : a)
        if (static_cast<Hash>(H::hash(l.key)) != w) return R::makeInvalid(INV7_key_hash_mismatch<K>{l.key, w}, p);
      // Each key is compared with all entries, itself included, so the expected count is 1. Two
      // equal keys give 2. A key that H::equal does not find equal to itself gives 0 and is
      // reported as INV10 as well. The cost is quadratic in the number of entries.
      for (const auto& l : a) {
        std::size_t equal = 0;
        for (const auto& o : a)
          if (H::equal(o.key, l.key)) ++equal;
        if (equal != 1) return R::makeInvalid(INV10_Collision_duplicate_key<K>{l.key, w}, p);
      }
      return typename R::Valid{};
    }
  }
  return typename R::Valid{};
}

}  // namespace detail

// The first violation of the trie invariants in m, or Valid. Values are
// never looked at; keys are hashed and compared with the map's hashing.
template <class K, class V, class H>
[[nodiscard]] Validity<K> valid(const HashMap<K, V, H>& m) {
  // Needed because check() treats Empty as a violation, while an empty map is a valid whole.
  if (m.isEmpty()) return typename Validity<K>::Valid{};
  return detail::check(m, SubHashPath{0, 0});
}

// valid m is Valid.
template <class K, class V, class H>
[[nodiscard]] bool isValid(const HashMap<K, V, H>& m) {
  return valid(m).isValid();
}

}  // namespace Data::HashMap::Internal::Debug

// ---------------------------------------------------------------------------
// Text forms.

template <>
struct Kern::Show<Data::HashMap::Internal::Debug::SubHashPath>
    : Kern::ShowDefaults<Data::HashMap::Internal::Debug::SubHashPath> {
  // Parenthesised from precedence 11 on, that is, as an argument of another constructor. The field
  // is shown at precedence 0 because it stands alone after the equals sign.
  static void showsPrec(int d, const Data::HashMap::Internal::Debug::SubHashPath& p, Kern::String& out) {
    Kern::showParen(d >= 11, out, [&] {
      Kern::showString("SubHashPath {partialHash = ", out);
      Kern::showUnsignedDecimal(p.partialHash, out);
      Kern::showString(", lengthInBits = ", out);
      Kern::showSignedDecimal(0, p.lengthInBits, out);
      Kern::showString("}", out);
    });
  }
};

template <class K>
requires Kern::Showable<K>
struct Kern::Show<Data::HashMap::Internal::Debug::Error<K>>
    : Kern::ShowDefaults<Data::HashMap::Internal::Debug::Error<K>> {
  static void showsPrec(int d, const Data::HashMap::Internal::Debug::Error<K>& e, Kern::String& out) {
    namespace D = Data::HashMap::Internal::Debug;
    // Each field writer puts its own space in front, so name and fields join without a trailing
    // blank. At d = 11 an INV3 of size 40 reads (INV3_bad_BitmapIndexed_size 40). Constructors
    // without fields bypass this helper and get no parentheses at any d.
    auto con = [&](const char* name, auto&& fields) {
      Kern::showParen(d >= 11, out, [&] {
        Kern::showString(name, out);
        fields();
      });
    };
    auto word = [&](std::uint64_t w) {
      out.push_back(U' ');
      Kern::showUnsignedDecimal(w, out);
    };
    auto sint = [&](std::int64_t x) {
      out.push_back(U' ');
      Kern::showSignedDecimal(11, x, out);
    };
    auto key = [&](const K& k) {
      out.push_back(U' ');
      Kern::Show<K>::showsPrec(11, k, out);
    };
    std::visit(
        [&](const auto& c) {
          using C = std::remove_cvref_t<decltype(c)>;
          // The tests must be if constexpr, since a field such as c.bitmap exists in some
          // alternatives only. The closing else assumes INV10: a further alternative having key
          // and hash would compile there and print under that name.
          if constexpr (std::is_same_v<C, D::INV1_internal_Empty>)
            Kern::showString("INV1_internal_Empty", out);
          else if constexpr (std::is_same_v<C, D::INV2_Bitmap_unexpected_1_bits>)
            con("INV2_Bitmap_unexpected_1_bits", [&] { word(c.bitmap); });
          else if constexpr (std::is_same_v<C, D::INV3_bad_BitmapIndexed_size>)
            con("INV3_bad_BitmapIndexed_size", [&] { sint(c.size); });
          else if constexpr (std::is_same_v<C, D::INV4_bitmap_array_size_mismatch>)
            con("INV4_bitmap_array_size_mismatch", [&] {
              word(c.bitmap);
              sint(c.size);
            });
          else if constexpr (std::is_same_v<C, D::INV5_BitmapIndexed_invalid_single_subtree>)
            Kern::showString("INV5_BitmapIndexed_invalid_single_subtree", out);
          else if constexpr (std::is_same_v<C, D::INV6_misplaced_hash>)
            con("INV6_misplaced_hash", [&] { word(c.hash); });
          else if constexpr (std::is_same_v<C, D::INV7_key_hash_mismatch<K>>)
            con("INV7_key_hash_mismatch", [&] {
              key(c.key);
              word(c.hash);
            });
          else if constexpr (std::is_same_v<C, D::INV8_bad_Full_size>)
            con("INV8_bad_Full_size", [&] { sint(c.size); });
          else if constexpr (std::is_same_v<C, D::INV9_Collision_size>)
            con("INV9_Collision_size", [&] { sint(c.size); });
          else
            con("INV10_Collision_duplicate_key", [&] {
              key(c.key);
              word(c.hash);
            });
        },
        e.node());
  }
};

template <class K>
requires Kern::Showable<K>
struct Kern::Show<Data::HashMap::Internal::Debug::Validity<K>>
    : Kern::ShowDefaults<Data::HashMap::Internal::Debug::Validity<K>> {
  // Both arguments are shown at precedence 11, so the record is parenthesised: Invalid
  // INV1_internal_Empty (SubHashPath {partialHash = 3, lengthInBits = 5}).
  static void showsPrec(int d, const Data::HashMap::Internal::Debug::Validity<K>& v, Kern::String& out) {
    const auto* inv = v.invalid();
    if (!inv) {
      Kern::showString("Valid", out);
      return;
    }
    Kern::showParen(d >= 11, out, [&] {
      Kern::showString("Invalid ", out);
      Kern::Show<Data::HashMap::Internal::Debug::Error<K>>::showsPrec(11, inv->error, out);
      out.push_back(U' ');
      Kern::Show<Data::HashMap::Internal::Debug::SubHashPath>::showsPrec(11, inv->path, out);
    });
  }
};

// The monoid of results: Valid is neutral, the first Invalid wins.
template <class K>
struct Kern::Monoid<Data::HashMap::Internal::Debug::Validity<K>> {
  [[nodiscard]] static Data::HashMap::Internal::Debug::Validity<K> mempty() {
    return typename Data::HashMap::Internal::Debug::Validity<K>::Valid{};
  }
  [[nodiscard]] static Data::HashMap::Internal::Debug::Validity<K> mappend(
      const Data::HashMap::Internal::Debug::Validity<K>& a, const Data::HashMap::Internal::Debug::Validity<K>& b) {
    // The qualified name is required: a plain mappend would find this member function and recurse.
    // Both operands are finished results here, so nothing is deferred.
    return Data::HashMap::Internal::Debug::mappend(a, b);
  }
};
