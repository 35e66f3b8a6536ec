// Whole values to and from chunked strings and files.
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <Data/Binary.hpp>
#include <Kern/Exception.hpp>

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
