// Test support: checking that an operation raises an ArithException of a
// given kind.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include <Kern/Exception.hpp>

namespace support {

// Success when f() raises an ArithException of `kind`; failure when it
// returns or raises another kind. Other exceptions pass through.
template <class F>
::testing::AssertionResult raisesArith(F&& f, Kern::ArithException::Kind kind) {
  try {
    f();
  } catch (const Kern::ArithException& e) {
    if (e.kind() == kind) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "raised an ArithException of another kind: " << e.what();
  }
  return ::testing::AssertionFailure() << "no exception";
}

template <class F>
void expectArith(F&& f, Kern::ArithException::Kind kind) {
  EXPECT_TRUE(raisesArith(std::forward<F>(f), kind));
}

}  // namespace support
