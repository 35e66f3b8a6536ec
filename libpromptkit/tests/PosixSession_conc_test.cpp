// The key reader on a real pseudo-terminal while other threads queue events:
// each wait starts a reader and stops it when any event arrives, so readers
// are stopped all the time, mid-wait or with a block in hand.
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <Kern/Show.hpp>

#include "support/Pty.hpp"

namespace {

namespace P = System::Console::Promptly::Backend::Posix;
namespace T = System::Console::Promptly::Term;

TEST(PosixSessionConc, NoTypedKeyIsLostWhileReadersAreStopped) {
  promptkit_test::Pty pty;
  const termios before = pty.attrs();
  T::RunTerm rt = P::posixRunTerm(pty.handles(), {}, {}, [](const std::function<void()>& f) { f(); },
                                  [](const P::Handles&) { return T::Term{}; }, nullptr);
  auto& ops = std::get<T::TermOps>(rt.termOps);
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
  std::atomic<bool> done{false};
  std::thread typist([&] {
    for (std::size_t i = 0; i < typed.size(); i += 3) {
      const std::string chunk = typed.substr(i, 3);  // a block of one or more keys
      ASSERT_EQ(::write(pty.master, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
      ::usleep(300);
    }
  });
  std::thread printer([&] {
    while (!done.load()) {
      ops.externalPrint(U"p");
      ::usleep(200);
    }
  });
  std::string got;
  std::vector<Kern::String> errors;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.size() < typed.size() && std::chrono::steady_clock::now() < deadline) {
    // A few events a read, so that the modes are also set and put back often.
    ops.withGetEvent([&](const T::EventWait& next) {
      for (int k = 0; k < 8 && got.size() < typed.size(); ++k) {
        const T::Event e = next();
        if (e.kind() == T::Event::Kind::KeyInput)
          for (const auto& key : e.keys()) got += static_cast<char>(key.baseKey.keyCharValue());
        if (e.kind() == T::Event::Kind::ErrorEvent) errors.push_back(Kern::show(e));
      }
    });
  }
  done = true;
  typist.join();
  printer.join();
  EXPECT_EQ(got, typed);
  EXPECT_EQ(errors, std::vector<Kern::String>{});
  EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag);
  rt.closeTerm();
}

}  // namespace
