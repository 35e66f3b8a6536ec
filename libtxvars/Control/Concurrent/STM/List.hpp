// The immutable shared lists that the queues keep in their variables: a
// cons is one node, the tail shared; long lists are freed without recursion.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <Kern/Ref.hpp>

namespace Control::Concurrent::STM::detail {

template <class T>
class List {
  struct Node : Kern::RefCounted {
    Node(T h, List t) : head(std::move(h)), tail(std::move(t)) {}
    T head;
    List tail;
  };

 public:
  List() noexcept = default;

  [[nodiscard]] bool empty() const noexcept { return !n_; }
  [[nodiscard]] const T& head() const noexcept { return n_->head; }
  [[nodiscard]] const List& tail() const noexcept { return n_->tail; }

  [[nodiscard]] static List cons(T x, List rest) {
    List l;
    l.n_ = Kern::makeRef<Node>(std::move(x), std::move(rest));
    return l;
  }
  // The elements in the other order.
  [[nodiscard]] List reversed() const {
    List out;
    for (const List* p = this; !p->empty(); p = &p->tail()) out = cons(p->head(), std::move(out));
    return out;
  }
  // Appends the elements, front first.
  void appendTo(std::vector<T>& out) const {
    for (const List* p = this; !p->empty(); p = &p->tail()) out.push_back(p->head());
  }
  // Appends the elements, back first.
  void appendReversedTo(std::vector<T>& out) const {
    std::size_t from = out.size();
    appendTo(out);
    for (std::size_t i = from, j = out.size(); i + 1 < j; ++i, --j) std::swap(out[i], out[j - 1]);
  }

  friend bool operator==(const List& a, const List& b) noexcept { return a.n_ == b.n_; }

 private:
  Kern::Ref<const Node> n_;
};

}  // namespace Control::Concurrent::STM::detail
