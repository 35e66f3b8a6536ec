#include <System/OsString/Internal/Types.hpp>

#include <ostream>

#include <Kern/Exception.hpp>

#include <System/OsPath/Data/ByteString/Short.hpp>

namespace System::OsString::Internal::Types {

namespace {
template <class T>
std::vector<ShortByteString> partsOf(std::span<const T> xs, const ShortByteString& (*get)(const T&)) {
  std::vector<ShortByteString> parts;
  parts.reserve(xs.size());
  for (const T& x : xs) parts.push_back(get(x));
  return parts;
}
}  // namespace

PosixString mconcat(std::span<const PosixString> xs) {
  return PosixString(::Data::ByteString::Short::concat(partsOf<PosixString>(xs, &unPS)));
}
WindowsString mconcat(std::span<const WindowsString> xs) {
  return WindowsString(::Data::ByteString::Short::concat(partsOf<WindowsString>(xs, &unWS)));
}
OsString mconcat(std::span<const OsString> xs) {
  std::vector<ShortByteString> parts;
  for (const OsString& x : xs) parts.push_back(x.getOsString().getPosixString());
  return OsString(PosixString(::Data::ByteString::Short::concat(parts)));
}
OsString stimes(std::int64_t n, const OsString& x) {
  if (n < 1) Kern::error("stimes: positive multiplier expected");
  std::vector<ShortByteString> parts(static_cast<std::size_t>(n), x.getOsString().getPosixString());
  return OsString(PosixString(::Data::ByteString::Short::concat(parts)));
}

void detail::showWindows(const ShortByteString& s, Kern::String& out) {
  out.push_back(U'"');
  ::System::OsPath::Data::ByteString::Short::assertEven(s);
  Kern::String chars(s.size() / 2, U'\0');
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
