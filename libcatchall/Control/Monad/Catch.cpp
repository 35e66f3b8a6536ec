/*
 * Holds the non-template helpers behind the catch templates: one renders an exception as text, and
 * the others raise errors or build failures as exception pointers.
 */
#include <Control/Monad/Catch.hpp>

namespace Control::Monad::Catch::detail {

// An exception's text form is its message; kern's exceptions carry no other.
[[gnu::cold]] void showExceptionPrec(int, const AnyException& e, Kern::String& out) {
  Kern::showString(Kern::describe(e), out);
}

}  // namespace Control::Monad::Catch::detail

#include <Control/Monad/Catch/Pure.hpp>
#include <Kern/Once.hpp>

namespace Control::Monad::Catch::Pure::detail {

[[gnu::cold]] void emptyMfixArgument() {
  Kern::error("empty mfix argument",
              Kern::CallStack{{"error", {"catchall", "Control.Monad.Catch.Pure", "Control/Monad/Catch/Pure.hpp", 0, 0, 0, 0}}});
}

// The name must not be null, since it goes into a std::string. It leads the message: "foldr1"
// gives "foldr1: empty structure".
[[gnu::cold]] void emptyStructure(const char* function) {
  Kern::errorWithoutStackTrace(std::string(function) + ": empty structure");
}

// Wraps the error as a value without raising it here, so the caller decides when it is thrown.
AnyException userFailure(std::string description) { return std::make_exception_ptr(Kern::userError(std::move(description))); }

const AnyException& emptyFailure() {
  // constinit makes the holder ready before any dynamic initialisation, so other static
  // initialisers may call this.
  static constinit Kern::Once<const AnyException> e;
  return e.get([] { return userFailure(""); });
}

}  // namespace Control::Monad::Catch::Pure::detail
