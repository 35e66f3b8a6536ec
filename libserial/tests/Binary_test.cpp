// Whole values to and from chunked strings and files.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>

#include <Data/Binary.hpp>
#include <Kern/Exception.hpp>

#include "KillChild.hpp"
#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;

namespace {
struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/serial_test_XXXXXX";
    path = ::mkdtemp(t);
  }
  ~TempDir() {
    ::chmod(path.c_str(), 0700);
    (void)std::system(("rm -rf " + path).c_str());
  }
};
Bytes fileBytes(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}
void writeBytes(const std::string& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
}  // namespace

TEST(Binary, EncodeDecodeAndTheirFailures) {
  const Kern::String s = U"h\u00E9llo";
  EXPECT_EQ(DB::decode<Kern::String>(DB::encode(s)), s);
  EXPECT_EQ(KernTest::printed(DB::decode<Kern::String>(DB::encode(s))), "h\u00E9llo");
  const auto ok = DB::decodeOrFail<Kern::String>(DB::encode(s));
  ASSERT_TRUE(ok.isRight());
  EXPECT_TRUE(std::get<0>(ok.fromRight()).empty());
  EXPECT_EQ(std::get<1>(ok.fromRight()), 14);
  // Trailing bytes: decode ignores them, decodeOrFail hands them back.
  const DB::LazyBytes extra = lazy({0, 7, 8});
  EXPECT_EQ(DB::decode<std::uint8_t>(extra), 0);
  const auto r = DB::decodeOrFail<std::uint8_t>(extra);
  EXPECT_EQ(bytesOf(std::get<0>(r.fromRight())), (Bytes{7, 8}));
  EXPECT_EQ(std::get<1>(r.fromRight()), 1);
  EXPECT_EQ(KernTest::errorText([] { (void)DB::decode<std::uint32_t>(lazy({1, 2})); }),
            "Data.Binary.Get.runGet at position 0: not enough bytes");
  const auto f = DB::decodeOrFail<bool>(lazy({5, 6}));
  ASSERT_TRUE(f.isLeft());
  EXPECT_EQ(std::get<1>(f.fromLeft()), 1);
  EXPECT_EQ(std::get<2>(f.fromLeft()), "Could not map value 5 to Bool");
  EXPECT_EQ(bytesOf(std::get<0>(f.fromLeft())), Bytes{6});
}

TEST(Binary, Files) {
  TempDir d;
  const std::string p = d.path + "/v.bin";
  const std::vector<std::int64_t> xs(50000, -7);
  DB::encodeFile(p, xs);  // created
  EXPECT_EQ(DB::decodeFile<std::vector<std::int64_t>>(p), xs);
  writeBytes(p, Bytes(1000000, 0xAB));
  DB::encodeFile(p, std::uint8_t(1));  // replaced whole
  EXPECT_EQ(fileBytes(p), Bytes{1});
  writeBytes(p, {});
  const auto empty = DB::decodeFileOrFail<std::uint32_t>(p);
  ASSERT_TRUE(empty.isLeft());
  EXPECT_EQ(empty.fromLeft(), (std::pair<std::int64_t, std::string>{0, "not enough bytes"}));
  writeBytes(p, {0, 0, 0, 5, 9, 9});
  EXPECT_EQ(DB::decodeFile<std::uint32_t>(p), 5u);
  writeBytes(p, {3});
  EXPECT_EQ(KernTest::errorText([&] { (void)DB::decodeFile<bool>(p); }), "Could not map value 3 to Bool");
  EXPECT_THROW((void)DB::decodeFile<bool>(d.path + "/missing"), Kern::IOError);
}

namespace {
struct Exploding {};  // its writer raises halfway
}  // namespace
template <>
struct Data::Binary::Binary<Exploding> {
  static void write(BuildState& b, const Exploding&) {
    detail::writeBE(b, std::uint64_t(1));
    throw Kern::ErrorCall("boom");
  }
  static bool read(Cursor&, Exploding&) { return true; }
};

TEST(Binary, AFailingWriterLeavesTheOldFile) {
  TempDir d;
  const std::string p = d.path + "/v.bin";
  DB::encodeFile(p, std::uint8_t(4));
  EXPECT_THROW(DB::encodeFile(p, std::vector<Exploding>(3)), Kern::ErrorCall);
  EXPECT_EQ(fileBytes(p), Bytes{4});
}

TEST(Binary, AFailedEncodeFileLeavesTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  TempDir d;
  const std::string p = d.path + "/v.bin";
  DB::encodeFile(p, std::uint8_t(4));
  ::chmod(d.path.c_str(), 0500);  // no new file can be made beside it
  EXPECT_THROW(DB::encodeFile(p, std::uint8_t(5)), Kern::IOError);
  EXPECT_EQ(fileBytes(p), Bytes{4});
}

TEST(Binary, OtherTargetsAreWrittenInPlace) {
  DB::encodeFile("/dev/null", std::vector<std::int64_t>(10, 1));
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

namespace {
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}
mode_t modeOf(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
std::atomic<int> umaskCalls{0};
}  // namespace

// Every call to umask in the process, the libraries' included, comes here.
extern "C" mode_t umask(mode_t m) noexcept {
  umaskCalls.fetch_add(1);
  return static_cast<mode_t>(::syscall(SYS_umask, m));
}

TEST(Binary, WritesThroughSymbolicLinksReplaceTheFileTheyName) {
  TempDir d;
  const std::string target = d.path + "/real.bin", link = d.path + "/link.bin";
  DB::encodeFile(target, std::uint8_t(1));
  ASSERT_EQ(::symlink("real.bin", link.c_str()), 0);
  DB::encodeFile(link, std::uint8_t(2));
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(fileBytes(target), Bytes{2});
  // A dangling link: the file it would name is made.
  const std::string dangling = d.path + "/dangling.bin";
  ASSERT_EQ(::symlink("made.bin", dangling.c_str()), 0);
  DB::encodeFile(dangling, std::uint8_t(3));
  EXPECT_EQ(fileBytes(d.path + "/made.bin"), Bytes{3});
  EXPECT_EQ(entries(d.path), (std::vector<std::string>{"dangling.bin", "link.bin", "made.bin", "real.bin"}));
}

TEST(Binary, ModesComeFromTheOldFileOrTheUmaskWhichStaysAsItIs) {
  TempDir d;
  const mode_t old = ::umask(027);
  const std::string fresh = d.path + "/fresh.bin", kept = d.path + "/kept.bin";
  DB::encodeFile(fresh, std::uint8_t(1));
  EXPECT_EQ(modeOf(fresh), 0640u);
  writeBytes(kept, {9});
  ::chmod(kept.c_str(), 0604);
  DB::encodeFile(kept, std::uint8_t(1));
  EXPECT_EQ(modeOf(kept), 0604u);
  // Reading the umask by setting it would give other threads' new files the
  // wrong mode for a moment: encodeFile must never set it.
  umaskCalls = 0;
  for (int i = 0; i < 5; ++i) DB::encodeFile(d.path + "/f" + std::to_string(i), std::uint8_t(i));
  EXPECT_EQ(umaskCalls.load(), 0);
  ::umask(old);
}

TEST(Binary, AKilledWriterLeavesNoPartialFile) {
  TempDir d;
  const std::string p = d.path + "/big.bin";
  const std::vector<std::int64_t> big(std::size_t{4} << 20, 5);  // 32 MiB
  // Kills spread over the first two thirds of the time a whole write takes,
  // most of them once the bytes are encoded and the file is being written.
  const auto t0 = std::chrono::steady_clock::now();
  DB::encodeFile(p, big);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  ::unlink(p.c_str());
  for (int round = 0; round < 8; ++round) {
    // Not near the end: the last step (naming the file, then the rename) is
    // the one moment a kill may leave the named file behind.
    KernTest::killDuring([&] { DB::encodeFile(p, big); }, whole * (1 + round) / 12);
    // Whatever the moment of the kill: the target whole or absent, and nothing else.
    const auto left = entries(d.path);
    EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"big.bin"}) << left.size() << " entries";
    if (!left.empty()) {
      EXPECT_EQ(fileBytes(p).size(), big.size() * 8 + 8);
    }
  }
}
