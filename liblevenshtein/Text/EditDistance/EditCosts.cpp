#include <Text/EditDistance/EditCosts.hpp>

namespace Text::EditDistance {

namespace {
template <class Op>
bool isOne(const Kern::Lazy<Costs<Op>>& c) {
  const Costs<Op>& v = c.value();
  return v.kind() == Costs<Op>::Kind::ConstantCost && v.constant() == 1;
}
}  // namespace

bool isDefaultEditCosts(const EditCosts& c) {
  return isOne(c.deletionCosts) && isOne(c.insertionCosts) && isOne(c.substitutionCosts) &&
         isOne(c.transpositionCosts);
}

const EditCosts& defaultEditCosts() {
  static const EditCosts d(ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, ConstantCost{1});
  return d;
}

}  // namespace Text::EditDistance
