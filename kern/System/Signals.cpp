#include <System/Signals.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <thread>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>

namespace System::Signals {

namespace {

int wakeFds[2] = {-1, -1};
std::mutex actionsLock;
std::array<std::function<void()>, NSIG> actions;

extern "C" void onSignal(int signo) {
  const int saved = errno;
  const auto b = static_cast<unsigned char>(signo);
  [[maybe_unused]] const auto n = ::write(wakeFds[1], &b, 1);
  errno = saved;
}

// One dispatcher for the process, started with the first catching handler.
void startDispatcher() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (::pipe2(wakeFds, O_CLOEXEC) != 0) throw Kern::errnoToIOError("installHandler", errno);
    std::thread([] {
      for (;;) {
        unsigned char b = 0;
        const auto n = ::read(wakeFds[0], &b, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return;
        std::function<void()> act;
        {
          std::lock_guard<std::mutex> g(actionsLock);
          act = actions[b];
        }
        if (act) (void)Kern::Conc::forkIO(std::move(act));
      }
    }).detach();
  });
}

}  // namespace

Handler Handler::defaultAction() { return Handler{}; }
Handler Handler::ignore() {
  Handler h;
  h.kind_ = Kind::Ignore;
  return h;
}
Handler Handler::catching(std::function<void()> action) {
  Handler h;
  h.kind_ = Kind::Catch;
  h.action_ = std::move(action);
  return h;
}

Handler installHandler(int signal, const Handler& h) {
  if (signal <= 0 || signal >= NSIG) throw Kern::errnoToIOError("installHandler", EINVAL);
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  switch (h.kind_) {
    case Handler::Kind::Default:
      sa.sa_handler = SIG_DFL;
      break;
    case Handler::Kind::Ignore:
      sa.sa_handler = SIG_IGN;
      break;
    case Handler::Kind::Catch:
      startDispatcher();
      sa.sa_handler = onSignal;
      sa.sa_flags = SA_RESTART;
      break;
    case Handler::Kind::Foreign:
      sa = h.raw_;
      break;
  }
  Handler old;
  std::lock_guard<std::mutex> g(actionsLock);
  if (::sigaction(signal, &sa, &old.raw_) != 0) throw Kern::errnoToIOError("installHandler", errno);
  if (old.raw_.sa_handler == onSignal && (old.raw_.sa_flags & SA_SIGINFO) == 0) {
    old.kind_ = Handler::Kind::Catch;
    old.action_ = actions[static_cast<std::size_t>(signal)];
  } else if ((old.raw_.sa_flags & SA_SIGINFO) == 0 && old.raw_.sa_handler == SIG_DFL) {
    old.kind_ = Handler::Kind::Default;
  } else if ((old.raw_.sa_flags & SA_SIGINFO) == 0 && old.raw_.sa_handler == SIG_IGN) {
    old.kind_ = Handler::Kind::Ignore;
  } else {
    old.kind_ = Handler::Kind::Foreign;
  }
  actions[static_cast<std::size_t>(signal)] = h.kind_ == Handler::Kind::Catch ? h.action_ : nullptr;
  return old;
}

}  // namespace System::Signals
