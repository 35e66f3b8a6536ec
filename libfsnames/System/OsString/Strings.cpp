// The POSIX and Windows string operations.
#include <System/OsString/Posix.hpp>
#include <System/OsString/Windows.hpp>

#include <Kern/Char.hpp>
#include <Kern/Show.hpp>
#include <System/OsPath/Data/ByteString/Short.hpp>

namespace System::OsString {

namespace Enc = OsPath::Encoding::Internal;
using Enc::EncodingException;
using ::Data::ByteString::Short::ShortByteString;

namespace {
// Puts the string type S around encoded bytes and passes a failure on unchanged. The bytes are not
// checked against S: UTF-8 used as the codec for a WindowsString turns "abc" into three bytes,
// which is no whole number of units.
template <class S>
Kern::Either<EncodingException, S> wrapped(Kern::Either<EncodingException, ShortByteString> r) {
  if (r.isLeft()) return Kern::Left(r.fromLeft());
  return Kern::Right(S(r.fromRight()));
}
// Runs the real encoder and drops its bytes, so the text returned is exactly the what() of the
// exception that encodeWith would give for the same codec and input.
std::optional<std::string> encodeMessage(const Kern::TextCodec::TextEncoding& e, Kern::StringView text) {
  auto r = Enc::encodeWithTE(e, text);
  if (r.isLeft()) return std::string(r.fromLeft().what());
  return std::nullopt;
}
}  // namespace

Kern::Either<EncodingException, Posix::PosixString> Posix::encodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                      Kern::StringView s) {
  return wrapped<PosixString>(Enc::encodeWithTE(e, s));
}
Kern::Either<EncodingException, Kern::String> Posix::decodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                const PosixString& s) {
  return Enc::decodeWithTE(e, s.getPosixString());
}
// Unlike encodeWith, this returns a bare value, so a failure cannot come back as a Left and is
// raised instead.
Posix::PosixString Posix::encodeFS(Kern::StringView s) { return Enc::encodeWithBasePosix(s); }
Kern::String Posix::decodeFS(const PosixString& s) { return Enc::decodeWithBasePosix(s); }
std::string Posix::toStdString(const PosixString& s) { return std::string(s.getPosixString().chars()); }
Posix::PosixString Posix::fromStdString(std::string_view bytes) { return PosixString(ShortByteString(bytes)); }
Posix::PosixString Posix::pack(const std::vector<PosixChar>& cs) {
  ::Data::ByteString::Short::MutableShort m(cs.size());
  // The buffer has exactly one byte per character, and it must be filled before freeze turns it
  // into the string's storage.
  for (std::size_t i = 0; i < cs.size(); ++i) m.data()[i] = cs[i].value;
  return PosixString(m.freeze());
}
std::vector<Posix::PosixChar> Posix::unpack(const PosixString& s) {
  std::vector<PosixChar> out;
  out.reserve(s.getPosixString().size());
  for (std::uint8_t b : s.getPosixString()) out.emplace_back(b);
  return out;
}
std::optional<std::string> Posix::pstrMessage(Kern::StringView text) {
  return encodeMessage(Kern::TextCodec::utf8(), text);
}

Kern::Either<EncodingException, Windows::WindowsString> Windows::encodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                            Kern::StringView s) {
  return wrapped<WindowsString>(Enc::encodeWithTE(e, s));
}
Kern::Either<EncodingException, Kern::String> Windows::decodeWith(const Kern::TextCodec::TextEncoding& e,
                                                                  const WindowsString& s) {
  return Enc::decodeWithTE(e, s.getWindowsString());
}
Windows::WindowsString Windows::encodeFS(Kern::StringView s) { return Enc::encodeWithBaseWindows(s); }
Kern::String Windows::decodeFS(const WindowsString& s) { return Enc::decodeWithBaseWindows(s); }
std::string Windows::toStdString(const WindowsString& s) { return Kern::toUtf8(decodeFS(s)); }
Windows::WindowsString Windows::fromStdString(std::string_view utf8) { return encodeFS(Kern::fromUtf8(utf8)); }
// The decoding serves only as a check: its text is dropped and the bytes are kept as given.
// UCS-2LE reads each unit alone, so the lone surrogate 00 D8 passes, while the three bytes 01 02
// 03 end in half a unit and give a Left.
Kern::Either<EncodingException, Windows::WindowsString> Windows::fromBytesEither(
    const ::Data::ByteString::ByteString& b) {
  WindowsString w{ShortByteString(b.bytes())};
  auto r = decodeWith(Enc::ucs2le(), w);
  if (r.isLeft()) return Kern::Left(r.fromLeft());
  return Kern::Right(std::move(w));
}
Windows::WindowsString Windows::pack(const std::vector<WindowsChar>& cs) {
  // WindowsChar values are reduced to plain 16-bit units because packWord16 works on those; no
  // surrogate pairing is checked here.
  std::vector<std::uint16_t> units;
  units.reserve(cs.size());
  for (WindowsChar c : cs) units.push_back(c.value);
  return WindowsString(OsPath::Data::ByteString::Short::packWord16(units));
}
std::vector<Windows::WindowsChar> Windows::unpack(const WindowsString& s) {
  std::vector<WindowsChar> out;
  for (std::uint16_t u : OsPath::Data::ByteString::Short::unpackWord16(s.getWindowsString())) out.emplace_back(u);
  return out;
}
// Uses strict UTF-16LE, so a lone surrogate gives a message. A name such as CON gives none, since
// no path rule is applied.
std::optional<std::string> Windows::pstrMessage(Kern::StringView text) {
  return encodeMessage(Kern::TextCodec::utf16le(), text);
}
// Takes the units that the Windows literal computed while compiling and stores them as bytes.
Windows::WindowsString Windows::detail::fromUnits(const char16_t* units, std::size_t n) {
  ::Data::ByteString::Short::MutableShort m(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    // Low byte first, by arithmetic and not by copying memory, so the result does not depend on
    // the byte order of the machine: 0xD83D becomes 3D D8.
    m.data()[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
    m.data()[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
  }
  return WindowsString(m.freeze());
}

}  // namespace System::OsString
