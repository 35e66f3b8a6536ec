// The OS string types, their operations in any throwing context, and the
// literals.
#include <gtest/gtest.h>

#include <vector>

#include <Control/Monad/Catch.hpp>
#include <System/OsPath.hpp>
#include <System/OsPath/Windows.hpp>
#include <System/OsString.hpp>
#include <System/OsString/Windows.hpp>

#include "KernTest.hpp"

namespace {

using namespace System::OsString::Internal::Types;
using Data::ByteString::Short::ShortByteString;
namespace SP = System::OsString::Posix;
namespace SW = System::OsString::Windows;
using Kern::Layers::IO;

// The expected text when three bytes are read as 16-bit units; several tests below compare with it
// in full.
const std::string uneven3 = "Uneven number of bytes: 3. This is not a Word16 bytestream.";

TEST(OsStrings, OrderIsByStoredBytes) {
  // Each neighbour pins one rule: the empty string comes first, a prefix comes before its
  // extension, and bytes compare unsigned, since a signed comparison would put 0xFF before 0x7F.
  const std::vector<OsString> ascending = {OsString(), OsString(PosixString(ShortByteString{0x61})),
                                           OsString(PosixString(ShortByteString{0x61, 0x62})),
                                           OsString(PosixString(ShortByteString{0x7F})),
                                           OsString(PosixString(ShortByteString{0xFF}))};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) EXPECT_LT(ascending[i], ascending[i + 1]);
  // The unit 0x0100 (bytes 00 01) sorts before 0x00FF (bytes FF 00).
  EXPECT_LT(SW::pack({WindowsChar(0x0100)}), SW::pack({WindowsChar(0x00FF)}));
  // Single characters compare by value, so the order is the reverse of the one that the same units
  // have as strings.
  EXPECT_LT(WindowsChar(0x00FF), WindowsChar(0x0100));
  // Joining no strings gives the empty string, whereas stimes below has no result for a multiplier
  // of zero and raises.
  EXPECT_EQ(OsString(), mconcat(std::vector<OsString>{}));
  EXPECT_EQ(stimes(3, OsString(PosixString(ShortByteString{'a'}))), OsString(PosixString(ShortByteString("aaa"))));
  EXPECT_EQ(KernTest::errorText([] { (void)stimes(0, OsString()); }), "stimes: positive multiplier expected");
  const PosixString ab(ShortByteString("ab"));
  // The empty string in the middle adds nothing, so the join is just "ab" twice.
  EXPECT_EQ(sconcat(Kern::NonEmpty<PosixString>{ab, {PosixString(), ab}}), PosixString(ShortByteString("abab")));
  EXPECT_EQ(stimes(2, SW::pack({WindowsChar(1)})), SW::pack({WindowsChar(1), WindowsChar(1)}));
}

TEST(OsStrings, TextForms) {
  EXPECT_EQ(KernTest::shown(OsString()), "\"\"");
  EXPECT_EQ(KernTest::shown(PosixString(ShortByteString("foo"))), "\"foo\"");
  // Strings are shown by their stored values and not decoded; what is not plain ASCII becomes a
  // decimal escape, so 0xE9 reads \233.
  EXPECT_EQ(KernTest::shown(PosixString(ShortByteString{0xE9})), "\"\\233\"");
  // The pair is not joined into one character: D83D is 55357 and DE00 is 56832.
  EXPECT_EQ(KernTest::shown(SW::pack({WindowsChar(0xD83D), WindowsChar(0xDE00)})), "\"\\55357\\56832\"");
  // Even showing a Windows string needs whole units, so an odd byte count raises here too.
  EXPECT_EQ(KernTest::errorText([] { (void)KernTest::shown(WindowsString(ShortByteString{1, 2, 3})); }), uneven3);
  // A single character is shown as its number, without quotes: the slash is 47.
  EXPECT_EQ(KernTest::shown(PosixChar('/')), "47");
  EXPECT_EQ(KernTest::shown(WindowsChar('\\')), "92");
  EXPECT_EQ(KernTest::shown(std::vector<OsChar>{OsChar(PosixChar(1)), OsChar(PosixChar(2))}), "[1,2]");
}

TEST(OsStrings, CharactersAndLists) {
  // Only the low eight bits are kept: 0x20AC becomes 0xAC. The next check shows that the way back
  // gives U+00AC and not the euro sign.
  EXPECT_EQ(System::OsString::unsafeFromChar(U'\u20AC'), OsChar(PosixChar(0xAC)));
  EXPECT_EQ(System::OsString::toChar(OsChar(PosixChar(0xAC))), U'\u00AC');
  EXPECT_EQ(SP::unsafeFromChar(U'\u0141').value, 0x41);
  // Windows keeps the low sixteen bits, so 0x1F600 becomes 0xF600, an ordinary unit and not half
  // of a surrogate pair.
  EXPECT_EQ(SW::unsafeFromChar(U'\U0001F600').value, 0xF600);
  EXPECT_EQ(SW::toChar(WindowsChar(0xF600)), U'\uF600');
  // Zero and 0xFF are included because packing must neither stop at a zero nor decode anything.
  const std::vector<PosixChar> bytes = {PosixChar(0), PosixChar(0xFF), PosixChar('a')};
  EXPECT_EQ(SP::unpack(SP::pack(bytes)), bytes);
  const std::vector<WindowsChar> units = {WindowsChar(0xD800), WindowsChar('a')};
  EXPECT_EQ(SW::unpack(SW::pack(units)), units);
  EXPECT_EQ(SW::pack(units).getWindowsString(), (ShortByteString{0x00, 0xD8, 'a', 0}));
  EXPECT_EQ(KernTest::errorText([] { (void)SW::unpack(WindowsString(ShortByteString{1, 2, 3})); }), uneven3);
  const std::vector<OsChar> os = {OsChar(PosixChar('x'))};
  EXPECT_EQ(System::OsString::unpack(System::OsString::pack(os)), os);
}

TEST(OsStrings, ConversionsRaiseInTheCallersContext) {
  // The template argument picks the context and the call only builds an action; the empty
  // parentheses at the end run it.
  EXPECT_EQ(System::OsString::encodeUtf<IO>(U"\u00e9")(), OsString(PosixString(ShortByteString{0xC3, 0xA9})));
  EXPECT_EQ(System::OsString::decodeUtf<IO>(OsString(PosixString(ShortByteString{0xC3, 0xA9})))(), U"\u00e9");
  EXPECT_EQ(SP::encodeUtf<IO>(U"")(), PosixString());
  // In the Maybe context the same failure becomes an empty result, and nothing is thrown.
  EXPECT_FALSE(System::OsString::encodeUtf<Kern::MaybeF>(U"a\xD800")());
  try {
    (void)System::OsString::encodeUtf<IO>(U"a\xD800")();
    // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE();
  } catch (const SP::EncodingException& e) {
    EXPECT_FALSE(e.byte());
    EXPECT_EQ(std::string(e.what()).rfind("Cannot decode input: ", 0), 0u);
  }
  const auto left = SP::encodeWith(Kern::TextCodec::utf8(), U"\xD800");
  ASSERT_TRUE(left.isLeft());
  // Three kinds of malformed UTF-8: a byte that never occurs in it, an overlong form of zero, and
  // a three-byte sequence cut short after two.
  for (const ShortByteString& bad : {ShortByteString{0xFF}, ShortByteString{0xC0, 0x80}, ShortByteString{0xE2, 0x82}}) {
    EXPECT_FALSE(SP::decodeUtf<Kern::MaybeF>(PosixString(bad))());
    EXPECT_TRUE(SP::decodeWith(Kern::TextCodec::utf8(), PosixString(bad)).isLeft());
  }
  // decodeUtf is strict UTF-16LE, so it refuses the lone surrogate that pack stores without
  // complaint.
  EXPECT_NE(KernTest::errorText([] { (void)SW::decodeUtf<IO>(SW::pack({WindowsChar(0xD800)}))(); }), "");
  EXPECT_EQ(SW::encodeUtf<IO>(U"\U0001F600")().getWindowsString(), (ShortByteString{0x3D, 0xD8, 0x00, 0xDE}));
  // fromBytes: POSIX takes any bytes; Windows wants whole units.
  const Data::ByteString::ByteString ff{0xFF, 0xFE};
  EXPECT_EQ(System::OsString::fromBytes<IO>(ff)(), OsString(PosixString(ShortByteString{0xFF, 0xFE})));
  // One whole unit is enough even if it is a lone surrogate, because the check decodes as UCS-2LE
  // and not as UTF-16LE.
  EXPECT_EQ(SW::fromBytes<IO>(Data::ByteString::ByteString{0x00, 0xD8})().getWindowsString(),
            (ShortByteString{0x00, 0xD8}));
  EXPECT_FALSE(SW::fromBytes<Kern::MaybeF>(Data::ByteString::ByteString{1, 2, 3})());
  // A byte-oriented codec can leave an odd Windows string, which unpack refuses.
  const auto oddw = SW::encodeWith(Kern::TextCodec::utf8(), U"abc");
  // UTF-8 writes one byte for each of the three letters, and encodeWith does not check the count.
  ASSERT_TRUE(oddw.isRight());
  EXPECT_EQ(KernTest::errorText([&] { (void)SW::unpack(oddw.fromRight()); }), uneven3);
  // The platform's Windows codec is never looked at.
  EXPECT_EQ(System::OsString::encodeWith(Kern::TextCodec::utf8(), Kern::TextCodec::utf16le(), U"\u00e9").fromRight(),
            System::OsString::encodeWith(Kern::TextCodec::utf8(), Kern::TextCodec::utf8(), U"\u00e9").fromRight());
  EXPECT_EQ(System::OsString::decodeFS(System::OsString::encodeFS(U"a\u00e9")), U"a\u00e9");
}

TEST(OsStrings, LiteralsAndTheirRefusals) {
  using namespace System::OsString::Literals;
  // The string literals accept the empty text, which the path literals refuse.
  EXPECT_TRUE(""_osstr.getOsString().getPosixString().empty());
  // The zero is part of the literal's text. The expected value needs the explicit length 3, as a
  // string_view built from the pointer alone would end at the zero.
  EXPECT_EQ("a\0b"_osstr.getOsString().getPosixString(), ShortByteString(std::string_view("a\0b", 3)));
  // Called by its full name, which picks the Windows operator without bringing its namespace into
  // scope. The text is the letter and one zero; the terminator is not counted, so two units or
  // four bytes result.
  EXPECT_EQ(System::OsString::Windows::operator""_pstr<"a\0">().getWindowsString(), (ShortByteString{'a', 0, 0, 0}));
  {
    using namespace System::OsPath::Literals;
    EXPECT_EQ("\u00e9"_osp, OsString(PosixString(ShortByteString{0xC3, 0xA9})));
    // Colon, backslash and question mark are ordinary characters under the POSIX rules, so this
    // path literal compiles.
    EXPECT_EQ(R"(/a:b\?)"_osp.getOsString().getPosixString(), ShortByteString(std::string_view(R"(/a:b\?)")));
  }
  {
    using namespace System::OsPath::Windows::Literals;
    // Each character takes one unit, so every ASCII byte is followed by a zero.
    EXPECT_EQ(R"(C:\dir)"_pstr.getWindowsString(),
              (ShortByteString{'C', 0, ':', 0, '\\', 0, 'd', 0, 'i', 0, 'r', 0}));
  }
  EXPECT_EQ(System::OsPath::ospMessage(U""), "filepath not valid: \"\"");
  // The length 3 keeps the zero in the text; the message shows it as \NUL.
  EXPECT_EQ(System::OsPath::ospMessage(Kern::String(U"a\0b", 3)), "filepath not valid: \"a\\NULb\"");
  EXPECT_EQ(System::OsPath::ospMessage(U"/a:b\\?"), std::nullopt);
  // CON is a reserved device name on Windows, so it is refused although each of its letters is
  // allowed.
  EXPECT_EQ(System::OsPath::Windows::pstrMessage(U"CON"), "filepath not valid: \"CON\"");
  EXPECT_EQ(System::OsPath::Windows::pstrMessage(U"a?"), "filepath not valid: \"a?\"");
  EXPECT_EQ(System::OsPath::Windows::pstrMessage(U"C:\\dir"), std::nullopt);
  // Surrogates cannot be encoded, so all four functions report a decoding failure; for the path
  // functions this comes in place of the validity message.
  for (auto message : {System::OsPath::ospMessage(U"\xD800"), System::OsPath::Windows::pstrMessage(U"\xDC00"),
                       System::OsString::osstrMessage(U"\xD800"), SW::pstrMessage(U"\xD800")}) {
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(message);
    EXPECT_EQ(message->rfind("Cannot decode input: ", 0), 0u);
  }
  // The string literals check no validity.
  EXPECT_EQ(System::OsString::osstrMessage(U""), std::nullopt);
  // The same text that the Windows path function refused above passes here.
  EXPECT_EQ(SW::pstrMessage(U"CON"), std::nullopt);
  EXPECT_EQ(System::OsString::Literal::illegalType, "illegal QuasiQuote (allowed as expression only, used as a type)");
  // The literal's check is the very rule set, evaluated while compiling.
  static_assert(!System::FilePath::detail::Core<System::FilePath::detail::WindowsConv, char16_t>::valid(
      u"nul .txt", System::OsString::Literal::asciiUpper<char16_t>));
  // A space before the name makes it differ from the device name, so this is valid; a space after
  // it, as in the case above, does not help.
  static_assert(System::FilePath::detail::Core<System::FilePath::detail::WindowsConv, char16_t>::valid(
      u" nul.txt", System::OsString::Literal::asciiUpper<char16_t>));
  // These bytes have the right shape for a three-byte sequence but yield 0xD800, so it is the
  // surrogate test in eachCodePoint that refuses them.
  static_assert(!System::OsString::Literal::eachCodePoint("\xED\xA0\x80", [](char32_t) {}));
}

TEST(OsStrings, PlatformPathsAreThePosixRulesOnOsPath) {
  using namespace System::OsPath::Literals;
  namespace P = System::OsPath;
  EXPECT_EQ(P::pathSeparators().size(), 1u);
  EXPECT_EQ(P::pathSeparators()[0], OsChar(PosixChar('/')));
  // The operator puts in the separator that neither operand has.
  EXPECT_EQ("/usr"_osp / "bin"_osp, "/usr/bin"_osp);
  EXPECT_EQ(P::joinPath({}), OsPath());
  EXPECT_EQ(P::joinPath({"a"_osp}), "a"_osp);
  // The directory part keeps its trailing slash, so the two parts put together give the path
  // again.
  EXPECT_EQ(P::splitFileName("/x/y.txt"_osp), std::pair("/x/"_osp, "y.txt"_osp));
  // Compares with the Posix module's answer rather than a fixed value, so the two must agree
  // whatever that rule says.
  EXPECT_EQ(P::isValid(OsPath()), System::OsPath::Posix::isValid(PosixString()));
  const auto ws = System::OsPath::Windows::pathSeparators();
  // Must stop the test on a wrong size, because the next line indexes the list.
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0], WindowsChar('\\'));
}

}  // namespace
