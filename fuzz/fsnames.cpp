// OS strings from outside: the unit codecs and the file-system decoding on
// arbitrary bytes, and the path rules on arbitrary byte and unit strings.
// Decoding with the total UTF-16LE codec and encoding again gives the bytes
// back; the round-trip file-system encoding gives any bytes back; splitting
// a path and joining the pieces gives it back; makeValid gives a valid path;
// an odd unit string fails only with the unevenness error.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <Kern/Exception.hpp>
#include <System/OsPath/Encoding/Internal.hpp>
#include <System/OsPath/Posix/Internal.hpp>
#include <System/OsPath/Windows/Internal.hpp>

namespace {

namespace E = System::OsPath::Encoding::Internal;
using Data::ByteString::Short::ShortByteString;
using System::OsString::Internal::Types::PosixString;
using System::OsString::Internal::Types::WindowsString;

void check(bool ok) {
  if (!ok) std::abort();
}

template <class R, class Str>
void pathRules(const Str& p) {
  const auto parts = R::splitPath(p);
  Str joined;
  for (const Str& c : parts) joined = joined + c;
  check(joined == p);
  const auto [a, b] = R::splitExtension(p);
  check(a + b == p);
  const auto [d, r] = R::splitDrive(p);
  check(d + r == p);
  check(R::isValid(R::makeValid(p)));
  check(R::equalFilePath(p, p));
  (void)R::normalise(p);
  (void)R::makeRelative(d, p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ShortByteString bytes(std::span<const std::uint8_t>(data, size));
  if (size % 2 == 0) {
    const auto text = E::decodeWithTE(E::utf16le_b(), bytes);
    check(text.isRight());
    check(E::encodeWithTE(E::utf16le_b(), text.fromRight()).fromRight() == bytes);
    const auto ucs = E::decodeWithTE(E::ucs2le(), bytes);
    check(ucs.isRight() && ucs.fromRight().size() == size / 2);
    pathRules<System::OsPath::Windows::Internal::Rules>(WindowsString(bytes));
  } else {
    check(E::decodeWithTE(E::utf16le_b(), bytes).isLeft());
    try {
      pathRules<System::OsPath::Windows::Internal::Rules>(WindowsString(bytes));
    } catch (const Kern::ErrorCall& e) {
      check(std::strncmp(e.what(), "Uneven number of bytes: ", 24) == 0);
    }
  }
  const PosixString posix(bytes);
  // Bytes below 0x80 that do not decode have no escape: those fail, loudly.
  try {
    check(E::encodeWithBasePosix(E::decodeWithBasePosix(posix)) == posix);
  } catch (const Kern::IOError&) {
  }
  (void)E::decodeWithTE(Kern::TextCodec::utf8(), bytes);
  pathRules<System::OsPath::Posix::Internal::Rules>(posix);
  return 0;
}
