// A random-access iterator over elements read by position, for containers
// whose elements are not one array of the element type: at(i) gives the
// element at i (a reference or a value). Subscript<C> reads (*c)[i].
//
// It names no iterator tag, so that <iterator> is not needed: the standard
// derives the random-access concept from the operations (and the older
// category: forward when at gives references, input when it gives values).
#pragma once

#include <compare>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace Kern::detail {

template <class At>
class IndexIterator {
 public:
  using difference_type = std::ptrdiff_t;
  using value_type = std::remove_cvref_t<std::invoke_result_t<const At&, difference_type>>;

  IndexIterator() = default;
  IndexIterator(At at, difference_type i) noexcept : at_(std::move(at)), i_(i) {}

  decltype(auto) operator*() const { return at_(i_); }
  decltype(auto) operator[](difference_type n) const { return at_(i_ + n); }
  auto operator->() const requires std::is_lvalue_reference_v<std::invoke_result_t<const At&, difference_type>> {
    return &at_(i_);
  }

  IndexIterator& operator++() noexcept {
    ++i_;
    return *this;
  }
  IndexIterator operator++(int) noexcept { return IndexIterator(at_, i_++); }
  IndexIterator& operator--() noexcept {
    --i_;
    return *this;
  }
  IndexIterator operator--(int) noexcept { return IndexIterator(at_, i_--); }
  IndexIterator& operator+=(difference_type n) noexcept {
    i_ += n;
    return *this;
  }
  IndexIterator& operator-=(difference_type n) noexcept {
    i_ -= n;
    return *this;
  }
  friend IndexIterator operator+(IndexIterator a, difference_type n) noexcept { return a += n; }
  friend IndexIterator operator+(difference_type n, IndexIterator a) noexcept { return a += n; }
  friend IndexIterator operator-(IndexIterator a, difference_type n) noexcept { return a -= n; }
  friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) noexcept { return a.i_ - b.i_; }
  friend bool operator==(const IndexIterator& a, const IndexIterator& b) noexcept { return a.i_ == b.i_; }
  friend std::strong_ordering operator<=>(const IndexIterator& a, const IndexIterator& b) noexcept {
    return a.i_ <=> b.i_;
  }

 private:
  At at_{};
  difference_type i_ = 0;
};

// Reads a container through its operator[].
template <class C>
struct Subscript {
  const C* c = nullptr;
  decltype(auto) operator()(std::ptrdiff_t i) const { return (*c)[i]; }
};

template <class C>
using SubscriptIterator = IndexIterator<Subscript<C>>;

}  // namespace Kern::detail
