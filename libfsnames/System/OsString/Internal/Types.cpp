/*
 * Joins, repeats and prints the three string types through one set of templates over their stored
 * bytes. bytesOf strips the wrapper, ShortByteString's concat joins the parts, and make wraps the
 * result again, so no unit or encoding is looked at on that path. Printing goes through
 * Kern::showTo instead, and the Show specialisation for WindowsString comes back here to
 * showWindows.
 */
#include <System/OsString/Internal/Types.hpp>

#include <ostream>

#include <Kern/Exception.hpp>

#include <System/OsPath/Data/ByteString/Short.hpp>

namespace System::OsString::Internal::Types {

namespace {
const ShortByteString& bytesOf(const PosixString& s) noexcept { return s.getPosixString(); }
const ShortByteString& bytesOf(const WindowsString& s) noexcept { return s.getWindowsString(); }
const ShortByteString& bytesOf(const OsString& s) noexcept { return s.getOsString().getPosixString(); }
// OsString needs its own branch: its constructor takes a PosixString, so the bytes are wrapped
// twice.
template <class T>
T make(ShortByteString b) {
  if constexpr (std::is_same_v<T, OsString>)
    return OsString(PosixString(std::move(b)));
  else
    return T(std::move(b));
}
// T cannot be deduced from Range, so callers name it; the elements are left unchanged.
template <class T, class Range>
T concatOf(const Range& xs) {
  std::vector<ShortByteString> parts;
  for (const T& x : xs) parts.push_back(bytesOf(x));
  return make<T>(::Data::ByteString::Short::concat(parts));
}
template <class T>
T repeated(std::int64_t n, const T& x) {
  // Zero is refused too, not answered with an empty string. The test precedes the cast below,
  // which would turn -1 into a huge unsigned count.
  if (n < 1) Kern::error("stimes: positive multiplier expected");
  const std::vector<ShortByteString> parts(static_cast<std::size_t>(n), bytesOf(x));
  return make<T>(::Data::ByteString::Short::concat(parts));
}
}  // namespace

PosixString mconcat(std::span<const PosixString> xs) { return concatOf<PosixString>(xs); }
WindowsString mconcat(std::span<const WindowsString> xs) { return concatOf<WindowsString>(xs); }
OsString mconcat(std::span<const OsString> xs) { return concatOf<OsString>(xs); }
PosixString sconcat(const Kern::NonEmpty<PosixString>& xs) { return concatOf<PosixString>(xs); }
WindowsString sconcat(const Kern::NonEmpty<WindowsString>& xs) { return concatOf<WindowsString>(xs); }
OsString sconcat(const Kern::NonEmpty<OsString>& xs) { return concatOf<OsString>(xs); }
PosixString stimes(std::int64_t n, const PosixString& x) { return repeated(n, x); }
WindowsString stimes(std::int64_t n, const WindowsString& x) { return repeated(n, x); }
OsString stimes(std::int64_t n, const OsString& x) { return repeated(n, x); }

void detail::showWindows(const ShortByteString& s, Kern::String& out) {
  out.push_back(U'"');
  ::System::OsPath::Data::ByteString::Short::assertEven(s);
  Kern::String chars(s.size() / 2, U'\0');
  // i counts units while unitAt is given a byte offset, hence 2 * i. The bytes 3D D8 00 DE give
  // two characters, 0xD83D and 0xDE00; the surrogate pair is not joined.
  for (std::size_t i = 0; i < chars.size(); ++i) chars[i] = ::System::OsPath::Data::ByteString::Short::unitAt(s, 2 * i);
  Kern::showLitString(chars, out);
  out.push_back(U'"');
}

std::ostream& operator<<(std::ostream& os, const PosixString& s) { return Kern::showTo(os, s); }
std::ostream& operator<<(std::ostream& os, const WindowsString& s) { return Kern::showTo(os, s); }
std::ostream& operator<<(std::ostream& os, const OsString& s) { return Kern::showTo(os, s); }
std::ostream& operator<<(std::ostream& os, PosixChar c) { return Kern::showTo(os, c); }
std::ostream& operator<<(std::ostream& os, WindowsChar c) { return Kern::showTo(os, c); }
std::ostream& operator<<(std::ostream& os, OsChar c) { return Kern::showTo(os, c); }

}  // namespace System::OsString::Internal::Types
