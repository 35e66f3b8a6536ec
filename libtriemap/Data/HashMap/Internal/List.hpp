// Order-blind comparisons of two collision buckets: the leaves of a bucket
// come in the order the map was built in, so equality and ordering treat a
// bucket as a multiset. The caller's function always gets the element of the
// first sequence (or the sought element) first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <Kern/Ordering.hpp>

namespace Data::HashMap::Internal::List {

// ys without its first element y for which p(x, y) holds; none when no
// element does.
template <class P, class A, class B>
[[nodiscard]] std::optional<std::vector<B>> deleteBy(P&& p, const A& x, std::span<const B> ys) {
  for (std::size_t i = 0; i < ys.size(); ++i)
    if (p(x, ys[i])) {
      std::vector<B> out;
      out.reserve(ys.size() - 1);
      out.insert(out.end(), ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(i));
      out.insert(out.end(), ys.begin() + static_cast<std::ptrdiff_t>(i) + 1, ys.end());
      return out;
    }
  return std::nullopt;
}
template <class P, class A, class B>
[[nodiscard]] std::optional<std::vector<B>> deleteBy(P&& p, const A& x, const std::vector<B>& ys) {
  return deleteBy(std::forward<P>(p), x, std::span<const B>(ys));
}

// The two sequences paired off greedily under f: equal heads pair up, else
// each head takes the first partner in the other remainder; no backtracking.
template <class F, class A, class B>
[[nodiscard]] bool isPermutationBy(F&& f, std::span<const A> xs, std::span<const B> ys) {
  std::vector<const A*> xr;
  std::vector<const B*> yr;
  xr.reserve(xs.size());
  yr.reserve(ys.size());
  for (const A& x : xs) xr.push_back(&x);
  for (const B& y : ys) yr.push_back(&y);
  // The remainders are xr[xi..] and yr[yi..]; partners are removed in place.
  std::size_t xi = 0, yi = 0;
  for (;;) {
    if (xi == xr.size()) return yi == yr.size();
    if (yi == yr.size()) return false;
    const A& x = *xr[xi++];
    const B& y = *yr[yi++];
    if (f(x, y)) continue;
    auto px = std::find_if(xr.begin() + static_cast<std::ptrdiff_t>(xi), xr.end(),
                           [&](const A* c) { return static_cast<bool>(f(*c, y)); });
    if (px == xr.end()) return false;
    auto py = std::find_if(yr.begin() + static_cast<std::ptrdiff_t>(yi), yr.end(),
                           [&](const B* c) { return static_cast<bool>(f(x, *c)); });
    if (py == yr.end()) return false;
    xr.erase(px);
    yr.erase(py);
  }
}
template <class F, class A, class B>
[[nodiscard]] bool isPermutationBy(F&& f, const std::vector<A>& xs, const std::vector<B>& ys) {
  return isPermutationBy(std::forward<F>(f), std::span<const A>(xs), std::span<const B>(ys));
}

namespace detail {

// A rank (exceeded, -exceeding) counted on demand, its second component only
// when the first ones tie.
struct Rank {
  std::optional<std::int64_t> first, second;
};

}  // namespace detail

// Both sequences sorted (stably) by rank against the other, then compared
// position by position; a sequence that ends first is the smaller.
template <class C, class A, class B>
[[nodiscard]] Kern::Ordering unorderedCompare(C&& c, std::span<const A> as, std::span<const B> bs) {
  using Kern::Ordering;
  const std::size_t na = as.size(), nb = bs.size();
  std::vector<detail::Rank> ra(na), rb(nb);
  auto countB = [&](std::size_t j, Ordering o) {
    std::int64_t n = 0;
    for (const A& a : as)
      if (c(a, bs[j]) == o) ++n;
    return n;
  };
  auto countA = [&](std::size_t i, Ordering o) {
    std::int64_t n = 0;
    for (const B& b : bs)
      if (c(as[i], b) == o) ++n;
    return n;
  };
  // b's rank: (#a below it, -#a above it); a's rank: (#b below it, -#b above it).
  auto firstB = [&](std::size_t j) {
    if (!rb[j].first) rb[j].first = countB(j, Ordering::LT);
    return *rb[j].first;
  };
  auto secondB = [&](std::size_t j) {
    if (!rb[j].second) rb[j].second = -countB(j, Ordering::GT);
    return *rb[j].second;
  };
  auto firstA = [&](std::size_t i) {
    if (!ra[i].first) ra[i].first = countA(i, Ordering::GT);
    return *ra[i].first;
  };
  auto secondA = [&](std::size_t i) {
    if (!ra[i].second) ra[i].second = -countA(i, Ordering::LT);
    return *ra[i].second;
  };
  std::vector<std::size_t> ob(nb), oa(na);
  for (std::size_t j = 0; j < nb; ++j) ob[j] = j;
  for (std::size_t i = 0; i < na; ++i) oa[i] = i;
  std::stable_sort(ob.begin(), ob.end(), [&](std::size_t x, std::size_t y) {
    const auto fx = firstB(x), fy = firstB(y);
    if (fx != fy) return fx < fy;
    return secondB(x) < secondB(y);
  });
  std::stable_sort(oa.begin(), oa.end(), [&](std::size_t x, std::size_t y) {
    const auto fx = firstA(x), fy = firstA(y);
    if (fx != fy) return fx < fy;
    return secondA(x) < secondA(y);
  });
  const std::size_t n = std::min(na, nb);
  for (std::size_t k = 0; k < n; ++k) {
    const Ordering o = c(as[oa[k]], bs[ob[k]]);
    if (o != Ordering::EQ) return o;
  }
  if (na == nb) return Ordering::EQ;
  return na < nb ? Ordering::LT : Ordering::GT;
}
template <class C, class A, class B>
[[nodiscard]] Kern::Ordering unorderedCompare(C&& c, const std::vector<A>& as, const std::vector<B>& bs) {
  return unorderedCompare(std::forward<C>(c), std::span<const A>(as), std::span<const B>(bs));
}

}  // namespace Data::HashMap::Internal::List
