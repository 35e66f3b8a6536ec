/*
 * Builds the trie's error values and throws them as Kern::ErrorCall. The guard values and the
 * absent-key error attach a call stack made by the small record builders; the remaining failures
 * carry a message alone. The Strict functions follow the same pattern with their own module name
 * and positions. No state is shared.
 */
#include <Data/HashMap/Internal/Errors.hpp>

#include <utility>

namespace Data::HashMap::Internal {

Kern::CallSite bangCallSite() {
  return Kern::CallSite{
      "error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal", "./Data/HashMap/Internal", 774, 16, 774, 21}};
}

// line is passed twice, with c1 and c2 beside it, so the record spans columns of a single line.
Kern::CallStack alterFGuardStack(int line, int c1, int c2) {
  return Kern::CallStack{Kern::CallSite{
      "error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal", "./Data/HashMap/Internal", line, c1, line, c2}}};
}

void bogusRaw() {
  throw Kern::ErrorCall("Data.HashMap.alterF internal error: hit bogus#", alterFGuardStack(1354, 12, 17));
}

namespace detail {

void keyNotFound(Kern::CallStack callers, bool frozen) {
  // callers is this function's own copy. The new entry goes to the front, ahead of the caller's
  // records; a frozen stack is thrown as it was given.
  if (!frozen) callers.insert(callers.begin(), bangCallSite());
  throw Kern::ErrorCall("Data.HashMap.Internal.(!): key not found", std::move(callers));
}

void brokenPrecondition(const char* op) {
  // The std::string makes + join text rather than add pointers. For deleteKeyExists the message
  // starts with Data.HashMap.Internal.deleteKeyExists.
  throw Kern::ErrorCall(std::string("Data.HashMap.Internal.") + op + ": key not present at the given position");
}

void hitTestBottom() {
  throw Kern::ErrorCall("Data.HashMap.alterF internal error: hit test_bottom", alterFGuardStack(1349, 15, 20));
}

void stimesNonPositive() { throw Kern::ErrorCall("stimes: positive multiplier expected"); }

void cmpShouldNeverHappen() {
  throw Kern::ErrorCall("cmp: Should never happen, leavesAndCollisions includes non Leaf / Collision");
}

}  // namespace detail

namespace checked::detail {
void fail(const std::string& what) { throw Kern::ErrorCall("Data.HashMap.Internal.checked: " + what); }
}  // namespace checked::detail

namespace Strict {

Kern::CallStack guardStack(int line, int c1, int c2) {
  return Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal.Strict",
                                                              "./Data/HashMap/Internal/Strict", line, c1, line, c2}}};
}

void bogusRaw() { throw Kern::ErrorCall("Data.HashMap.alterF internal error: hit bogus#", guardStack(356, 12, 17)); }

namespace detail {
void hitTestBottom() {
  throw Kern::ErrorCall("Data.HashMap.alterF internal error: hit test_bottom", guardStack(353, 15, 20));
}
void hitImpossibleAdjust() {
  throw Kern::ErrorCall("Data.HashMap.alterF internal error: impossible adjust", guardStack(359, 20, 25));
}
}  // namespace detail

}  // namespace Strict

}  // namespace Data::HashMap::Internal
