// Ranges for the list builders' tests, written by hand so that they build
// with every compiler the family supports (clang 14 cannot use the standard
// library's range views of g++ 12).
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

namespace rsupport {

// 0, 1, 2, ... up to `last` (never reached when it is -1); each element
// produced is counted in *produced when that is set.
template <class T>
class Counting {
 public:
  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(T i, int* produced) : i_(i), produced_(produced) {}
    T operator*() const {
      if (produced_) ++*produced_;
      return i_;
    }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator t = *this;
      ++i_;
      return t;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }

   private:
    T i_{};
    int* produced_ = nullptr;
  };

  explicit Counting(T last = T(-1), int* produced = nullptr) : last_(last), produced_(produced) {}
  iterator begin() const { return iterator(T(0), produced_); }
  iterator end() const { return iterator(last_, produced_); }

 private:
  T last_;
  int* produced_;
};

// 0, 1, ..., last - 1, with the size known up front.
template <class T>
class SizedCounting : public Counting<T> {
 public:
  explicit SizedCounting(T last) : Counting<T>(last), n_(static_cast<std::size_t>(last)) {}
  std::size_t size() const { return n_; }

 private:
  std::size_t n_;
};

// The elements of a vector, walked once: an input range that is not forward.
template <class T>
class SinglePass {
 public:
  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    explicit iterator(SinglePass* r) : r_(r) {}
    const T& operator*() const { return r_->xs_[r_->at_]; }
    iterator& operator++() {
      ++r_->at_;
      return *this;
    }
    void operator++(int) { ++r_->at_; }
    friend bool operator==(const iterator& a, std::default_sentinel_t) { return a.r_->done(); }

   private:
    SinglePass* r_;
  };

  explicit SinglePass(std::vector<T> xs) : xs_(std::move(xs)) {}
  iterator begin() { return iterator(this); }
  std::default_sentinel_t end() { return {}; }
  bool done() const { return at_ == xs_.size(); }

 private:
  std::vector<T> xs_;
  std::size_t at_ = 0;
};

}  // namespace rsupport
