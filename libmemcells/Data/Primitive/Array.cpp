/*
 * Builds the message texts and call-stack records with which the array operations fail, either
 * raised at once or returned as error values for deferred elements.
 */
#include <Data/Primitive/Array.hpp>
#include <Kern/Once.hpp>

namespace Data::Primitive {

namespace {

// Built on first use and then shared, so die and dieError report the same position whichever
// operation failed.
const Kern::CallStack& dieStack() {
  static constinit Kern::Once<const Kern::CallStack> stack;
  return stack.get([] {
    return Kern::CallStack{{"error", {"libmemcells", "Data.Primitive.Array", "Data/Primitive/Array", 88, 12, 88, 17}}};
  });
}

// For example, "stimes" and "negative multiplier" give "Data.Primitive.Array.stimes: negative
// multiplier".
std::string dieText(std::string_view name, std::string_view message) {
  std::string s("Data.Primitive.Array.");
  s.append(name).append(": ").append(message);
  return s;
}

}  // namespace

// Returns the error instead of raising it, so that a placeholder can hold it in a Lazy that fails
// only when forced.
Kern::ErrorCall ArrayNames::dieError(std::string_view name, std::string_view message) {
  return Kern::ErrorCall(dieText(name, message), dieStack());
}

void ArrayNames::die(std::string_view name, std::string_view message) {
  Kern::error(dieText(name, message), dieStack());
}

void ArrayNames::badTraverseValue() { die("traverse", "bad indexing"); }

// Surfaces when the function given to mfix demands its argument while the result's size is being
// found.
Kern::ErrorCall ArrayNames::mfixError() {
  static constinit Kern::Once<const Kern::CallStack> stackOnce;
  const Kern::CallStack& stack = stackOnce.get([] {
    return Kern::CallStack{
        {"error", {"libmemcells", "Data.Primitive.Array", "Data/Primitive/Array", 512, 29, 512, 34}}};
  });
  return Kern::ErrorCall("mfix for Data.Primitive.Array applied to strict function.", stack);
}

namespace {
// The bare texts carry the record of their own call of the core error.
[[noreturn]] void bareError(const char* text, int line) {
  Kern::error(
      text,
      Kern::CallStack{{"error", {"libmemcells", "Data.Primitive.Array", "Data/Primitive/Array", line, 22, line, 27}}});
}
}  // namespace

// Shares its text with gunfoldMutableError; only the recorded line, 560 against 582, tells them
// apart.
void ArrayNames::gunfoldError() { bareError("gunfold", 560); }
void ArrayNames::gunfoldMutableError() { bareError("gunfold", 582); }
void ArrayNames::toConstrMutableError() { bareError("toConstr", 583); }

}  // namespace Data::Primitive
