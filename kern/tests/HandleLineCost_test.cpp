// hPutStrLn of a long line costs no more instructions than hPutStr of the
// line and hPutStr of "\n", on a wide, a single-byte and a UTF-8 handle. The
// instructions are counted by callgrind, in a run of this test program under
// valgrind; without valgrind (or under a sanitizer) the test is skipped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Kern/TextCodec.hpp>
#include <System/IO.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "support/ForkChild.hpp"
#include "support/KernTest.hpp"
#include "support/TempDirectory.hpp"

namespace {

namespace IO = System::IO;
using namespace std::chrono_literals;

constexpr int kLines = 20;

struct Encoding {
  const char* name;
  std::function<Kern::TextCodec::TextEncoding()> make;
};

// The single-byte codec is the one the C locale gives.
const Encoding encodings[] = {
    {"UTF-16LE", [] { return Kern::TextCodec::utf16le(); }},
    {"ASCII", [] { return Kern::TextCodec::localeEncoding(); }},
    {"UTF-8", [] { return Kern::TextCodec::utf8(); }},
};

struct Line {
  Kern::String text = Kern::String(1500, U'x');
  std::string utf8 = std::string(1500, 'x');
};

void writeLines(const IO::Handle& h, const Line& line, bool apart) {
  for (int i = 0; i < kLines; ++i) {
    if (apart) {
      IO::hPutStr(h, Kern::StringView(line.text));
      IO::hPutStr(h, Kern::StringView(U"\n"));
      IO::hPutStr(h, std::string_view(line.utf8));
      IO::hPutStr(h, std::string_view("\n"));
    } else {
      IO::hPutStrLn(h, Kern::StringView(line.text));
      IO::hPutStrLn(h, std::string_view(line.utf8));
    }
  }
}

}  // namespace

// Named for callgrind, which counts only inside them and writes a count as
// each returns.
extern "C" [[gnu::noinline]] void kernTestHandleLineAsOne(const IO::Handle& h, const Line& line) {
  writeLines(h, line, false);
}
extern "C" [[gnu::noinline]] void kernTestHandleLineApart(const IO::Handle& h, const Line& line) {
  writeLines(h, line, true);
}

namespace {

// Under valgrind: every encoding, as one and apart, each once before it is
// counted so that no first use is.
void measured() {
  const IO::Handle h = IO::openFile("/dev/null", IO::IOMode::WriteMode);
  const Line line;
  for (const Encoding& e : encodings) {
    IO::hSetEncoding(h, e.make());
    writeLines(h, line, false);
    writeLines(h, line, true);
    kernTestHandleLineAsOne(h, line);
    kernTestHandleLineApart(h, line);
  }
  IO::hClose(h);
}

// The instructions of the count callgrind wrote to path.
long long totalOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
      return std::stoll(line.substr(line.find(' ') + 1));
  return -1;
}

TEST(HandleLineCost, ALineCostsNoMoreThanItsTextAndItsLineFeedWrittenApart) {
  if (std::getenv("KERN_HANDLE_LINE_COST")) {
    measured();
    return;
  }
  if (KernTest::underAddressSanitizer) GTEST_SKIP() << "valgrind does not run sanitized programs";
  std::string valgrind;
  for (const char* dir : {"/usr/bin", "/usr/local/bin"})
    if (::access((std::string(dir) + "/valgrind").c_str(), X_OK) == 0) valgrind = std::string(dir) + "/valgrind";
  if (valgrind.empty()) GTEST_SKIP() << "no valgrind";
  KernTest::TempDirectory dir;
  const std::string out = "--callgrind-out-file=" + dir.path + "/count";
  std::vector<std::string> args = {valgrind,
                                   "--tool=callgrind",
                                   "--quiet",
                                   "--collect-atstart=no",
                                   "--toggle-collect=kernTestHandleLine*",
                                   "--dump-after=kernTestHandleLineAsOne",
                                   "--dump-after=kernTestHandleLineApart",
                                   out,
                                   std::filesystem::read_symlink("/proc/self/exe").string(),
                                   "--gtest_filter=HandleLineCost.*"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envs = {"KERN_HANDLE_LINE_COST=1", "LC_ALL=C"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LC_ALL=", 0) != 0) envs.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : envs) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, valgrind.c_str(), &quiet, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&quiet);
  ASSERT_EQ(KernTest::waitChild(pid, 120s), "");
  // One count per call, in the order of the calls: callgrind numbers them
  // from 1 after the name given.
  int n = 1;
  for (const Encoding& e : encodings) {
    const long long asOne = totalOf(dir.path + "/count." + std::to_string(n++));
    const long long apart = totalOf(dir.path + "/count." + std::to_string(n++));
    ASSERT_GT(asOne, 0) << e.name;
    ASSERT_GT(apart, 0) << e.name;
    EXPECT_LE(asOne, apart) << e.name << ": " << asOne << " instructions as one line, " << apart << " apart";
    std::cout << e.name << ": " << asOne << " instructions as one line, " << apart << " apart\n";
  }
}

}  // namespace
