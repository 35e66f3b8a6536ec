// On-demand sequences for the enumerations of the time values.
//
// An Enumeration<T> is a forward range that computes each element from the
// one before as the iterator advances, so endless sequences (enumFrom, a
// zero step, the cycles of the days of the week) cost nothing until they
// are walked, and a consumer may stop at any point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Data::Time {

template <class T>
class Enumeration {
 public:
  // The element after x, which is at position i (from 0), or nothing where
  // the sequence ends.
  using Next = std::function<std::optional<T>(const T& x, std::int64_t i)>;

  Enumeration() = default;
  Enumeration(std::optional<T> first, Next next)
      : first_(std::move(first)), next_(std::make_shared<const Next>(std::move(next))) {}

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::forward_iterator_tag;
    using reference = const T&;
    using pointer = const T*;

    iterator() = default;
    const T& operator*() const { return *cur_; }
    const T* operator->() const { return &*cur_; }
    iterator& operator++() {
      cur_ = (*next_)(*cur_, pos_);
      ++pos_;
      return *this;
    }
    iterator operator++(int) {
      iterator t = *this;
      ++*this;
      return t;
    }
    // Positions of one walk: equal when as far along, or both at the end.
    friend bool operator==(const iterator& a, const iterator& b) noexcept {
      return a.cur_.has_value() == b.cur_.has_value() && (!a.cur_ || a.pos_ == b.pos_);
    }
    friend bool operator==(const iterator& a, std::default_sentinel_t) noexcept { return !a.cur_; }

   private:
    friend class Enumeration;
    iterator(std::shared_ptr<const Next> next, std::optional<T> cur) : next_(std::move(next)), cur_(std::move(cur)) {}
    std::shared_ptr<const Next> next_;
    std::optional<T> cur_;
    std::int64_t pos_ = 0;
  };

  [[nodiscard]] iterator begin() const { return iterator(next_, first_); }
  [[nodiscard]] std::default_sentinel_t end() const noexcept { return {}; }
  [[nodiscard]] bool empty() const noexcept { return !first_; }

  // The first n elements (fewer when the sequence ends before).
  [[nodiscard]] std::vector<T> take(std::size_t n) const {
    std::vector<T> out;
    for (auto it = begin(); out.size() < n && it != end(); ++it) out.push_back(*it);
    return out;
  }
  // Every element: only for a sequence that ends.
  [[nodiscard]] std::vector<T> toVector() const {
    std::vector<T> out;
    for (auto it = begin(); it != end(); ++it) out.push_back(*it);
    return out;
  }

 private:
  std::optional<T> first_;
  std::shared_ptr<const Next> next_;
};

}  // namespace Data::Time
