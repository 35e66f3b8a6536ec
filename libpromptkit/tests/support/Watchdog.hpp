// A limit on a wait that must end: past it, TimedOut is thrown to the thread
// that set the watchdog, so that a wait that would last for good fails the
// test at its delivery point instead of hanging the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <Kern/Conc.hpp>

namespace promptkit_test {

struct TimedOut : std::runtime_error {
  TimedOut() : std::runtime_error("a wait went on past its limit") {}
};

class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit) : s_(std::make_shared<State>()) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    (void)Kern::Conc::forkIO([s = s_, target = Kern::Conc::myThreadId(), deadline] {
      {
        std::unique_lock lk(s->m);
        if (Kern::Conc::interruptibleWaitUntil(lk, s->cv, deadline, [&] { return s->done; })) return;
      }
      Kern::Conc::throwTo(target, TimedOut{});
    });
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    std::lock_guard lk(s_->m);
    s_->done = true;
    s_->cv.notify_all();
  }

 private:
  struct State {
    std::mutex m;
    std::condition_variable_any cv;
    bool done = false;
  };
  std::shared_ptr<State> s_;
};

}  // namespace promptkit_test
