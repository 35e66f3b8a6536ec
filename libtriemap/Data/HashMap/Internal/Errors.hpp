// The trie's failure paths. They are cold and not templates, so they live in
// libtriemap.so (Errors.cpp) rather than in every caller's object code.
#pragma once

#include <string>

#include <Kern/Exception.hpp>

namespace Data::HashMap::Internal {

// The call-site record that (!) pushes onto its caller's record.
[[nodiscard]] Kern::CallSite bangCallSite();

// The call-site records of the functorial update's guard values.
[[nodiscard]] Kern::CallStack alterFGuardStack(int line, int c1, int c2);

// The guard value of the functorial update: never meant to be reached.
[[noreturn]] void bogusRaw();

namespace detail {

// (!) on an absent key: callers gets (!)'s own entry unless frozen.
[[noreturn, gnu::cold]] void keyNotFound(Kern::CallStack callers, bool frozen);
// insertKeyExists / deleteKeyExists given a position that does not fit.
[[noreturn, gnu::cold]] void brokenPrecondition(const char* op);
[[noreturn, gnu::cold]] void hitTestBottom();
[[noreturn, gnu::cold]] void stimesNonPositive();
[[noreturn, gnu::cold]] void cmpShouldNeverHappen();

}  // namespace detail

namespace checked::detail {
// A checked builder's rule broken.
[[noreturn, gnu::cold]] void fail(const std::string& what);
}  // namespace checked::detail

namespace Strict {
// The strict module's guard values, with its own call-site records.
[[nodiscard]] Kern::CallStack guardStack(int line, int c1, int c2);
[[noreturn]] void bogusRaw();
namespace detail {
[[noreturn, gnu::cold]] void hitTestBottom();
[[noreturn, gnu::cold]] void hitImpossibleAdjust();
}  // namespace detail
}  // namespace Strict

}  // namespace Data::HashMap::Internal
