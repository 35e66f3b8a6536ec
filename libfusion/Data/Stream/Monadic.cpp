/*
 * Raises the errors of the stream functions as Kern::ErrorCall. Where a call stack is given, its
 * first frame is the call of error, followed by the frames of the caller. Failures with a varying
 * caller are built anew at each throw, while the few with a fixed chain are built together on
 * first use and rethrown from then on.
 */
#include <Data/Stream/Monadic.hpp>

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <Kern/Once.hpp>

namespace Data::Stream::Monadic {

namespace {

const std::string kPackage = "libfusion";
const std::string kModule = "Data.Stream.Monadic";
const std::string kFile = "src/Data/Stream/Monadic";

// A call site lies on one line, so the same line number serves as its start and its end.
Kern::CallSite site(std::string function, int line, int c1, int c2) {
  return Kern::CallSite{std::move(function), Kern::SrcLoc{kPackage, kModule, kFile, line, c1, line, c2}};
}

// The caller's stack is copied, not changed, and the new frame goes in front because index 0 is
// the innermost call.
[[noreturn]] void raisePushed(std::string message, const Kern::CallStack& caller, int line, int c1, int c2) {
  Kern::CallStack stack;
  stack.reserve(caller.size() + 1);
  stack.push_back(errorSite(line, c1, c2));
  stack.insert(stack.end(), caller.begin(), caller.end());
  throw Kern::ErrorCall(std::move(message), std::move(stack));
}

// One shared failure per fixed chain, built on first use and rethrown as
// the same exception object every time.
std::exception_ptr fixedFailure(int line, int c1, int c2, const char* caller, int cline, int cc1, int cc2) {
  // Throwing and catching at once turns the error into an exception_ptr that can be stored.
  try {
    throw Kern::ErrorCall(emptyStream(), Kern::CallStack{errorSite(line, c1, c2), site(caller, cline, cc1, cc2)});
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

const std::string& emptyStream() noexcept {
  // constinit makes the Once ready before any dynamic initialisation, so the text can also be
  // asked for from the initialisers of other static objects.
  static constinit Kern::Once<const std::string> text;
  return text.get([] { return std::string("empty stream"); });
}

Kern::CallSite errorSite(int line, int startCol, int endCol) { return site("error", line, startCol, endCol); }

namespace detail {

void emptyStreamAt(const Kern::CallStack& caller, int line, int c1, int c2) {
  raisePushed(emptyStream(), caller, line, c1, c2);
}

void negativeIndex(const Kern::CallStack& caller, std::int64_t i) {
  raisePushed("negative index (" + std::to_string(i) + ")", caller, 296, 34, 39);
}

void emptyStreamFixed(FixedChain which) {
  // Where `error` is called, and by which worker from where.
  struct Chain {
    int line, c1, c2;
    const char* caller;
    int cline, cc1, cc2;
  };
  // The value of FixedChain is used directly as the row index, so its enumerators and these rows
  // must keep the same order, and the array size of 5 below must follow the number of rows.
  static constexpr Chain chains[] = {
      {940, 27, 32, "foldl1M", 927, 12, 19},   {940, 27, 32, "foldl1M", 945, 10, 17},
      {988, 27, 32, "foldl1M'", 974, 13, 21},  {988, 27, 32, "foldl1M'", 993, 11, 19},
      {1029, 27, 32, "foldr1M", 1016, 12, 19},
  };
  static constinit Kern::Once<const std::array<std::exception_ptr, 5>> failuresOnce;
  const std::array<std::exception_ptr, 5>& failures = failuresOnce.get([] {
    std::array<std::exception_ptr, 5> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const Chain& c = chains[i];
      out[i] = fixedFailure(c.line, c.c1, c.c2, c.caller, c.cline, c.cc1, c.cc2);
    }
    return out;
  });
  std::rethrow_exception(failures[static_cast<std::size_t>(which)]);
}

void indexedRBelowZero() { throw Kern::ErrorCall("Data.Stream.Monadic.indexedR: more elements than the count"); }

}  // namespace detail
}  // namespace Data::Stream::Monadic
