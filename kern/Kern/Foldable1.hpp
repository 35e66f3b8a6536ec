// Folds of structures that hold at least one element, so no starting value
// or unit is needed:
//   Foldable1<F>    foldMap1(f, x) into a Semigroup, fold1, foldMap1Prime,
//                   toNonEmpty, maximum, minimum, head, last, foldrMap1,
//                   foldlMap1Prime, foldlMap1, foldrMap1Prime
//   Bifoldable1<P>  bifoldMap1(f, g, x), bifold1(x)
// An instance writes foldMap1 (and bifoldMap1); Foldable1Base gives every
// other slot through one call of it, the elements in the instance's order,
// and an instance may write any of them faster. Front ends: foldMap1,
// fold1, foldMap1Prime, toNonEmpty, maximum1, minimum1, head1, last1,
// foldrMap1, foldlMap1, foldrMap1Prime, foldlMap1Prime, bifoldMap1, bifold1.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Arg.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Identity.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Tree.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct Foldable1;
template <class P>
struct Bifoldable1;

namespace detail {

// The elements met by a foldMap1, as a tree of appends made in O(1) each and
// flattened once, without recursion, into a NonEmpty.
template <class A>
struct Collected {
  struct Node {
    std::optional<A> leaf;
    std::shared_ptr<const Node> left, right;

    Node(std::optional<A> l, std::shared_ptr<const Node> a, std::shared_ptr<const Node> b)
        : leaf(std::move(l)), left(std::move(a)), right(std::move(b)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // A left-nested run of appends is as deep as the structure is long:
    // the nodes no one else holds are taken apart in a loop.
    ~Node() {
      std::vector<std::shared_ptr<const Node>> todo;
      const auto take = [&todo](std::shared_ptr<const Node>& p) {
        if (p && p.use_count() == 1) todo.push_back(std::move(p));
      };
      take(left);
      take(right);
      while (!todo.empty()) {
        std::shared_ptr<const Node> n = std::move(todo.back());
        todo.pop_back();
        Node& m = const_cast<Node&>(*n);
        take(m.left);
        take(m.right);
      }
    }
  };
  std::shared_ptr<const Node> node;

  static Collected one(A a) { return {std::make_shared<const Node>(std::move(a), nullptr, nullptr)}; }
  [[nodiscard]] NonEmpty<A> flatten() const {
    std::vector<A> out;
    std::vector<const Node*> todo{node.get()};
    while (!todo.empty()) {
      const Node* n = todo.back();
      todo.pop_back();
      if (n->leaf) {
        out.push_back(*n->leaf);
      } else {
        todo.push_back(n->right.get());
        todo.push_back(n->left.get());
      }
    }
    return *NonEmpty<A>::fromList(std::move(out));
  }
};

template <class X>
using Foldable1Elem = std::remove_cvref_t<TyConArg<X>>;

// k on the first element, then m(acc, y) for each later y.
template <class K, class M, class A>
auto foldlNonEmpty(K& k, M& m, const NonEmpty<A>& xs) {
  std::decay_t<std::invoke_result_t<K&, const A&>> acc = std::invoke(k, xs.head);
  for (const A& y : xs.tail) acc = std::invoke(m, std::move(acc), y);
  return acc;
}
// k on the last element, then m(x, acc) for each earlier x.
template <class K, class M, class A>
auto foldrNonEmpty(K& k, M& m, const NonEmpty<A>& xs) {
  using B = std::decay_t<std::invoke_result_t<K&, const A&>>;
  if (xs.tail.empty()) return B(std::invoke(k, xs.head));
  B acc = std::invoke(k, xs.tail.back());
  for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = std::invoke(m, xs.tail[i], std::move(acc));
  return B(std::invoke(m, xs.head, std::move(acc)));
}

}  // namespace detail

template <class A>
struct Semigroup<detail::Collected<A>> {
  static detail::Collected<A> sappend(const detail::Collected<A>& a, const detail::Collected<A>& b) {
    using N = typename detail::Collected<A>::Node;
    return {std::make_shared<const N>(std::nullopt, a.node, b.node)};
  }
};

template <class Self>
struct Foldable1Base {
  template <class X>
  static auto fold1(const X& x) {
    return Self::foldMap1([](const auto& a) { return a; }, x);
  }
  template <class X>
  static auto toNonEmpty(const X& x) {
    using A = detail::Foldable1Elem<X>;
    return Self::foldMap1([](const A& a) { return detail::Collected<A>::one(a); }, x).flatten();
  }
  // k on the first element, then m(acc, y) for each later y, left to right.
  template <class K, class M, class X>
  static auto foldlMap1(K&& k, M&& m, const X& x) {
    return detail::foldlNonEmpty(k, m, Self::toNonEmpty(x));
  }
  template <class K, class M, class X>
  static auto foldlMap1Prime(K&& k, M&& m, const X& x) {
    return Self::foldlMap1(std::forward<K>(k), std::forward<M>(m), x);
  }
  // k on the last element, then m(x, acc) for each earlier x, right to left.
  template <class K, class M, class X>
  static auto foldrMap1(K&& k, M&& m, const X& x) {
    return detail::foldrNonEmpty(k, m, Self::toNonEmpty(x));
  }
  template <class K, class M, class X>
  static auto foldrMap1Prime(K&& k, M&& m, const X& x) {
    return Self::foldrMap1(std::forward<K>(k), std::forward<M>(m), x);
  }
  template <class Fn, class X>
  static auto foldMap1Prime(Fn&& f, const X& x) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const detail::Foldable1Elem<X>&>>;
    return Self::foldlMap1Prime([&f](const auto& a) { return S(std::invoke(f, a)); },
                                [&f](S acc, const auto& y) { return Semigroup<S>::sappend(acc, std::invoke(f, y)); },
                                x);
  }
  // max(acc, y) keeps the later of equal elements, min(acc, y) the earlier.
  template <class X>
  static auto maximum(const X& x) {
    using A = detail::Foldable1Elem<X>;
    return Self::foldlMap1Prime([](const A& a) { return a; },
                                [](A acc, const A& y) -> A {
                                  if (acc <= y) return y;
                                  return acc;
                                }, x);
  }
  template <class X>
  static auto minimum(const X& x) {
    using A = detail::Foldable1Elem<X>;
    return Self::foldlMap1Prime([](const A& a) { return a; },
                                [](A acc, const A& y) -> A {
                                  if (acc <= y) return acc;
                                  return y;
                                }, x);
  }
  template <class X>
  static auto head(const X& x) {
    return std::move(Self::toNonEmpty(x).head);
  }
  template <class X>
  static auto last(const X& x) {
    auto xs = Self::toNonEmpty(x);
    return xs.tail.empty() ? std::move(xs.head) : std::move(xs.tail.back());
  }
};

template <class Self>
struct Bifoldable1Base {
  template <class X>
  static auto bifold1(const X& x) {
    const auto same = [](const auto& a) { return a; };
    return Self::bifoldMap1(same, same, x);
  }
};

template <class X>
concept Foldable1T = requires { sizeof(Foldable1<TyConOf<X>>); };

template <class Fn, Foldable1T X>
[[nodiscard]] auto foldMap1(Fn&& f, const X& x) {
  return Foldable1<TyConOf<X>>::foldMap1(std::forward<Fn>(f), x);
}
template <Foldable1T X>
[[nodiscard]] auto fold1(const X& x) {
  return Foldable1<TyConOf<X>>::fold1(x);
}
template <class Fn, Foldable1T X>
[[nodiscard]] auto foldMap1Prime(Fn&& f, const X& x) {
  return Foldable1<TyConOf<X>>::foldMap1Prime(std::forward<Fn>(f), x);
}
template <Foldable1T X>
[[nodiscard]] auto toNonEmpty(const X& x) {
  return Foldable1<TyConOf<X>>::toNonEmpty(x);
}
template <Foldable1T X>
[[nodiscard]] auto maximum1(const X& x) {
  return Foldable1<TyConOf<X>>::maximum(x);
}
template <Foldable1T X>
[[nodiscard]] auto minimum1(const X& x) {
  return Foldable1<TyConOf<X>>::minimum(x);
}
template <Foldable1T X>
[[nodiscard]] auto head1(const X& x) {
  return Foldable1<TyConOf<X>>::head(x);
}
template <Foldable1T X>
[[nodiscard]] auto last1(const X& x) {
  return Foldable1<TyConOf<X>>::last(x);
}
template <class K, class M, Foldable1T X>
[[nodiscard]] auto foldrMap1(K&& k, M&& m, const X& x) {
  return Foldable1<TyConOf<X>>::foldrMap1(std::forward<K>(k), std::forward<M>(m), x);
}
template <class K, class M, Foldable1T X>
[[nodiscard]] auto foldlMap1(K&& k, M&& m, const X& x) {
  return Foldable1<TyConOf<X>>::foldlMap1(std::forward<K>(k), std::forward<M>(m), x);
}
template <class K, class M, Foldable1T X>
[[nodiscard]] auto foldrMap1Prime(K&& k, M&& m, const X& x) {
  return Foldable1<TyConOf<X>>::foldrMap1Prime(std::forward<K>(k), std::forward<M>(m), x);
}
template <class K, class M, Foldable1T X>
[[nodiscard]] auto foldlMap1Prime(K&& k, M&& m, const X& x) {
  return Foldable1<TyConOf<X>>::foldlMap1Prime(std::forward<K>(k), std::forward<M>(m), x);
}
template <class Fn, class Gn, class X>
requires Applied2<X>
[[nodiscard]] auto bifoldMap1(Fn&& f, Gn&& g, const X& x) {
  return Bifoldable1<TyCon2Of<X>>::bifoldMap1(std::forward<Fn>(f), std::forward<Gn>(g), x);
}
template <class X>
requires Applied2<X>
[[nodiscard]] auto bifold1(const X& x) {
  return Bifoldable1<TyCon2Of<X>>::bifold1(x);
}

// Instances.

template <>
struct Foldable1<NonEmptyF> : Foldable1Base<Foldable1<NonEmptyF>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const NonEmpty<A>& xs) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    S acc = std::invoke(f, xs.head);
    for (const A& x : xs.tail) acc = Semigroup<S>::sappend(acc, std::invoke(f, x));
    return acc;
  }
  template <class A>
  static NonEmpty<A> toNonEmpty(const NonEmpty<A>& xs) {
    return xs;
  }
  // The elements are at hand: the folds walk them in place instead of
  // gathering a copy first.
  template <class K, class M, class A>
  static auto foldlMap1(K&& k, M&& m, const NonEmpty<A>& xs) {
    return detail::foldlNonEmpty(k, m, xs);
  }
  template <class K, class M, class A>
  static auto foldrMap1(K&& k, M&& m, const NonEmpty<A>& xs) {
    return detail::foldrNonEmpty(k, m, xs);
  }
  template <class A>
  static A head(const NonEmpty<A>& xs) {
    return xs.head;
  }
  template <class A>
  static A last(const NonEmpty<A>& xs) {
    return xs.tail.empty() ? xs.head : xs.tail.back();
  }
};

template <>
struct Foldable1<IdentityF> : Foldable1Base<Foldable1<IdentityF>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const Identity<A>& x) {
    return std::invoke(f, x.value);
  }
};

// The second component of a pair: its only element.
template <class X>
struct Foldable1<PairF<X>> : Foldable1Base<Foldable1<PairF<X>>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const std::pair<X, A>& p) {
    return std::invoke(f, p.second);
  }
};

// The root, then each subtree in order.
template <>
struct Foldable1<TreeF> : Foldable1Base<Foldable1<TreeF>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const Tree<A>& t) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    auto it = t.begin();
    S acc = std::invoke(f, *it);
    for (++it; it != t.end(); ++it) acc = Semigroup<S>::sappend(acc, std::invoke(f, *it));
    return acc;
  }
};

// The generic representation pieces that hold an element (U1 and K1 hold
// none): the wrapped values, a product's left side before its right.
template <>
struct Foldable1<GenericRep::Par1F> : Foldable1Base<Foldable1<GenericRep::Par1F>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const GenericRep::Par1<A>& x) {
    return std::invoke(f, x.unPar1);
  }
};
template <class F>
struct Foldable1<GenericRep::Rec1F<F>> : Foldable1Base<Foldable1<GenericRep::Rec1F<F>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& f, const X& x) {
    return Foldable1<F>::foldMap1(std::forward<Fn>(f), x.unRec1);
  }
};
template <class R, class Meta>
struct Foldable1<GenericRep::M1F<R, Meta>> : Foldable1Base<Foldable1<GenericRep::M1F<R, Meta>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& f, const X& x) {
    return Foldable1<R>::foldMap1(std::forward<Fn>(f), x.unM1);
  }
};
template <class R, class S>
struct Foldable1<GenericRep::ProdF<R, S>> : Foldable1Base<Foldable1<GenericRep::ProdF<R, S>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& f, const X& x) {
    auto l = Foldable1<R>::foldMap1(f, x.left);
    return Semigroup<decltype(l)>::sappend(l, Foldable1<S>::foldMap1(f, x.right));
  }
};
template <class R, class S>
struct Foldable1<GenericRep::SumF<R, S>> : Foldable1Base<Foldable1<GenericRep::SumF<R, S>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& f, const X& x) {
    using M = std::decay_t<decltype(Foldable1<R>::foldMap1(f, x.l1()))>;
    return x.isL1() ? Foldable1<R>::foldMap1(f, x.l1()) : M(Foldable1<S>::foldMap1(f, x.r1()));
  }
};
template <class F, class R>
struct Foldable1<GenericRep::CompF<F, R>> : Foldable1Base<Foldable1<GenericRep::CompF<F, R>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& f, const X& x) {
    return Foldable1<F>::foldMap1([&f](const auto& inner) { return Foldable1<R>::foldMap1(f, inner); }, x.unComp1);
  }
};
// V1 has no values: reaching one is an error.
template <>
struct Foldable1<GenericRep::V1F> : Foldable1Base<Foldable1<GenericRep::V1F>> {
  template <class Fn, class A>
  [[noreturn]] static std::invoke_result_t<Fn&, const A&> foldMap1(Fn&&, const GenericRep::V1of<A>&) {
    throw ErrorCall("V1: a value of a type without constructors");
  }
};

template <>
struct Bifoldable1<Pair2F> : Bifoldable1Base<Bifoldable1<Pair2F>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const std::pair<A, B>& p) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return Semigroup<S>::sappend(std::invoke(f, p.first), std::invoke(g, p.second));
  }
};

template <>
struct Bifoldable1<Either2F> : Bifoldable1Base<Bifoldable1<Either2F>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const Either<A, B>& e) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return e.isLeft() ? S(std::invoke(f, e.fromLeft())) : S(std::invoke(g, e.fromRight()));
  }
};

template <>
struct Bifoldable1<Arg2F> : Bifoldable1Base<Bifoldable1<Arg2F>> {
  template <class Fn, class Gn, class E, class A>
  static auto bifoldMap1(Fn&& f, Gn&& g, const Arg<E, A>& x) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const E&>>;
    return Semigroup<S>::sappend(std::invoke(f, x.key), std::invoke(g, x.value));
  }
};

}  // namespace Kern
