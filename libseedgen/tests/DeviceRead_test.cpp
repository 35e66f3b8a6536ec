// How the seed is read from its device: eight bytes, on a descriptor that
// no program started meanwhile can inherit.
#include <System/Random/SplitMix/Init.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    char name[] = "/tmp/seedgen-device-XXXXXX";
    path = ::mkdtemp(name) ? name : "";
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { (void)std::system(("rm -rf '" + path + "'").c_str()); }
  [[nodiscard]] std::string file(const std::string& name, const std::string& bytes) const {
    const std::string p = path + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

// A device of eight bytes or more gives its first eight; a shorter one, an
// empty one, a directory (it opens, but reading fails) and a missing path
// each give the fallback, never a constant.
TEST(DeviceRead, TheFirstEightBytesOrTheFallback) {
  const TempDir d;
  ASSERT_FALSE(d.path.empty());
  const std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
  std::uint64_t expected = 0;
  std::memcpy(&expected, bytes.data(), sizeof expected);
  EXPECT_EQ(splitmix_init_from(d.file("nine", bytes).c_str()), expected);
  EXPECT_EQ(splitmix_init_from(d.file("eight", bytes.substr(0, 8)).c_str()), expected);
  for (const std::string& path : {d.file("seven", bytes.substr(0, 7)), d.file("empty", ""), d.path,
                                  d.path + "/missing"}) {
    const std::uint64_t s = splitmix_init_from(path.c_str());
    EXPECT_NE(s, expected) << path;
    EXPECT_NE(s >> 32, 0u) << path;  // the process id is mixed in there
  }
}

// The program's start (both widths seed their shared generator as the
// library loads) and a later seed, traced: every open of the device is
// close-on-exec, and every read on it asks for eight bytes.
TEST(DeviceRead, TheDeviceIsOpenedCloseOnExecAndReadEightBytes) {
  if (::access("/usr/bin/strace", X_OK) != 0 && ::access("/bin/strace", X_OK) != 0)
    GTEST_SKIP() << "no strace to watch the reads";
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const TempDir d;
  ASSERT_FALSE(d.path.empty());
  const std::string trace = d.path + "/trace";
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the leak check cannot run traced
    ::execlp("strace", "strace", "-f", "-qq", "-o", trace.c_str(), "-e", "trace=open,openat,read,close", self,
             "--gtest_filter=DeviceRead.TheFirstEightBytesOrTheFallback", nullptr);
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::ifstream in(trace);
  const std::regex open(R"re(open(at)?\((AT_FDCWD, )?"/dev/urandom", ([A-Z_|]+)[^)]*\)\s+= (\d+))re");
  const std::regex read(R"re(read\((\d+), .*, (\d+)\)\s+= )re");
  const std::regex close(R"re(close\((\d+)\)\s+= 0)re");
  std::map<std::string, bool> device;  // descriptor -> open on the device
  int opens = 0, reads = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, open)) {
      ++opens;
      EXPECT_NE(m[3].str().find("O_CLOEXEC"), std::string::npos) << line;
      device[m[4].str()] = true;
    } else if (std::regex_search(line, m, read) && device[m[1].str()]) {
      ++reads;
      EXPECT_EQ(m[2].str(), "8") << line;
    } else if (std::regex_search(line, m, close)) {
      device[m[1].str()] = false;
    }
  }
  if (opens == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    GTEST_SKIP() << "strace could not trace the program here";
  // Two at the start, none in the test run (it reads other paths).
  EXPECT_GE(opens, 2);
  EXPECT_EQ(reads, opens);
}

}  // namespace
