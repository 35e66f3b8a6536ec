#include <Control/Monad/Catch.hpp>

namespace Control::Monad::Catch::detail {

// An exception's text form is its message; kern's exceptions carry no other.
[[gnu::cold]] void showExceptionPrec(int, const AnyException& e, Kern::String& out) {
  Kern::showString(Kern::describe(e), out);
}

}  // namespace Control::Monad::Catch::detail
