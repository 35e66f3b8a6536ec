// Endless single-pass sequences that compute each element as they advance.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <ranges>
#include <utility>

namespace System::Random {

// An endless sequence: step(g) gives (value, next state). Each element is
// computed, with all its draws, when the iterator reaches it: at begin() and
// at every ++. The state (a generator, or a counter) is threaded from
// element to element.
template <class T, class G, class Step>
class Endless : public std::ranges::view_base {
 public:
  Endless(G g, Step step) : g_(std::move(g)), step_(std::move(step)) {}

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    iterator() = default;
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    iterator& operator++() {
      advance();
      return *this;
    }
    void operator++(int) { advance(); }

   private:
    friend class Endless;
    explicit iterator(Endless* s) : s_(s) { advance(); }
    void advance() {
      auto r = s_->step_(s_->g_);
      s_->g_ = std::move(r.second);
      value_.emplace(std::move(r.first));
    }
    Endless* s_ = nullptr;
    std::optional<T> value_;
  };

  // One pass: the sequence starts at the generator given.
  [[nodiscard]] iterator begin() { return iterator(this); }
  [[nodiscard]] std::unreachable_sentinel_t end() const noexcept { return {}; }

 private:
  G g_;
  Step step_;
};

}  // namespace System::Random
