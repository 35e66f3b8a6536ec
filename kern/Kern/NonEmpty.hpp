// A list with at least one element: head and the rest.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <vector>

#include <Kern/IndexIterator.hpp>
#include <Kern/ReadDecl.hpp>

namespace Kern {

template <class T>
struct NonEmpty {
  T head;
  std::vector<T> tail;

  using value_type = T;
  // The tail's own: for bool a value, since std::vector<bool> has no bool
  // objects to refer to.
  using const_reference = typename std::vector<T>::const_reference;
  using const_iterator = detail::SubscriptIterator<NonEmpty>;
  using iterator = const_iterator;

  [[nodiscard]] std::size_t size() const noexcept { return 1 + tail.size(); }
  [[nodiscard]] const_reference operator[](std::size_t i) const {
    if (i == 0) return head;
    return tail[i - 1];
  }
  // The head, then the tail.
  [[nodiscard]] const_iterator begin() const noexcept { return const_iterator({this}, 0); }
  [[nodiscard]] const_iterator end() const noexcept {
    return const_iterator({this}, static_cast<std::ptrdiff_t>(size()));
  }
  [[nodiscard]] std::vector<T> toList() const {
    std::vector<T> out;
    out.reserve(size());
    out.push_back(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
  [[nodiscard]] static std::optional<NonEmpty> fromList(std::vector<T> xs) {
    if (xs.empty()) return std::nullopt;
    NonEmpty n{std::move(xs.front()), {}};
    n.tail.assign(std::make_move_iterator(xs.begin() + 1), std::make_move_iterator(xs.end()));
    return n;
  }

  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
  friend auto operator<=>(const NonEmpty& a, const NonEmpty& b) requires std::three_way_comparable<T> {
    if (auto c = a.head <=> b.head; c != 0) return c;
    return a.tail <=> b.tail;
  }
};

// Reads "x :| [y, z]"; the reader is in Kern/ReadFace.hpp.
template <class T>
std::istream& operator>>(std::istream& is, NonEmpty<T>& n) {
  static_assert(detail::hasReader<NonEmpty<T>>, "reading a Kern::NonEmpty needs #include <Kern/ReadFace.hpp>");
  return detail::readThrough(is, n);
}

}  // namespace Kern
