// The hash set: a map from the elements to the one shared unit value.
//
// Every entry holds the same unit object, so the map's identity rule for an
// existing key keeps the stored element and returns the set itself.
//
// Reading, the generic data form, quotation and the interfaces over type
// constructors are opt-in: Data/HashSet/Read.hpp, Data.hpp, Lift.hpp and
// Classes.hpp.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Instances.hpp>

namespace Data::HashSet::Internal {

namespace HM = ::Data::HashMap::Internal;
using HM::DefaultHashing;
using HM::Hash;
using HM::HashMap;
using HM::Kind;

// The unit value of every entry. All units are one object as far as the
// trie's identity test goes.
struct Unit {
  friend constexpr bool operator==(Unit, Unit) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(Unit, Unit) noexcept { return std::strong_ordering::equal; }
};

}  // namespace Data::HashSet::Internal

// Every two units are the same object.
template <>
struct Kern::PtrEq<Data::HashSet::Internal::Unit> {
  [[nodiscard]] static bool same(const Data::HashSet::Internal::Unit&, const Data::HashSet::Internal::Unit&) noexcept {
    return true;
  }
};

namespace Data::HashSet::Internal {

// Identity: Kern::ptrEq (units are all one object, sets are their maps).
using Kern::ptrEq;

// A forward iterator over the elements in trie order (the map's keys).
template <class A, class H>
class ElementIterator {
 public:
  using value_type = A;
  using reference = const A&;
  using pointer = const A*;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;
  using iterator_concept = std::forward_iterator_tag;

  ElementIterator() noexcept = default;
  explicit ElementIterator(typename HashMap<A, Unit, H>::const_iterator it) noexcept : it_(std::move(it)) {}

  reference operator*() const noexcept { return it_->key; }
  pointer operator->() const noexcept { return &it_->key; }
  ElementIterator& operator++() {
    ++it_;
    return *this;
  }
  ElementIterator operator++(int) {
    ElementIterator old = *this;
    ++it_;
    return old;
  }
  friend bool operator==(const ElementIterator& a, const ElementIterator& b) noexcept { return a.it_ == b.it_; }

 private:
  typename HashMap<A, Unit, H>::const_iterator it_;
};

template <class A, class H = DefaultHashing<A>>
class HashSet {
 public:
  using value_type = A;
  using hashing = H;
  using Map = HashMap<A, Unit, H>;
  using const_iterator = ElementIterator<A, H>;
  using iterator = const_iterator;

  HashSet() noexcept = default;
  explicit HashSet(Map m) noexcept : m_(std::move(m)) {}
  // The set of the elements, as fromList builds it.
  HashSet(std::initializer_list<A> xs);

  [[nodiscard]] const Map& asMap() const noexcept { return m_; }

  // Member access, as the map's (see HashMap): find points at the stored
  // element, insert and erase return the new version.
  using key_arg = typename Map::key_arg;
  [[nodiscard]] std::size_t size() const noexcept { return m_.size(); }
  [[nodiscard]] bool empty() const noexcept { return m_.empty(); }
  [[nodiscard]] const A* find(key_arg x) const {
    const auto* l = HM::detail::lookupLeaf(H::hash(x), x, m_).leaf;
    return l ? &l->key : nullptr;
  }
  [[nodiscard]] bool contains(key_arg x) const { return m_.contains(x); }
  [[nodiscard]] HashSet insert(A x) const;
  [[nodiscard]] HashSet erase(const A& x) const;

  // The elements in trie order, the order of the folds and of toList.
  [[nodiscard]] const_iterator begin() const { return const_iterator(m_.begin()); }
  [[nodiscard]] const_iterator end() const noexcept { return const_iterator(m_.end()); }

 private:
  Map m_;
};

template <class A, class H = DefaultHashing<A>>
[[nodiscard]] HashSet<A, H> empty() noexcept {
  return HashSet<A, H>();
}

// hash x, then x, then the Leaf.
template <class A, class H = DefaultHashing<A>>
[[nodiscard]] HashSet<A, H> singleton(A x) {
  return HashSet<A, H>(HM::singleton<A, Unit, H>(std::move(x), Unit{}));
}

template <class A, class H>
[[nodiscard]] const HashMap<A, Unit, H>& toMap(const HashSet<A, H>& s) noexcept {
  return s.asMap();
}
template <class A, class H>
[[nodiscard]] HashSet<A, H> fromMap(HashMap<A, Unit, H> m) noexcept {
  return HashSet<A, H>(std::move(m));
}

namespace detail {
template <class A, class V, class H>
[[nodiscard]] HashMap<A, Unit, H> unitsOf(const HashMap<A, V, H>& t) {
  return HM::mapConst(Unit{}, t);
}
}  // namespace detail

// The keys of m, in m's shape; its values are never looked at.
template <class A, class V, class H>
[[nodiscard]] HashSet<A, H> keysSet(const HashMap<A, V, H>& m) {
  return HashSet<A, H>(detail::unitsOf(m));
}

template <class A, class H>
[[nodiscard]] bool null(const HashSet<A, H>& s) noexcept {
  return s.asMap().isEmpty();
}
template <class A, class H>
[[nodiscard]] std::int64_t size(const HashSet<A, H>& s) noexcept {
  return HM::size(s.asMap());
}
template <class A, class H>
[[nodiscard]] bool member(const std::type_identity_t<A>& x, const HashSet<A, H>& s) {
  return HM::lookupRaw(x, s.asMap()) != nullptr;
}

// An element already held alone in its Leaf stays, and the set itself
// comes back; inside a bucket the new element takes the old one's place.
template <class A, class H>
[[nodiscard]] HashSet<A, H> insert(std::type_identity_t<A> x, const HashSet<A, H>& s) {
  const Hash h = H::hash(x);
  return HashSet<A, H>(HM::insertPrime(h, std::move(x), Unit{}, s.asMap()));
}
template <class A, class H>
[[nodiscard]] HashSet<A, H> delete_(const std::type_identity_t<A>& x, const HashSet<A, H>& s) {
  const Hash h = H::hash(x);
  return HashSet<A, H>(HM::deletePrime(h, x, s.asMap()));
}

template <class A, class H>
HashSet<A, H> HashSet<A, H>::insert(A x) const {
  return Internal::insert(std::move(x), *this);
}
template <class A, class H>
HashSet<A, H> HashSet<A, H>::erase(const A& x) const {
  return delete_(x, *this);
}

template <class A, class H>
[[nodiscard]] HashSet<A, H> union_(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return HashSet<A, H>(HM::union_(s1.asMap(), s2.asMap()));
}
// A left fold from the empty set: the earliest set's element survives.
template <class R>
[[nodiscard]] auto unions(const R& sets) {
  using S = std::remove_cvref_t<decltype(*std::begin(sets))>;
  S acc;
  for (const S& s : sets) acc = union_(acc, s);
  return acc;
}
template <class A, class H>
[[nodiscard]] HashSet<A, H> difference(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return HashSet<A, H>(HM::difference(s1.asMap(), s2.asMap()));
}
template <class A, class H>
[[nodiscard]] HashSet<A, H> intersection(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return HashSet<A, H>(HM::intersection(s1.asMap(), s2.asMap()));
}
template <class A, class H>
[[nodiscard]] bool isSubsetOf(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return HM::isSubmapOfBy([](const Unit&, const Unit&) { return true; }, s1.asMap(), s2.asMap());
}

// Folds over the elements in trie order: f(x, acc) from the right,
// f(acc, x) from the left. The primed folds evaluate the starting value and
// every intermediate one (a Kern::Lazy accumulator is forced); the plain
// ones pass accumulators on as they come.
template <class A, class H, class F, class Z>
Z foldrPrime(F&& f, Z z, const HashSet<A, H>& s) {
  Kern::whnf(z);
  return HM::foldrWithKeyPrime(
      [&f](const A& x, const Unit&, Z acc) {
        Z r(f(x, std::move(acc)));
        Kern::whnf(r);
        return r;
      },
      std::move(z), s.asMap());
}
template <class A, class H, class F, class Z>
Z foldlPrime(F&& f, Z z, const HashSet<A, H>& s) {
  Kern::whnf(z);
  return HM::foldlWithKeyPrime(
      [&f](Z acc, const A& x, const Unit&) {
        Z r(f(std::move(acc), x));
        Kern::whnf(r);
        return r;
      },
      std::move(z), s.asMap());
}
template <class A, class H, class F, class Z>
Z foldr(F&& f, Z z, const HashSet<A, H>& s) {
  return HM::foldrWithKey([&f](const A& x, const Unit&, Z acc) { return Z(f(x, std::move(acc))); }, std::move(z),
                          s.asMap());
}
template <class A, class H, class F, class Z>
Z foldl(F&& f, Z z, const HashSet<A, H>& s) {
  return HM::foldlWithKey([&f](Z acc, const A& x, const Unit&) { return Z(f(std::move(acc), x)); }, std::move(z),
                          s.asMap());
}

// p once per element in trie order; branches rebuilt, a passing lone Leaf kept.
template <class A, class H, class P>
[[nodiscard]] HashSet<A, H> filter(P&& p, const HashSet<A, H>& s) {
  return HashSet<A, H>(HM::filterWithKey([&p](const A& x, const Unit&) { return static_cast<bool>(p(x)); }, s.asMap()));
}

template <class A, class H>
[[nodiscard]] std::vector<A> toList(const HashSet<A, H>& s) {
  return HM::keys(s.asMap());
}

// Persistent insertions in list order: of equal elements the first stays
// when it sits alone in its leaf, the later one inside a bucket.
template <class A, class H = DefaultHashing<A>, class R>
[[nodiscard]] HashSet<A, H> fromList(const R& xs) {
  // Built at once, as the map's fromList: the unit's identity gives the
  // same survivors as insert.
  std::size_t expected = 0;
  if constexpr (requires { std::size(xs); }) expected = static_cast<std::size_t>(std::size(xs));
  return HashSet<A, H>(HM::detail::fromEntries<HashMap<A, Unit, H>>(
      expected,
      [&xs](auto&& add) {
        for (const auto& x : xs) add(A(x), Unit{});
      },
      HM::detail::KeepLater{}));
}
template <class A, class H = DefaultHashing<A>>
[[nodiscard]] HashSet<A, H> fromList(std::initializer_list<A> xs) {
  return fromList<A, H, std::initializer_list<A>>(xs);
}
template <class A, class H>
HashSet<A, H>::HashSet(std::initializer_list<A> xs) : HashSet(fromList<A, H>(xs)) {}
// The count is ignored.
template <class A, class H = DefaultHashing<A>, class R>
[[nodiscard]] HashSet<A, H> fromListN(std::int64_t, const R& xs) {
  return fromList<A, H>(xs);
}

// The images f(x), inserted in trie order (the first image of equal ones
// stays, under the insert rules).
template <class H2 = void, class A, class H, class F>
[[nodiscard]] auto map(F&& f, const HashSet<A, H>& s) {
  using B = std::remove_cvref_t<std::invoke_result_t<F&, const A&>>;
  using HB = std::conditional_t<std::is_void_v<H2>, DefaultHashing<B>, H2>;
  return HashSet<B, HB>(HM::detail::fromEntries<HashMap<B, Unit, HB>>(
      0,
      [&](auto&& add) {
        auto step = [&](const HM::Leaf<A, Unit>& l) { add(B(f(l.key)), Unit{}); };
        HM::detail::forEachLeaf(s.asMap(), step);
      },
      HM::detail::KeepLater{}));
}

// ---------------------------------------------------------------------------
// Equality, ordering, hashing, deep evaluation.

namespace detail {
struct UnitCompare {
  Kern::Ordering operator()(const Unit&, const Unit&) const noexcept { return Kern::Ordering::EQ; }
};
struct UnitHash {
  std::int64_t operator()(std::int64_t salt, const Unit&) const noexcept { return Kern::hashInt(salt, 0); }
};
}  // namespace detail

// The elements are compared, the unit values never.
template <class A, class H>
bool operator==(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return HM::equalKeys(s1.asMap(), s2.asMap());
}
template <class A1, class H1, class A2, class H2, class Rel>
[[nodiscard]] bool liftEq(Rel&& rel, const HashSet<A1, H1>& s1, const HashSet<A2, H2>& s2) {
  return HM::equalKeys1(std::forward<Rel>(rel), s1.asMap(), s2.asMap());
}

template <class A1, class H1, class A2, class H2, class Cmp>
[[nodiscard]] Kern::Ordering liftCompare(Cmp&& c, const HashSet<A1, H1>& s1, const HashSet<A2, H2>& s2) {
  return HM::cmp(std::forward<Cmp>(c), detail::UnitCompare{}, s1.asMap(), s2.asMap());
}
template <class A, class H>
[[nodiscard]] Kern::Ordering compare(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return HM::cmp(HM::detail::CompareOf{}, detail::UnitCompare{}, s1.asMap(), s2.asMap());
}
template <class A, class H>
requires HM::detail::Ordered<A>
[[nodiscard]] bool operator<(const HashSet<A, H>& x, const HashSet<A, H>& y) {
  return compare(y, x) == Kern::Ordering::GT;
}
template <class A, class H>
requires HM::detail::Ordered<A>
bool operator<=(const HashSet<A, H>& x, const HashSet<A, H>& y) { return compare(x, y) != Kern::Ordering::GT; }
template <class A, class H>
requires HM::detail::Ordered<A>
[[nodiscard]] bool operator>(const HashSet<A, H>& x, const HashSet<A, H>& y) {
  return compare(x, y) == Kern::Ordering::GT;
}
template <class A, class H>
requires HM::detail::Ordered<A>
bool operator>=(const HashSet<A, H>& x, const HashSet<A, H>& y) { return compare(y, x) != Kern::Ordering::GT; }
// The same order as compare.
template <class A, class H>
requires HM::detail::Ordered<A> std::weak_ordering operator<=>(const HashSet<A, H>& x, const HashSet<A, H>& y) {
  return Kern::toStd(compare(x, y));
}
template <class A, class H>
[[nodiscard]] const HashSet<A, H>& max(const HashSet<A, H>& x, const HashSet<A, H>& y) {
  return compare(x, y) == Kern::Ordering::GT ? x : y;
}
template <class A, class H>
[[nodiscard]] const HashSet<A, H>& min(const HashSet<A, H>& x, const HashSet<A, H>& y) {
  return compare(x, y) == Kern::Ordering::GT ? y : x;
}

template <class A, class H, class HA>
[[nodiscard]] std::int64_t liftHashWithSalt(HA&& h, std::int64_t salt, const HashSet<A, H>& s) {
  return HM::liftHashWithSalt2(std::forward<HA>(h), detail::UnitHash{}, salt, s.asMap());
}

template <class A, class H>
void rnf(const HashSet<A, H>& s) {
  HM::liftRnf2([](const A& x) { Kern::rnf(x); }, [](const Unit&) {}, s.asMap());
}
template <class A, class H, class F>
void liftRnf(F&& f, const HashSet<A, H>& s) {
  HM::liftRnf2(
      std::forward<F>(f), [](const Unit&) {}, s.asMap());
}

// ---------------------------------------------------------------------------
// Semigroup and monoid of union.

template <class A, class H>
[[nodiscard]] HashSet<A, H> mappend(const HashSet<A, H>& s1, const HashSet<A, H>& s2) {
  return union_(s1, s2);
}
// s0 `union` (s1 `union` (... sn)).
template <class A, class H>
[[nodiscard]] HashSet<A, H> sconcat(const Kern::NonEmpty<HashSet<A, H>>& ss) {
  const std::size_t n = ss.size();
  HashSet<A, H> acc = ss[n - 1];
  for (std::size_t i = n - 1; i > 0; --i) acc = union_(ss[i - 1], acc);
  return acc;
}
template <class A, class H>
[[nodiscard]] HashSet<A, H> mconcat(const std::vector<HashSet<A, H>>& ss) {
  HashSet<A, H> acc;
  for (std::size_t i = ss.size(); i > 0; --i) acc = union_(ss[i - 1], acc);
  return acc;
}
// The set itself for n > 0, empty for 0; no union is computed.
template <class N, class A, class H>
[[nodiscard]] HashSet<A, H> stimes(const N& n, const HashSet<A, H>& s) {
  return HashSet<A, H>(HM::stimes(n, s.asMap()));
}

// ---------------------------------------------------------------------------
// Text forms and reading.

// The set's text with the elements' list written by sl.
template <class A, class H, class SP, class SL>
void liftShowsPrec(SP&&, SL&& sl, int d, const HashSet<A, H>& s, Kern::String& out) {
  Kern::showParen(d >= 11, out, [&] {
    Kern::showString("fromList ", out);
    sl(toList(s), out);
  });
}
template <class A, class H, class SP, class SL>
void liftShowList(SP&& sp, SL&& sl, const std::vector<HashSet<A, H>>& ss, Kern::String& out) {
  Kern::showListWith([&](const HashSet<A, H>& s, Kern::String& o) { liftShowsPrec(sp, sl, 0, s, o); }, ss, out);
}
}  // namespace Data::HashSet::Internal

template <>
struct Kern::Hashable<Data::HashSet::Internal::Unit>
    : Kern::HashableBase<Data::HashSet::Internal::Unit, Kern::Hashable<Data::HashSet::Internal::Unit>> {
  [[nodiscard]] static constexpr std::int64_t hashWithSalt(std::int64_t salt, Data::HashSet::Internal::Unit) noexcept {
    return Kern::hashInt(salt, 0);
  }
};
template <>
struct Kern::Show<Data::HashSet::Internal::Unit> : Kern::ShowDefaults<Data::HashSet::Internal::Unit> {
  static void showsPrec(int, Data::HashSet::Internal::Unit, Kern::String& out) { out.append(U"()"); }
};

template <class A, class H>
requires Kern::Showable<A>
struct Kern::Show<Data::HashSet::Internal::HashSet<A, H>> : Kern::ShowDefaults<Data::HashSet::Internal::HashSet<A, H>> {
  static void showsPrec(int d, const Data::HashSet::Internal::HashSet<A, H>& s, Kern::String& out) {
    Data::HashSet::Internal::liftShowsPrec(
        nullptr, [](const std::vector<A>& xs, Kern::String& o) { Kern::showList(xs, o); }, d, s, out);
  }
};

namespace Data::HashSet::Internal {
// The text form on a stream, as UTF-8.
template <class A, class H>
requires Kern::Showable<HashSet<A, H>> std::ostream& operator<<(std::ostream& os, const HashSet<A, H>& s) {
  return Kern::showTo(os, s);
}
// Reads "fromList [x, ...]"; the reader is in Data/HashSet/Read.hpp.
template <class A, class H>
std::istream& operator>>(std::istream& is, HashSet<A, H>& s) {
  static_assert(Kern::detail::hasReader<HashSet<A, H>>,
                "reading a HashSet needs #include <Data/HashSet/Read.hpp> (and readable elements)");
  return Kern::detail::readThrough(is, s);
}
}  // namespace Data::HashSet::Internal

#if defined(__cpp_lib_format)
template <class A, class H>
requires Kern::Showable<Data::HashSet::Internal::HashSet<A, H>>
struct std::formatter<Data::HashSet::Internal::HashSet<A, H>>
    : Kern::ShowFormatter<Data::HashSet::Internal::HashSet<A, H>> {
};
#endif

template <class A, class H>
requires Kern::HashableT<A>
struct Kern::Hashable<Data::HashSet::Internal::HashSet<A, H>>
    : Kern::HashableBase<Data::HashSet::Internal::HashSet<A, H>,
                         Kern::Hashable<Data::HashSet::Internal::HashSet<A, H>>> {
  [[nodiscard]] static std::int64_t hashWithSalt(std::int64_t salt, const Data::HashSet::Internal::HashSet<A, H>& s) {
    Kern::HashWithSaltOf<A> hA;
    Data::HashSet::Internal::detail::UnitHash hU;
    return Data::HashMap::Internal::detail::hashGo(salt, s.asMap(), hA, hU);
  }
};
template <class A, class H>
requires Kern::HashableT<Data::HashSet::Internal::HashSet<A, H>>
struct std::hash<Data::HashSet::Internal::HashSet<A, H>> : Kern::StdHash<Data::HashSet::Internal::HashSet<A, H>> {
};

// Two sets are identical when their maps are.
template <class A, class H>
struct Kern::PtrEq<Data::HashSet::Internal::HashSet<A, H>> {
  static bool same(const Data::HashSet::Internal::HashSet<A, H>& a,
                   const Data::HashSet::Internal::HashSet<A, H>& b) noexcept {
    return a.asMap().node() == b.asMap().node();
  }
};

template <class A, class H>
struct Kern::Monoid<Data::HashSet::Internal::HashSet<A, H>> {
  [[nodiscard]] static Data::HashSet::Internal::HashSet<A, H> mempty() { return {}; }
  [[nodiscard]] static Data::HashSet::Internal::HashSet<A, H> mappend(const Data::HashSet::Internal::HashSet<A, H>& a,
                                                                      const Data::HashSet::Internal::HashSet<A, H>& b) {
    return Data::HashSet::Internal::union_(a, b);
  }
};
