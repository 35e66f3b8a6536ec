// The key reader kept across the waits of a session: one thread, reading
// only while a wait is on, stopped without losing a key when another event
// ends a wait, started again after an error, killed with the session.
#include <System/Console/Promptly/Term.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <Kern/Conc.hpp>
#include <Kern/STM.hpp>

#include "ConcTest.hpp"
#include "support/Watchdog.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace T = PK::Term;
namespace Conc = Kern::Conc;
using namespace std::chrono_literals;

// A read that takes keys from a variable (an interruptible wait, where a
// stop lands) and notes the thread that reads and how often it was stopped.
struct Keyboard {
  T::EventChan chan =
      Kern::STM::atomically([](Kern::STM::Tx& tx) { return Control::Concurrent::STM::newTChan<T::Event>(tx); });
  Conc::MVar<Kern::Char> keys = Conc::newEmptyMVar<Kern::Char>();
  std::atomic<int> reads{0}, stops{0}, kills{0};
  std::atomic<std::uint64_t> readerNumber{0};

  std::vector<T::Event> read() {
    ++reads;
    readerNumber = Conc::myThreadId().number();
    try {
      return {T::Event::KeyInput({PK::Key::simpleChar(Conc::takeMVar(keys))})};
    } catch (const Kern::ThreadKilled&) {
      ++kills;
      throw;
    } catch (...) {
      ++stops;
      throw;
    }
  }
  void post(const T::Event& e) {
    Kern::STM::atomically([&](Kern::STM::Tx& tx) { Control::Concurrent::STM::writeTChan(tx, chan, e); });
  }
};

std::vector<PK::Key::Key> keysOf(Kern::Char c) { return {PK::Key::simpleChar(c)}; }

TEST(KeyReader, OneReaderServesEveryWaitAndReadsOnlyDuringOne) {
  Keyboard kb;
  std::uint64_t first = 0;
  {
    T::KeyReader reader([&] { return kb.read(); }, kb.chan);
    for (Kern::Char c : {U'a', U'b', U'c'}) {
      Conc::putMVar(kb.keys, c);
      EXPECT_EQ(reader.next().keys(), keysOf(c));
      if (first == 0) first = kb.readerNumber;
      EXPECT_EQ(kb.readerNumber, first);
    }
    // Between waits a key stays where it is.
    Conc::putMVar(kb.keys, U'd');
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(Conc::isEmptyMVar(kb.keys));
    EXPECT_EQ(kb.reads, 3);
    EXPECT_EQ(reader.next().keys(), keysOf(U'd'));
    EXPECT_EQ(kb.stops, 0);
    EXPECT_EQ(kb.reads, 4);
    Conc::putMVar(kb.keys, U'e');
  }
  // The session's end kills the reader where it idles, outside any read.
  EXPECT_EQ(kb.kills, 0);
  EXPECT_FALSE(Conc::isEmptyMVar(kb.keys));
}

TEST(KeyReader, AWaitEndedByAnotherEventStopsTheReadAndLosesNoKey) {
  Keyboard kb;
  T::KeyReader reader([&] { return kb.read(); }, kb.chan);
  std::thread resize([&] {
    EXPECT_TRUE(ConcTest::eventually([&] { return kb.reads == 1; }));
    std::this_thread::sleep_for(10ms);
    kb.post(T::Event::WindowResize());
  });
  EXPECT_EQ(reader.next().kind(), T::Event::Kind::WindowResize);
  resize.join();
  // Delivered when throwTo returns; the read's handler runs just after.
  EXPECT_TRUE(ConcTest::eventually([&] { return kb.stops == 1; }));
  Conc::putMVar(kb.keys, U'x');
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(Conc::isEmptyMVar(kb.keys));  // stopped, not reading on
  EXPECT_EQ(reader.next().keys(), keysOf(U'x'));
  // Queued events come first, without a read.
  kb.post(T::Event::Redraw());
  const int reads = kb.reads;
  EXPECT_EQ(reader.next().kind(), T::Event::Kind::Redraw);
  EXPECT_EQ(kb.reads, reads);
}

TEST(KeyReader, AnErrorBecomesAnEventAndTheNextWaitReadsAfresh) {
  Keyboard kb;
  std::atomic<bool> fail{true};
  T::KeyReader reader(
      [&]() -> std::vector<T::Event> {
        if (fail.exchange(false)) throw Kern::IOError(Kern::IOError::Kind::HardwareFault, "read", "gone");
        return kb.read();
      },
      kb.chan);
  EXPECT_EQ(reader.next().kind(), T::Event::Kind::ErrorEvent);
  Conc::putMVar(kb.keys, U'y');
  EXPECT_EQ(reader.next().keys(), keysOf(U'y'));
}

TEST(KeyReader, AnExceptionThrownToTheWaiterLeavesTheReaderIdle) {
  Keyboard kb;
  T::KeyReader reader([&] { return kb.read(); }, kb.chan);
  const Conc::ThreadId waiter = Conc::myThreadId();
  std::thread interrupter([&] {
    EXPECT_TRUE(ConcTest::eventually([&] { return kb.reads == 1; }));
    Conc::throwTo(waiter, Kern::UserInterrupt());
  });
  EXPECT_THROW((void)reader.next(), Kern::UserInterrupt);
  interrupter.join();
  EXPECT_TRUE(ConcTest::eventually([&] { return kb.stops == 1; }));
  Conc::putMVar(kb.keys, U'z');
  EXPECT_EQ(reader.next().keys(), keysOf(U'z'));
}

struct First {};
struct Second {};

// The stop at the end of a wait waits for a read that is busy (no delivery
// point) until a second exception is pending for the waiter; that one is
// held through the stop and raised at the waiter's next delivery point.
TEST(KeyReader, AnExceptionThrownWhileAWaitCleansUpIsRaisedAfterIt) {
  const Conc::ThreadId waiter = Conc::myThreadId();
  std::atomic<int> reads{0};
  std::atomic<bool> firstRaised{false};
  Keyboard kb;
  T::KeyReader reader(
      [&]() -> std::vector<T::Event> {
        if (++reads > 1) return kb.read();
        EXPECT_TRUE(ConcTest::eventually([&] { return firstRaised && Conc::detail::pendingExceptions(waiter) == 1; }));
        return {};
      },
      kb.chan);
  std::thread interrupter([&] {
    EXPECT_TRUE(ConcTest::eventually([&] { return reads == 1; }));
    Conc::throwTo(waiter, First{});
    firstRaised = true;
    Conc::throwTo(waiter, Second{});
  });
  EXPECT_THROW((void)reader.next(), First);
  EXPECT_EQ(Conc::detail::pendingExceptions(waiter), 1U);
  EXPECT_THROW(Conc::checkInterrupts(), Second);
  interrupter.join();
  // The reader was stopped, not killed: the next wait reads.
  Conc::putMVar(kb.keys, U'k');
  EXPECT_EQ(reader.next().keys(), keysOf(U'k'));
}

// Thrown to the waiter before its wait, so that it lands at the first one,
// most often before the reader's new thread has run at all: the stop that
// follows must not end that thread unseen, or the next wait would wait for
// good on a reader that is gone.
TEST(KeyReader, AnExceptionAtTheFirstWaitLeavesTheNextOneReading) {
  const Conc::ThreadId waiter = Conc::myThreadId();
  for (int round = 0; round < 100; ++round) {
    Keyboard kb;
    T::KeyReader reader([&] { return kb.read(); }, kb.chan);
    std::thread interrupter([&] { Conc::throwTo(waiter, First{}); });
    while (Conc::detail::pendingExceptions(waiter) == 0) std::this_thread::yield();
    EXPECT_THROW((void)reader.next(), First);
    interrupter.join();
    Conc::putMVar(kb.keys, U'k');
    const promptkit_test::Watchdog limit(5s);
    ASSERT_EQ(reader.next().keys(), keysOf(U'k')) << "round " << round;
  }
}

// Thrown after the last wait, while the session's code runs on: the kill of
// the reader at the session's end holds it, and it is raised after.
TEST(KeyReader, AnExceptionThrownBeforeTheReaderIsKilledIsRaisedAfterTheKill) {
  const Conc::ThreadId waiter = Conc::myThreadId();
  Keyboard kb;
  std::atomic<bool> answered{false};
  std::thread interrupter([&] {
    EXPECT_TRUE(ConcTest::eventually([&] { return answered.load(); }));
    Conc::throwTo(waiter, First{});
  });
  {
    T::KeyReader reader([&] { return kb.read(); }, kb.chan);
    Conc::putMVar(kb.keys, U'a');
    EXPECT_EQ(reader.next().keys(), keysOf(U'a'));
    answered = true;
    EXPECT_TRUE(ConcTest::eventually([&] { return Conc::detail::pendingExceptions(waiter) == 1; }));
  }
  EXPECT_EQ(Conc::detail::pendingExceptions(waiter), 1U);
  EXPECT_THROW(Conc::checkInterrupts(), First);
  interrupter.join();
}

}  // namespace
