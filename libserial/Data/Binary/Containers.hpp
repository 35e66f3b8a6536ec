// The Binary interface of containers, wrappers and versions.
//
// Ordered maps and sets are std::map and std::set, integer maps and sets
// std::map<std::int64_t, V> and std::set<std::int64_t> (the same bytes: the
// count, then the entries in ascending signed order). Readers build by
// insertion whatever the order of the input, so no input gives a broken
// container; of two equal keys the later one wins (for sets the two are the
// same element).
#pragma once

#include <map>
#include <set>

#include <Data/Binary/Class.hpp>
#include <Data/Monoid.hpp>
#include <Data/Sequence.hpp>
#include <Data/Tree.hpp>
#include <Data/Version.hpp>
#include <Kern/NonEmpty.hpp>

namespace Data::Binary {

namespace detail {
// The count goes out as std::int64_t whatever the width of size_t, so the prefix has the same size
// on each platform. The elements follow in iteration order, which for a set is the order of its
// comparator.
template <class C>
void writeCounted(BuildState& b, const C& xs) {
  writeBE(b, static_cast<std::int64_t>(xs.size()));
  for (const auto& x : xs) Binary<typename C::value_type>::write(b, x);
}
}  // namespace detail

template <class K, class V, class Cmp, class Alloc>
struct Binary<std::map<K, V, Cmp, Alloc>> {
  using M = std::map<K, V, Cmp, Alloc>;
  // Writes each key directly followed by its value, while read takes whole std::pair<K, V>
  // entries. The two agree only as long as the encoding of a pair is its first part and then its
  // second with nothing between.
  static void write(BuildState& b, const M& m) {
    detail::writeBE(b, static_cast<std::int64_t>(m.size()));
    for (const auto& [k, v] : m) {
      Binary<K>::write(b, k);
      Binary<V>::write(b, v);
    }
  }
  static bool read(Cursor& c, M& out) {
    struct Insert {
      void operator()(M& m, std::pair<K, V>&& kv) const {
        // The end() hint makes each insertion cheap when keys arrive ascending, as write leaves
        // them; a key out of order still lands in its place, at the cost of a search. Assigning is
        // what lets the later entry win: (1, a) then (1, b) leaves 1 with b, where a plain insert
        // would keep a.
        m.insert_or_assign(m.end(), std::move(kv.first), std::move(kv.second));
      }
    };
    return detail::readCounted<std::pair<K, V>>(c, out, detail::emptyOf<M>, Insert{});
  }
};

template <class T, class Cmp, class Alloc>
struct Binary<std::set<T, Cmp, Alloc>> {
  using S = std::set<T, Cmp, Alloc>;
  static void write(BuildState& b, const S& s) { detail::writeCounted(b, s); }
  static bool read(Cursor& c, S& out) {
    struct Insert {
      // An element already present is left as it is, so the set can end up smaller than the count
      // read: 4, 4, 7 under a count of 3 gives two elements, and writing them again gives a count
      // of 2.
      void operator()(S& s, T&& x) const { s.insert(s.end(), std::move(x)); }
    };
    return detail::readCounted<T>(c, out, detail::emptyOf<S>, Insert{});
  }
};

template <class T>
struct Binary<::Data::Sequence::Seq<T>> {
  using S = ::Data::Sequence::Seq<T>;
  static void write(BuildState& b, const S& s) { detail::writeCounted(b, s); }
  static bool read(Cursor& c, S& out) {
    struct Snoc {
      // The longer sequence is the result of snoc, so it has to be assigned back; s has been moved
      // from by then. Appending at the right keeps the order of the input.
      void operator()(S& s, T&& x) const { s = std::move(s).snoc(std::move(x)); }
    };
    return detail::readCounted<T>(c, out, detail::emptyOf<S>, Snoc{});
  }
};

// The list form of head and tail; a count of 0 fails.
template <class T>
struct Binary<Kern::NonEmpty<T>> {
  // The count includes the head, which makes the bytes those of a std::vector<T>, the type read
  // goes through: head 7 with tail 8, 9 is written as count 3, then 7, 8, 9.
  static void write(BuildState& b, const Kern::NonEmpty<T>& x) {
    detail::writeBE(b, static_cast<std::int64_t>(x.size()));
    for (const T& e : x) Binary<T>::write(b, e);
  }
  static bool read(Cursor& c, Kern::NonEmpty<T>& out) {
    return detail::readThen<std::vector<T>>(c, out, [](Cursor& c2, std::vector<T>&& v, Kern::NonEmpty<T>& o, bool) {
      // Must come before the moves below, since front() and begin() + 1 are undefined on an empty
      // vector.
      if (v.empty()) return c2.fail("NonEmpty is empty!");
      o.head = std::move(v.front());
      o.tail.assign(std::make_move_iterator(v.begin() + 1), std::make_move_iterator(v.end()));
      return true;
    });
  }
};

namespace detail {
// A placeholder for readers to fill in: a blank label and no children. The label comes from
// Blank<T>, so T needs no default constructor of its own here.
template <class T>
struct Blank<::Data::Tree::Tree<T>> {
  static ::Data::Tree::Tree<T> make() { return {Blank<T>::make(), {}}; }
};
}  // namespace detail

// The label, then the list of children; nesting is limited.
template <class T>
struct Binary<::Data::Tree::Tree<T>> {
  using Tr = ::Data::Tree::Tree<T>;
  static void write(BuildState& b, const Tr& t) {
    // Named so that it lives until the function returns: the children written below call back into
    // this function while it is held, one level for each generation.
    const detail::WriteNesting level;
    Binary<T>::write(b, t.rootLabel);
    Binary<std::vector<Tr>>::write(b, t.subForest);
  }
  static bool read(Cursor& c, Tr& out) {
    return detail::nested(c, out, [](Cursor& c2, Tr& o) {
      return detail::readThen<T>(c2, o, [](Cursor& c3, T&& label, Tr& o2, bool) {
        // The label is captured by value because the input may stop among the children, and the
        // function then runs after the enclosing call has ended. It is copied out rather than
        // moved, as the lambda's captures are const.
        return detail::readThen<std::vector<Tr>>(c3, o2, [label](Cursor&, std::vector<Tr>&& kids, Tr& o3, bool) {
          o3.rootLabel = label;
          o3.subForest = std::move(kids);
          return true;
        });
      });
    });
  }
};

template <>
struct Binary<::Data::Version::Version> {
  using V = ::Data::Version::Version;
  // Two lists one after the other, each with its own count, so an empty tag list still writes its
  // count of 0.
  static void write(BuildState& b, const V& v) {
    Binary<std::vector<std::int64_t>>::write(b, v.versionBranch);
    Binary<std::vector<Kern::String>>::write(b, v.versionTags);
  }
  static bool read(Cursor& c, V& out) {
    return detail::readThen<std::vector<std::int64_t>>(c, out, [](Cursor& c2, std::vector<std::int64_t>&& br, V& o, bool) {
      // The branch is held by value until the tags are complete, for the same reason as a tree's
      // label.
      return detail::readThen<std::vector<Kern::String>>(c2, o, [br](Cursor&, std::vector<Kern::String>&& tags, V& o2, bool) {
        o2.versionBranch = br;
        o2.versionTags = std::move(tags);
        return true;
      });
    });
  }
};

// ---- wrappers: the bytes of what they wrap ----

#define DATA_BINARY_WRAPPER(NS, W, F)                                                  \
  template <class T>                                                                   \
  struct Binary<::Data::NS::W<T>> : detail::WrapperBinary<::Data::NS::W<T>, decltype(::Data::NS::W<T>::F), \
                                                           &::Data::NS::W<T>::F> {};
// The wrapped type is taken from the field by decltype, so it need not be T itself. Each F must be
// a non-static data member, as its address is passed on as a member pointer.
DATA_BINARY_WRAPPER(Monoid, Dual, getDual)
DATA_BINARY_WRAPPER(Monoid, Sum, getSum)
DATA_BINARY_WRAPPER(Monoid, Product, getProduct)
DATA_BINARY_WRAPPER(Monoid, Alt, getAlt)
DATA_BINARY_WRAPPER(Monoid, First, getFirst)
DATA_BINARY_WRAPPER(Monoid, Last, getLast)
DATA_BINARY_WRAPPER(Semigroup, Min, getMin)
DATA_BINARY_WRAPPER(Semigroup, Max, getMax)
DATA_BINARY_WRAPPER(Semigroup, First, getFirst)
DATA_BINARY_WRAPPER(Semigroup, Last, getLast)
DATA_BINARY_WRAPPER(Semigroup, WrappedMonoid, unwrapMonoid)
#undef DATA_BINARY_WRAPPER

template <>
struct Binary<::Data::Monoid::All> : detail::WrapperBinary<::Data::Monoid::All, bool, &::Data::Monoid::All::getAll> {};
// All and Any are plain types, not templates over T, so the macro, which spells W<T>, cannot name
// them.
template <>
struct Binary<::Data::Monoid::Any> : detail::WrapperBinary<::Data::Monoid::Any, bool, &::Data::Monoid::Any::getAny> {};

template <class A, class B>
struct Binary<::Data::Semigroup::Arg<A, B>> {
  using W = ::Data::Semigroup::Arg<A, B>;
  using P = std::pair<A, B>;
  static void write(BuildState& b, const W& w) {
    Binary<A>::write(b, w.first);
    Binary<B>::write(b, w.second);
  }
  static bool read(Cursor& c, W& out) {
    // Reading a pair matches write because both put the first part before the second; w's fields
    // are set together, once both have been read.
    return detail::readThen<P>(c, out, [](Cursor&, P&& p, W& o, bool) {
      o.first = std::move(p.first);
      o.second = std::move(p.second);
      return true;
    });
  }
};

}  // namespace Data::Binary
