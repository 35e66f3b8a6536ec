/*
 * Runs an input session on a forked thread that is fed through a one-slot mailbox. A sender waits
 * until box is empty, fills it and signals cv; runContext takes the request out, signals again and
 * runs it. The mutex m guards both box and finished, and finished is set as the thread body
 * unwinds, which closeInput and cancelInput wait for.
 */
#include <System/Console/Promptly/IO.hpp>

namespace System::Console::Promptly::IO {

void detail::ended() {
  throw Kern::IOError(Kern::IOError::Kind::IllegalOperation, "queryInput", "the input context has ended");
}

InputState initializeInput(InputT::Settings settings) {
  return initializeInputBehavior(InputT::defaultBehavior(), std::move(settings));
}

namespace {
// Serves the requests until one raises or asks the context to end.
void runContext(const InputT::Behavior& behavior, const InputT::Settings& settings, detail::Shared& shared) {
  InputT::runInputTBehavior(behavior, settings, [&](InputT::InputT& in) {
    for (;;) {
      std::optional<std::function<bool(InputT::InputT&)>> next;
      {
        std::unique_lock lk(shared.m);
        Kern::Conc::interruptibleWait(lk, shared.cv, [&] { return shared.box.has_value(); });
        next = std::move(*shared.box);
        // The slot is freed before the request runs, so another sender can post while this one is
        // still at work.
        shared.box.reset();
        shared.cv.notify_all();
      }
      if (!next || !(*next)(in)) return;
    }
  });
}
}  // namespace

InputState initializeInputBehavior(InputT::Behavior behavior, InputT::Settings settings) {
  auto shared = std::make_shared<detail::Shared>();
  // The thread starts masked and takes the caller's state once its Finish
  // is there, so that a kill landing before it has run still finishes it.
  const Kern::Conc::Restore callers(Kern::Conc::getMaskingState());
  const Kern::Conc::UninterruptibleScope held;
  Kern::Conc::ThreadId t =
      Kern::Conc::forkIO([shared, behavior = std::move(behavior), settings = std::move(settings), callers] {
        // Declared before the session starts, so its destructor runs after runContext has unwound,
        // on a normal return and on an exception alike.
        struct Finish {
          detail::Shared& s;
          ~Finish() {
            std::lock_guard lk(s.m);
            s.finished = true;
            // A request still in the slot is dropped without running; its sender finds finished
            // set.
            s.box.reset();
            s.cv.notify_all();
          }
        } finish{*shared};
        callers([&] { runContext(behavior, settings, *shared); });
      });
  return InputState{t, std::move(shared)};
}

namespace {
void awaitFinished(detail::Shared& s) {
  std::unique_lock lk(s.m);
  Kern::Conc::interruptibleWait(lk, s.cv, [&] { return s.finished; });
}
}  // namespace

void closeInput(const InputState& hd) {
  detail::Shared& s = *hd.shared;
  {
    std::unique_lock lk(s.m);
    // Waiting for a free slot lets a request already posted be taken before the end marker goes
    // in.
    Kern::Conc::interruptibleWait(lk, s.cv, [&] { return s.finished || !s.box; });
    if (s.finished) return;
    s.box.emplace(std::nullopt);
    s.cv.notify_all();
  }
  awaitFinished(s);
}

void cancelInput(const InputState& hd) {
  {
    std::lock_guard lk(hd.shared->m);
    if (hd.shared->finished) return;
  }
  Kern::Conc::killThread(hd.forkedThread);
  awaitFinished(*hd.shared);
}

}  // namespace System::Console::Promptly::IO
