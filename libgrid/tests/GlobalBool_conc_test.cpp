/*
 * Two threads set the even and the odd bits of one shared 128-element bool array, and after each
 * round both 64-bit words must be full.
 */
#include <gtest/gtest.h>

#include <Data/Array/IO.hpp>

#include <cstdint>
#include <thread>

using namespace Data::Array::Base;
using Data::Array::IO::Internals::IOUArray;

namespace {

// Two threads setting different bits of the same words lose no write.
TEST(GlobalState, BoolWritesOfOneWordFromTwoThreads) {
  using A = IOUArray<Int, bool>;
  const auto a = newArray_<A>({0, 127});
  for (int round = 0; round < 50; ++round) {
    std::thread t1([&] {
      for (Int k = 0; k < 128; k += 2) writeArray(a, k, true);
    });
    std::thread t2([&] {
      for (Int k = 1; k < 128; k += 2) writeArray(a, k, true);
    });
    t1.join();
    t2.join();
    ASSERT_EQ(a.st.payload->words()[0], ~std::uint64_t{0}) << round;
    ASSERT_EQ(a.st.payload->words()[1], ~std::uint64_t{0}) << round;
    // Cleared by one thread after both joins, so that the next round can again show a lost bit.
    for (Int k = 0; k < 128; ++k) writeArray(a, k, false);
  }
}

}  // namespace
