// Non-empty list additions: every permutation, the given order first, and
// sorting by a key.
//
// The permutations come in a fixed order (for [1,2,3]: [1,2,3], [2,1,3],
// [3,2,1], [2,3,1], [3,1,2], [1,3,2]) and are made one by one as they are
// looked at, so the first of a long list is ready at once. The forms over
// vectors and Kern::NonEmpty give the same order, all made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/NonEmpty.hpp>

namespace Data::List::NonEmpty::Compat {

namespace detail {

template <class T>
using List = Kern::LazyList<T>;
template <class T>
using Lists = Kern::LazyList<Kern::LazyList<T>>;

// What interleaving y:ys past t gives: the rest of the list (us) and the
// permutations it adds in front of r (zs), each made on demand.
template <class T>
struct Interleaved {
  List<T> us;
  Lists<T> zs;
};

template <class T>
struct Perms {
  using Prefix = std::function<List<T>(List<T>)>;

  // interleave' f ys r: t put at each place of ys in turn, every result
  // passed through f (which puts back what was walked past).
  static Interleaved<T> interleave2(Prefix f, List<T> ys, Lists<T> r, Kern::Lazy<T> t, List<T> ts) {
    auto cell = Kern::Lazy<Interleaved<T>>::defer([f, ys, r, t, ts]() -> Interleaved<T> {
      if (ys.null()) return {ts, r};
      Kern::Lazy<T> y = ys.headCell();
      Prefix g = [f, y](List<T> xs) { return f(List<T>::cons(y, std::move(xs))); };
      Interleaved<T> rest = interleave2(g, ys.tail(), r, t, ts);
      List<T> after = rest.us;
      auto z = Kern::Lazy<List<T>>::defer([f, t, y, after]() { return f(List<T>::cons(t, List<T>::cons(y, after))); });
      return {List<T>::cons(y, after), Lists<T>::cons(z, rest.zs)};
    });
    return {List<T>::defer([cell]() { return cell.value().us; }),
            Lists<T>::defer([cell]() { return cell.value().zs; })};
  }
  static Lists<T> interleave(List<T> xs, Lists<T> r, Kern::Lazy<T> t, List<T> ts) {
    return interleave2([](List<T> l) { return l; }, std::move(xs), std::move(r), std::move(t), std::move(ts)).zs;
  }
  // foldr interleave z ps, one step at a time.
  static Lists<T> foldInterleave(Lists<T> ps, Lists<T> z, Kern::Lazy<T> t, List<T> ts) {
    return Lists<T>::defer([ps, z, t, ts]() -> Lists<T> {
      if (ps.null()) return z;
      return interleave(ps.head(), foldInterleave(ps.tail(), z, t, ts), t, ts);
    });
  }
  // perms (t:ts) is: the permutations that move t away from the front.
  static Lists<T> perms(List<T> ts0, List<T> is) {
    return Lists<T>::defer([ts0, is]() -> Lists<T> {
      if (ts0.null()) return Lists<T>::nil();
      Kern::Lazy<T> t = ts0.headCell();
      List<T> ts = ts0.tail();
      Lists<T> base = perms(ts, List<T>::cons(t, is));
      Lists<T> ofIs = Lists<T>::cons(is, perms(is, List<T>::nil()));
      return foldInterleave(ofIs, base, t, ts);
    });
  }
};

template <class T>
std::vector<T> forced(const List<T>& xs) {
  return Kern::toVector(xs);
}

}  // namespace detail

// Every permutation of xs, xs itself first.
template <class T>
[[nodiscard]] Kern::LazyNonEmpty<Kern::LazyList<T>> permutations(const Kern::LazyList<T>& xs) {
  return {Kern::Lazy<Kern::LazyList<T>>(xs), detail::Perms<T>::perms(xs, Kern::LazyList<T>::nil())};
}
template <class T>
[[nodiscard]] Kern::NonEmpty<std::vector<T>> permutations(const std::vector<T>& xs) {
  Kern::LazyList<T> l = Kern::LazyList<T>::nil();
  for (std::size_t i = xs.size(); i-- > 0;) l = Kern::LazyList<T>::cons(xs[i], l);
  Kern::NonEmpty<std::vector<T>> out{xs, {}};
  for (const auto& p : detail::Perms<T>::perms(l, Kern::LazyList<T>::nil())) out.tail.push_back(detail::forced(p));
  return out;
}

// Every permutation of a non-empty list, the given one first.
template <class T>
[[nodiscard]] Kern::LazyNonEmpty<Kern::LazyNonEmpty<T>> permutations1(const Kern::LazyNonEmpty<T>& xs) {
  const auto toNonEmpty = [](const Kern::LazyList<T>& l) { return Kern::LazyNonEmpty<T>{l.headCell(), l.tail()}; };
  return {Kern::Lazy<Kern::LazyNonEmpty<T>>::defer([xs]() { return Kern::LazyNonEmpty<T>{xs.head, xs.tail}; }),
          Kern::mapList(toNonEmpty, detail::Perms<T>::perms(xs.toList(), Kern::LazyList<T>::nil()))};
}
template <class T>
[[nodiscard]] Kern::NonEmpty<Kern::NonEmpty<T>> permutations1(const Kern::NonEmpty<T>& xs) {
  const auto all = permutations(xs.toList());
  Kern::NonEmpty<Kern::NonEmpty<T>> out{xs, {}};
  for (const auto& p : all.tail) out.tail.push_back(*Kern::NonEmpty<T>::fromList(p));
  return out;
}

// Sorted by key, stably; the key of each element is computed once.
template <class Key, class T>
[[nodiscard]] Kern::NonEmpty<T> sortOn(Key&& key, const Kern::NonEmpty<T>& xs) {
  using K = std::decay_t<std::invoke_result_t<Key&, const T&>>;
  std::vector<std::pair<K, std::size_t>> keyed;
  keyed.reserve(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) keyed.emplace_back(std::invoke(key, xs[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(xs.size());
  for (const auto& k : keyed) out.push_back(xs[k.second]);
  return *Kern::NonEmpty<T>::fromList(std::move(out));
}
template <class Key, class T>
[[nodiscard]] Kern::LazyNonEmpty<T> sortOn(Key&& key, const Kern::LazyNonEmpty<T>& xs) {
  const std::vector<T> all = Kern::toVector(xs.toList());
  return Kern::LazyNonEmpty<T>::fromVector(sortOn(std::forward<Key>(key), *Kern::NonEmpty<T>::fromList(all)).toList());
}

}  // namespace Data::List::NonEmpty::Compat
