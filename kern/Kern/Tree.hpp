// Rose trees: a root label and a list of subtrees, with the tag TreeF and
// its Functor (labels mapped root first, then the subtrees in order).
#pragma once

#include <vector>

#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Tree {
  A rootLabel;
  std::vector<Tree> subForest;
  friend bool operator==(const Tree&, const Tree&) = default;
};

struct TreeF {
  template <class A>
  using apply = Tree<A>;
};
template <class A>
struct TyCon<Tree<A>> {
  using type = TreeF;
  using arg = A;
};

template <>
struct Functor<TreeF> : FunctorBase<Functor<TreeF>> {
  template <class Fn, class X, class B = detail::ResultOf<Fn&, const TyConArg<X>&>>
  static Tree<B> fmap(Fn&& f, const X& t) {
    Tree<B> out{f(t.rootLabel), {}};
    out.subForest.reserve(t.subForest.size());
    for (const auto& s : t.subForest) out.subForest.push_back(fmap(f, s));
    return out;
  }
};

}  // namespace Kern
