// An input context on a thread of its own: the application sends actions to
// it one at a time and gets their results back.
//
// An action that raises ends the input context (its clean-up runs) and its
// exception is raised in the caller that sent it. Once the context has ended,
// queryInput raises the IOError of kind IllegalOperation at "queryInput"
// ("the input context has ended"), and closeInput and cancelInput return at
// once, however often they are called.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <System/Console/Promptly/InputT.hpp>

namespace System::Console::Promptly::IO {

namespace detail {
struct Shared {
  std::mutex m;
  std::condition_variable_any cv;
  // The mailbox: a request, or nothing to end the context. A request answers
  // false when its action raised: the context then ends.
  std::optional<std::optional<std::function<bool(InputT::InputT&)>>> box;
  bool finished = false;
};
[[noreturn]] void ended();
}  // namespace detail

struct InputState {
  Kern::Conc::ThreadId forkedThread;
  std::shared_ptr<detail::Shared> shared;
};

// Starts an input context on a new thread, opened by the behaviour.
[[nodiscard]] InputState initializeInputBehavior(InputT::Behavior behavior, InputT::Settings settings);
// With defaultBehavior.
[[nodiscard]] InputState initializeInput(InputT::Settings settings);

// Runs action(InputT&) on the context thread; its result or its exception.
template <class F>
auto queryInput(const InputState& hd, F action) -> std::invoke_result_t<F, InputT::InputT&> {
  using R = std::invoke_result_t<F, InputT::InputT&>;
  using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  struct Cell {
    std::mutex m;
    std::condition_variable_any cv;
    std::optional<std::variant<Stored, std::exception_ptr>> got;
  };
  auto cell = std::make_shared<Cell>();
  auto deliver = [cell](std::variant<Stored, std::exception_ptr> v) {
    std::lock_guard lk(cell->m);
    cell->got = std::move(v);
    cell->cv.notify_all();
  };
  std::function<bool(InputT::InputT&)> request = [action = std::move(action), deliver](InputT::InputT& in) mutable {
    // The exception goes to the caller alone: rethrown on the context thread
    // too, it would be reported there as uncaught.
    try {
      if constexpr (std::is_void_v<R>) {
        action(in);
        deliver(Stored{});
      } else {
        deliver(Stored(action(in)));
      }
      return true;
    } catch (...) {
      deliver(std::current_exception());
      return false;
    }
  };
  detail::Shared& s = *hd.shared;
  {
    std::unique_lock lk(s.m);
    Kern::Conc::interruptibleWait(lk, s.cv, [&] { return s.finished || !s.box; });
    if (s.finished) detail::ended();
    s.box.emplace(std::move(request));
    s.cv.notify_all();
  }
  {
    // The context thread fills the cell before it can finish.
    std::unique_lock lk(cell->m);
    while (!cell->got) {
      lk.unlock();
      {
        std::unique_lock sl(s.m);
        if (s.finished) {
          sl.unlock();
          lk.lock();
          if (!cell->got) detail::ended();
          break;
        }
      }
      lk.lock();
      Kern::Conc::interruptibleWaitUntil(lk, cell->cv, std::chrono::steady_clock::now() + std::chrono::milliseconds(20),
                                         [&] { return cell->got.has_value(); });
    }
  }
  auto& got = *cell->got;
  if (auto* e = std::get_if<std::exception_ptr>(&got)) std::rethrow_exception(*e);
  if constexpr (!std::is_void_v<R>) return std::move(std::get<Stored>(got));
}

// Asks the context to end after the requests before it; waits until it has.
void closeInput(const InputState& hd);
// Kills the context thread wherever it is; waits until its clean-up is done.
void cancelInput(const InputState& hd);

}  // namespace System::Console::Promptly::IO
