/*
 * Runs an input context on its own thread and sends it requests from other threads.
 * initializeInputBehavior starts the context, queryInput hands it a function and waits for the
 * result, and closeInput or cancelInput ends it. State such as the history lasts from one request
 * to the next, and once the context has ended a query throws an IOError. The tests cover requests
 * in turn, a failing request, and cancelling at the start or during a wait.
 */
#include <System/Console/Promptly/IO.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <System/Console/Promptly.hpp>

#include "support/Reading.hpp"
#include "support/TempDir.hpp"
#include "support/Watchdog.hpp"

namespace {

namespace PK = System::Console::Promptly;
using namespace PK::IO;
using promptkit_test::MemoryTerm;

using promptkit_test::keys;

struct OnAThread : ::testing::Test {
  MemoryTerm term;
  // The function holds a pointer to the fixture and opens its terminal when a context asks for it,
  // so the fixture must outlive the context.
  PK::InputT::Behavior behavior{[this] { return term.runTerm(true); }};
};

TEST_F(OnAThread, RequestsShareTheHistoryAndRunOnTheContextThread) {
  term.type(keys("one\n"));
  term.type(keys("two\n"));
  InputState hd = initializeInputBehavior(behavior, PK::InputT::Settings{});
  EXPECT_EQ(queryInput(hd, [](PK::InputT::InputT& in) { return PK::getInputLine(in, promptkit_test::testMaps(), U"> "); }),
            std::optional<Kern::String>(U"one"));
  const auto newest = queryInput(hd, [](PK::InputT::InputT& in) {
    (void)PK::getInputLine(in, promptkit_test::testMaps(), U"> ");
    return PK::History::historyLines(PK::InputT::getHistory(in));
  });
  // The first line was read by an earlier request, and it is still in the history this later one
  // sees.
  EXPECT_EQ(newest, (std::vector<Kern::String>{U"two", U"one"}));
  const Kern::Conc::ThreadId me = Kern::Conc::myThreadId();
  EXPECT_TRUE(queryInput(hd, [&](PK::InputT::InputT&) { return Kern::Conc::myThreadId() != me; }));
  closeInput(hd);
  closeInput(hd);  // a second close returns at once
  EXPECT_THROW(queryInput(hd, [](PK::InputT::InputT&) { return 0; }), Kern::IOError);
}

TEST_F(OnAThread, ManyThreadsQueryOneContextInTurn) {
  InputState hd = initializeInputBehavior(behavior, PK::InputT::Settings{});
  std::atomic<int> sum{0};
  int served = 0;  // touched only on the context thread
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&, t] {
      // The comma expression counts the request and then returns t. The counter needs no lock
      // because the requests run one after another on the context thread; the sum is atomic
      // because the four calling threads add to it.
      for (int i = 0; i < 25; ++i) sum += queryInput(hd, [&, t](PK::InputT::InputT&) { return ++served, t; });
    });
  for (auto& t : ts) t.join();
  // Each of the four threads adds its own number 25 times: 25 * 6 = 150.
  EXPECT_EQ(sum.load(), 25 * (0 + 1 + 2 + 3));
  EXPECT_EQ(queryInput(hd, [&](PK::InputT::InputT&) { return served; }), 100);
  closeInput(hd);
}

TEST_F(OnAThread, AFailingRequestRaisesInItsCallerAndEndsTheContext) {
  promptkit_test::TempDir d;
  PK::InputT::Settings s;
  s.historyFile = Kern::fromUtf8(d.file("h"));
  InputState hd = initializeInputBehavior(behavior, s);
  EXPECT_THROW(queryInput(hd,
                          [](PK::InputT::InputT& in) -> int {
                            // The history is changed before the throw, so the file check at the
                            // end can tell whether a failed request still has its history saved.
                            PK::InputT::putHistory(in, PK::History::addHistory("kept", PK::InputT::getHistory(in)));
                            throw std::runtime_error("request failed");
                          }),
               std::runtime_error);
  closeInput(hd);  // returns at once: the context has ended
  cancelInput(hd);
  EXPECT_THROW(queryInput(hd, [](PK::InputT::InputT&) { return 0; }), Kern::IOError);
  EXPECT_EQ(d.read("h"), "kept\n");  // the clean-up ran
}

// A cancel at once after the start kills the context thread most often
// before it has run: the context has ended all the same, and nothing after
// waits for it.
TEST_F(OnAThread, ACancelAtOnceAfterTheStartEndsTheContext) {
  // Whether the cancel comes before the thread first runs is a matter of timing, so the start is
  // repeated 100 times, and the watchdog limits a round to five seconds.
  for (int round = 0; round < 100; ++round) {
    const promptkit_test::Watchdog limit(std::chrono::seconds(5));
    InputState hd = initializeInputBehavior(behavior, PK::InputT::Settings{});
    cancelInput(hd);
    EXPECT_THROW(queryInput(hd, [](PK::InputT::InputT&) { return 0; }), Kern::IOError) << "round " << round;
    closeInput(hd);
    cancelInput(hd);
  }
}

TEST_F(OnAThread, CancelWhileAnotherThreadWaitsForALine) {
  // No input will come: the reader thread waits until it is killed.
  term.bursts.clear();
  // Takes the usual terminal and swaps its event source for one whose read never returns. Because
  // ops refers into rt, the change has to be made before rt is returned.
  PK::InputT::Behavior waiting{[this] {
    PK::Term::RunTerm rt = term.runTerm(true);
    auto& ops = std::get<PK::Term::TermOps>(rt.termOps);
    ops.withGetEvent = [this](const std::function<void(const PK::Term::EventWait&)>& body) {
      body([this] {
        return PK::Term::keyEventLoop(
            [] {
              // Nothing after this loop is reached; the return below it only gives the lambda its
              // result type.
              for (;;) Kern::Conc::threadDelay(1000);
              return std::vector<PK::Term::Event>{};
            },
            term.chan);
      });
    };
    return rt;
  }};
  InputState hd = initializeInputBehavior(waiting, PK::InputT::Settings{});
  std::atomic<bool> gotNothing{false};
  std::thread reader([&] {
    try {
      (void)queryInput(hd, [](PK::InputT::InputT& in) { return PK::getInputLine(in, promptkit_test::testMaps(), U""); });
    } catch (const Kern::SomeException&) {
      gotNothing = true;
    }
  });
  // Printing from another thread meanwhile reaches the line being edited.
  for (int i = 0; i < 50 && term.takeLog().empty(); ++i) Kern::Conc::threadDelay(2000);
  // The loop above waits for the first log entry, a sign that the reader has begun drawing, so the
  // print arrives while a line is being edited.
  PK::Term::TermOps ops = term.termOps();
  std::thread printer([&] { ops.externalPrint(U"hello"); });
  printer.join();
  // The print is carried out by the thread that edits the line, so it may appear in the log some
  // time after externalPrint has returned. Taking the log empties it, and a pass therefore looks
  // only at new entries.
  for (int i = 0; i < 200; ++i) {
    auto log = term.takeLog();
    if (std::find(log.begin(), log.end(), "print hello") != log.end()) break;
    Kern::Conc::threadDelay(2000);
  }
  cancelInput(hd);
  // Returns only if the cancel has released the waiting query. The flag then shows that it ended
  // with an exception and not with a line.
  reader.join();
  EXPECT_TRUE(gotNothing.load());
}

}  // namespace
