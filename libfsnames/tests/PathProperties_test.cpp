// Properties of the path rules over random paths, the builds' agreement,
// and the 16-bit build's odd byte counts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KernTest.hpp"
#include "PathTest.hpp"

namespace {

using namespace PathTest;

// Draws a path of 0 to 12 characters, so the empty path turns up too. The generator comes in by
// reference and moves on with each draw, so one more or one fewer call shifts all the paths that
// follow under the same seed.
std::string randomPath(std::mt19937& g) {
  static const char alphabet[] = {'a', 'b', '.', '.', '/', '/', '\\', '\\', ':', 'C', 'c', ' ', '?', 'U', 'N', 'x', '"'};
  // Both ends of the range are included, so the last index is 17 - 1 = 16. A brace list of
  // characters has no closing NUL; with a string literal the same expression would let a NUL into
  // the paths.
  std::uniform_int_distribution<int> len(0, 12), pick(0, sizeof alphabet - 1);
  std::string p;
  for (int n = len(g); n > 0; --n) p.push_back(alphabet[pick(g)]);
  return p;
}

template <class R>
void checkProperties(std::mt19937& g) {
  for (int i = 0; i < 3000; ++i) {
    const std::string s = randomPath(g);
    const auto p = in<R>(s);
    // Names the path in the message of any check that fails in this round.
    SCOPED_TRACE("«" + s + "»");
    const auto parts = R::splitPath(p);
    const auto rejoined = R::joinPath(parts);
    // Under Windows a later component that starts with a letter drive wins.
    bool laterDrive = false;
    // Counting starts at 1 because a drive in the first component replaces nothing. Under Windows
    // «x/c:/y» has the drive «c:/» as a later component, and joining drops the «x/» before it, so
    // the round trip is not asked for there.
    for (std::size_t k = 1; k < parts.size(); ++k) laterDrive = laterDrive || R::hasDrive(parts[k]);
    if (!laterDrive) {
      EXPECT_EQ(out<R>(rejoined), s);
    }
    std::string concatenated;
    for (const auto& c : parts) concatenated += out<R>(c);
    // Unlike the join, plain concatenation must give the path back for each input, later drives
    // included: splitting may lose or change no character.
    EXPECT_EQ(concatenated, s);
    const auto [base, ext] = R::splitExtension(p);
    EXPECT_EQ(out<R>(base) + out<R>(ext), s);
    const auto [bases, exts] = R::splitExtensions(p);
    EXPECT_EQ(out<R>(bases) + out<R>(exts), s);
    const auto [drive, rest] = R::splitDrive(p);
    EXPECT_EQ(out<R>(drive) + out<R>(rest), s);
    EXPECT_TRUE(R::isValid(R::makeValid(p)));
    if (R::isValid(p)) {
      // A valid path has to come back from makeValid unchanged, not merely valid.
      EXPECT_EQ(R::makeValid(p), p);
      // Equality is that of equalFilePath, not of text: for «foo» the directory is «.», which
      // recombines to «./foo».
      EXPECT_TRUE(R::equalFilePath(R::combine(R::takeDirectory(p), R::takeFileName(p)), p));
    }
    EXPECT_TRUE(R::hasTrailingPathSeparator(R::addTrailingPathSeparator(p)));
    EXPECT_TRUE(R::equalFilePath(p, p));
    EXPECT_FALSE(out<R>(R::normalise(p)).empty());
  }
}

TEST(PathProperties, HoldOverRandomPathsInEveryBuild) {
  // One generator runs through the four calls, so each build gets paths of its own. Reordering the
  // calls hands the batches to other builds.
  std::mt19937 g(19);
  checkProperties<CharPosix>(g);
  checkProperties<BytePosix>(g);
  checkProperties<CharWindows>(g);
  checkProperties<UnitWindows>(g);
}

TEST(PathProperties, TheBuildsOfOneConventionAgreeOnAscii) {
  std::mt19937 g(7);
  for (int i = 0; i < 1500; ++i) {
    // A braced list is evaluated from left to right, so a[0] is always the path drawn first.
    const std::vector<std::string> a = {randomPath(g), randomPath(g)};
    for (const char* op : unaryOps) {
      // Builds are compared only within a convention, since POSIX and Windows rightly differ on
      // the same path.
      EXPECT_EQ(run<CharPosix>(op, {a[0]}), run<BytePosix>(op, {a[0]})) << op << " «" << a[0] << "»";
      EXPECT_EQ(run<CharWindows>(op, {a[0]}), run<UnitWindows>(op, {a[0]})) << op << " «" << a[0] << "»";
    }
    for (const char* op : binaryOps) {
      EXPECT_EQ(run<CharPosix>(op, a), run<BytePosix>(op, a)) << op << " «" << a[0] << "» «" << a[1] << "»";
      EXPECT_EQ(run<CharWindows>(op, a), run<UnitWindows>(op, a)) << op << " «" << a[0] << "» «" << a[1] << "»";
    }
  }
}

TEST(PathProperties, UnitsBeyondAsciiAreNoSeparatorsAndFoldOnlyInTheBasicPlane) {
  using W = UnitWindows;
  using WS = System::OsString::Internal::Types::WindowsString;
  // Lays each unit out as two bytes, low byte first: 0x012F becomes 2F 01.
  auto units = [](std::vector<std::uint16_t> us) {
    Data::ByteString::Short::MutableShort m(2 * us.size());
    for (std::size_t i = 0; i < us.size(); ++i) {
      m.data()[2 * i] = static_cast<std::uint8_t>(us[i]);
      m.data()[2 * i + 1] = static_cast<std::uint8_t>(us[i] >> 8);
    }
    return WS(m.freeze());
  };
  // 0x012F has the low byte of «/» but is a letter.
  EXPECT_EQ(W::splitPath(units({'a', 0x012F, 'b'})).size(), 1u);
  EXPECT_FALSE(W::isPathSeparator(System::OsString::Internal::Types::WindowsChar(0x012F)));
  // É and é fold together; a surrogate pair is left as it is.
  EXPECT_TRUE(W::equalFilePath(units({0xC9}), units({0xE9})));
  // The pairs stand for U+10400 and U+10428, a capital and its small letter. The unit build does
  // not fold them, while the character build below does, so the two Windows builds agree on ASCII
  // but not on all text.
  EXPECT_FALSE(W::equalFilePath(units({0xD801, 0xDC00}), units({0xD801, 0xDC28})));
  EXPECT_TRUE(CharWindows::equalFilePath(U"\U00010400", U"\U00010428"));
  // The full-width colon is no bad character.
  EXPECT_TRUE(W::isValid(units({'a', 0xFF1A})));
}

TEST(PathProperties, OddUnitStringsRaiseWhereTheirUnitsAreRead) {
  using W = UnitWindows;
  // Three bytes make one whole unit, «a», and leave a single byte over.
  const W::Str odd(Data::ByteString::Short::ShortByteString{'a', 0, 'b'});
  const W::Str empty;
  const std::string uneven = "Uneven number of bytes: 3. This is not a Word16 bytestream.";
  EXPECT_EQ(KernTest::errorText([&] { (void)W::hasTrailingPathSeparator(odd); }), uneven);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::addTrailingPathSeparator(odd); }), uneven);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::dropTrailingPathSeparator(odd); }), uneven);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::splitSearchPath(odd); }), uneven);
  // The first operand is well formed, so the error can only come from reading the extension.
  EXPECT_EQ(KernTest::errorText([&] { (void)W::addExtension(in<W>("a"), odd); }), uneven);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::isValid(odd); }), uneven);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::makeValid(odd); }), uneven);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::normalise(odd); }), uneven);
  EXPECT_FALSE(W::isValid(empty));
  EXPECT_EQ(out<W>(W::makeValid(empty)), "_");
  // combine reads its second operand first; an odd first operand is read
  // only when the two are joined.
  EXPECT_EQ(W::combine(odd, in<W>(R"(\y)")), in<W>(R"(\y)"));
  EXPECT_EQ(W::combine(odd, in<W>("C:y")), in<W>("C:y"));
  // An empty second operand hands back the first one unread, odd count and all.
  EXPECT_EQ(W::combine(odd, empty), odd);
  EXPECT_EQ(W::joinDrive(empty, odd), odd);
  EXPECT_EQ(KernTest::errorText([&] { (void)W::combine(odd, in<W>("x")); }), uneven);
  // Here the odd operand is the second, which combine reads even when the first is empty;
  // joinDrive above returns it unread.
  EXPECT_EQ(KernTest::errorText([&] { (void)W::combine(empty, odd); }), uneven);
}

TEST(PathProperties, ConstantsOfEachConvention) {
  using namespace System;
  EXPECT_EQ(FilePath::Posix::pathSeparators(), U"/");
  EXPECT_EQ(FilePath::Windows::pathSeparators(), U"\\/");
  EXPECT_EQ(FilePath::Windows::searchPathSeparator(), U';');
  EXPECT_TRUE(FilePath::Posix::isSearchPathSeparator(U':'));
  EXPECT_TRUE(FilePath::Windows::isExtSeparator(U'.'));
  const auto ws = OsPath::Windows::Internal::pathSeparators();
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0].value, 0x5C);
  EXPECT_EQ(ws[1].value, 0x2F);
  EXPECT_EQ(OsPath::Posix::Internal::pathSeparators().size(), 1u);
  const auto bad = FilePath::Windows::Rules::badElements();
  ASSERT_EQ(bad.size(), 23u);
  EXPECT_EQ(bad[4], U"CLOCK$");
  // Index 22 is the last of the 23 names.
  EXPECT_EQ(bad[22], U"LPT9");
}

TEST(PathProperties, SearchPathComesFromPath) {
  const char* old = std::getenv("PATH");
  // The text is copied because setenv may invalidate the pointer from getenv. After this, old
  // serves only to tell whether PATH was set.
  const std::string saved = old ? old : "";
  // The empty entry between the two colons becomes «.» under POSIX. Windows splits at «;», so it
  // sees a single entry.
  setenv("PATH", "/bin::/usr/bin", 1);
  EXPECT_EQ(System::FilePath::Posix::getSearchPath(), (std::vector<Kern::String>{U"/bin", U".", U"/usr/bin"}));
  EXPECT_EQ(System::FilePath::Windows::getSearchPath(), (std::vector<Kern::String>{U"/bin::/usr/bin"}));
  setenv("PATH", "/caf\xc3\xa9:/x\xff", 1);
  EXPECT_EQ(System::FilePath::Posix::getSearchPath(), (std::vector<Kern::String>{U"/caf\u00e9", U"/x\xDCFF"}));
  unsetenv("PATH");
  EXPECT_EQ(KernTest::errorText([] { (void)System::FilePath::Posix::getSearchPath(); }),
            "PATH: getEnv: does not exist (no environment variable)");
  // If PATH was unset at the start, the unsetenv above has already restored that state.
  if (old) setenv("PATH", saved.c_str(), 1);
}

}  // namespace
