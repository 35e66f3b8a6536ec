// The operating-system string and character types.
//
// PosixString holds the bytes of a POSIX name, WindowsString 16-bit units as
// little-endian byte pairs (a well-formed one has an even byte count; none is
// checked when built), OsString the platform string (POSIX here). The
// characters are one byte or one unit. Each type is one field over a
// ShortByteString or a number, so wrapping costs nothing.
//
// Strings compare by their stored bytes, unsigned, a proper prefix first: a
// WindowsString holding the unit 0x0100 (bytes 00 01) sorts before one holding
// 0x00FF (bytes FF 00). Characters compare by value and show as decimal
// numbers; PosixString and OsString show as the string literal of their bytes,
// WindowsString as the literal of its units taken one by one as characters
// (an odd byte count raises the unevenness error).
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

#include <Data/ByteString/Short.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Show.hpp>

namespace System::OsString::Internal::Types {

using Data::ByteString::Short::ShortByteString;

struct PosixChar {
  std::uint8_t value = 0;
  constexpr PosixChar() = default;
  constexpr explicit PosixChar(std::uint8_t v) noexcept : value(v) {}
  friend constexpr bool operator==(PosixChar, PosixChar) = default;
  friend constexpr auto operator<=>(PosixChar, PosixChar) = default;
};
struct WindowsChar {
  std::uint16_t value = 0;
  constexpr WindowsChar() = default;
  constexpr explicit WindowsChar(std::uint16_t v) noexcept : value(v) {}
  friend constexpr bool operator==(WindowsChar, WindowsChar) = default;
  friend constexpr auto operator<=>(WindowsChar, WindowsChar) = default;
};
struct OsChar {
  PosixChar value;
  constexpr OsChar() = default;
  constexpr explicit OsChar(PosixChar v) noexcept : value(v) {}
  friend constexpr bool operator==(OsChar, OsChar) = default;
  friend constexpr auto operator<=>(OsChar, OsChar) = default;
};

class PosixString {
 public:
  PosixString() noexcept = default;
  explicit PosixString(ShortByteString s) noexcept : s_(std::move(s)) {}
  [[nodiscard]] const ShortByteString& getPosixString() const noexcept { return s_; }
  friend bool operator==(const PosixString&, const PosixString&) = default;
  friend std::strong_ordering operator<=>(const PosixString&, const PosixString&) = default;
  friend PosixString operator+(const PosixString& a, const PosixString& b) { return PosixString(a.s_ + b.s_); }

 private:
  ShortByteString s_;
};

class WindowsString {
 public:
  WindowsString() noexcept = default;
  explicit WindowsString(ShortByteString s) noexcept : s_(std::move(s)) {}
  [[nodiscard]] const ShortByteString& getWindowsString() const noexcept { return s_; }
  friend bool operator==(const WindowsString&, const WindowsString&) = default;
  friend std::strong_ordering operator<=>(const WindowsString&, const WindowsString&) = default;
  friend WindowsString operator+(const WindowsString& a, const WindowsString& b) {
    return WindowsString(a.s_ + b.s_);
  }

 private:
  ShortByteString s_;
};

class OsString {
 public:
  OsString() noexcept = default;
  explicit OsString(PosixString s) noexcept : s_(std::move(s)) {}
  [[nodiscard]] const PosixString& getOsString() const noexcept { return s_; }
  friend bool operator==(const OsString&, const OsString&) = default;
  friend std::strong_ordering operator<=>(const OsString&, const OsString&) = default;
  friend OsString operator+(const OsString& a, const OsString& b) { return OsString(a.s_ + b.s_); }

 private:
  PosixString s_;
};

using OsPath = OsString;

// The short synonyms: building and taking apart.
[[nodiscard]] inline PosixString PS(ShortByteString s) noexcept { return PosixString(std::move(s)); }
[[nodiscard]] inline const ShortByteString& unPS(const PosixString& s) noexcept { return s.getPosixString(); }
[[nodiscard]] inline WindowsString WS(ShortByteString s) noexcept { return WindowsString(std::move(s)); }
[[nodiscard]] inline const ShortByteString& unWS(const WindowsString& s) noexcept { return s.getWindowsString(); }
[[nodiscard]] constexpr PosixChar PW(std::uint8_t b) noexcept { return PosixChar(b); }
[[nodiscard]] constexpr std::uint8_t unPW(PosixChar c) noexcept { return c.value; }
[[nodiscard]] constexpr WindowsChar WW(std::uint16_t u) noexcept { return WindowsChar(u); }
[[nodiscard]] constexpr std::uint16_t unWW(WindowsChar c) noexcept { return c.value; }
[[nodiscard]] constexpr std::uint8_t getPosixChar(PosixChar c) noexcept { return c.value; }
[[nodiscard]] constexpr std::uint16_t getWindowsChar(WindowsChar c) noexcept { return c.value; }
[[nodiscard]] constexpr PosixChar getOsChar(OsChar c) noexcept { return c.value; }

// Concatenation of lists (mconcat, and sconcat of a non-empty one), one
// array for the result; repetition (stimes) requires a count of at least 1.
[[nodiscard]] PosixString mconcat(std::span<const PosixString> xs);
[[nodiscard]] WindowsString mconcat(std::span<const WindowsString> xs);
[[nodiscard]] OsString mconcat(std::span<const OsString> xs);
[[nodiscard]] PosixString sconcat(const Kern::NonEmpty<PosixString>& xs);
[[nodiscard]] WindowsString sconcat(const Kern::NonEmpty<WindowsString>& xs);
[[nodiscard]] OsString sconcat(const Kern::NonEmpty<OsString>& xs);
[[nodiscard]] PosixString stimes(std::int64_t n, const PosixString& x);
[[nodiscard]] WindowsString stimes(std::int64_t n, const WindowsString& x);
[[nodiscard]] OsString stimes(std::int64_t n, const OsString& x);

namespace detail {
void showWindows(const ShortByteString& s, Kern::String& out);
}  // namespace detail

}  // namespace System::OsString::Internal::Types

namespace Kern {

template <>
struct Show<System::OsString::Internal::Types::PosixString>
    : ShowDefaults<System::OsString::Internal::Types::PosixString> {
  static void showsPrec(int d, const System::OsString::Internal::Types::PosixString& s, String& out) {
    Show<Data::ByteString::Short::ShortByteString>::showsPrec(d, s.getPosixString(), out);
  }
};
template <>
struct Show<System::OsString::Internal::Types::OsString> : ShowDefaults<System::OsString::Internal::Types::OsString> {
  static void showsPrec(int d, const System::OsString::Internal::Types::OsString& s, String& out) {
    Show<Data::ByteString::Short::ShortByteString>::showsPrec(d, s.getOsString().getPosixString(), out);
  }
};
template <>
struct Show<System::OsString::Internal::Types::WindowsString>
    : ShowDefaults<System::OsString::Internal::Types::WindowsString> {
  static void showsPrec(int, const System::OsString::Internal::Types::WindowsString& s, String& out) {
    System::OsString::Internal::Types::detail::showWindows(s.getWindowsString(), out);
  }
};
template <>
struct Show<System::OsString::Internal::Types::PosixChar> : ShowDefaults<System::OsString::Internal::Types::PosixChar> {
  static void showsPrec(int d, System::OsString::Internal::Types::PosixChar c, String& out) {
    Show<int>::showsPrec(d, c.value, out);
  }
};
template <>
struct Show<System::OsString::Internal::Types::OsChar> : ShowDefaults<System::OsString::Internal::Types::OsChar> {
  static void showsPrec(int d, System::OsString::Internal::Types::OsChar c, String& out) {
    Show<int>::showsPrec(d, c.value.value, out);
  }
};
template <>
struct Show<System::OsString::Internal::Types::WindowsChar>
    : ShowDefaults<System::OsString::Internal::Types::WindowsChar> {
  static void showsPrec(int d, System::OsString::Internal::Types::WindowsChar c, String& out) {
    Show<int>::showsPrec(d, c.value, out);
  }
};

}  // namespace Kern

namespace System::OsString::Internal::Types {
std::ostream& operator<<(std::ostream& os, const PosixString& s);
std::ostream& operator<<(std::ostream& os, const WindowsString& s);
std::ostream& operator<<(std::ostream& os, const OsString& s);
std::ostream& operator<<(std::ostream& os, PosixChar c);
std::ostream& operator<<(std::ostream& os, WindowsChar c);
std::ostream& operator<<(std::ostream& os, OsChar c);
}  // namespace System::OsString::Internal::Types
