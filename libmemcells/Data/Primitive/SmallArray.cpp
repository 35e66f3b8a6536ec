/*
 * Builds the error values and raises the failures of the small arrays, joining a message from
 * dieText with a call stack held in a function-local static.
 */
#include <Data/Primitive/SmallArray.hpp>
#include <Kern/Once.hpp>

namespace Data::Primitive {

namespace {

// Failures made through die or dieError all carry this one location, whichever operation failed.
const Kern::CallStack& dieStack() {
  static constinit Kern::Once<const Kern::CallStack> stack;
  return stack.get([] {
    return Kern::CallStack{
        {"error", {"libmemcells", "Data.Primitive.SmallArray", "Data/Primitive/SmallArray", 88, 12, 88, 17}}};
  });
}

// The name traverse with the message "bad indexing" gives "Data.Primitive.SmallArray.traverse: bad
// indexing".
std::string dieText(std::string_view name, std::string_view message) {
  std::string s("Data.Primitive.SmallArray.");
  s.append(name).append(": ").append(message);
  return s;
}

}  // namespace

// Hands the error back as a value, where die raises the same text and stack and does not return.
Kern::ErrorCall SmallArrayNames::dieError(std::string_view name, std::string_view message) {
  return Kern::ErrorCall(dieText(name, message), dieStack());
}

void SmallArrayNames::die(std::string_view name, std::string_view message) {
  Kern::error(dieText(name, message), dieStack());
}

void SmallArrayNames::badTraverseValue() { die("traverse", "bad indexing"); }

// Bypasses dieText, as its text has no operation prefix, and keeps its own stack because the
// location differs from dieStack's.
Kern::ErrorCall SmallArrayNames::mfixError() {
  static constinit Kern::Once<const Kern::CallStack> stackOnce;
  const Kern::CallStack& stack = stackOnce.get([] {
    return Kern::CallStack{
        {"error", {"libmemcells", "Data.Primitive.SmallArray", "Data/Primitive/SmallArray", 512, 29, 512, 34}}};
  });
  return Kern::ErrorCall("mfix for Data.Primitive.SmallArray applied to strict function.", stack);
}

void SmallArrayNames::gunfoldError() { die("gunfold", "SmallArray"); }
void SmallArrayNames::gunfoldMutableError() { die("gunfold", "SmallMutableArray"); }
void SmallArrayNames::toConstrMutableError() { die("toConstr", "SmallMutableArray"); }

}  // namespace Data::Primitive
