// Persistent sequences: an immutable deque with its length at hand.
//
// A Seq<T> is two shared singly linked lists of cells, the front part
// (first element at its head) and the back part (last element at its head),
// with their lengths. Adding or removing at either end makes a new Seq that
// shares every other cell with the old one, so older versions stay valid and
// cost only what differs. When one part runs out, the other is split in two
// halves and one of them reversed into its place; each cell is copied that
// way at most a few times over a run of operations, so every end operation
// costs O(1) amortised (a version that is extended along many branches can
// pay the split once per branch). The length is O(1), walking front to back
// O(n).
//
// Names: `|>` is snoc, `<|` is cons, `><` is append; the front and back of
// an empty sequence raise ErrorCall ("Data.Sequence.front: empty
// sequence", ...). Splitting, appending, zipping and mapping rebuild the
// cells they return (O(n)); `tails` shares them, one dropFront per suffix.
// The text form is "fromList [a,b,c]", in parentheses above precedence 10.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Char.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/WithIndex.hpp>
#include <Kern/Face.hpp>
#include <Kern/NodePool.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>

namespace Data::Sequence {

namespace detail {

// Pooled: cells made one after another lie side by side, so a walk over a
// sequence built in order streams through memory instead of chasing
// pointers across the heap.
//
// The rest of the list is taken only once the value is in place (value
// comes before next), so a failed allocation, copy or move leaves the list
// pushed onto as it was.
template <class T>
struct Cell : Kern::RefCounted, Kern::NodePool::Pooled<Cell<T>> {
  template <class U>
  Cell(U&& v, Kern::Ref<const Cell>&& n) : value(std::forward<U>(v)), next(std::move(n)) {}
  T value;
  Kern::Ref<const Cell> next;
};
template <class T>
using List = Kern::Ref<const Cell<T>>;

template <class T, class U>
List<T> push(U&& v, List<T>&& rest) {
  return List<T>(new Cell<T>(std::forward<U>(v), std::move(rest)), Kern::adoptRef);
}

// The first n cells of l copied into a list of their own, in the same order.
template <class T>
List<T> copyPrefix(const Cell<T>* l, std::size_t n) {
  std::vector<const Cell<T>*> cells;
  cells.reserve(n);
  for (; n != 0; --n, l = l->next.get()) cells.push_back(l);
  List<T> out;
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) out = push<T>((*it)->value, std::move(out));
  return out;
}

// The cells of l after the first `skip`, in reverse order.
template <class T>
List<T> reverseAfter(const Cell<T>* l, std::size_t skip) {
  for (; skip != 0; --skip) l = l->next.get();
  List<T> out;
  for (; l; l = l->next.get()) out = push<T>(l->value, std::move(out));
  return out;
}

[[noreturn, gnu::cold]] void emptySequence(const char* function);

}  // namespace detail

template <class T>
class Seq {
  using List = detail::List<T>;
  using Cell = detail::Cell<T>;

 public:
  using value_type = T;
  using size_type = std::size_t;

  class iterator;
  using const_iterator = iterator;

  // The empty sequence.
  Seq() noexcept = default;
  Seq(const Seq&) = default;
  Seq& operator=(const Seq&) = default;
  // A moved-from sequence is empty, as a standard container is.
  Seq(Seq&& o) noexcept
      : front_(std::move(o.front_)), rear_(std::move(o.rear_)), nf_(std::exchange(o.nf_, 0)),
        nr_(std::exchange(o.nr_, 0)) {}
  Seq& operator=(Seq&& o) noexcept {
    if (this != &o) {
      front_ = std::move(o.front_);
      rear_ = std::move(o.rear_);
      nf_ = std::exchange(o.nf_, 0);
      nr_ = std::exchange(o.nr_, 0);
    }
    return *this;
  }
  Seq(std::initializer_list<T> xs) {
    for (const T& x : xs) *this = std::move(*this).snoc(x);
  }
  template <std::input_iterator It, std::sentinel_for<It> S>
  Seq(It first, S last) {
    for (; first != last; ++first) *this = std::move(*this).snoc(*first);
  }

  // The elements of xs in order, both parts built at once.
  [[nodiscard]] static Seq fromVector(std::vector<T> xs) {
    Seq s;
    const std::size_t n = xs.size();
    if (n == 0) return s;
    s.nf_ = n == 1 ? 1 : n - n / 2;
    s.nr_ = n - s.nf_;
    for (std::size_t i = s.nf_; i < n; ++i) s.rear_ = detail::push<T>(std::move(xs[i]), std::move(s.rear_));
    for (std::size_t i = s.nf_; i-- > 0;) s.front_ = detail::push<T>(std::move(xs[i]), std::move(s.front_));
    return s;
  }

  [[nodiscard]] static Seq singleton(T x) {
    Seq s;
    s.front_ = detail::push<T>(std::move(x), List());
    s.nf_ = 1;
    return s;
  }

  [[nodiscard]] std::size_t size() const noexcept { return nf_ + nr_; }
  [[nodiscard]] bool empty() const noexcept { return nf_ + nr_ == 0; }

  // The first and the last element.
  [[nodiscard]] const T& front() const {
    if (nf_ == 0) detail::emptySequence("front");
    return front_->value;
  }
  [[nodiscard]] const T& back() const {
    if (nr_ != 0) return rear_->value;
    if (nf_ == 0) detail::emptySequence("back");
    return front_->value;
  }

  // x added at the back (|>) or at the front (<|).
  [[nodiscard]] Seq snoc(T x) const& { return Seq(*this).snoc(std::move(x)); }
  [[nodiscard]] Seq snoc(T x) && {
    if (nf_ == 0) return singleton(std::move(x));
    rear_ = detail::push<T>(std::move(x), std::move(rear_));
    ++nr_;
    return std::move(*this);
  }
  [[nodiscard]] Seq cons(T x) const& { return Seq(*this).cons(std::move(x)); }
  [[nodiscard]] Seq cons(T x) && {
    if (nf_ == 0) return singleton(std::move(x));
    if (nr_ == 0) {
      // The lone front cell ends its list, so it serves as the back part as it is.
      List cell = detail::push<T>(std::move(x), List());
      rear_ = std::move(front_);
      nr_ = 1;
      front_ = std::move(cell);
      return std::move(*this);
    }
    front_ = detail::push<T>(std::move(x), std::move(front_));
    ++nf_;
    return std::move(*this);
  }

  // Without its first or its last element; the empty sequence stays empty.
  [[nodiscard]] Seq dropFront() const& { return Seq(*this).dropFront(); }
  [[nodiscard]] Seq dropFront() && {
    if (nf_ > 1) {
      front_ = front_->next;
      --nf_;
    } else if (nr_ <= 1) {
      // At most one element is left; it belongs in front.
      front_ = std::move(rear_);
      nf_ = nr_;
      nr_ = 0;
    } else {
      // Both halves are built before either is stored: a copy that fails
      // leaves this sequence as it was.
      const std::size_t keep = nr_ / 2;
      List front = detail::reverseAfter(rear_.get(), keep);
      rear_ = detail::copyPrefix(rear_.get(), keep);
      front_ = std::move(front);
      nf_ = nr_ - keep;
      nr_ = keep;
    }
    return std::move(*this);
  }
  [[nodiscard]] Seq dropBack() const& { return Seq(*this).dropBack(); }
  [[nodiscard]] Seq dropBack() && {
    if (nr_ > 1) {
      rear_ = rear_->next;
      --nr_;
    } else if (nr_ == 1 && nf_ == 1) {
      rear_ = List();
      nr_ = 0;
    } else if (nr_ == 0) {
      front_ = List();
      nf_ = 0;
    } else {
      const std::size_t keep = nf_ - nf_ / 2;
      List rear = detail::reverseAfter(front_.get(), keep);
      front_ = detail::copyPrefix(front_.get(), keep);
      rear_ = std::move(rear);
      nr_ = nf_ - keep;
      nf_ = keep;
    }
    return std::move(*this);
  }

  [[nodiscard]] iterator begin() const { return iterator(*this); }
  [[nodiscard]] iterator end() const noexcept { return iterator(size()); }

  // The elements front to back.
  [[nodiscard]] std::vector<T> toList() const {
    std::vector<T> out;
    out.reserve(size());
    for (const Cell* c = front_.get(); c; c = c->next.get()) out.push_back(c->value);
    const std::size_t mid = out.size();
    for (const Cell* c = rear_.get(); c; c = c->next.get()) out.push_back(c->value);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(mid), out.end());
    return out;
  }

  // The elements front to back, or back to front, put after out's own:
  // one copy each, without a list of their own in between.
  void appendTo(std::vector<T>& out) const {
    out.reserve(out.size() + size());
    for (const Cell* c = front_.get(); c; c = c->next.get()) out.push_back(c->value);
    const std::size_t mid = out.size();
    for (const Cell* c = rear_.get(); c; c = c->next.get()) out.push_back(c->value);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(mid), out.end());
  }
  void appendReversedTo(std::vector<T>& out) const {
    out.reserve(out.size() + size());
    for (const Cell* c = rear_.get(); c; c = c->next.get()) out.push_back(c->value);
    const std::size_t mid = out.size();
    for (const Cell* c = front_.get(); c; c = c->next.get()) out.push_back(c->value);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(mid), out.end());
  }

  friend bool operator==(const Seq& a, const Seq& b) {
    if (a.size() != b.size()) return false;
    auto i = a.begin();
    for (const T& y : b)
      if (!(*i++ == y)) return false;
    return true;
  }
  // Lexicographic; a proper prefix is smaller.
  friend auto operator<=>(const Seq& a, const Seq& b) requires std::three_way_comparable<T> {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // Invariant: with two or more elements both parts hold some; a single
  // element is in front.
  List front_, rear_;
  std::size_t nf_ = 0, nr_ = 0;
};

// Front to back: the front cells in turn, then the back cells through an
// array of them in reverse, made when the walk starts.
template <class T>
class Seq<T>::iterator {
 public:
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using reference = const T&;
  using pointer = const T*;
  using iterator_category = std::forward_iterator_tag;

  iterator() noexcept = default;
  reference operator*() const { return cell_ ? cell_->value : (*back_)[back_->size() - 1 - (pos_ - nf_)]->value; }
  pointer operator->() const { return &**this; }
  iterator& operator++() {
    ++pos_;
    if (cell_) cell_ = cell_->next.get();
    return *this;
  }
  iterator operator++(int) {
    iterator t = *this;
    ++*this;
    return t;
  }
  friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.pos_ == b.pos_; }

 private:
  friend class Seq;
  explicit iterator(std::size_t end) noexcept : pos_(end) {}
  explicit iterator(const Seq& s) : cell_(s.front_.get()), nf_(s.nf_) {
    if (s.nr_ == 0) return;
    auto cells = std::make_shared<std::vector<const Cell*>>();
    cells->reserve(s.nr_);
    for (const Cell* c = s.rear_.get(); c; c = c->next.get()) cells->push_back(c);
    back_ = std::move(cells);
  }

  const Cell* cell_ = nullptr;
  std::shared_ptr<const std::vector<const Cell*>> back_;
  std::size_t pos_ = 0, nf_ = 0;
};

static_assert(std::forward_iterator<Seq<int>::iterator>);

// The platform's names.
template <class T>
[[nodiscard]] Seq<T> empty() {
  return Seq<T>();
}
template <class T>
[[nodiscard]] Seq<T> singleton(T x) {
  return Seq<T>::singleton(std::move(x));
}
template <class T>
[[nodiscard]] Seq<T> fromList(const std::vector<T>& xs) {
  return Seq<T>(xs.begin(), xs.end());
}
template <class T>
[[nodiscard]] std::vector<T> toList(const Seq<T>& s) {
  return s.toList();
}
template <class T>
[[nodiscard]] std::int64_t length(const Seq<T>& s) noexcept {
  return static_cast<std::int64_t>(s.size());
}
template <class T>
[[nodiscard]] bool null(const Seq<T>& s) noexcept {
  return s.empty();
}
// s |> x
template <class T>
[[nodiscard]] Seq<T> snoc(const Seq<T>& s, std::type_identity_t<T> x) {
  return s.snoc(std::move(x));
}
// x <| s
template <class T>
[[nodiscard]] Seq<T> cons(std::type_identity_t<T> x, const Seq<T>& s) {
  return s.cons(std::move(x));
}

// a >< b
template <class T>
[[nodiscard]] Seq<T> append(const Seq<T>& a, const Seq<T>& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::vector<T> xs = a.toList();
  xs.reserve(a.size() + b.size());
  for (const T& x : b) xs.push_back(x);
  return Seq<T>::fromVector(std::move(xs));
}
// The first i elements and the rest (i clamped to 0..size).
template <class T>
[[nodiscard]] std::pair<Seq<T>, Seq<T>> splitAt(std::int64_t i, const Seq<T>& s) {
  if (i <= 0) return {Seq<T>(), s};
  if (static_cast<std::size_t>(i) >= s.size()) return {s, Seq<T>()};
  std::vector<T> xs = s.toList();
  const auto cut = xs.begin() + i;
  std::vector<T> back(std::make_move_iterator(cut), std::make_move_iterator(xs.end()));
  xs.erase(cut, xs.end());
  return {Seq<T>::fromVector(std::move(xs)), Seq<T>::fromVector(std::move(back))};
}
template <class T>
[[nodiscard]] Seq<T> take(std::int64_t i, const Seq<T>& s) {
  return splitAt(i, s).first;
}
template <class T>
[[nodiscard]] Seq<T> drop(std::int64_t i, const Seq<T>& s) {
  return splitAt(i, s).second;
}
// The element at i, if 0 <= i < size.
template <class T>
[[nodiscard]] std::optional<T> lookup(std::int64_t i, const Seq<T>& s) {
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return std::nullopt;
  auto it = s.begin();
  std::advance(it, i);
  return *it;
}
template <class T>
[[nodiscard]] Seq<T> reverse(const Seq<T>& s) {
  std::vector<T> xs = s.toList();
  std::reverse(xs.begin(), xs.end());
  return Seq<T>::fromVector(std::move(xs));
}
// f over the elements in order.
template <class F, class T, class B = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>>
[[nodiscard]] Seq<B> map(F&& f, const Seq<T>& s) {
  std::vector<B> out;
  out.reserve(s.size());
  for (const T& x : s) out.push_back(std::invoke(f, x));
  return Seq<B>::fromVector(std::move(out));
}
// f(i, x) with the index from 0.
template <class F, class T, class B = std::remove_cvref_t<std::invoke_result_t<F&, std::int64_t, const T&>>>
[[nodiscard]] Seq<B> mapWithIndex(F&& f, const Seq<T>& s) {
  std::vector<B> out;
  out.reserve(s.size());
  std::int64_t i = 0;
  for (const T& x : s) out.push_back(std::invoke(f, i++, x));
  return Seq<B>::fromVector(std::move(out));
}
// Pairwise, as long as the shorter sequence, f applied front to back.
template <class F, class A, class B, class C = std::remove_cvref_t<std::invoke_result_t<F&, const A&, const B&>>>
[[nodiscard]] Seq<C> zipWith(F&& f, const Seq<A>& a, const Seq<B>& b) {
  std::vector<C> out;
  out.reserve(std::min(a.size(), b.size()));
  auto j = b.begin();
  for (auto i = a.begin(); i != a.end() && j != b.end(); ++i, ++j) out.push_back(std::invoke(f, *i, *j));
  return Seq<C>::fromVector(std::move(out));
}
template <class A, class B>
[[nodiscard]] Seq<std::pair<A, B>> zip(const Seq<A>& a, const Seq<B>& b) {
  return zipWith([](const A& x, const B& y) { return std::pair<A, B>(x, y); }, a, b);
}
template <class F, class T, class P = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>>
[[nodiscard]] std::pair<Seq<typename P::first_type>, Seq<typename P::second_type>> unzipWith(F&& f, const Seq<T>& s) {
  std::vector<typename P::first_type> xs;
  std::vector<typename P::second_type> ys;
  xs.reserve(s.size());
  ys.reserve(s.size());
  for (const T& e : s) {
    P p = std::invoke(f, e);
    xs.push_back(std::move(p.first));
    ys.push_back(std::move(p.second));
  }
  return {Seq<typename P::first_type>::fromVector(std::move(xs)), Seq<typename P::second_type>::fromVector(std::move(ys))};
}
template <class A, class B>
[[nodiscard]] std::pair<Seq<A>, Seq<B>> unzip(const Seq<std::pair<A, B>>& s) {
  return unzipWith([](const std::pair<A, B>& p) -> const std::pair<A, B>& { return p; }, s);
}
// The suffixes, the whole sequence first and the empty one last; each
// shares its cells with the one before.
template <class T>
[[nodiscard]] Seq<Seq<T>> tails(const Seq<T>& s) {
  std::vector<Seq<T>> out;
  out.reserve(s.size() + 1);
  for (Seq<T> t = s;; t = t.dropFront()) {
    out.push_back(t);
    if (t.empty()) break;
  }
  return Seq<Seq<T>>::fromVector(std::move(out));
}
// The prefixes, the empty one first.
template <class T>
[[nodiscard]] Seq<Seq<T>> inits(const Seq<T>& s) {
  std::vector<Seq<T>> out;
  out.reserve(s.size() + 1);
  Seq<T> t;
  out.push_back(t);
  for (const T& x : s) out.push_back(t = t.snoc(x));
  return Seq<Seq<T>>::fromVector(std::move(out));
}
// The concatenation of f's sequences, in order (>>=).
template <class F, class T, class R = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>>
[[nodiscard]] R concatMap(F&& f, const Seq<T>& s) {
  std::vector<typename R::value_type> out;
  for (const T& x : s)
    for (const auto& y : std::invoke(f, x)) out.push_back(y);
  return R::fromVector(std::move(out));
}

// The type constructor.
struct SeqF {
  template <class A>
  using apply = Seq<A>;
};

}  // namespace Data::Sequence

namespace Kern {

template <class T>
struct TyCon<Data::Sequence::Seq<T>> {
  using type = Data::Sequence::SeqF;
  using arg = T;
};

// As a list: each element, then the count.
template <class T>
requires HashableT<T>
struct Hashable<Data::Sequence::Seq<T>> : HashableBase<Data::Sequence::Seq<T>, Hashable<Data::Sequence::Seq<T>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::Sequence::Seq<T>& s) {
    for (const T& x : s) salt = Hashable<T>::hashWithSalt(salt, x);
    return hashWord(salt, static_cast<std::uint64_t>(s.size()));
  }
};
template <>
struct Hashable1<Data::Sequence::SeqF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const Data::Sequence::Seq<A>& s) {
    return detail::hashCounted(s.begin(), s.end(), h, salt);
  }
};

// ><, the empty sequence its unit.
template <class T>
struct Monoid<Data::Sequence::Seq<T>> {
  static Data::Sequence::Seq<T> mempty() { return {}; }
  static Data::Sequence::Seq<T> mappend(const Data::Sequence::Seq<T>& a, const Data::Sequence::Seq<T>& b) {
    return Data::Sequence::append(a, b);
  }
};

template <>
struct Functor<Data::Sequence::SeqF> : FunctorBase<Functor<Data::Sequence::SeqF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& s) {
    return Data::Sequence::map(std::forward<Fn>(f), s);
  }
};

template <>
struct Foldable<Data::Sequence::SeqF> : FoldableBase<Foldable<Data::Sequence::SeqF>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Data::Sequence::Seq<A>& s) {
    const std::vector<A> xs = s.toList();
    return detail::foldrRange(xs.begin(), xs.end(), f, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Data::Sequence::Seq<A>& s) {
    return detail::foldlRange(s.begin(), s.end(), f, std::forward<Z>(z));
  }
  template <class P, class A>
  static bool any(P&& p, const Data::Sequence::Seq<A>& s) {
    return detail::anyRange(s.begin(), s.end(), p);
  }
  template <class A>
  static std::size_t length(const Data::Sequence::Seq<A>& s) noexcept {
    return s.size();
  }
  template <class A>
  static std::vector<A> toList(const Data::Sequence::Seq<A>& s) {
    return s.toList();
  }
};

template <>
struct Traversable<Data::Sequence::SeqF> : TraversableBase<Traversable<Data::Sequence::SeqF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& s) {
    using B = TyConArg<detail::ElemResult<Fn, const std::vector<TyConArg<X>>&>>;
    return Functor<G>::fmap([](std::vector<B> bs) { return Data::Sequence::Seq<B>::fromVector(std::move(bs)); },
                            Traversable<VectorF>::template traverse<G>(f, s.toList()));
  }
};

// Every combination, the first operand's elements outermost.
template <>
struct Applicative<Data::Sequence::SeqF> : ApplicativeBase<Applicative<Data::Sequence::SeqF>> {
  template <class A>
  static Data::Sequence::Seq<std::decay_t<A>> pure(A&& a) {
    return Data::Sequence::Seq<std::decay_t<A>>::singleton(std::forward<A>(a));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::ResultOf<Fn&, const TyConArg<FA>&, const TyConArg<detail::Made<MkB>>&>;
    if (fa.empty()) return Data::Sequence::Seq<C>();
    auto&& fb = std::invoke(mkb);
    std::vector<C> out;
    out.reserve(fa.size() * fb.size());
    for (const auto& a : fa)
      for (const auto& b : fb) out.push_back(std::invoke(f, a, b));
    return Data::Sequence::Seq<C>::fromVector(std::move(out));
  }
};

template <>
struct Monad<Data::Sequence::SeqF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    return Data::Sequence::concatMap(std::forward<Fn>(f), ma);
  }
};

template <>
struct FunctorWithIndex<Data::Sequence::SeqF> {
  using Index = std::size_t;
  template <class Fn, class A>
  static auto imap(Fn&& f, const Data::Sequence::Seq<A>& s) {
    return Data::Sequence::mapWithIndex([&f](std::int64_t i, const A& x) { return f(static_cast<std::size_t>(i), x); },
                                        s);
  }
};
template <>
struct FoldableWithIndex<Data::Sequence::SeqF> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const Data::Sequence::Seq<A>& s) {
    const std::vector<A> xs = s.toList();
    std::decay_t<Z> acc = std::forward<Z>(z);
    for (std::size_t i = xs.size(); i-- > 0;) acc = f(i, xs[i], std::move(acc));
    return acc;
  }
};
template <>
struct TraversableWithIndex<Data::Sequence::SeqF> : TraversableWithIndexThrough<Data::Sequence::SeqF> {};

template <Showable T>
struct Show<Data::Sequence::Seq<T>> : ShowDefaults<Data::Sequence::Seq<T>> {
  static void showsPrec(int d, const Data::Sequence::Seq<T>& s, String& out) {
    showParen(d > 10, out, [&] {
      out.append(U"fromList ");
      showListWith([](const T& x, String& o) { Show<T>::showsPrec(0, x, o); }, s, out);
    });
  }
};

}  // namespace Kern

namespace Data::Sequence {
template <Kern::Showable T>
std::ostream& operator<<(std::ostream& os, const Seq<T>& s) {
  return Kern::showTo(os, s);
}
}  // namespace Data::Sequence

template <class T>
requires Kern::HashableT<T>
struct std::hash<Data::Sequence::Seq<T>> : Kern::StdHash<Data::Sequence::Seq<T>> {};

#if defined(__cpp_lib_format)
template <Kern::Showable T>
struct std::formatter<Data::Sequence::Seq<T>> : Kern::ShowFormatter<Data::Sequence::Seq<T>> {};
#endif
