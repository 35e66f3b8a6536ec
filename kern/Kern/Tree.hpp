// Rose trees: a root label and a forest of subtrees (`Forest<A>`), with the
// tag TreeF and its Functor, Foldable, Traversable, Applicative and Monad,
// the text form "Node {rootLabel = 1, subForest = []}", comparison, hashing
// and iteration, all in preorder: the root, then each subtree in turn.
//
// A forest is a vector of trees, or an on-demand list of trees (a
// Kern::LazyList, each cell and tree made when a walk reaches it), so a tree
// may be endlessly deep or wide. Reading looks only as far as it must;
// changing an on-demand forest first moves the trees it reaches into its
// vector (push_back reaches its end).
//
// Every walk here keeps its own stack, so a path a million nodes deep maps,
// folds, compares, prints and frees without deep recursion (a Forest takes
// its descendants apart one after another when it goes). fmap, and the walk
// of a comonad's extend (detail::extendTree), keep an on-demand forest on
// demand; the other walks go as far as they must, so over an endless tree
// they do not end.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/Monad.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Tree;

// The subtrees of a node: a vector of trees, then (for an on-demand forest)
// an on-demand list of the rest. Reading through a non-const forest moves the
// trees it reaches from the list to the vector, so that they can be changed.
template <class A>
class Forest {
 public:
  using value_type = Tree<A>;
  using size_type = std::size_t;
  using List = LazyList<Tree<A>>;

  // A position in the vector, or past it in the list. A list position is
  // forced only when it is read or tested for the end, so stepping past a
  // tree looks at nothing.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Tree<A>;
    using difference_type = std::ptrdiff_t;
    using pointer = const Tree<A>*;
    using reference = const Tree<A>&;

    const_iterator() = default;
    reference operator*() const { return p_ != e_ ? *p_ : xs_->head(); }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (p_ != e_)
        ++p_;
      else
        xs_ = xs_->tail();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++*this;
      return t;
    }
    // True at the end; forces a list cell.
    [[nodiscard]] bool done() const { return p_ == e_ && (!xs_ || xs_->null()); }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      const bool ad = a.done(), bd = b.done();
      if (ad || bd) return ad == bd;
      if (a.p_ != b.p_) return false;
      return a.p_ != a.e_ || ptrEq(a.xs_->cell(), b.xs_->cell());
    }

   private:
    friend class Forest;
    const_iterator(const Tree<A>* p, const Tree<A>* e, std::optional<List> xs) noexcept
        : p_(p), e_(e), xs_(std::move(xs)) {}
    const Tree<A>* p_ = nullptr;
    const Tree<A>* e_ = nullptr;
    std::optional<List> xs_;
  };
  // Iteration never changes a forest, so both are read-only.
  using iterator = const_iterator;

  Forest() noexcept = default;
  Forest(std::initializer_list<Tree<A>> ts) : v_(ts) {}
  Forest(std::vector<Tree<A>> v) noexcept : v_(std::move(v)) {}
  template <std::input_iterator It>
  Forest(It first, It last) : v_(first, last) {}
  // The on-demand forest of the trees of xs.
  explicit Forest(List xs) : lazy_(std::move(xs)) {}
  // The on-demand forest f() gives (a LazyList of trees), made on the first look.
  template <class F>
  [[nodiscard]] static Forest defer(F&& f) {
    return Forest(List::defer(std::forward<F>(f)));
  }
  // Copies the vectors level by level, sharing the lists.
  Forest(const Forest& o) : lazy_(o.lazy_) {
    std::vector<std::pair<const Forest*, Forest*>> todo{{&o, this}};
    while (!todo.empty()) {
      auto [src, dst] = todo.back();
      todo.pop_back();
      dst->v_.reserve(src->v_.size());
      for (const Tree<A>& t : src->v_) {
        dst->v_.push_back(Tree<A>{t.rootLabel, Forest(t.subForest.lazy_)});
        todo.push_back({&t.subForest, &dst->v_.back().subForest});
      }
    }
  }
  Forest(Forest&&) noexcept = default;
  Forest& operator=(const Forest& o) {
    if (this != &o) *this = Forest(o);
    return *this;
  }
  Forest& operator=(Forest&&) noexcept = default;
  ~Forest() {
    bool deep = false;
    for (const Tree<A>& t : v_) deep = deep || t.subForest.holdsTrees();
    if (!deep) return;
    std::vector<Tree<A>> pending;
    auto takeChildren = [&pending](std::vector<Tree<A>>& f) {
      for (Tree<A>& c : f)
        if (c.subForest.holdsTrees()) pending.push_back(std::move(c));
      f.clear();
    };
    try {
      takeChildren(v_);
      // A list goes with its tree: kern's release frees its cells one after another.
      while (!pending.empty()) {
        Tree<A> t = std::move(pending.back());
        pending.pop_back();
        takeChildren(t.subForest.v_);
      }
    } catch (...) {
      // No memory for the list (or a label's move threw): what is left goes
      // the ordinary way, each forest again taking apart what it can.
    }
  }

  // True while part of the forest is an on-demand list.
  [[nodiscard]] bool onDemand() const noexcept { return lazy_.has_value(); }
  // The trees as an on-demand list (the vector's copied in front of the list).
  [[nodiscard]] List list() const {
    List out = lazy_ ? *lazy_ : List::nil();
    for (std::size_t i = v_.size(); i-- > 0;) out = List::cons(v_[i], out);
    return out;
  }

  [[nodiscard]] const_iterator begin() const { return const_iterator(v_.data(), v_.data() + v_.size(), lazy_); }
  [[nodiscard]] const_iterator end() const {
    return const_iterator(v_.data() + v_.size(), v_.data() + v_.size(), std::nullopt);
  }
  // Looks at the list's first cell.
  [[nodiscard]] bool empty() const { return begin().done(); }
  // Walks the list to its end.
  [[nodiscard]] size_type size() const {
    size_type n = v_.size();
    if (lazy_)
      for (List xs = *lazy_; !xs.null(); xs = xs.tail()) ++n;
    return n;
  }
  // Walks the list as far as the tree asked for.
  [[nodiscard]] const Tree<A>& operator[](size_type i) const {
    if (i < v_.size()) return v_[i];
    const_iterator it = begin();
    for (size_type k = 0; k < i; ++k) ++it;
    return *it;
  }
  [[nodiscard]] const Tree<A>& front() const { return (*this)[0]; }
  [[nodiscard]] const Tree<A>& back() const {
    if (!lazy_) return v_.back();
    const Tree<A>* last = nullptr;
    for (const Tree<A>& t : *this) last = &t;
    return *last;
  }

  // Changing a forest moves the trees it reaches into the vector (all of
  // them for back, push_back and vector, which never end on an endless
  // forest); references into the forest may then change, as a vector's.
  [[nodiscard]] std::vector<Tree<A>>& vector() {
    reach(static_cast<size_type>(-1));
    return v_;
  }
  [[nodiscard]] Tree<A>& operator[](size_type i) {
    reach(i + 1);
    return v_[i];
  }
  [[nodiscard]] Tree<A>& front() { return (*this)[0]; }
  [[nodiscard]] Tree<A>& back() { return vector().back(); }
  void push_back(const Tree<A>& t) { vector().push_back(t); }
  void push_back(Tree<A>&& t) { vector().push_back(std::move(t)); }
  template <class... X>
  Tree<A>& emplace_back(X&&... x) {
    return vector().emplace_back(std::forward<X>(x)...);
  }
  void reserve(size_type n) { v_.reserve(n); }
  void clear() noexcept {
    lazy_.reset();
    v_.clear();
  }

 private:
  explicit Forest(const std::optional<List>& xs) : lazy_(xs) {}
  // Whether anything hangs below, without looking at the list.
  [[nodiscard]] bool holdsTrees() const noexcept { return lazy_ || !v_.empty(); }
  // Moves trees from the list to the vector until it holds n (or the list ends).
  void reach(size_type n) {
    while (lazy_ && v_.size() < n) {
      if (lazy_->null()) {
        lazy_.reset();
        break;
      }
      v_.push_back(lazy_->head());
      *lazy_ = lazy_->tail();
    }
  }

  std::vector<Tree<A>> v_;
  std::optional<List> lazy_;
};

template <class A>
struct Tree {
  A rootLabel;
  Forest<A> subForest;

  // Preorder: the current node and, for each level above it, the position
  // of the next sibling still to visit.
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = A;
    using difference_type = std::ptrdiff_t;
    using pointer = const A*;
    using reference = const A&;

    iterator() = default;
    explicit iterator(const Tree* root) : cur_(root) {}
    reference operator*() const { return cur_->rootLabel; }
    pointer operator->() const { return &cur_->rootLabel; }
    iterator& operator++() {
      path_.push_back(cur_->subForest.begin());
      while (!path_.empty()) {
        auto& next = path_.back();
        if (next.done()) {
          path_.pop_back();
          continue;
        }
        cur_ = &*next;
        ++next;
        return *this;
      }
      cur_ = nullptr;
      return *this;
    }
    iterator operator++(int) {
      iterator t = *this;
      ++*this;
      return t;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.cur_ == b.cur_; }

   private:
    const Tree* cur_ = nullptr;
    std::vector<typename Forest<A>::const_iterator> path_;
  };
  using const_iterator = iterator;
  [[nodiscard]] iterator begin() const { return iterator(this); }
  [[nodiscard]] iterator end() const { return iterator(); }

  friend bool operator==(const Tree& a, const Tree& b) {
    using It = typename Forest<A>::const_iterator;
    if (!(a.rootLabel == b.rootLabel)) return false;
    std::vector<std::pair<It, It>> todo{{a.subForest.begin(), b.subForest.begin()}};
    while (!todo.empty()) {
      auto& [x, y] = todo.back();
      const bool xd = x.done(), yd = y.done();
      if (xd || yd) {
        if (xd != yd) return false;
        todo.pop_back();
        continue;
      }
      const Tree& cx = *x++;
      const Tree& cy = *y++;
      if (!(cx.rootLabel == cy.rootLabel)) return false;
      todo.push_back({cx.subForest.begin(), cy.subForest.begin()});
    }
    return true;
  }
  // The label first, then the subtrees lexicographically (a proper prefix
  // of a forest is smaller).
  friend auto operator<=>(const Tree& a, const Tree& b) requires std::three_way_comparable<A> {
    using R = std::compare_three_way_result_t<A>;
    using It = typename Forest<A>::const_iterator;
    if (R c = a.rootLabel <=> b.rootLabel; c != 0) return c;
    std::vector<std::pair<It, It>> path{{a.subForest.begin(), b.subForest.begin()}};
    while (!path.empty()) {
      auto& [x, y] = path.back();
      const bool xd = x.done(), yd = y.done();
      if (xd || yd) {
        if (xd != yd) return R(xd ? std::strong_ordering::less : std::strong_ordering::greater);
        path.pop_back();
        continue;
      }
      const Tree& cx = *x++;
      const Tree& cy = *y++;
      if (R c = cx.rootLabel <=> cy.rootLabel; c != 0) return c;
      path.push_back({cx.subForest.begin(), cy.subForest.begin()});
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

// What a vector forest holds; nothing for an on-demand one, which is not walked twice.
template <class A>
std::size_t knownSize(const Forest<A>& f) {
  return f.onDemand() ? 0 : f.size();
}

// Builds below out for the trees under t, in preorder: make(c) gives the
// node for a tree c and whether to build below it here as well.
template <class B, class A, class Make>
void buildBelow(const Tree<A>& t, Tree<B>& out, Make& make) {
  struct Frame {
    typename Forest<A>::const_iterator next;
    Tree<B>* dst;
  };
  std::vector<Frame> stack{{t.subForest.begin(), &out}};
  while (!stack.empty()) {
    Frame& fr = stack.back();
    if (fr.next.done()) {
      stack.pop_back();
      continue;
    }
    const Tree<A>& c = *fr.next++;
    Tree<B>* parent = fr.dst;
    auto [node, below] = make(c);
    parent->subForest.push_back(std::move(node));
    if (below) stack.push_back({c.subForest.begin(), &parent->subForest.back()});
  }
}

// A tree of t's shape whose labels are label(node), called in preorder; the
// whole tree is walked and built as vectors.
template <class B, class A, class Label>
Tree<B> rebuildTree(const Tree<A>& t, Label& label) {
  auto make = [&label](const Tree<A>& c) {
    std::pair<Tree<B>, bool> n{Tree<B>{label(c), {}}, true};
    n.first.subForest.reserve(knownSize(c.subForest));
    return n;
  };
  Tree<B> out = std::move(make(t).first);
  buildBelow(t, out, make);
  return out;
}

template <class B, bool OnNode, class A, class F, class G>
Tree<B> mapTree(F& f, std::shared_ptr<G>& held, const Tree<A>& t);

// The trees of xs mapped by *g, each when it is looked at.
template <class B, bool OnNode, class A, class G>
LazyList<Tree<B>> mapForest(std::shared_ptr<G> g, LazyList<Tree<A>> xs) {
  using L = LazyList<Tree<B>>;
  return L::defer([g, xs]() -> L {
    if (xs.null()) return L::nil();
    auto head = xs.headCell().map([g](const Tree<A>& x) {
      std::shared_ptr<G> h = g;
      return mapTree<B, OnNode>(*h, h, x);
    });
    return L::cons(std::move(head), mapForest<B, OnNode>(g, xs.tail()));
  });
}

// What a walk puts in place of src: f of its label, or of src itself.
template <class B, bool OnNode, class F, class A>
B labelFor(F& f, const Tree<A>& src) {
  if constexpr (OnNode)
    return std::invoke(f, src);
  else
    return std::invoke(f, src.rootLabel);
}

// fmap's walk: labels mapped in preorder as far as the forests are vectors;
// an on-demand forest becomes one of its trees mapped on demand, sharing one
// copy of f (held, made at the first such forest). A function that cannot be
// copied maps everything at once. OnNode: f is given each whole subtree
// (extend's walk) instead of its label.
template <class B, bool OnNode, class A, class F, class G>
Tree<B> mapTree(F& f, std::shared_ptr<G>& held, const Tree<A>& t) {
  auto make = [&f, &held](const Tree<A>& src) {
    std::pair<Tree<B>, bool> n{Tree<B>{labelFor<B, OnNode>(f, src), {}}, true};
    if constexpr (std::is_copy_constructible_v<G>) {
      if (src.subForest.onDemand()) {
        if (!held) held = std::make_shared<G>(f);
        n.first.subForest = Forest<B>(mapForest<B, OnNode>(held, src.subForest.list()));
        n.second = false;
        return n;
      }
    }
    n.first.subForest.reserve(knownSize(src.subForest));
    return n;
  };
  std::pair<Tree<B>, bool> out = make(t);
  if (out.second) buildBelow(t, out.first, make);
  return std::move(out.first);
}

// A comonad's extend: f of every subtree of t (t itself at the root), each
// read where it is in t, so the walk is linear and copies no subtree; an
// on-demand forest stays on demand as under fmap.
template <class Fn, class A>
auto extendTree(Fn&& f, const Tree<A>& t) {
  std::shared_ptr<std::decay_t<Fn>> held;
  return mapTree<ResultOf<Fn&, const Tree<A>&>, true>(f, held, t);
}

// Below each node made for a node src of t (out for t itself), start(c)
// for every subtree c of src in order, each grown the same way. start
// reserves room for all of them, so the nodes stay where they are.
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
  // Not the range constructor: the iterator's step allocates, and a step
  // that fails there would leave the label copied last undestroyed.
  std::vector<A> out;
  for (const A& x : t) out.push_back(x);
  return out;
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
    typename Forest<A>::const_iterator next;
    std::vector<Out> done;
  };
  std::vector<Frame> stack;
  stack.push_back({&t, t.subForest.begin(), {}});
  for (;;) {
    Frame& fr = stack.back();
    if (!fr.next.done()) {
      const Tree<A>* c = &*fr.next++;
      stack.push_back({c, c->subForest.begin(), {}});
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
    std::shared_ptr<std::decay_t<Fn>> held;
    return detail::mapTree<B, false>(f, held, static_cast<const Tree<TyConArg<X>>&>(t));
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
    std::vector<std::pair<typename Forest<A>::const_iterator, std::uint64_t>> path{{t.subForest.begin(), 0}};
    salt = Hashable<A>::hashWithSalt(salt, t.rootLabel);
    while (!path.empty()) {
      auto& [next, count] = path.back();
      if (next.done()) {
        salt = hashWord(salt, count);
        path.pop_back();
        continue;
      }
      const Tree<A>& c = *next++;
      ++count;
      salt = Hashable<A>::hashWithSalt(salt, c.rootLabel);
      path.push_back({c.subForest.begin(), 0});
    }
    return salt;
  }
};

// "Node {rootLabel = x, subForest = [...]}", in parentheses at 11 and above.
template <Showable A>
struct Show<Tree<A>> : ShowDefaults<Tree<A>> {
  static void showsPrec(int d, const Tree<A>& t, String& out) {
    if (d >= 11) out.push_back(U'(');
    std::vector<std::pair<typename Forest<A>::const_iterator, bool>> path;
    auto open = [&](const Tree<A>& n) {
      showString("Node {rootLabel = ", out);
      Show<A>::showsPrec(0, n.rootLabel, out);
      showString(", subForest = [", out);
      path.push_back({n.subForest.begin(), true});
    };
    open(t);
    while (!path.empty()) {
      auto& [next, first] = path.back();
      if (next.done()) {
        showString("]}", out);
        path.pop_back();
        continue;
      }
      if (!first) out.push_back(U',');
      first = false;
      open(*next++);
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
