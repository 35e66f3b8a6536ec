// Filters, value maps, folds, list conversions and applicative traversals,
// all in trie order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/TyCon.hpp>

#include <Data/HashMap/Internal/Insert.hpp>
#include <Data/HashMap/Internal/Node.hpp>

namespace Data::HashMap::Internal {

// ---------------------------------------------------------------------------
// Filtering.

// nodeFn(Leaf node) -> optional node, recordFn(leaf record) -> optional
// record; every kept branch and bucket is rebuilt.
template <class K, class V, class H, class NF, class RF>
[[nodiscard]] auto filterMapAux(NF&& nodeFn, RF&& recordFn, const HashMap<K, V, H>& m) {
  using M2 = typename std::remove_cvref_t<std::invoke_result_t<NF&, const HashMap<K, V, H>&>>::value_type;
  using L2 = typename M2::LeafT;
  // The two callables are held by reference, so a Go lives only for the call below. It recurses by
  // handing itself to rebuildBranch as the function from a child to its filtered map.
  struct Go {
    NF& nodeFn;
    RF& recordFn;
    M2 operator()(const HashMap<K, V, H>& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf: {
          // A Leaf goes to nodeFn as a whole map rather than as a key and value, so a filter can
          // give the same handle back and a value map can reuse the stored hash.
          auto r = nodeFn(t);
          if (!r) return M2();
          return std::move(*r);
        }
        case Kind::Collision: {
          // Survivors are gathered in bucket order before anything is built, because their number
          // decides what can stand in the bucket's place: of three leaves with two rejected, a
          // single one is handed on, still with the shared hash.
          std::vector<L2> kept;
          kept.reserve(t.arity());
          for (const auto& l : t.leaves()) {
            auto r = recordFn(l);
            if (r) kept.push_back(std::move(*r));
          }
          return detail::rebuildCollision<M2, H>(t.hash(), kept);
        }
        default:
          return detail::rebuildBranch<M2>(t, *this);
      }
    }
  };
  return Go{nodeFn, recordFn}(m);
}

template <class K, class V, class H, class P>
[[nodiscard]] HashMap<K, V, H> filterWithKey(P&& p, const HashMap<K, V, H>& m) {
  using M = HashMap<K, V, H>;
  return filterMapAux(
      [&](const M& t) -> std::optional<M> {
        // Returning t copies the map handle instead of building a new Leaf from its key and value.
        if (p(t.leaf().key, t.leaf().value)) return t;
        return std::nullopt;
      },
      [&](const Leaf<K, V>& l) -> std::optional<Leaf<K, V>> {
        // A bucket's leaves are not maps of their own, so here the kept key and value are copied
        // into the result.
        if (p(l.key, l.value)) return l;
        return std::nullopt;
      },
      m);
}
template <class K, class V, class H, class P>
[[nodiscard]] HashMap<K, V, H> filter(P&& p, const HashMap<K, V, H>& m) {
  return filterWithKey([&p](const K&, const V& v) { return p(v); }, m);
}

// f(key, value) -> optional new value; the value kept as f gives it.
template <class K, class V, class H, class F>
[[nodiscard]] auto mapMaybeWithKey(F&& f, const HashMap<K, V, H>& m) {
  using W = typename std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>::value_type;
  using M2 = HashMap<K, W, H>;
  // f has to return an optional-like type, since W is its value_type. The two lambdas do the same
  // work for the two places an entry can sit: a Leaf, or a slot in a bucket.
  return filterMapAux(
      [&](const HashMap<K, V, H>& t) -> std::optional<M2> {
        auto r = f(t.leaf().key, t.leaf().value);
        if (!r) return std::nullopt;
        // Keys do not change, so the stored hash still holds and H::hash is not called again.
        return M2::Leaf(t.hash(), Leaf<K, W>{t.leaf().key, std::move(*r)});
      },
      [&](const Leaf<K, V>& l) -> std::optional<Leaf<K, W>> {
        auto r = f(l.key, l.value);
        if (!r) return std::nullopt;
        return Leaf<K, W>{l.key, std::move(*r)};
      },
      m);
}
template <class K, class V, class H, class F>
[[nodiscard]] auto mapMaybe(F&& f, const HashMap<K, V, H>& m) {
  return mapMaybeWithKey([&f](const K&, const V& v) { return f(v); }, m);
}

// ---------------------------------------------------------------------------
// Maps and folds.

namespace detail {
// The map of the same shape whose values are value(key, old value), of type W.
template <class W, class K, class V, class H, class Fn>
[[nodiscard]] HashMap<K, W, H> mapShape(Fn& value, const Borrowed<HashMap<K, V, H>>& m) {
  using M2 = HashMap<K, W, H>;
  using L2 = Leaf<K, W>;
  using P1 = Borrowed<HashMap<K, V, H>>;
  using Part = typename M2::Part;
  using R2 = typename M2::RecT;
  // Each branch is laid out once from its parts: a record child becomes
  // the new record at once, with no Leaf node on the way.
  struct Go {
    Fn& value;
    M2 operator()(const P1& t) const {
      switch (t.kind()) {
        case Kind::Empty:
          return M2();
        case Kind::Leaf:
          return M2::Leaf(t.hash(), L2{t.leaf().key, value(t.leaf().key, t.leaf().value)});
        case Kind::Collision: {
          const auto ls = t.leaves();
          // The bucket's size is known up front, so the new leaves are constructed straight into
          // the node's raw slots, slot i from old leaf i.
          return M2::build(Kind::Collision, t.hash(), ls.size(), [&](void* p, std::size_t i) {
            ::new (p) L2{ls[i].key, value(ls[i].key, ls[i].value)};
          });
        }
        default: {
          const std::size_t n = t.count();
          // parts below has partsMax slots, so a wider branch must not reach it. Such a branch
          // writes each child's result directly into the new node, and an entry held as a record
          // then goes through the Leaf case above.
          if (n > partsMax)
            return M2::build(t.kind(), t.node()->word, n,
                             [&](void* p, std::size_t i) { ::new (p) M2((*this)(t.childAt(i))); });
          prefetchNodes(t.node());
          // The parts only point at what built and fresh hold, so both must stay alive until
          // branchOf has returned.
          Scratch<M2> built;
          Scratch<R2> fresh;
          Part parts[partsMax];
          for (std::size_t i = 0; i < n; ++i) {
            const P1 c = t.childAt(i);
            // One pointer is set in each Part: the second for an entry held in the branch itself,
            // the third for a subtree mapped by recursion.
            if (c.record()) {
              const auto& l = c.leaf();
              parts[i] = Part{nullptr, fresh.make(c.hash(), L2{l.key, value(l.key, l.value)}), nullptr};
            } else {
              parts[i] = Part{nullptr, nullptr, built.make((*this)(c))};
            }
          }
          // No child is dropped or moved, so the old kind and bitmap word describe the new branch
          // too. Only the first n parts are filled, hence the span's length.
          return M2::branchOf(t.kind(), t.node()->word, std::span<const Part>(parts, n));
        }
      }
      return M2();
    }
  };
  return Go{value}(m);
}
template <class W, class K, class V, class H, class Fn>
[[nodiscard]] HashMap<K, W, H> mapShape(Fn& value, const HashMap<K, V, H>& m) {
  // The view takes no reference of its own; m keeps the nodes alive while the walk runs.
  return mapShape<W>(value, Borrowed<HashMap<K, V, H>>(m));
}
}  // namespace detail

// f(key, value) for every entry, keeping the shape: deferred for deferred
// values (child nodes are built at once).
template <class K, class V, class H, class F>
[[nodiscard]] auto mapWithKey(F&& f, const HashMap<K, V, H>& m) {
  using W = Kern::DeferredOf<V, F, const K&, const V&>;
  auto value = [&f](const K& k, const V& v) { return Kern::deferTo<W>(f, k, v); };
  return detail::mapShape<W>(value, m);
}
template <class K, class V, class H, class F>
[[nodiscard]] auto map(F&& f, const HashMap<K, V, H>& m) {
  return mapWithKey([&f](const K&, const V& v) { return f(v); }, m);
}
// Every value replaced by x itself, whatever the old values were: nothing is
// deferred or wrapped, so with a Lazy x every entry holds x's own cell.
template <class W, class K, class V, class H>
[[nodiscard]] HashMap<K, W, H> mapConst(const W& x, const HashMap<K, V, H>& m) {
  // The explicit reference return type matters: a deduced one would be W by value, making an extra
  // copy of x for each entry before the one that is stored.
  auto value = [&x](const K&, const V&) -> const W& { return x; };
  return detail::mapShape<W>(value, m);
}

// Strict folds, in trie order (the right folds from the last entry back).
template <class K, class V, class H, class F, class Z>
Z foldlWithKeyPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  // The accumulator is moved into f and replaced by its result, so f should take what it needs
  // from its argument. With values 1, 2 in trie order, z = 10 and f subtracting, this gives (10 -
  // 1) - 2 = 7.
  auto step = [&](const Leaf<K, V>& l) { z = f(std::move(z), l.key, l.value); };
  detail::forEachLeaf(m, step);
  return z;
}
template <class K, class V, class H, class F, class Z>
Z foldlPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) { z = f(std::move(z), l.value); };
  detail::forEachLeaf(m, step);
  return z;
}
template <class K, class V, class H, class F, class Z>
Z foldrWithKeyPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  auto step = [&](const Leaf<K, V>& l) { z = f(l.key, l.value, std::move(z)); };
  detail::forEachLeafReverse(m, step);
  return z;
}
template <class K, class V, class H, class F, class Z>
Z foldrPrime(F&& f, Z z, const HashMap<K, V, H>& m) {
  // Walking backwards is what nests to the right without recursion over the entries. With values
  // 1, 2, z = 10 and subtraction, the steps are 2 - 10 = -8, then 1 - (-8) = 9.
  auto step = [&](const Leaf<K, V>& l) { z = f(l.value, std::move(z)); };
  detail::forEachLeafReverse(m, step);
  return z;
}
// C++ is strict: the on-demand folds are the strict ones.
template <class K, class V, class H, class F, class Z>
Z foldlWithKey(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldlWithKeyPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class F, class Z>
Z foldl(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldlPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class F, class Z>
Z foldrWithKey(F&& f, Z z, const HashMap<K, V, H>& m) {
  // An f that ignores its accumulator does not end the walk early; every entry is still visited.
  return foldrWithKeyPrime(std::forward<F>(f), std::move(z), m);
}
template <class K, class V, class H, class F, class Z>
Z foldr(F&& f, Z z, const HashMap<K, V, H>& m) {
  return foldrPrime(std::forward<F>(f), std::move(z), m);
}

namespace detail {
// Parts combined right-nested, p0 <> (p1 <> (... <> pn-1)), mempty only for
// an empty map.
template <class Mo, class M, class Part>
[[nodiscard]] std::optional<Mo> foldMapGo(const M& t, Part& part) {
  switch (t.kind()) {
    case Kind::Empty:
      // Only an Empty node yields nullopt. The branch case dereferences its children's results, so
      // it relies on no branch holding an Empty child.
      return std::nullopt;
    case Kind::Leaf:
      return std::optional<Mo>(part(t.leaf()));
    case Kind::Collision: {
      const auto ls = t.leaves();
      // The bucket must not be empty, or the index would wrap around. For three leaves acc is p2,
      // then p1 <> p2, then p0 <> (p1 <> p2), so f runs from the last entry to the first although
      // the operands keep trie order.
      Mo acc = part(ls[ls.size() - 1]);
      for (std::size_t i = ls.size() - 1; i > 0; --i) acc = Kern::Monoid<Mo>::mappend(part(ls[i - 1]), std::move(acc));
      return acc;
    }
    default: {
      const auto cs = t.children();
      // Nesting is per node: children {a, b} and c give (a <> b) <> c. The result is independent
      // of the tree's shape only if mappend is associative.
      std::optional<Mo> acc = foldMapGo<Mo>(cs[cs.size() - 1], part);
      for (std::size_t i = cs.size() - 1; i > 0; --i)
        acc = Kern::Monoid<Mo>::mappend(*foldMapGo<Mo>(cs[i - 1], part), std::move(*acc));
      return acc;
    }
  }
}
}  // namespace detail

template <class K, class V, class H, class F>
[[nodiscard]] auto foldMapWithKey(F&& f, const HashMap<K, V, H>& m) {
  using Mo = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>;
  // Mo has references and const stripped, so an f that returns a reference still yields a value
  // that can be moved through the combining steps.
  auto part = [&f](const Leaf<K, V>& l) { return Mo(f(l.key, l.value)); };
  auto r = detail::foldMapGo<Mo>(m, part);
  return r ? std::move(*r) : Kern::Monoid<Mo>::mempty();
}

// toList, keys and elems use the same forward walk, so for one map position i in each of them
// belongs to the same entry. Keys and values are copied out, leaving the results independent of m.
template <class K, class V, class H>
[[nodiscard]] std::vector<std::pair<K, V>> toList(const HashMap<K, V, H>& m) {
  std::vector<std::pair<K, V>> out;
  auto step = [&](const Leaf<K, V>& l) { out.emplace_back(l.key, l.value); };
  detail::forEachLeaf(m, step);
  return out;
}
template <class K, class V, class H>
[[nodiscard]] std::vector<K> keys(const HashMap<K, V, H>& m) {
  std::vector<K> out;
  auto step = [&](const Leaf<K, V>& l) { out.push_back(l.key); };
  detail::forEachLeaf(m, step);
  return out;
}
template <class K, class V, class H>
[[nodiscard]] std::vector<V> elems(const HashMap<K, V, H>& m) {
  std::vector<V> out;
  auto step = [&](const Leaf<K, V>& l) { out.push_back(l.value); };
  detail::forEachLeaf(m, step);
  return out;
}

// ---------------------------------------------------------------------------
// Applicative traversals: effects in trie order, the results rebuilt into
// the same shape once every entry has delivered.

namespace detail {

// Puts a flat run of results back under t's keys. The iterator is shared by reference through the
// recursion, so each subtree starts where the one before it stopped: a Leaf, a bucket of two and a
// Leaf take results 0, then 1 and 2, then 3. There must be at least as many results as entries, in
// forEachLeaf's order.
template <class M2, class M, class It>
[[nodiscard]] M2 refill(const M& t, It& it) {
  using L2 = typename M2::LeafT;
  switch (t.kind()) {
    case Kind::Empty:
      return M2();
    case Kind::Leaf:
      return M2::Leaf(t.hash(), L2{t.leaf().key, std::move(*it++)});
    case Kind::Collision: {
      const auto ls = t.leaves();
      return M2::build(Kind::Collision, t.hash(), ls.size(), [&](void* p, std::size_t i) {
        ::new (p) L2{ls[i].key, std::move(*it++)};
      });
    }
    default: {
      const auto cs = t.children();
      // Slots have to be filled in ascending order, since the shared iterator pairs results with
      // keys purely by position.
      return M2::build(t.kind(), t.node()->word, cs.size(),
                       [&](void* p, std::size_t i) { ::new (p) M2(refill<M2>(cs[i], it)); });
    }
  }
}

}  // namespace detail

// f(key, value) in the applicative G (taken from f's result unless named).
template <class G = void, class K, class V, class H, class F>
[[nodiscard]] auto traverseWithKey(F&& f, const HashMap<K, V, H>& m) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&>>;
  using G2 = std::conditional_t<std::is_void_v<G>, Kern::TyConOf<R>, G>;
  using W = Kern::TyConArg<R>;
  using M2 = HashMap<K, W, H>;
  using Ap = Kern::Applicative<G2>;
  // With no entries f never runs, and the result is the empty map in G without any effect from f.
  if (m.isEmpty()) return Ap::pure(M2());
  if (m.kind() == Kind::Leaf) {
    // The hash and key are copied into the closure, so it does not depend on m if G applies it
    // later.
    const Hash h = m.hash();
    K k = m.leaf().key;
    return Kern::Functor<G2>::fmap(
        [h, k](W u) {
          return M2::Leaf(h, Leaf<K, W>{k, std::move(u)});
        },
        f(m.leaf().key, m.leaf().value));
  }
  // These are pointers into m's own nodes, which spares copying keys and values while the effects
  // are chained.
  std::vector<const Leaf<K, V>*> entries;
  auto collect = [&](const Leaf<K, V>& l) { entries.push_back(&l); };
  detail::forEachLeaf(m, collect);
  // acc's type is fixed here, so each liftA2 step must give back something assignable to it. For
  // entries a, b, c the carried vector goes from [] to [fa], [fa, fb] and [fa, fb, fc].
  auto acc = Ap::pure(std::vector<W>());
  // f is passed as a callable and not called by the loop itself, which leaves it to liftA2 whether
  // the effect for an entry is run.
  for (const Leaf<K, V>* l : entries)
    acc = Ap::liftA2(
        [](std::vector<W> v, W b) {
          v.push_back(std::move(b));
          return v;
        },
        std::move(acc), [&]() { return f(l->key, l->value); });
  // m is captured by value so that its nodes outlive the call if G runs the function later. The
  // iterator is made inside, so each run starts at the first result of its own vector.
  return Kern::Functor<G2>::fmap(
      [m](std::vector<W> v) {
        auto it = v.begin();
        return detail::refill<M2>(m, it);
      },
      std::move(acc));
}
template <class G = void, class K, class V, class H, class F>
[[nodiscard]] auto traverse(F&& f, const HashMap<K, V, H>& m) {
  // G is passed on explicitly; otherwise an applicative named by the caller would be lost and
  // taken from f's result instead.
  return traverseWithKey<G>([&f](const K&, const V& v) { return f(v); }, m);
}

}  // namespace Data::HashMap::Internal
