// The path and OS-string types to and from std::string and
// std::filesystem::path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <System/OsPath/Filesystem.hpp>

#include "KernTest.hpp"

namespace {

using namespace System::OsString::Internal::Types;
using Data::ByteString::Short::ShortByteString;
namespace fs = std::filesystem;
namespace SP = System::OsString::Posix;
namespace SW = System::OsString::Windows;
namespace OP = System::OsPath;

// In C++20 a u8 literal has type char8_t and doesn't convert to std::string; its bytes may be read
// through a char pointer. The length is found by the first NUL, so texts with an embedded NUL
// can't go through here.
std::string u8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

TEST(StdPosixStrings, HoldTheVeryBytesBothWays) {
  // The explicit length 3 keeps the NUL inside "a\0b", which would otherwise end the string after
  // one byte. The fourth text isn't UTF-8, so a conversion that decoded on the way would change
  // it.
  const std::string texts[] = {"", "/usr/bin", std::string("a\0b", 3), "\xFF\xFE/x\x80", u8(u8"caf\u00E9/\U0001F600")};
  for (const std::string& bytes : texts) {
    const PosixString p(ShortByteString{std::string_view(bytes)});
    const OsPath o(p);
    EXPECT_EQ(SP::toStdString(p), bytes);
    EXPECT_EQ(SP::fromStdString(bytes), p);
    EXPECT_EQ(OP::toStdString(o), bytes);
    EXPECT_EQ(OP::fromStdString(bytes), o);
    EXPECT_EQ(SP::toFilesystemPath(p).native(), bytes);
    EXPECT_EQ(OP::toFilesystemPath(o).native(), bytes);
    EXPECT_EQ(SP::fromFilesystemPath(fs::path(bytes)), p);
    EXPECT_EQ(OP::fromFilesystemPath(fs::path(bytes)), o);
  }
  EXPECT_TRUE(OP::toFilesystemPath(OsPath()).empty());
  // A path the standard library joined is the path the rules join.
  using namespace System::OsPath::Literals;
  EXPECT_EQ(OP::fromFilesystemPath(fs::path("usr") / "lib" / "x.so"), OP::combine(OP::combine("usr"_osp, "lib"_osp), "x.so"_osp));
  EXPECT_EQ(OP::toFilesystemPath(OP::replaceExtension("a/b.txt"_osp, ".md"_osp)), fs::path("a/b.md"));
}

TEST(StdWindowsStrings, AreUtf8Text) {
  const std::string text = u8(u8"C:\\dir\\caf\u00E9 \U0001F600");
  const WindowsString w = SW::fromStdString(text);
  EXPECT_EQ(w, SW::encodeFS(Kern::fromUtf8(text)));
  EXPECT_EQ(SW::toStdString(w), text);
  // native() is compared as a std::string of UTF-8, which holds where the library's paths are made
  // of char; backslashes are ordinary characters there.
  EXPECT_EQ(SW::toFilesystemPath(w).native(), text);
  EXPECT_EQ(SW::fromFilesystemPath(fs::path(text)), w);
  // An unpaired surrogate and ill-formed UTF-8 become U+FFFD.
  EXPECT_EQ(SW::toStdString(SW::pack({WindowsChar(0xD800), WindowsChar('a')})), u8(u8"\uFFFDa"));
  // The literal is written in two pieces because a hex escape takes every hex digit that follows:
  // "\xFFb" would be read as one escape.
  EXPECT_EQ(SW::fromStdString("a\xFF" "b"), SW::pack({WindowsChar('a'), WindowsChar(0xFFFD), WindowsChar('b')}));
  EXPECT_EQ(SW::toStdString(WindowsString()), "");
  EXPECT_EQ(KernTest::errorText([] { (void)SW::toStdString(WindowsString(ShortByteString{0x41, 0, 0x42})); }),
            "Uneven number of bytes: 3. This is not a Word16 bytestream.");
}

TEST(StdCharacterPaths, GoThroughTheFileSystemEncoding) {
  namespace FP = System::FilePath::Posix;
  namespace FW = System::FilePath::Windows;
  EXPECT_EQ(FP::toFilesystemPath(U"dir/caf\u00E9").native(), u8(u8"dir/caf\u00E9"));
  EXPECT_EQ(FP::fromFilesystemPath(fs::path(u8(u8"dir/caf\u00E9"))), U"dir/caf\u00E9");
  // Bytes that are not UTF-8 come back as they were.
  const fs::path raw("a\xFF\xC3/b");
  // 0xFF never occurs in UTF-8, and 0xC3 needs a continuation byte but meets "/". The character
  // form must therefore carry both bytes in a way that encoding can undo.
  EXPECT_EQ(FP::toFilesystemPath(FP::fromFilesystemPath(raw)), raw);
  EXPECT_TRUE(FP::toFilesystemPath(U"").empty());
  // The Windows character path is written out as UTF-8 too, with its backslashes kept.
  EXPECT_EQ(FW::toFilesystemPath(U"C:\\x\u00E9").native(), u8(u8"C:\\x\u00E9"));
  EXPECT_EQ(FW::fromFilesystemPath(fs::path(u8(u8"C:\\x\u00E9"))), U"C:\\x\u00E9");
}

}  // namespace
