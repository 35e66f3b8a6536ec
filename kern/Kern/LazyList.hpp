// On-demand lists: each cell, and each element, is computed when it is first
// looked at, so a list may be endless and only the part that is walked is
// ever built. A handle names a deferred cell; copies share it.
//
//   LazyList<T>::nil(), cons(x, xs), defer(f)   f() gives the list (or a LazyList)
//   xs.null(), xs.head(), xs.tail()              force the cell (head raises on nil)
//   for (const T& x : xs)                         forces as it goes; an input range
//   take(n, xs), toVector(xs)
//
// Walking and dropping a long list take constant stack: the cells are
// forced one after another, and a chain of cells whose only holder goes is
// freed by kern's iterative release.
#pragma once

#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Ref.hpp>

#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>
#include <Kern/Once.hpp>

namespace Kern {

template <class T>
class LazyList {
  struct Node;

 public:
  // A cell names its head and tail through a shared node, so that the cell
  // type is complete before the list type is (the deferred cell of the list
  // is a member of it).
  struct Cell {
    Ref<Node> cons;  // null for the end
  };
  using value_type = T;

  // The empty list, evaluated.
  [[nodiscard]] static LazyList nil();
  // x in front of xs; neither is forced.
  [[nodiscard]] static LazyList cons(Lazy<T> x, LazyList xs);
  [[nodiscard]] static LazyList cons(T x, LazyList xs);
  // The list f() gives, computed on the first look.
  template <class F>
  [[nodiscard]] static LazyList defer(F&& f);

  [[nodiscard]] bool null() const;
  // The first element; raises on the empty list.
  [[nodiscard]] const T& head() const;
  [[nodiscard]] const Lazy<T>& headCell() const;
  [[nodiscard]] LazyList tail() const;
  [[nodiscard]] const Lazy<Cell>& cell() const noexcept { return c_; }

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    iterator() = default;
    explicit iterator(LazyList xs) : xs_(std::move(xs)) { settle(); }
    const T& operator*() const { return xs_->head(); }
    const T* operator->() const { return &xs_->head(); }
    iterator& operator++() {
      xs_ = xs_->tail();
      settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return !a.xs_ && !b.xs_; }

   private:
    void settle() {
      if (xs_ && xs_->null()) xs_.reset();
    }
    std::optional<LazyList> xs_;
  };
  [[nodiscard]] iterator begin() const { return iterator(*this); }
  [[nodiscard]] iterator end() const { return iterator(); }

 private:
  explicit LazyList(Lazy<Cell> c) noexcept : c_(std::move(c)) {}
  Lazy<Cell> c_;
};

template <class T>
struct LazyList<T>::Node : RefCounted {
  Node(Lazy<T> h, LazyList<T> t) : head(std::move(h)), tail(std::move(t)) {}
  Lazy<T> head;
  LazyList<T> tail;
};

template <class T>
LazyList<T> LazyList<T>::nil() {
  static constinit Kern::Once<const LazyList> empty;
  return empty.get([] { return LazyList(Lazy<Cell>::pure(Cell{})); });
}
template <class T>
LazyList<T> LazyList<T>::cons(Lazy<T> x, LazyList xs) {
  return LazyList(Lazy<Cell>::pure(Cell{makeRef<Node>(std::move(x), std::move(xs))}));
}
template <class T>
LazyList<T> LazyList<T>::cons(T x, LazyList xs) {
  return cons(Lazy<T>::pure(std::move(x)), std::move(xs));
}
template <class T>
template <class F>
LazyList<T> LazyList<T>::defer(F&& f) {
  return LazyList(Lazy<Cell>::defer([g = std::forward<F>(f)]() mutable -> Lazy<Cell> { return LazyList(g()).c_; }));
}
template <class T>
bool LazyList<T>::null() const {
  return !c_.value().cons;
}
template <class T>
const Lazy<T>& LazyList<T>::headCell() const {
  const Cell& c = c_.value();
  if (!c.cons) errorWithoutStackTrace("Prelude.head: empty list");
  return c.cons->head;
}
template <class T>
const T& LazyList<T>::head() const {
  return headCell().value();
}
template <class T>
LazyList<T> LazyList<T>::tail() const {
  const Cell& c = c_.value();
  if (!c.cons) errorWithoutStackTrace("Prelude.tail: empty list");
  return c.cons->tail;
}

// xs, then ys, cell by cell as the result is walked; no element is forced.
template <class T>
[[nodiscard]] LazyList<T> append(const LazyList<T>& xs, const LazyList<T>& ys) {
  return LazyList<T>::defer([xs, ys]() -> LazyList<T> {
    if (xs.null()) return ys;
    return LazyList<T>::cons(xs.headCell(), append(xs.tail(), ys));
  });
}

// The first n elements (fewer when the list ends first), forced.
template <class T>
[[nodiscard]] std::vector<T> take(std::size_t n, const LazyList<T>& xs) {
  std::vector<T> out;
  for (LazyList<T> p = xs; out.size() < n && !p.null(); p = p.tail()) out.push_back(p.head());
  return out;
}
// Every element, forced; does not end on an endless list.
template <class T>
[[nodiscard]] std::vector<T> toVector(const LazyList<T>& xs) {
  std::vector<T> out;
  for (const T& x : xs) out.push_back(x);
  return out;
}

// Concatenation, on demand, the empty list as unit.
template <class T>
struct Monoid<LazyList<T>> {
  static LazyList<T> mempty() { return LazyList<T>::nil(); }
  static LazyList<T> mappend(const LazyList<T>& a, const LazyList<T>& b) { return append(a, b); }
};

}  // namespace Kern
