#include <Data/Biapplicative/Traverse.hpp>

#include <exception>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Biapplicative::detail {

namespace {
std::exception_ptr makeMismatch() {
  const Kern::SrcLoc loc{"libdyadic", "Data.Biapplicative", "src/Data/Biapplicative", 174, 19, 174, 24};
  return std::make_exception_ptr(
      Kern::ErrorCall("Impossible: the arguments are always the same.", Kern::CallStack{Kern::CallSite{"error", loc}}));
}
}  // namespace

// One failure value, built on first use and raised by every mismatch.
void smashMismatch() {
  static constinit Kern::Once<const std::exception_ptr> failureOnce;
  const std::exception_ptr& failure = failureOnce.get([] { return makeMismatch(); });
  std::rethrow_exception(failure);
}

}  // namespace Data::Biapplicative::detail
