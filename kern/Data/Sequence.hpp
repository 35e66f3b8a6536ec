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
// Names: `|>` is snoc, `<|` is cons; the front and back of an empty
// sequence raise ErrorCall ("Data.Sequence.front: empty sequence", ...).
// The text form is "fromList [a,b,c]", in parentheses above precedence 10.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>

namespace Data::Sequence {

namespace detail {

template <class T>
struct Cell : Kern::RefCounted {
  template <class U>
  Cell(U&& v, Kern::Ref<const Cell> n) : value(std::forward<U>(v)), next(std::move(n)) {}
  T value;
  Kern::Ref<const Cell> next;
};
template <class T>
using List = Kern::Ref<const Cell<T>>;

template <class T, class U>
List<T> push(U&& v, List<T> rest) {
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
  Seq(std::initializer_list<T> xs) {
    for (const T& x : xs) *this = std::move(*this).snoc(x);
  }
  template <std::input_iterator It, std::sentinel_for<It> S>
  Seq(It first, S last) {
    for (; first != last; ++first) *this = std::move(*this).snoc(*first);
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
      rear_ = std::move(front_);
      nr_ = 1;
      front_ = detail::push<T>(std::move(x), List());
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
      const std::size_t keep = nr_ / 2;
      front_ = detail::reverseAfter(rear_.get(), keep);
      nf_ = nr_ - keep;
      rear_ = detail::copyPrefix(rear_.get(), keep);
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
      rear_ = detail::reverseAfter(front_.get(), keep);
      nr_ = nf_ - keep;
      front_ = detail::copyPrefix(front_.get(), keep);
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

}  // namespace Data::Sequence

namespace Kern {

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

#if defined(__cpp_lib_format)
template <Kern::Showable T>
struct std::formatter<Data::Sequence::Seq<T>> : Kern::ShowFormatter<Data::Sequence::Seq<T>> {};
#endif
