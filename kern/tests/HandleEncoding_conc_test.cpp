// A handle's encoding against its writers: a write takes the encoding in
// force when it gets the output side, so once a new encoding and a text
// after it are out, no other thread's write comes out in the old one.
#include <System/IO.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace System::IO;
using namespace std::chrono_literals;

// One round on a pipe whose reader comes late: a writer loops UTF-8 texts
// while this thread fills the pipe (so the writer waits for the output
// side), switches the handle to UTF-16LE and writes the marker "M". All
// that follows the marker must be UTF-16LE units of the writer's text or the
// fill; whether it was.
bool afterTheMarkerAllIsNew(const std::function<void(const Handle&)>& write) {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  (void)::fcntl(fds[1], F_SETPIPE_SZ, 4096);
  const Handle w = Handle::fromFd(fds[1], "pipe");
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(2ms);
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
  });
  std::atomic<bool> marked{false}, stop{false};
  std::thread writer([&] {
    // Some writes after the marker too, each a chance to come out wrong.
    for (int after = 0; !stop.load() && after < 50; after += marked.load() ? 1 : 0) write(w);
  });
  std::string fill;
  for (int i = 0; i < 8192; ++i) fill += std::string("f\0", 2);
  hPutBytes(w, fill);
  hSetEncoding(w, Kern::TextCodec::utf16le());
  hPutStr(w, Kern::StringView(U"M"));
  marked = true;
  std::this_thread::sleep_for(1ms);
  stop = true;
  writer.join();
  hClose(w);
  reader.join();
  const std::size_t at = got.find('M');
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return false;
  const std::string rest = got.substr(at);
  if (rest.size() % 2 != 0) return false;
  for (std::size_t i = 2; i < rest.size(); i += 2) {
    const std::string unit = rest.substr(i, 2);
    if (unit[1] != '\0' || std::string("xf\n").find(unit[0]) == std::string::npos) return false;
  }
  return true;
}

TEST(HandleEncoding, AWriteAfterANewEncodingAndAMarkerTakesTheNewEncoding) {
  const std::vector<std::pair<const char*, std::function<void(const Handle&)>>> writes = {
      {"hPutStr", [](const Handle& h) { hPutStr(h, std::string_view("x")); }},
      {"hPutStrLn", [](const Handle& h) { hPutStrLn(h, std::string_view("x")); }},
      {"hPutStr of characters", [](const Handle& h) { hPutStr(h, Kern::StringView(U"x")); }},
      {"hPutStrLn of characters", [](const Handle& h) { hPutStrLn(h, Kern::StringView(U"x")); }},
      {"hPutChar", [](const Handle& h) { hPutChar(h, U'x'); }},
  };
  constexpr int kRounds = 60;
  for (const auto& [name, write] : writes) {
    int wrong = 0;
    for (int i = 0; i < kRounds; ++i) wrong += afterTheMarkerAllIsNew(write) ? 0 : 1;
    EXPECT_EQ(wrong, 0) << name << ": " << wrong << " of " << kRounds
                        << " rounds wrote the old encoding after the marker";
  }
}

}  // namespace
