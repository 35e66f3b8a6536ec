// The iterator of kern's trees: a stack of nodes whose top is the current
// entry, as deep as the tree. A walk policy W says where a walk starts
// (`start(path, root)`), how it moves on (`advance(path)`, the top done) and
// what a node holds (`at(node)`, a value_type reference).
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace Data::Internal {

template <class Node, class Value, class W>
class StackWalk {
 public:
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using reference = const Value&;
  using pointer = const Value*;
  using iterator_category = std::forward_iterator_tag;

  StackWalk() = default;
  explicit StackWalk(const Node* root) { W::start(path_, root); }
  reference operator*() const { return W::at(path_.back()); }
  pointer operator->() const { return &W::at(path_.back()); }
  StackWalk& operator++() {
    W::advance(path_);
    return *this;
  }
  StackWalk operator++(int) {
    StackWalk t = *this;
    ++*this;
    return t;
  }
  friend bool operator==(const StackWalk& a, const StackWalk& b) noexcept {
    if (a.path_.empty() || b.path_.empty()) return a.path_.empty() == b.path_.empty();
    return a.path_.back() == b.path_.back();
  }

 private:
  std::vector<const Node*> path_;
};

}  // namespace Data::Internal
