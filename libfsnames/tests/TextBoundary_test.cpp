// Text at the boundary: paths and texts to encode taken as UTF-8, character
// results printed with << as UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>
#include <System/OsPath.hpp>
#include <System/OsString.hpp>
#include <System/OsString/Windows.hpp>

#include "KernTest.hpp"

namespace {

using KernTest::printed;
using Data::ByteString::Short::ShortByteString;
using System::OsString::Internal::Types::PosixString;
namespace FP = System::FilePath::Posix;
namespace FW = System::FilePath::Windows;

TEST(TextBoundary, CharacterPathsTakeAndPrintUtf8) {
  EXPECT_EQ(printed(FW::normalise("c:/x//y")), "C:\\x\\y");
  EXPECT_EQ(printed(FP::combine("d\u00e9j\u00e0", std::string("vu.txt"))), "d\u00e9j\u00e0/vu.txt");
  EXPECT_EQ(printed(FP::joinPath({"a", "b", "c"})), "a/b/c");
  EXPECT_EQ(printed(FP::takeExtension(std::string_view("archive.tar.gz"))), ".gz");
  EXPECT_EQ(printed(FP::splitExtensions("archive.tar.gz").second), ".tar.gz");
  EXPECT_TRUE(FW::isValid("C:\\ok"));
  EXPECT_FALSE(FW::isValid("C:\\no?"));
}

TEST(TextBoundary, OsStringsEncodeUtf8Text) {
  const PosixString cafe(ShortByteString{0x63, 0x61, 0x66, 0xC3, 0xA9});
  EXPECT_EQ(System::OsString::Posix::encodeFS("caf\u00e9"), cafe);
  EXPECT_EQ(System::OsString::Posix::encodeUtf<Kern::MaybeF>(std::string("caf\u00e9"))(), cafe);
  EXPECT_EQ(System::OsString::encodeFS(std::string_view("caf\u00e9")).getOsString(), cafe);
  EXPECT_EQ(printed(System::OsString::Posix::decodeFS(cafe)), "caf\u00e9");
  EXPECT_EQ(System::OsString::Windows::encodeFS("\u00e9").getWindowsString(), (ShortByteString{0xE9, 0x00}));
  EXPECT_EQ(System::OsPath::ospMessage("ok"), std::nullopt);
}

// An ill-formed byte becomes U+FFFD before encoding: its UTF-8 bytes, never
// the raw byte (raw bytes go through fromBytes).
TEST(TextBoundary, IllFormedUtf8IsReplacedBeforeEncoding) {
  EXPECT_EQ(System::OsString::Posix::encodeFS("a\xFF"), PosixString(ShortByteString{0x61, 0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(printed(FP::takeFileName("dir/\xC0\xAF")), "\uFFFD\uFFFD");
}

}  // namespace
