// Traversal of any Kern::Traversable container with an action into a
// biapplicative: traverseBia(f, xs) with f(a) a p b c gives one p (t b) (t c).
//
// The container's traversal only knows one-argument applicatives. Mag is an
// applicative that records its pure, fmap, <*> and liftA2 calls with the
// elements at the leaves, and smash rebuilds the record with p's bipure,
// bimap, <<*>> and biliftA2, the action at each leaf. The record has to be
// usable at both result types at once; C++ has no such polymorphic value,
// so it is recorded at the leaf type std::any and both sides replay it over
// std::any, the side values cast back once at the end (traverseBiaWith,
// smash, smashViews).
//
// traverseBia itself runs the traversal once in a typed record instead:
// each leaf a numbered slot, the record the container's result holding the
// slots and the order in which the leaves' effects combine. p's effects are
// the actions at the leaves combined with biliftA2 in that order, and each
// side's container is that result with its slots filled. For a vector the
// order and the shape are the elements' own, and nothing is recorded.
//
// traverseBiaMaybe, traverseBiaEither, traverseBiaIdentity and
// traverseBiaPair skip the record.
#pragma once

#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Biapplicative.hpp>
#include <Kern/Either.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Biapplicative {

namespace detail {

// A value of static type T held in an any, moved out (the walk owns each
// intermediate result once); an any stands for itself.
template <class T>
T fromAny(std::any&& x) {
  if constexpr (std::is_same_v<T, std::any>)
    return std::move(x);
  else
    return std::any_cast<T>(std::move(x));
}
template <class R>
std::any toAny(R&& r) {
  if constexpr (std::is_same_v<std::remove_cvref_t<R>, std::any>)
    return std::forward<R>(r);
  else
    return std::any(std::forward<R>(r));
}

template <class A>
struct MagNode {
  enum Kind { Pure, Map, Ap, LiftA2, One } kind;
  std::any value;  // Pure
  // By value: an intermediate result is moved through, a shared one copied.
  std::function<std::any(std::any)> map;            // Map
  std::function<std::any(std::any, std::any)> two;  // Ap: apply; LiftA2: the function
  // Mutable only so that the destructor can unlink them.
  mutable std::shared_ptr<const MagNode> left, right;  // Map: left; Ap, LiftA2: both
  std::optional<A> leaf;                               // One

  MagNode() = default;
  MagNode(const MagNode&) = delete;
  MagNode& operator=(const MagNode&) = delete;
  // A record nests as deep as its container is long: the left spine is let
  // go one node at a time rather than by recursion.
  ~MagNode() {
    std::shared_ptr<const MagNode> l = std::move(left);
    while (l && l.use_count() == 1) l = std::move(l->left);
  }
};

[[noreturn]] void smashMismatch();

}  // namespace detail

// A recorded applicative computation over leaves of type A yielding a T.
template <class A, class T>
struct Mag {
  std::shared_ptr<const detail::MagNode<A>> node;
};

template <class A>
struct MagF {
  template <class T>
  using apply = Mag<A, T>;
};

// The leaf: one element, its result still to come.
template <class A>
[[nodiscard]] Mag<A, std::any> one(A a) {
  auto n = std::make_shared<detail::MagNode<A>>();
  n->kind = detail::MagNode<A>::One;
  n->leaf.emplace(std::move(a));
  return {std::move(n)};
}

}  // namespace Data::Biapplicative

template <class A, class T>
struct Kern::TyCon<::Data::Biapplicative::Mag<A, T>> {
  using type = ::Data::Biapplicative::MagF<A>;
  using arg = T;
};

template <class A>
struct Kern::Functor<::Data::Biapplicative::MagF<A>>
    : Kern::FunctorBase<Kern::Functor<::Data::Biapplicative::MagF<A>>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& m) {
    namespace D = ::Data::Biapplicative::detail;
    using T = Kern::TyConArg<X>;
    using R = Kern::detail::ResultOf<Fn&, const T&>;
    auto n = std::make_shared<D::MagNode<A>>();
    n->kind = D::MagNode<A>::Map;
    n->map = [f = std::move(f)](std::any x) { return D::toAny(std::invoke(f, D::fromAny<T>(std::move(x)))); };
    n->left = m.node;
    return ::Data::Biapplicative::Mag<A, R>{std::move(n)};
  }
};

template <class A>
struct Kern::Applicative<::Data::Biapplicative::MagF<A>>
    : Kern::ApplicativeBase<Kern::Applicative<::Data::Biapplicative::MagF<A>>> {
  template <class T>
  static auto pure(T&& x) {
    namespace D = ::Data::Biapplicative::detail;
    auto n = std::make_shared<D::MagNode<A>>();
    n->kind = D::MagNode<A>::Pure;
    n->value = D::toAny(std::forward<T>(x));
    return ::Data::Biapplicative::Mag<A, std::decay_t<T>>{std::move(n)};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    namespace D = ::Data::Biapplicative::detail;
    using T = Kern::TyConArg<FA>;
    using U = Kern::TyConArg<Kern::detail::Made<MkB>>;
    using R = Kern::detail::ResultOf<Fn&, const T&, const U&>;
    auto n = std::make_shared<D::MagNode<A>>();
    n->kind = D::MagNode<A>::LiftA2;
    n->two = [f = std::move(f)](std::any x, std::any y) {
      T t = D::fromAny<T>(std::move(x));
      return D::toAny(std::invoke(f, std::move(t), D::fromAny<U>(std::move(y))));
    };
    n->left = fa.node;
    n->right = std::invoke(mkb).node;
    return ::Data::Biapplicative::Mag<A, R>{std::move(n)};
  }
  // <*> is its own node, so that smash replays it with <<*>>.
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    namespace D = ::Data::Biapplicative::detail;
    using Fn = Kern::TyConArg<FF>;
    using T = Kern::TyConArg<FA>;
    using R = Kern::detail::ResultOf<const Fn&, const T&>;
    auto n = std::make_shared<D::MagNode<A>>();
    n->kind = D::MagNode<A>::Ap;
    n->two = [](std::any h, std::any x) {
      Fn fn = D::fromAny<Fn>(std::move(h));
      return D::toAny(std::invoke(fn, D::fromAny<T>(std::move(x))));
    };
    n->left = ff.node;
    n->right = fa.node;
    return ::Data::Biapplicative::Mag<A, R>{std::move(n)};
  }
};

// ---- the typed record of traverseBia ------------------------------------------------------
//
// The container's traversal is run once in Collect, an applicative whose
// leaves are numbered slots: its value is the container's result with a slot
// where each element's result goes, and its effect is the order of the
// leaves' effects (left operand before right, as every applicative combines
// them). P's effects are then the leaves' actions combined with biliftA2 in
// that order, and each side's container is the shape with its slots filled.
// For a lawful traversal and biapplicative this is what replaying the record
// with smash gives, at typed values and without a node per element.

namespace Data::Biapplicative::detail {

struct Slot {
  std::size_t id;
};

// A sequence of slot numbers kept as runs of consecutive ones, so that the
// usual traversals (each leaf after the previous one) keep one run. Two
// sequences join by moving the one with fewer runs into the other.
class Order {
 public:
  struct Run {
    std::size_t lo, hi;
  };
  Order() = default;
  static Order single(std::size_t id) {
    Order o;
    o.one_ = {id, id + 1};
    return o;
  }
  // a's slots, then b's.
  static Order join(Order&& a, Order&& b) {
    if (a.empty()) return std::move(b);
    if (b.empty()) return std::move(a);
    if (a.runs() >= b.runs()) {
      a.append(b);
      return std::move(a);
    }
    b.prepend(a);
    return std::move(b);
  }
  static Order join(const Order& a, const Order& b) { return join(Order(a), Order(b)); }
  static Order join(Order&& a, const Order& b) { return join(std::move(a), Order(b)); }
  static Order join(const Order& a, Order&& b) { return join(Order(a), std::move(b)); }

  Order(const Order& o) : one_(o.one_), many_(o.many_ ? std::make_unique<std::deque<Run>>(*o.many_) : nullptr) {}
  Order(Order&&) noexcept = default;
  Order& operator=(Order o) noexcept {
    one_ = o.one_;
    many_ = std::move(o.many_);
    return *this;
  }

  // f(id) for each slot, in order.
  template <class F>
  void forEach(F&& f) const {
    auto run = [&f](const Run& r) {
      for (std::size_t i = r.lo; i < r.hi; ++i) f(i);
    };
    if (!many_) return run(one_);
    for (const Run& r : *many_) run(r);
  }
  // Whether the sequence is 0, 1, ..., n - 1.
  [[nodiscard]] bool isPrefix(std::size_t n) const noexcept { return !many_ && one_.lo == 0 && one_.hi == n; }

 private:
  [[nodiscard]] bool empty() const noexcept { return !many_ && one_.lo == one_.hi; }
  [[nodiscard]] std::size_t runs() const noexcept { return many_ ? many_->size() : 1; }
  std::deque<Run>& spread() {
    if (!many_) many_ = std::make_unique<std::deque<Run>>(1, one_);
    return *many_;
  }
  void append(const Order& b) {
    b.eachRun([this](const Run& r) {
      Run& last = many_ ? many_->back() : one_;
      if (last.hi == r.lo)
        last.hi = r.hi;
      else
        spread().push_back(r);
    });
  }
  void prepend(const Order& a) {
    a.eachRunBackwards([this](const Run& r) {
      Run& first = many_ ? many_->front() : one_;
      if (r.hi == first.lo)
        first.lo = r.lo;
      else
        spread().push_front(r);
    });
  }
  template <class F>
  void eachRun(F&& f) const {
    if (!many_) return f(one_);
    for (const Run& r : *many_) f(r);
  }
  template <class F>
  void eachRunBackwards(F&& f) const {
    if (!many_) return f(one_);
    for (auto it = many_->rbegin(); it != many_->rend(); ++it) f(*it);
  }

  Run one_{0, 0};
  std::unique_ptr<std::deque<Run>> many_;  // every run, when there is more than one
};

template <class T>
struct Collected {
  T value;
  Order order;
};
struct CollectF {
  template <class T>
  using apply = Collected<T>;
};

}  // namespace Data::Biapplicative::detail

template <class T>
struct Kern::TyCon<::Data::Biapplicative::detail::Collected<T>> {
  using type = ::Data::Biapplicative::detail::CollectF;
  using arg = T;
};

template <>
struct Kern::Functor<::Data::Biapplicative::detail::CollectF>
    : Kern::FunctorBase<Kern::Functor<::Data::Biapplicative::detail::CollectF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using R = std::decay_t<decltype(std::invoke(f, Kern::detail::fwdLike<X>(x.value)))>;
    return ::Data::Biapplicative::detail::Collected<R>{std::invoke(f, Kern::detail::fwdLike<X>(x.value)),
                                                       Kern::detail::fwdLike<X>(x.order)};
  }
};

template <>
struct Kern::Applicative<::Data::Biapplicative::detail::CollectF>
    : Kern::ApplicativeBase<Kern::Applicative<::Data::Biapplicative::detail::CollectF>> {
  template <class T>
  static auto pure(T&& x) {
    return ::Data::Biapplicative::detail::Collected<std::decay_t<T>>{std::forward<T>(x), {}};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    namespace D = ::Data::Biapplicative::detail;
    using Kern::detail::fwdLike;
    auto&& fb = std::invoke(mkb);
    using FB = decltype(fb);
    using R = std::decay_t<decltype(std::invoke(f, fwdLike<FA>(fa.value), fwdLike<FB>(fb.value)))>;
    return D::Collected<R>{std::invoke(f, fwdLike<FA>(fa.value), fwdLike<FB>(fb.value)),
                           D::Order::join(fwdLike<FA>(fa.order), fwdLike<FB>(fb.order))};
  }
};

namespace Data::Biapplicative::detail {

// A side's container: the shape with each slot replaced by that leaf's result.
// A vector whose slots are the leaves in the order of their effects is the
// results themselves.
template <class T, class V>
auto fillSlots(const T& shape, V&& results, const std::vector<std::size_t>& pos) {
  if constexpr (std::is_same_v<T, std::vector<Slot>>) {
    bool same = shape.size() == results.size() && shape.size() == pos.size();
    for (std::size_t i = 0; i < shape.size() && same; ++i) same = shape[i].id == i && pos[i] == i;
    if (same) return std::forward<V>(results);
  }
  return Kern::Functor<Kern::TyConOf<T>>::fmap(
      [&](const Slot& s) -> typename std::remove_cvref_t<V>::value_type {
        if (s.id >= pos.size() || pos[s.id] == std::size_t(-1)) smashMismatch();
        return results[pos[s.id]];
      },
      shape);
}

// P's effects of f at each leaf that walk(each) visits, combined with
// biliftA2 in that order: both sides' results in visiting order.
template <class P, class A, class Fn, class Walk>
auto combineInOrder(const Fn& f, std::size_t n, Walk&& walk) {
  using Side = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
  using Bs = std::vector<typename Kern::TyCon2<Side>::first>;
  using Cs = std::vector<typename Kern::TyCon2<Side>::second>;
  const auto push = [](auto v, auto&& x) {
    v.push_back(std::forward<decltype(x)>(x));
    return v;
  };
  Bs bs;
  Cs cs;
  bs.reserve(n);
  cs.reserve(n);
  auto acc = Biapplicative<P>::bipure(std::move(bs), std::move(cs));
  walk([&](const A& a) { acc = Biapplicative<P>::biliftA2(push, push, std::move(acc), std::invoke(f, a)); });
  return acc;
}

// The container's traversal run in Collect, then P's effects in the order
// of the leaves', each side's container the shape filled.
template <class P, class Fn, class X>
auto replayInOrder(const Fn& f, const X& xs) {
  using A = Kern::TyConArg<X>;
  std::vector<A> leaves;
  auto shape = Kern::Traversable<Kern::TyConOf<X>>::template traverse<CollectF>(
      [&leaves](const A& a) {
        const std::size_t id = leaves.size();
        leaves.push_back(a);
        return Collected<Slot>{Slot{id}, Order::single(id)};
      },
      xs);
  std::vector<std::size_t> pos(leaves.size(), std::size_t(-1));
  std::size_t k = 0;
  auto acc = combineInOrder<P, A>(f, leaves.size(), [&](auto&& each) {
    shape.order.forEach([&](std::size_t id) {
      pos[id] = k++;
      each(leaves[id]);
    });
  });
  using Acc = decltype(acc);
  using Bs = typename Kern::TyCon2<Acc>::first;
  using Cs = typename Kern::TyCon2<Acc>::second;
  return Kern::Bifunctor<P>::bimap([&](Bs&& b) { return fillSlots(shape.value, std::move(b), pos); },
                                   [&](Cs&& c) { return fillSlots(shape.value, std::move(c), pos); }, std::move(acc));
}
}  // namespace Data::Biapplicative::detail

namespace Data::Biapplicative {

namespace detail {

// One walk over two views of a record, both sides at the leaf type any.
template <class P, class A, class Fn>
struct Smash {
  using Node = MagNode<A>;
  using R = typename P::template apply<std::any, std::any>;
  const Fn& f;
  // The left spine (a container's traversal nests to the left, one node per
  // element) is walked with a vector of its own, not the call stack.
  R go(const Node& x0, const Node& y0) const {
    std::vector<std::pair<const Node*, const Node*>> spine;
    const Node* x = &x0;
    const Node* y = &y0;
    for (;;) {
      if (x->kind != y->kind) smashMismatch();
      if (x->kind == Node::Pure || x->kind == Node::One) break;
      spine.emplace_back(x, y);
      x = x->left.get();
      y = y->left.get();
    }
    R acc = x->kind == Node::Pure ? R(Biapplicative<P>::bipure(x->value, y->value)) : leaf(*x);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) acc = up(*it->first, *it->second, std::move(acc));
    return acc;
  }
  R leaf(const Node& x) const {
    return Kern::Bifunctor<P>::bimap([](auto&& b) { return toAny(std::forward<decltype(b)>(b)); },
                                     [](auto&& c) { return toAny(std::forward<decltype(c)>(c)); },
                                     std::invoke(f, *x.leaf));
  }
  // One node above its already walked left child.
  R up(const Node& x, const Node& y, R left) const {
    switch (x.kind) {
      case Node::Map:
        return Kern::Bifunctor<P>::bimap(x.map, y.map, std::move(left));
      case Node::Ap: {
        auto callable = [](const std::function<std::any(std::any, std::any)>& apply) {
          return [&apply](std::any h) {
            return std::function<std::any(std::any)>(
                [&apply, h = std::move(h)](std::any a) { return apply(h, std::move(a)); });
          };
        };
        return Biapplicative<P>::biap(Kern::Bifunctor<P>::bimap(callable(x.two), callable(y.two), std::move(left)),
                                      go(*x.right, *y.right));
      }
      default:
        return Biapplicative<P>::biliftA2(x.two, y.two, std::move(left), go(*x.right, *y.right));
    }
  }
};

template <class T, class B>
auto castBack(std::any v) {
  T t = fromAny<T>(std::move(v));
  if constexpr (std::is_same_v<T, std::any>)
    return std::any_cast<B>(std::move(t));
  else
    return Kern::Functor<Kern::TyConOf<T>>::fmap([](std::any&& e) { return std::any_cast<B>(std::move(e)); },
                                                 std::move(t));
}

}  // namespace detail

// The same over two views of one record; views of different shapes raise
// the internal-consistency failure.
template <class P, class Fn, class A, class T>
[[nodiscard]] auto smashViews(const Fn& f, const Mag<A, T>& first, const Mag<A, T>& second) {
  using Side = std::invoke_result_t<const Fn&, const A&>;
  using Bs = typename Kern::TyCon2<std::remove_cvref_t<Side>>::first;
  using Cs = typename Kern::TyCon2<std::remove_cvref_t<Side>>::second;
  auto sides = detail::Smash<P, A, Fn>{f}.go(*first.node, *second.node);
  return Kern::Bifunctor<P>::bimap([](std::any v) { return detail::castBack<T, Bs>(std::move(v)); },
                                   [](std::any v) { return detail::castBack<T, Cs>(std::move(v)); }, std::move(sides));
}

// smash(f, m): the record m replayed in P, f at each leaf. T is the record's
// result type over any leaves (the container of any).
template <class P, class Fn, class A, class T>
[[nodiscard]] auto smash(const Fn& f, const Mag<A, T>& m) {
  return smashViews<P>(f, m, m);
}
// traverseBiaWith(trav, f, s): trav(one, s) runs a traversal in the given
// applicative (here Mag's), with one as the per-element function.
template <class P, class Trav, class Fn, class S>
[[nodiscard]] auto traverseBiaWith(Trav&& trav, const Fn& f, const S& s) {
  using A = std::remove_cvref_t<decltype(*std::begin(s))>;
  auto m = std::invoke(
      trav, [](const A& a) { return one(a); }, s);
  return smash<P>(f, m);
}

// traverseBia(f, xs): P from f's result; the container through Kern::Traversable.
template <class Fn, class X>
[[nodiscard]] auto traverseBia(const Fn& f, const X& xs) {
  using A = Kern::TyConArg<X>;
  using P = Kern::TyCon2Of<std::invoke_result_t<const Fn&, const A&>>;
  // A vector's traversal is its elements' actions in order, its shape the
  // results themselves: no traversal to run first.
  if constexpr (std::is_same_v<Kern::TyConOf<X>, Kern::VectorF>)
    return detail::combineInOrder<P, A>(f, xs.size(), [&xs](auto&& each) {
      for (const A& x : xs) each(x);
    });
  else
    return detail::replayInOrder<P>(f, xs);
}

template <class X>
[[nodiscard]] auto sequenceBia(const X& xs) {
  return traverseBia([](const auto& p) { return p; }, xs);
}

// ---- direct forms ------------------------------------------------------------------

template <class Fn, class A>
[[nodiscard]] auto traverseBiaMaybe(const Fn& f, const std::optional<A>& v) {
  using Side = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
  using P = Kern::TyCon2Of<Side>;
  using T2 = Kern::TyCon2<Side>;
  using Bs = std::optional<typename T2::first>;
  using Cs = std::optional<typename T2::second>;
  if (!v) return Biapplicative<P>::bipure(Bs{}, Cs{});
  return Kern::Bifunctor<P>::bimap([](auto&& b) { return Bs(std::forward<decltype(b)>(b)); },
                                   [](auto&& c) { return Cs(std::forward<decltype(c)>(c)); }, std::invoke(f, *v));
}

template <class Fn, class E, class A>
[[nodiscard]] auto traverseBiaEither(const Fn& f, const Kern::Either<E, A>& v) {
  using Side = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
  using P = Kern::TyCon2Of<Side>;
  using T2 = Kern::TyCon2<Side>;
  using Bs = Kern::Either<E, typename T2::first>;
  using Cs = Kern::Either<E, typename T2::second>;
  if (v.isLeft()) return Biapplicative<P>::bipure(Bs::left(v.fromLeft()), Cs::left(v.fromLeft()));
  return Kern::Bifunctor<P>::bimap([](auto&& b) { return Bs::right(std::forward<decltype(b)>(b)); },
                                   [](auto&& c) { return Cs::right(std::forward<decltype(c)>(c)); },
                                   std::invoke(f, v.fromRight()));
}

template <class Fn, class A>
[[nodiscard]] auto traverseBiaIdentity(const Fn& f, const Kern::Identity<A>& v) {
  using P = Kern::TyCon2Of<std::invoke_result_t<const Fn&, const A&>>;
  auto wrap = [](auto&& b) { return Kern::Identity<std::remove_cvref_t<decltype(b)>>{std::forward<decltype(b)>(b)}; };
  return Kern::Bifunctor<P>::bimap(wrap, wrap, std::invoke(f, v.value));
}

template <class Fn, class X, class A>
[[nodiscard]] auto traverseBiaPair(const Fn& f, const std::pair<X, A>& v) {
  using P = Kern::TyCon2Of<std::invoke_result_t<const Fn&, const A&>>;
  auto with = [&x = v.first](auto&& b) {
    return std::pair<X, std::remove_cvref_t<decltype(b)>>(x, std::forward<decltype(b)>(b));
  };
  return Kern::Bifunctor<P>::bimap(with, with, std::invoke(f, v.second));
}

}  // namespace Data::Biapplicative
