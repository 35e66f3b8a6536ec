// Ctrl-C delegation overlapping handler scopes (a catching SIGINT handler
// installed, later the old one put back, as the line editor's interrupt
// scope does) and other delegations, in any order and from any threads.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <System/Process.hpp>
#include <System/Signals.hpp>

namespace System::Signals {
void PrintTo(Handler::Kind k, std::ostream* os) {
  constexpr const char* names[] = {"default", "ignored", "caught", "foreign"};
  *os << names[static_cast<int>(k)];
}
}  // namespace System::Signals

namespace SP = System::Process;
using namespace System::Process;
namespace Sig = System::Signals;

namespace {

using Kind = Sig::Handler::Kind;

// What the process has in force, read from the kernel.
Kind inForce(int signal) {
  struct sigaction sa {};
  ::sigaction(signal, nullptr, &sa);
  if (sa.sa_handler == SIG_DFL) return Kind::Default;
  if (sa.sa_handler == SIG_IGN) return Kind::Ignore;
  return Kind::Catch;
}

CreateProcess delegating(CreateProcess cp) {
  cp.delegate_ctlc = true;
  return cp;
}

// One step of an order: a delegating child started or ended, or the scope
// begun or ended.
struct Event {
  char what;  // 'D', 'E' (another delegation), 'S' (the scope)
  bool begins;
};

// Every order of the begins and ends of the given actors, each begin before
// its end.
void orders(const std::string& actors, std::vector<Event>& prefix, std::vector<int>& state,
            std::vector<std::vector<Event>>& out) {
  bool all = true;
  for (std::size_t i = 0; i < actors.size(); ++i) {
    if (state[i] == 2) continue;
    all = false;
    prefix.push_back({actors[i], state[i] == 0});
    ++state[i];
    orders(actors, prefix, state, out);
    --state[i];
    prefix.pop_back();
  }
  if (all) out.push_back(prefix);
}
std::vector<std::vector<Event>> ordersOf(const std::string& actors) {
  std::vector<std::vector<Event>> out;
  std::vector<Event> prefix;
  std::vector<int> state(actors.size(), 0);
  orders(actors, prefix, state, out);
  return out;
}

std::string describe(const std::vector<Event>& order, std::size_t upTo) {
  std::string s;
  for (std::size_t i = 0; i <= upTo && i < order.size(); ++i)
    s += std::string(1, order[i].what) + (order[i].begins ? "+ " : "- ");
  return s;
}

// Each step runs on a thread of its own (every other one on the test's
// thread), and after each the dispositions are what the program chose unless
// a delegation holds: then SIGINT and SIGQUIT are ignored. At the end both
// are as they were before the first step.
TEST(DelegationOverlap, ScopesAndDelegationsInEveryOrderLeaveTheProgramsDispositions) {
  ASSERT_EQ(inForce(SIGINT), Kind::Default);
  ASSERT_EQ(inForce(SIGQUIT), Kind::Default);
  for (const std::string actors : {"DS", "DES"}) {
    for (const std::vector<Event>& order : ordersOf(actors)) {
      std::optional<ProcessHandle> children[2];  // D's and E's
      std::optional<Sig::Handler> scopeOld;
      int delegations = 0;
      for (std::size_t step = 0; step < order.size(); ++step) {
        const Event e = order[step];
        const auto run = [&] {
          if (e.what == 'S' && e.begins) {
            scopeOld = Sig::installHandler(SIGINT, Sig::Handler::catching([] {}));
          } else if (e.what == 'S') {
            (void)Sig::installHandler(SIGINT, *scopeOld);
            scopeOld.reset();
          } else if (e.begins) {
            children[e.what == 'D' ? 0 : 1] = std::get<3>(createProcess(delegating(proc("sleep", {"30"}))));
          } else {
            const ProcessHandle& p = *children[e.what == 'D' ? 0 : 1];
            terminateProcess(p);
            EXPECT_EQ(waitForProcess(p), ExitFailure(-15));
          }
        };
        if (step % 2 == 0)
          run();
        else
          std::thread(run).join();
        if (e.what != 'S') delegations += e.begins ? 1 : -1;
        const Kind program = scopeOld ? Kind::Catch : Kind::Default;
        const std::string where = describe(order, step);
        EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), program) << where;
        EXPECT_EQ(inForce(SIGINT), delegations > 0 ? Kind::Ignore : program) << where;
        EXPECT_EQ(inForce(SIGQUIT), delegations > 0 ? Kind::Ignore : Kind::Default) << where;
      }
      EXPECT_EQ(inForce(SIGINT), Kind::Default) << describe(order, order.size());
      EXPECT_EQ(inForce(SIGQUIT), Kind::Default) << describe(order, order.size());
      EXPECT_EQ(detail::delegationCount(), std::nullopt);
    }
  }
}

// The signals a child started now finds ignored, read from its own status;
// started by posix_spawn or, with a working directory, by the fork path.
unsigned long long ignoredIn(const CreateProcess& cp) {
  std::istringstream in(readCreateProcess(cp, {}));
  std::string field;
  unsigned long long mask = 0;
  in >> field >> std::hex >> mask;
  return mask;
}
CreateProcess statusGrep() { return proc("grep", {"SigIgn", "/proc/self/status"}); }
unsigned long long childIgnoredMask(bool forkPath, bool delegates = false) {
  CreateProcess cp = statusGrep();
  if (forkPath) cp.cwd.emplace(1, '/');
  cp.delegate_ctlc = delegates;
  return ignoredIn(cp);
}
bool has(unsigned long long mask, int signal) { return ((mask >> (signal - 1)) & 1) != 0; }
// The program's dispositions a child's are compared with.
struct Disposition {
  const char* name;
  Sig::Handler handler;
};
std::vector<Disposition> programDispositions() {
  return {{"default", Sig::Handler::defaultAction()},
          {"ignored", Sig::Handler::ignore()},
          {"caught", Sig::Handler::catching([] {})}};
}
// Which of SIGINT and SIGQUIT such a child finds ignored.
std::pair<bool, bool> childIgnores(bool forkPath) {
  const unsigned long long mask = childIgnoredMask(forkPath);
  return {has(mask, SIGINT), has(mask, SIGQUIT)};
}

// A child that does not delegate starts with the program's dispositions,
// with or without a delegation in force: SIGINT ignored only where the
// program ignores it, SIGQUIT (left at the default) never.
TEST(DelegationOverlap, AChildThatDoesNotDelegateStartsWithTheProgramsDispositions) {
  const std::vector<Disposition> cases = programDispositions();
  for (const Disposition& c : cases) {
    const Sig::Handler before = Sig::installHandler(SIGINT, c.handler);
    for (const bool delegated : {false, true}) {
      std::optional<ProcessHandle> other;
      if (delegated) other = std::get<3>(createProcess(delegating(proc("sleep", {"30"}))));
      for (const bool forkPath : {false, true}) {
        const auto [intIgnored, quitIgnored] = childIgnores(forkPath);
        const std::string where = std::string(c.name) + (delegated ? ", delegated" : "") +
                                  (forkPath ? ", fork path" : ", posix_spawn");
        EXPECT_EQ(intIgnored, c.handler.kind() == Kind::Ignore) << where;
        EXPECT_FALSE(quitIgnored) << where;
      }
      if (other) {
        terminateProcess(*other);
        (void)waitForProcess(*other);
      }
    }
    (void)Sig::installHandler(SIGINT, before);
  }
}

// A hold on any other signal is the parent's alone too: a child started
// during one, delegating or not, on either start path, ignores the signal
// only where the program does; a SIGTERM ends one started while SIGTERM is
// held.
TEST(DelegationOverlap, AChildStartedDuringAHoldStartsWithTheProgramsDisposition) {
  const std::vector<Disposition> cases = programDispositions();
  for (const int signal : {SIGTERM, SIGHUP}) {
    for (const Disposition& c : cases) {
      const Sig::Handler before = Sig::installHandler(signal, c.handler);
      Sig::beginHold(signal);
      for (const bool delegates : {false, true})
        for (const bool forkPath : {false, true}) {
          const unsigned long long mask = childIgnoredMask(forkPath, delegates);
          const std::string where = std::string(strsignal(signal)) + " " + c.name +
                                    (delegates ? ", delegating" : "") + (forkPath ? ", fork path" : ", posix_spawn");
          EXPECT_EQ(has(mask, signal), c.handler.kind() == Kind::Ignore) << where;
          EXPECT_EQ(has(mask, SIGINT) || has(mask, SIGQUIT), false) << where;
        }
      Sig::endHold(signal);
      (void)Sig::installHandler(signal, before);
    }
  }
  Sig::beginHold(SIGTERM);
  for (const bool forkPath : {false, true}) {
    // It would end by itself after 5 s, ExitSuccess, were SIGTERM ignored.
    CreateProcess cp = proc("sleep", {"5"});
    if (forkPath) cp.cwd.emplace(1, '/');
    const ProcessHandle child = std::get<3>(createProcess(cp));
    terminateProcess(child);
    EXPECT_EQ(waitForProcess(child), ExitFailure(-SIGTERM)) << (forkPath ? "fork path" : "posix_spawn");
  }
  Sig::endHold(SIGTERM);
  EXPECT_EQ(inForce(SIGTERM), Kind::Default);
}

// A hold that another thread begins while a child starts never reaches the
// child, on any start path: posix_spawn, the fork path by vfork (a working
// directory) and by fork (a group to set).
TEST(DelegationOverlap, AHoldBegunWhileAChildStartsNeverReachesIt) {
  std::atomic<bool> stop{false};
  std::atomic<long> toggles{0};
  std::thread holder([&] {
    while (!stop.load()) {
      Sig::beginHold(SIGTERM);
      std::this_thread::yield();
      Sig::endHold(SIGTERM);
      toggles.fetch_add(1);
    }
  });
  CreateProcess spawned = statusGrep(), vforked = statusGrep(), forked = statusGrep();
  vforked.cwd.emplace(1, '/');
  forked.child_group = ::getgid();
  for (const auto& [path, cp] : {std::pair{"posix_spawn", spawned}, {"vfork", vforked}, {"fork", forked}}) {
    int reached = 0;
    for (int i = 0; i < 300; ++i) reached += has(ignoredIn(cp), SIGTERM) ? 1 : 0;
    EXPECT_EQ(reached, 0) << "children started by " << path << " that ignore SIGTERM, of 300";
  }
  stop.store(true);
  holder.join();
  EXPECT_GT(toggles.load(), 0);
  EXPECT_EQ(inForce(SIGTERM), Kind::Default);
}

// Delegations from several threads at once while one thread keeps entering
// and leaving a scope and another starts children that do not delegate:
// those never find SIGINT or SIGQUIT ignored, and at the end the
// dispositions are the ones before.
TEST(DelegationOverlap, ConcurrentDelegationsAndAScope) {
  ASSERT_EQ(inForce(SIGINT), Kind::Default);
  std::atomic<bool> stop{false};
  std::atomic<int> runs{0};
  std::vector<std::thread> delegators;
  for (int t = 0; t < 3; ++t)
    delegators.emplace_back([&] {
      for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(SP::system("true"), ExitSuccess());
        runs.fetch_add(1);
      }
    });
  std::thread scope([&] {
    while (!stop.load()) {
      const Sig::Handler old = Sig::installHandler(SIGINT, Sig::Handler::catching([] {}));
      std::this_thread::yield();
      (void)Sig::installHandler(SIGINT, old);
    }
  });
  std::thread plain([&] {
    while (!stop.load()) {
      const auto [intIgnored, quitIgnored] = childIgnores(false);
      EXPECT_FALSE(intIgnored);
      EXPECT_FALSE(quitIgnored);
    }
  });
  for (std::thread& t : delegators) t.join();
  stop.store(true);
  scope.join();
  plain.join();
  EXPECT_EQ(runs.load(), 45);
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
  EXPECT_EQ(inForce(SIGINT), Kind::Default);
  EXPECT_EQ(inForce(SIGQUIT), Kind::Default);
  EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Kind::Default);
}

}  // namespace
