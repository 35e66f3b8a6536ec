/*
 * Tells whether a cost model is the constant 1 in all four fields, and supplies one shared model
 * that passes this test.
 */
#include <Text/EditDistance/EditCosts.hpp>
#include <Kern/Once.hpp>

namespace Text::EditDistance {

namespace {
template <class Op>
bool isOne(const Kern::Lazy<Costs<Op>>& c) {
  const Costs<Op>& v = c.value();
  // The kind settles it for a VariableCost: its function is not called, even one returning 1.
  return v.kind() == Costs<Op>::Kind::ConstantCost && v.constant() == 1;
}
}  // namespace

bool isDefaultEditCosts(const EditCosts& c) {
  return isOne(c.deletionCosts) && isOne(c.insertionCosts) && isOne(c.substitutionCosts) &&
         isOne(c.transpositionCosts);
}

const EditCosts& defaultEditCosts() {
  static constinit Kern::Once<const EditCosts> d;
  return d.get([] { return EditCosts(ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, ConstantCost{1}); });
}

}  // namespace Text::EditDistance
