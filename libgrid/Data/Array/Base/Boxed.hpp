// The boxed arrays: immutable Array, mutable STArray of a state thread and
// IOArray of the I/O context, with their tables. Elements are stored as
// given (a Kern::Lazy element stays unevaluated); a position created
// without a value holds a placeholder that raises when it is read.
#pragma once

#include <Data/Array/Base/Core.hpp>

#include <optional>
#include <type_traits>
#include <Kern/Once.hpp>

namespace Data::Array::Base {

namespace detail {
// The placeholder text of positions that the core construction left unset.
[[noreturn]] void coreUndefinedElement();

template <class E>
struct Cells {
  std::vector<std::optional<E>> cells;
  // Which placeholder the unset positions hold: the core one or arrEleBottom.
  bool coreBottom = false;
  [[nodiscard]] const E& get(Int k) const {
    const auto& c = cells[static_cast<std::size_t>(k)];
    if (!c) [[unlikely]] {
      if (coreBottom) coreUndefinedElement();
      undefinedArrayElement();
    }
    return *c;
  }
};
// A copy of the elements, none for the null handle of an empty array.
template <class E>
std::shared_ptr<Cells<E>> copyCells(const std::shared_ptr<const Cells<E>>& c) {
  return c ? std::make_shared<Cells<E>>(*c) : std::make_shared<Cells<E>>();
}
}  // namespace detail

// The core library's negative-range failure (no call-site record).
[[noreturn]] void negRange();

template <class I, class E>
struct Array : detail::Shape<I> {
  using index_type = I;
  using element_type = E;
  std::shared_ptr<const detail::Cells<E>> elems;

  Array() = default;
  Array(I l, I u, Int n, std::shared_ptr<const detail::Cells<E>> c)
      : detail::Shape<I>(std::move(l), std::move(u), n), elems(std::move(c)) {}

  // The elements in offset order (reading a placeholder raises).
  struct At {
    const detail::Cells<E>* c = nullptr;
    const E& operator()(std::ptrdiff_t k) const { return c->get(k); }
  };
  using iterator = Kern::detail::IndexIterator<At>;
  [[nodiscard]] iterator begin() const noexcept { return iterator(At{elems.get()}, 0); }
  [[nodiscard]] iterator end() const noexcept { return iterator(At{elems.get()}, this->count); }
};

template <class S, class I, class E>
struct STArray : detail::Shape<I> {
  using state_type = S;
  using index_type = I;
  using element_type = E;
  std::shared_ptr<detail::Cells<E>> elems;

  STArray() = default;
  STArray(I l, I u, Int n, std::shared_ptr<detail::Cells<E>> c)
      : detail::Shape<I>(std::move(l), std::move(u), n), elems(std::move(c)) {}
  friend bool operator==(const STArray& a, const STArray& b) noexcept { return a.elems == b.elems; }
};

template <class I, class E>
struct IOArray {
  using index_type = I;
  using element_type = E;
  STArray<RealWorld, I, E> st;
  [[nodiscard]] std::size_t size() const noexcept { return st.size(); }
  [[nodiscard]] bool empty() const noexcept { return st.empty(); }
  friend bool operator==(const IOArray& a, const IOArray& b) noexcept { return a.st == b.st; }
};

namespace detail {
template <class E>
E coreBottom() {
  static constinit Kern::Once<const E> bottom;
  // Failing from the start: a made-once value holds no computation to run.
  return bottom.get([] {
    try {
      coreUndefinedElement();
    } catch (...) {
      return E::failing(std::current_exception());
    }
  });
}
template <class E, class I>
std::shared_ptr<Cells<E>> newCells(const Bounds<I>& b, Int& n, bool core) {
  n = Kern::Ix<I>::rangeSize(b);
  if (n < 0) [[unlikely]]
    negRange();
  auto c = std::make_shared<Cells<E>>();
  c->coreBottom = core;
  // A deferred element type holds the placeholder itself, so reading an
  // unset position succeeds and only demanding it fails.
  if constexpr (Kern::isLazy<E>)
    c->cells.assign(static_cast<std::size_t>(n), core ? coreBottom<E>() : arrEleBottom<E>());
  else
    c->cells.resize(static_cast<std::size_t>(n));
  return c;
}
}  // namespace detail

template <class I, class E>
struct IArray<Array<I, E>> {
  using A = Array<I, E>;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> bounds(const A& a) { return {a.lower, a.upper}; }
  [[nodiscard]] static Int numElements(const A& a) noexcept { return a.count; }
  [[nodiscard]] static const E& unsafeAt(const A& a, Int k) { return a.elems->get(k); }
  template <class R>
  [[nodiscard]] static A unsafeArray(const Bounds<I>& b, R&& ies) {
    Int n;
    auto c = detail::newCells<E>(b, n, true);
    for (auto&& [k, e] : ies) c->cells[static_cast<std::size_t>(k)].emplace(e);
    return A{b.first, b.second, n, std::move(c)};
  }
  template <class R>
  [[nodiscard]] static A unsafeReplace(const A& a, R&& ies) {
    auto c = detail::copyCells<E>(a.elems);
    for (auto&& [k, e] : ies) c->cells[static_cast<std::size_t>(k)].emplace(e);
    return A{a.lower, a.upper, a.count, std::move(c)};
  }
  // The combined element is f(current, value); a deferred element type
  // keeps it deferred.
  template <class F, class R>
  [[nodiscard]] static A unsafeAccum(F&& f, const A& a, R&& ies) {
    auto c = detail::copyCells<E>(a.elems);
    for (auto&& [k, v] : ies) accumOne(f, *c, static_cast<Int>(k), v);
    return A{a.lower, a.upper, a.count, std::move(c)};
  }
  template <class F, class R>
  [[nodiscard]] static A unsafeAccumArray(F&& f, const E& e0, const Bounds<I>& b, R&& ies) {
    Int n;
    auto c = detail::newCells<E>(b, n, true);
    for (auto& cell : c->cells) cell.emplace(e0);
    for (auto&& [k, v] : ies) accumOne(f, *c, static_cast<Int>(k), v);
    return A{b.first, b.second, n, std::move(c)};
  }

 private:
  template <class F, class V>
  static void accumOne(F& f, detail::Cells<E>& c, Int k, const V& v) {
    auto& cell = c.cells[static_cast<std::size_t>(k)];
    if constexpr (Kern::isLazy<E>) {
      E cur = cell ? *cell : (c.coreBottom ? detail::coreBottom<E>() : arrEleBottom<E>());
      cell.emplace(E::defer([f, cur, v]() { return f(cur, v); }));
    } else {
      cell.emplace(f(c.get(k), v));
    }
  }
};

template <class S, class I, class E>
struct MArray<STArray<S, I, E>> {
  using A = STArray<S, I, E>;
  using monad = ST<S>;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> getBounds(const A& a) { return {a.lower, a.upper}; }
  [[nodiscard]] static Int getNumElements(const A& a) noexcept { return a.count; }
  [[nodiscard]] static A newArray(const Bounds<I>& b, const E& v) {
    Int n;
    auto c = detail::newCells<E>(b, n, false);
    for (auto& cell : c->cells) cell.emplace(v);
    return A{b.first, b.second, n, std::move(c)};
  }
  // Every position holds arrEleBottom.
  [[nodiscard]] static A newArray_(const Bounds<I>& b) {
    Int n;
    auto c = detail::newCells<E>(b, n, false);
    return A{b.first, b.second, n, std::move(c)};
  }
  [[nodiscard]] static A unsafeNewArray_(const Bounds<I>& b) { return newArray_(b); }
  static const E& unsafeRead(const A& a, Int k) { return a.elems->get(k); }
  // The copy is made before the old element goes, so a copy that throws
  // leaves the position holding it.
  static void unsafeWrite(const A& a, Int k, const E& v) {
    auto& cell = a.elems->cells[static_cast<std::size_t>(k)];
    if constexpr (std::is_copy_assignable_v<E>) {
      if (cell) {
        *cell = v;
        return;
      }
      cell.emplace(v);
    } else {
      cell.emplace(E(v));
    }
  }
};

template <class I, class E>
struct MArray<IOArray<I, E>> {
  using A = IOArray<I, E>;
  using ST_ = MArray<STArray<RealWorld, I, E>>;
  using monad = IO;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> getBounds(const A& a) { return ST_::getBounds(a.st); }
  [[nodiscard]] static Int getNumElements(const A& a) noexcept { return a.st.count; }
  [[nodiscard]] static A newArray(const Bounds<I>& b, const E& v) { return A{ST_::newArray(b, v)}; }
  [[nodiscard]] static A newArray_(const Bounds<I>& b) { return A{ST_::newArray_(b)}; }
  [[nodiscard]] static A unsafeNewArray_(const Bounds<I>& b) { return A{ST_::unsafeNewArray_(b)}; }
  static const E& unsafeRead(const A& a, Int k) { return ST_::unsafeRead(a.st, k); }
  static void unsafeWrite(const A& a, Int k, const E& v) { ST_::unsafeWrite(a.st, k, v); }
};

}  // namespace Data::Array::Base
