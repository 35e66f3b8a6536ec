// Ordered sets: the size-balanced trees of Data/Map.hpp over keys alone
// (each node's value is the unit). Persistent, shared, iterated and shown
// ("fromList [a,b]") in key order; the map's `valid` checks one.
#pragma once

#include <Data/Map.hpp>

#include <variant>

namespace Data::Set {

using Unit = std::monostate;

// The only state is the map m_, so order, balance and sharing all come from the map. Members
// forward to it, and an operation that changes the contents wraps the resulting map in a new Set.
template <class K, class C = std::less<K>>
class Set {
  using M = ::Data::Map::Map<K, Unit, C>;

 public:
  using key_type = K;
  using value_type = K;
  using size_type = std::size_t;

  // Wraps the map's iterator and exposes just the key. Access is const because changing a key in
  // place would break the order of the tree, which is also why const_iterator is the same type.
  class iterator {
   public:
    using value_type = K;
    using difference_type = std::ptrdiff_t;
    using reference = const K&;
    using pointer = const K*;
    using iterator_category = std::forward_iterator_tag;
    iterator() = default;
    explicit iterator(typename M::iterator i) : i_(std::move(i)) {}
    reference operator*() const { return i_->first; }
    pointer operator->() const { return &i_->first; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    // The old position is copied before the advance, so the caller still gets the element it was
    // on.
    iterator operator++(int) {
      iterator t = *this;
      ++*this;
      return t;
    }
    friend bool operator==(const iterator&, const iterator&) = default;

   private:
    typename M::iterator i_;
  };
  using const_iterator = iterator;

  Set() noexcept = default;
  // Starts from the empty set and replaces it with each insert's result, since insert leaves its
  // own set unchanged. {3, 1, 3} ends as the two elements 1 and 3.
  Set(std::initializer_list<K> xs) {
    for (const K& x : xs) *this = insert(x);
  }
  // The set of a map's keys, and the map behind a set (every value the unit).
  [[nodiscard]] static Set fromMap(M m) noexcept { return Set(std::move(m)); }
  // A reference to this set's own field: it must not outlive the set, so don't keep it from a
  // temporary.
  [[nodiscard]] const M& asMap() const noexcept { return m_; }
  [[nodiscard]] static Set singleton(K x) { return Set(M::singleton(std::move(x), Unit{})); }

  [[nodiscard]] std::size_t size() const noexcept { return m_.size(); }
  [[nodiscard]] bool empty() const noexcept { return m_.empty(); }
  [[nodiscard]] bool member(const K& x) const { return m_.member(x); }
  [[nodiscard]] bool contains(const K& x) const { return m_.member(x); }
  [[nodiscard]] Set insert(K x) const { return Set(m_.insert(std::move(x), Unit{})); }
  // Without x; the set itself when x is absent.
  [[nodiscard]] Set erase(const K& x) const { return Set(m_.erase(x)); }

  [[nodiscard]] iterator begin() const { return iterator(m_.begin()); }
  [[nodiscard]] iterator end() const noexcept { return iterator(m_.end()); }

  // The values are units, which compare equal, so just the keys can make two sets differ.
  friend bool operator==(const Set& a, const Set& b) { return a.m_ == b.m_; }
  // Offered only when K itself has <=>; a set of other keys doesn't get this operator.
  friend auto operator<=>(const Set& a, const Set& b) requires std::three_way_comparable<K> {
    return a.m_ <=> b.m_;
  }

 private:
  explicit Set(M m) noexcept : m_(std::move(m)) {}
  M m_;
};

// Nothing here lets K be deduced, so callers write empty<int>().
template <class K, class C = std::less<K>>
[[nodiscard]] Set<K, C> empty() {
  return {};
}
template <class K, class C = std::less<K>>
[[nodiscard]] Set<K, C> singleton(K x) {
  return Set<K, C>::singleton(std::move(x));
}
// The input may be unsorted and hold duplicates, at the cost of one insert per entry.
template <class K, class C = std::less<K>>
[[nodiscard]] Set<K, C> fromList(const std::vector<K>& xs) {
  Set<K, C> s;
  for (const K& x : xs) s = s.insert(x);
  return s;
}
// The iterators are forward iterators, so the vector can measure the range first and allocate
// once.
template <class K, class C>
[[nodiscard]] std::vector<K> toList(const Set<K, C>& s) {
  return std::vector<K>(s.begin(), s.end());
}
// Ascending means in the order of C: with std::greater the elements 1, 2, 3 come out as 3, 2, 1.
template <class K, class C>
[[nodiscard]] std::vector<K> toAscList(const Set<K, C>& s) {
  return toList(s);
}
template <class K, class C>
[[nodiscard]] std::vector<K> elems(const Set<K, C>& s) {
  return toList(s);
}
template <class K, class C>
[[nodiscard]] std::size_t size(const Set<K, C>& s) noexcept {
  return s.size();
}
template <class K, class C>
[[nodiscard]] bool null(const Set<K, C>& s) noexcept {
  return s.empty();
}
template <class K, class C>
[[nodiscard]] bool member(const K& x, const Set<K, C>& s) {
  return s.member(x);
}
template <class K, class C>
[[nodiscard]] Set<K, C> insert(K x, const Set<K, C>& s) {
  return s.insert(std::move(x));
}
template <class K, class C>
[[nodiscard]] Set<K, C> erase(const K& x, const Set<K, C>& s) {
  return s.erase(x);
}
// The elements below x, whether x is one, the elements above.
template <class K, class C>
[[nodiscard]] std::tuple<Set<K, C>, bool, Set<K, C>> splitMember(const K& x, const Set<K, C>& s) {
  // The looked-up value is a unit and carries nothing, so its presence alone answers the
  // membership question. Splitting {1, 3, 5} at 3 gives {1}, true, {5}; at 4 it gives {1, 3},
  // false, {5}.
  auto [l, m, r] = ::Data::Map::splitLookup(x, s.asMap());
  return {Set<K, C>::fromMap(std::move(l)), m.has_value(), Set<K, C>::fromMap(std::move(r))};
}
// Unlike splitMember, the result doesn't tell whether x was in the set.
template <class K, class C>
[[nodiscard]] std::pair<Set<K, C>, Set<K, C>> split(const K& x, const Set<K, C>& s) {
  auto [l, r] = ::Data::Map::split(x, s.asMap());
  return {Set<K, C>::fromMap(std::move(l)), Set<K, C>::fromMap(std::move(r))};
}
// x between l (elements below x) and r (elements above), balanced.
template <class K, class C>
[[nodiscard]] Set<K, C> link(K x, const Set<K, C>& l, const Set<K, C>& r) {
  return Set<K, C>::fromMap(::Data::Map::link(std::move(x), Unit{}, l.asMap(), r.asMap()));
}
// Joins two sets without a middle element, for an l that lies wholly below r. That order isn't
// checked here; sets that may overlap or interleave need union_.
template <class K, class C>
[[nodiscard]] Set<K, C> merge(const Set<K, C>& l, const Set<K, C>& r) {
  return Set<K, C>::fromMap(::Data::Map::merge(l.asMap(), r.asMap()));
}
// An element in both keeps the first set's copy.
template <class K, class C>
[[nodiscard]] Set<K, C> union_(const Set<K, C>& a, const Set<K, C>& b) {
  return Set<K, C>::fromMap(::Data::Map::union_(a.asMap(), b.asMap()));
}
template <class K, class C>
[[nodiscard]] Set<K, C> intersection(const Set<K, C>& a, const Set<K, C>& b) {
  return Set<K, C>::fromMap(::Data::Map::intersection(a.asMap(), b.asMap()));
}
// The order of the arguments matters: {1, 2, 3} without {2, 4} is {1, 3}.
template <class K, class C>
[[nodiscard]] Set<K, C> difference(const Set<K, C>& a, const Set<K, C>& b) {
  return Set<K, C>::fromMap(::Data::Map::difference(a.asMap(), b.asMap()));
}
template <class P, class K, class C>
[[nodiscard]] Set<K, C> filter(P&& p, const Set<K, C>& s) {
  // Adapts a predicate on elements to the map's key-and-value form by ignoring the unit. The cast
  // accepts results that convert to bool only explicitly, and std::invoke also allows a member
  // pointer as p.
  auto q = [&p](const K& k, const Unit&) { return static_cast<bool>(std::invoke(p, k)); };
  return Set<K, C>::fromMap(::Data::Map::filterWithKey(q, s.asMap()));
}
// f over every element, equal images merged.
template <class F, class K, class C, class B = Kern::detail::ResultOf<F&, const K&>>
[[nodiscard]] Set<B> map(F&& f, const Set<K, C>& s) {
  // The result uses the natural order of B, as C orders only K. Because f need not keep the order,
  // each image is inserted separately: squaring {-2, 1, 2} gives {1, 4}.
  Set<B> out;
  for (const K& x : s) out = out.insert(std::invoke(f, x));
  return out;
}
template <class K, class C>
[[nodiscard]] bool isSubsetOf(const Set<K, C>& a, const Set<K, C>& b) {
  // Elements are distinct, so a larger set can't fit in a smaller one and no lookup is needed. An
  // empty a passes both steps and is a subset of anything.
  if (a.size() > b.size()) return false;
  for (const K& x : a)
    if (!b.member(x)) return false;
  return true;
}
template <class K, class C>
[[nodiscard]] bool valid(const Set<K, C>& s) {
  return ::Data::Map::valid(s.asMap());
}

template <class K, class C>
std::ostream& operator<<(std::ostream& os, const Set<K, C>& s) requires Kern::Showable<K> {
  return Kern::showTo(os, s);
}

// The type constructor (natural order).
struct SetF {
  // Takes the element type alone, so the instances built on SetF cover sets with the default
  // comparator and no others.
  template <class A>
  using apply = Set<A>;
};

}  // namespace Data::Set

namespace Kern {

template <class K>
struct TyCon<::Data::Set::Set<K>> {
  using type = ::Data::Set::SetF;
  using arg = K;
};

template <Showable K, class C>
struct Show<::Data::Set::Set<K, C>> : ShowDefaults<::Data::Set::Set<K, C>> {
  static void showsPrec(int d, const ::Data::Set::Set<K, C>& s, String& out) { showSetRange<K>(d, s, out); }
};

// As a list: each element in order, then the count.
template <class K, class C>
requires HashableT<K>
struct Hashable<::Data::Set::Set<K, C>> : HashableBase<::Data::Set::Set<K, C>, Hashable<::Data::Set::Set<K, C>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Set::Set<K, C>& s) {
    // Each element's hash is the salt for the next, so order counts; iteration in key order makes
    // the hash independent of the order of insertion.
    for (const K& x : s) salt = Hashable<K>::hashWithSalt(salt, x);
    // The count keeps neighbouring sets apart when hashed in a row: {1}, {2, 3} feeds in 1, 1, 2,
    // 3, 2, while {1, 2}, {3} feeds in 1, 2, 2, 3, 1.
    return hashWord(salt, static_cast<std::uint64_t>(s.size()));
  }
};

template <class K, class C>
struct Monoid<::Data::Set::Set<K, C>> {
  static ::Data::Set::Set<K, C> mempty() { return {}; }
  // Union, so for equal elements a's copy wins and swapping the arguments can change which copy is
  // kept.
  static ::Data::Set::Set<K, C> mappend(const ::Data::Set::Set<K, C>& a, const ::Data::Set::Set<K, C>& b) {
    return ::Data::Set::union_(a, b);
  }
};

template <>
struct Foldable<::Data::Set::SetF> : FoldableBase<Foldable<::Data::Set::SetF>> {
  template <class Fn, class Z, class K>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const ::Data::Set::Set<K>& s) {
    // The iterator only moves forward, so a right fold first gathers pointers and then walks them
    // backwards. Pointers avoid copying K and stay usable because s is held by reference
    // throughout. With f(x, acc) = x - acc, z = 0 and {1, 2, 3}, acc goes 3, -1, 2.
    std::vector<const K*> xs;
    xs.reserve(s.size());
    for (const K& x : s) xs.push_back(&x);
    std::decay_t<Z> acc(std::forward<Z>(z));
    for (auto i = xs.rbegin(); i != xs.rend(); ++i) acc = std::invoke(f, **i, std::move(acc));
    return acc;
  }
  template <class Fn, class Z, class K>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const ::Data::Set::Set<K>& s) {
    // Runs in the iterator's own direction, so it builds no pointer list as foldr does.
    return detail::foldlRange(s.begin(), s.end(), f, std::forward<Z>(z));
  }
  template <class P, class K>
  static bool any(P&& p, const ::Data::Set::Set<K>& s) {
    return detail::anyRange(s.begin(), s.end(), p);
  }
  template <class K>
  static std::size_t length(const ::Data::Set::Set<K>& s) noexcept {
    return s.size();
  }
  template <class A, class K>
  static bool elem(const A& a, const ::Data::Set::Set<K>& s) {
    // Finds a by the set's ordering, not by a scan with ==. An A other than K has to convert to K
    // for this call.
    return s.member(a);
  }
};

}  // namespace Kern

// Applies only when the set is Hashable; otherwise std::hash stays disabled for it.
template <class K, class C>
requires Kern::HashableT<::Data::Set::Set<K, C>>
struct std::hash<::Data::Set::Set<K, C>> : Kern::StdHash<::Data::Set::Set<K, C>> {};

#if defined(__cpp_lib_format)
template <class K, class C>
requires Kern::Showable<::Data::Set::Set<K, C>>
struct std::formatter<::Data::Set::Set<K, C>> : Kern::ShowFormatter<::Data::Set::Set<K, C>> {};
#endif
