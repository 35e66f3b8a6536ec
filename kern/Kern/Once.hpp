// A value made on its first use, once per process, that a fork cannot strand.
//
// A function-local `static T x = make();` is made under the C++ initialisation
// guard. When another thread is inside that first initialisation as the
// process forks, the child inherits the guard marked "in progress" by a
// thread it does not have, and its own first use waits for good. Once<T>
// marks "in progress" with the fork generation of the maker (a count of the
// forks since libkern was loaded, raised in each child): a use that finds the
// value in progress by an earlier generation makes it itself, since the
// maker is not in this process. A thread that forks while it makes values
// keeps making them in the child.
//
//   const ReadPrec<double>& doubleReader() {
//     static constinit Kern::Once<const ReadPrec<double>> p;
//     return p.get([] { return readFractional<double>(&numberToDouble); });
//   }
//
// - Constant-initialised and trivially destructible: declare it `static
//   constinit` at function or namespace scope; it needs no guard of its own.
// - get(make) returns the value, made by `make()` (which returns a T; the
//   value is built from it in place, so T need be neither copyable nor
//   movable) on the first call. Concurrent first calls wait for that one;
//   when make raises, nothing is kept, the exception propagates, and the next
//   call tries again. The fast path is one acquire load.
// - The value is never destroyed: it outlives every static, the threads still
//   running at exit and a child's exit without destructors alike.
// - A make that asks for its own value waits for good.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Kern {

namespace detail {

inline constexpr std::uint32_t onceDone = 1;

// A first making in progress on this thread: linked from a thread-local list,
// innermost first, so that a child's fork handler can mark it as the child's.
struct OnceFrame {
  std::atomic<std::uint32_t>* state;
  OnceFrame* outer;
};

// True: the caller makes the value (the frame linked); false: it is made.
[[nodiscard]] bool onceBegin(std::atomic<std::uint32_t>& state, OnceFrame& frame);
// Unlinks the frame; made: the value is there, else back to unset. Wakes waiters.
void onceEnd(OnceFrame& frame, bool made) noexcept;

// The forks since libkern was loaded, raised in each child before any other
// child handler of the family runs: what was marked with an earlier count
// was marked by a thread of a parent process.
extern constinit std::atomic<std::uint32_t> forkGenerationCount;
[[nodiscard]] inline std::uint32_t forkGeneration() noexcept {
  return forkGenerationCount.load(std::memory_order_relaxed);
}

}  // namespace detail

template <class T>
class Once {
  static_assert(!std::is_reference_v<T>, "Once holds a value");

 public:
  constexpr Once() noexcept = default;
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  template <class Make>
  T& get(Make&& make) {
    if (state_.load(std::memory_order_acquire) != detail::onceDone) [[unlikely]]
      makeSlow(make);
    return *std::launder(reinterpret_cast<T*>(bytes_));
  }

 private:
  template <class Make>
  [[gnu::noinline]] void makeSlow(Make& make) {
    detail::OnceFrame frame{};
    if (!detail::onceBegin(state_, frame)) return;
    struct End {
      detail::OnceFrame& f;
      bool made = false;
      ~End() { detail::onceEnd(f, made); }
    } end{frame};
    ::new (static_cast<void*>(bytes_)) T(std::forward<Make>(make)());
    end.made = true;
  }

  std::atomic<std::uint32_t> state_{0};
  alignas(T) unsigned char bytes_[sizeof(T)] = {};
};

}  // namespace Kern
