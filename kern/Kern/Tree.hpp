// Rose trees: a root label and a list of subtrees (`Forest<A>`, a vector of
// trees), with the tag TreeF and its Functor, Foldable, Traversable,
// Applicative and Monad, the text form "Node {rootLabel = 1, subForest =
// []}", comparison, hashing and iteration, all in preorder: the root, then
// each subtree in turn.
//
// Every walk here keeps its own stack, so a path a million nodes deep maps,
// folds, compares, prints and frees without deep recursion (a Forest takes
// its descendants apart one after another when it goes).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Internal/StackWalk.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Tree;

// The subtrees of a node: a std::vector of trees that frees its descendants
// iteratively.
template <class A>
class Forest : public std::vector<Tree<A>> {
  using Base = std::vector<Tree<A>>;

 public:
  using Base::Base;
  Forest() noexcept = default;
  Forest(Base v) noexcept : Base(std::move(v)) {}
  Forest(const Forest&) = default;
  Forest(Forest&&) noexcept = default;
  Forest& operator=(const Forest&) = default;
  Forest& operator=(Forest&&) noexcept = default;
  ~Forest() {
    bool deep = false;
    for (const Tree<A>& t : *this) deep = deep || !t.subForest.empty();
    if (!deep) return;
    Base pending;
    auto takeChildren = [&pending](Base& f) {
      for (Tree<A>& c : f)
        if (!c.subForest.empty()) pending.push_back(std::move(c));
      f.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
      Tree<A> t = std::move(pending.back());
      pending.pop_back();
      takeChildren(t.subForest);
    }
  }
};

template <class A>
struct Tree {
  A rootLabel;
  Forest<A> subForest;

  // Preorder: a stack of the nodes still to visit, the current one on top.
  struct Preorder {
    static void start(std::vector<const Tree*>& todo, const Tree* root) { todo.push_back(root); }
    static void advance(std::vector<const Tree*>& todo) {
      const Tree* n = todo.back();
      todo.pop_back();
      for (auto i = n->subForest.rbegin(); i != n->subForest.rend(); ++i) todo.push_back(&*i);
    }
    static const A& at(const Tree* n) noexcept { return n->rootLabel; }
  };
  using iterator = ::Data::Internal::StackWalk<Tree, A, Preorder>;
  using const_iterator = iterator;
  [[nodiscard]] iterator begin() const { return iterator(this); }
  [[nodiscard]] iterator end() const { return iterator(); }

  friend bool operator==(const Tree& a, const Tree& b) {
    std::vector<std::pair<const Tree*, const Tree*>> todo{{&a, &b}};
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      if (!(x->rootLabel == y->rootLabel) || x->subForest.size() != y->subForest.size()) return false;
      for (std::size_t i = x->subForest.size(); i-- > 0;) todo.push_back({&x->subForest[i], &y->subForest[i]});
    }
    return true;
  }
  // The label first, then the subtrees lexicographically (a proper prefix
  // of a forest is smaller).
  friend auto operator<=>(const Tree& a, const Tree& b) requires std::three_way_comparable<A> {
    using R = std::compare_three_way_result_t<A>;
    struct Level {
      const Tree *x, *y;
      std::size_t i;
    };
    if (R c = a.rootLabel <=> b.rootLabel; c != 0) return c;
    std::vector<Level> path{{&a, &b, 0}};
    while (!path.empty()) {
      Level& l = path.back();
      const std::size_t nx = l.x->subForest.size(), ny = l.y->subForest.size();
      if (l.i == nx || l.i == ny) {
        if (nx != ny) return R(nx <=> ny);
        path.pop_back();
        continue;
      }
      const Tree* cx = &l.x->subForest[l.i];
      const Tree* cy = &l.y->subForest[l.i];
      ++l.i;
      if (R c = cx->rootLabel <=> cy->rootLabel; c != 0) return c;
      path.push_back({cx, cy, 0});
    }
    return R(std::strong_ordering::equal);
  }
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

namespace detail {

// A tree of t's shape whose labels are label(node), called in preorder.
template <class B, class A, class Label>
Tree<B> rebuildTree(const Tree<A>& t, Label& label) {
  Tree<B> out{label(t), {}};
  struct Frame {
    const Tree<A>* src;
    Tree<B>* dst;
    std::size_t i;
  };
  out.subForest.reserve(t.subForest.size());
  std::vector<Frame> stack{{&t, &out, 0}};
  while (!stack.empty()) {
    Frame& fr = stack.back();
    if (fr.i == fr.src->subForest.size()) {
      stack.pop_back();
      continue;
    }
    const Tree<A>& c = fr.src->subForest[fr.i++];
    Tree<B>* parent = fr.dst;
    parent->subForest.push_back(Tree<B>{label(c), {}});
    Tree<B>* d = &parent->subForest.back();
    d->subForest.reserve(c.subForest.size());
    stack.push_back({&c, d, 0});
  }
  return out;
}

// Below each node made for a node src of t (out for t itself), start(c)
// for every subtree c of src in order, each grown the same way.
template <class A, class B, class Start>
void growTree(const Tree<A>& t, Tree<B>& out, Start& start) {
  std::vector<std::pair<const Tree<A>*, Tree<B>*>> todo{{&t, &out}};
  while (!todo.empty()) {
    auto [src, dst] = todo.back();
    todo.pop_back();
    for (const Tree<A>& c : src->subForest) {
      dst->subForest.push_back(start(c));
      todo.push_back({&c, &dst->subForest.back()});
    }
  }
}

}  // namespace detail

// The preorder labels.
template <class A>
[[nodiscard]] std::vector<A> flatten(const Tree<A>& t) {
  return std::vector<A>(t.begin(), t.end());
}
// The labels level by level, the root's level first.
template <class A>
[[nodiscard]] std::vector<std::vector<A>> levels(const Tree<A>& t) {
  std::vector<std::vector<A>> out;
  std::vector<const Tree<A>*> level{&t}, next;
  while (!level.empty()) {
    out.emplace_back();
    next.clear();
    for (const Tree<A>* n : level) {
      out.back().push_back(n->rootLabel);
      for (const Tree<A>& c : n->subForest) next.push_back(&c);
    }
    level.swap(next);
  }
  return out;
}
// f(label, results of the subtrees) giving Out, the subtrees' results first.
template <class Out, class F, class A>
[[nodiscard]] Out foldTree(F&& f, const Tree<A>& t) {
  struct Frame {
    const Tree<A>* t;
    std::size_t i;
    std::vector<Out> done;
  };
  std::vector<Frame> stack;
  stack.push_back({&t, 0, {}});
  for (;;) {
    Frame& fr = stack.back();
    if (fr.i < fr.t->subForest.size()) {
      const Tree<A>* c = &fr.t->subForest[fr.i++];
      stack.push_back({c, 0, {}});
      continue;
    }
    Out r = std::invoke(f, fr.t->rootLabel, std::move(fr.done));
    stack.pop_back();
    if (stack.empty()) return r;
    stack.back().done.push_back(std::move(r));
  }
}
// The tree of seeds: f(seed) gives the label and the seeds of the subtrees.
template <class F, class S>
[[nodiscard]] auto unfoldTree(F&& f, const S& seed) {
  using P = std::remove_cvref_t<std::invoke_result_t<F&, const S&>>;
  using A = typename P::first_type;
  P root = std::invoke(f, seed);
  Tree<A> out{std::move(root.first), {}};
  std::vector<std::pair<Tree<A>*, std::vector<S>>> todo{{&out, std::move(root.second)}};
  while (!todo.empty()) {
    auto [dst, seeds] = std::move(todo.back());
    todo.pop_back();
    dst->subForest.reserve(seeds.size());
    for (const S& s : seeds) {
      P p = std::invoke(f, s);
      dst->subForest.push_back(Tree<A>{std::move(p.first), {}});
      todo.push_back({&dst->subForest.back(), std::move(p.second)});
    }
  }
  return out;
}

template <>
struct Functor<TreeF> : FunctorBase<Functor<TreeF>> {
  template <class Fn, class X, class B = detail::ResultOf<Fn&, const TyConArg<X>&>>
  static Tree<B> fmap(Fn&& f, const X& t) {
    auto label = [&f](const auto& n) -> B { return std::invoke(f, n.rootLabel); };
    return detail::rebuildTree<B>(t, label);
  }
};

template <>
struct Foldable<TreeF> : FoldableBase<Foldable<TreeF>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Tree<A>& t) {
    std::vector<const A*> xs;
    for (const A& x : t) xs.push_back(&x);
    std::decay_t<Z> acc(std::forward<Z>(z));
    for (auto i = xs.rbegin(); i != xs.rend(); ++i) acc = std::invoke(f, **i, std::move(acc));
    return acc;
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Tree<A>& t) {
    return detail::foldlRange(t.begin(), t.end(), f, std::forward<Z>(z));
  }
  template <class P, class A>
  static bool any(P&& p, const Tree<A>& t) {
    return detail::anyRange(t.begin(), t.end(), p);
  }
};

// The labels in preorder; the result has the tree's shape.
template <>
struct Traversable<TreeF> : TraversableBase<Traversable<TreeF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& t) {
    using A = TyConArg<X>;
    using B = TyConArg<detail::ResultOf<Fn&, const A&>>;
    return Functor<G>::fmap(
        [shape = Functor<TreeF>::mapConst(std::monostate{}, t)](std::vector<B> bs) {
          auto it = bs.begin();
          auto label = [&it](const auto&) -> B { return std::move(*it++); };
          return detail::rebuildTree<B>(shape, label);
        },
        Traversable<VectorF>::template traverse<G>(f, flatten(t)));
  }
};

// pure x is a single node; liftA2 f x y puts below f(x's root, y's root)
// y mapped by f(x's root, .), then x's subtrees each combined with y.
template <>
struct Applicative<TreeF> : ApplicativeBase<Applicative<TreeF>> {
  template <class A>
  static Tree<std::decay_t<A>> pure(A&& a) {
    return Tree<std::decay_t<A>>{std::forward<A>(a), {}};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using A = TyConArg<FA>;
    using B = TyConArg<detail::Made<MkB>>;
    using C = detail::ResultOf<Fn&, const A&, const B&>;
    auto&& ty = std::invoke(mkb);
    const Tree<B>& y = ty;
    // A node for x's subtree src: f(src's root, y's root), then y's subtrees
    // mapped by f(src's root, .), then room for src's own subtrees.
    auto start = [&f, &y](const Tree<A>& src) {
      Tree<C> n{std::invoke(f, src.rootLabel, y.rootLabel), {}};
      n.subForest.reserve(y.subForest.size() + src.subForest.size());
      auto label = [&f, &src](const Tree<B>& m) -> C { return std::invoke(f, src.rootLabel, m.rootLabel); };
      for (const Tree<B>& c : y.subForest) n.subForest.push_back(detail::rebuildTree<C>(c, label));
      return n;
    };
    const Tree<A>& x = fa;
    Tree<C> out = start(x);
    detail::growTree(x, out, start);
    return out;
  }
};

// t >>= f: f(root) with, after its own subtrees, every subtree of t bound.
template <>
struct Monad<TreeF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using A = TyConArg<MA>;
    using R = detail::ResultOf<Fn&, const A&>;
    auto start = [&f](const Tree<A>& src) {
      R n = std::invoke(f, src.rootLabel);
      n.subForest.reserve(n.subForest.size() + src.subForest.size());
      return n;
    };
    const Tree<A>& t = ma;
    R out = start(t);
    detail::growTree(t, out, start);
    return out;
  }
};

// The label, then the subtrees as a list (each tree, then their count).
template <class A>
requires HashableT<A>
struct Hashable<Tree<A>> : HashableBase<Tree<A>, Hashable<Tree<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Tree<A>& t) {
    std::vector<std::pair<const Tree<A>*, std::size_t>> path{{&t, 0}};
    salt = Hashable<A>::hashWithSalt(salt, t.rootLabel);
    while (!path.empty()) {
      auto& [n, i] = path.back();
      if (i == n->subForest.size()) {
        salt = hashWord(salt, static_cast<std::uint64_t>(n->subForest.size()));
        path.pop_back();
        continue;
      }
      const Tree<A>* c = &n->subForest[i++];
      salt = Hashable<A>::hashWithSalt(salt, c->rootLabel);
      path.push_back({c, 0});
    }
    return salt;
  }
};

// "Node {rootLabel = x, subForest = [...]}", in parentheses at 11 and above.
template <Showable A>
struct Show<Tree<A>> : ShowDefaults<Tree<A>> {
  static void showsPrec(int d, const Tree<A>& t, String& out) {
    if (d >= 11) out.push_back(U'(');
    std::vector<std::pair<const Tree<A>*, std::size_t>> path;
    auto open = [&](const Tree<A>& n) {
      showString("Node {rootLabel = ", out);
      Show<A>::showsPrec(0, n.rootLabel, out);
      showString(", subForest = [", out);
      path.push_back({&n, 0});
    };
    open(t);
    while (!path.empty()) {
      auto& [n, i] = path.back();
      if (i == n->subForest.size()) {
        showString("]}", out);
        path.pop_back();
        continue;
      }
      if (i != 0) out.push_back(U',');
      open(n->subForest[i++]);
    }
    if (d >= 11) out.push_back(U')');
  }
};

template <class A>
std::ostream& operator<<(std::ostream& os, const Tree<A>& t) requires Showable<A> {
  return showTo(os, t);
}

}  // namespace Kern

template <class A>
requires Kern::HashableT<Kern::Tree<A>>
struct std::hash<Kern::Tree<A>> : Kern::StdHash<Kern::Tree<A>> {};

#if defined(__cpp_lib_format)
template <class A>
requires Kern::Showable<Kern::Tree<A>>
struct std::formatter<Kern::Tree<A>> : Kern::ShowFormatter<Kern::Tree<A>> {};
#endif
