// Helpers that test programs of every library share.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <new>
#include <sstream>
#include <string>
#include <utility>

#include <Kern/Char.hpp>
#include <Kern/Show.hpp>

namespace KernTest {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERN_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KERN_TEST_ASAN)
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif

// How deep a test of bounded stack goes: frames are several times as large
// under AddressSanitizer, where a million would pass kern's limit on stack
// segments.
constexpr long stackDepth(long plain, long sanitized) { return underAddressSanitizer ? sanitized : plain; }

// Runs f on a thread of its own with a stack of `bytes`, whatever limit the
// tests run under, and waits for it. What f throws is thrown here, so that
// it fails the test instead of ending the program on the other thread.
template <class F>
void onStackOf(std::size_t bytes, F f) {
  struct Run {
    F& f;
    std::exception_ptr failed;
  } run{f, nullptr};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) throw std::bad_alloc();
  pthread_t t;
  int made = pthread_attr_setstacksize(&attr, bytes);
  if (made == 0)
    made = pthread_create(
        &t, &attr,
        [](void* p) -> void* {
          Run& r = *static_cast<Run*>(p);
          try {
            r.f();
          } catch (...) {
            r.failed = std::current_exception();
          }
          return nullptr;
        },
        &run);
  pthread_attr_destroy(&attr);
  if (made != 0) throw std::bad_alloc();
  pthread_join(t, nullptr);
  if (run.failed) std::rethrow_exception(run.failed);
}

// The what() of the exception f throws, or "" when it throws none.
template <class F>
std::string errorText(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The text form of x at precedence d, as UTF-8.
template <class T>
std::string showAt(int d, const T& x) {
  Kern::String out;
  Kern::showsPrec(d, x, out);
  return Kern::toUtf8(out);
}

// The text form of x at precedence 0, as UTF-8.
template <class T>
std::string shown(const T& x) {
  return Kern::showUtf8(x);
}

// Text as UTF-8.
inline std::string utf8(Kern::StringView s) { return Kern::toUtf8(s); }

// Reads x from text with >>, then prints what x holds: "fail " before it
// when the read set failbit.
template <class T>
std::string streamRead(const std::string& text, T x) {
  std::istringstream is(text);
  is >> x;
  std::ostringstream os;
  if (is.fail()) os << "fail ";
  os << x;
  return os.str();
}

// What << writes for x.
template <class T>
std::string printed(const T& x) {
  std::ostringstream os;
  os << x;
  return os.str();
}

}  // namespace KernTest
