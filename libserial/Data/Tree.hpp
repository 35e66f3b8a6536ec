// Rose trees: a label and the list of child trees.
#pragma once

#include <vector>

namespace Data::Tree {

template <class T>
struct Tree {
  T rootLabel;  // no initializer: a label type without a default value still makes a Tree
  std::vector<Tree> subForest;
  friend bool operator==(const Tree&, const Tree&) = default;
};

}  // namespace Data::Tree
