// The string policies of the four path builds (see Rules.hpp).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <Kern/Char.hpp>
#include <Data/ByteString/Short.hpp>
#include <System/OsString/Internal/Types.hpp>

namespace System::FilePath::detail {

// Adapts four path representations to one static interface, so that the path rules can work on
// plain views of elements. A path goes in through arg, which yields something viewable as elements
// of type C, and results come back as fresh paths through make or make3. Single elements cross by
// elem and code, and upper and lower supply the case map. Three policies lend a view of the path
// itself while WindowsUnits decodes into a new string, so generic code must keep both the path and
// arg's result alive while it uses a view.
template <class Elem, class C, class F>
std::vector<Elem> elemList(std::initializer_list<C> cs, F elem) {
  std::vector<Elem> out;
  for (C c : cs) out.push_back(elem(c));
  return out;
}

// Character strings.
struct CharStrings {
  using C = char32_t;
  using Str = Kern::String;
  using Elem = Kern::Char;
  using Elems = Kern::String;
  static std::u32string_view arg(const Str& s) noexcept { return s; }
  static Str make(std::u32string_view v) { return Str(v); }
  static Str make3(std::u32string_view a, std::u32string_view b, std::u32string_view c) {
    Str s;
    // Reserving the total first lets the three appends run without regrowing the string.
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
  }
  static bool isEmpty(const Str& s) noexcept { return s.empty(); }
  static constexpr Elem elem(C c) noexcept { return c; }
  static constexpr C code(Elem e) noexcept { return e; }
  static Elems elems(std::initializer_list<C> cs) { return Elems(cs); }
  static C upper(C c) noexcept;
  static C lower(C c) noexcept;
};

// POSIX byte strings, viewed in place.
struct PosixBytes {
  using C = char;
  using Str = OsString::Internal::Types::PosixString;
  using Elem = OsString::Internal::Types::PosixChar;
  using Elems = std::vector<Elem>;
  static std::string_view arg(const Str& s) noexcept { return s.getPosixString().chars(); }
  static Str make(std::string_view v) { return Str(::Data::ByteString::Short::ShortByteString(v)); }
  // The concatenation, written once into an exact array.
  static Str make3(std::string_view a, std::string_view b, std::string_view c) {
    ::Data::ByteString::Short::MutableShort m(a.size() + b.size() + c.size());
    std::uint8_t* o = m.data();
    for (std::string_view v : {a, b, c}) {
      // An empty view may hold a null pointer, which memcpy does not accept even for a length of
      // zero.
      if (!v.empty()) std::memcpy(o, v.data(), v.size());
      o += v.size();
    }
    return Str(m.freeze());
  }
  static bool isEmpty(const Str& s) noexcept { return s.getPosixString().empty(); }
  // The cast to unsigned keeps bytes above 127 in range where char is signed: a char of -23
  // becomes 233, and code turns it back.
  static constexpr Elem elem(C c) noexcept { return Elem(static_cast<std::uint8_t>(c)); }
  static constexpr C code(Elem e) noexcept { return static_cast<C>(e.value); }
  static Elems elems(std::initializer_list<C> cs) { return elemList<Elem>(cs, elem); }
  // The byte is mapped as the code point of its value, not as part of a UTF-8 sequence; a result
  // above 255, such as 0x178, leaves the byte unchanged.
  static C upper(C c) noexcept;
  static C lower(C c) noexcept;
};

// The platform path: an OsString over POSIX bytes.
struct OsBytes {
  using C = char;
  using Str = OsString::Internal::Types::OsString;
  using Elem = OsString::Internal::Types::OsChar;
  using Elems = std::vector<Elem>;
  static std::string_view arg(const Str& s) noexcept { return s.getOsString().getPosixString().chars(); }
  static Str make(std::string_view v) { return Str(PosixBytes::make(v)); }
  static Str make3(std::string_view a, std::string_view b, std::string_view c) {
    return Str(PosixBytes::make3(a, b, c));
  }
  static bool isEmpty(const Str& s) noexcept { return s.getOsString().getPosixString().empty(); }
  static constexpr Elem elem(C c) noexcept { return Elem(PosixBytes::elem(c)); }
  // Here e.value is itself a PosixChar, so PosixBytes does the second unwrapping.
  static constexpr C code(Elem e) noexcept { return PosixBytes::code(e.value); }
  static Elems elems(std::initializer_list<C> cs) { return elemList<Elem>(cs, elem); }
  static C upper(C c) noexcept { return PosixBytes::upper(c); }
  static C lower(C c) noexcept { return PosixBytes::lower(c); }
};

// Windows strings of 16-bit units: read into host units (the byte count's
// parity is checked there) and written back as little-endian pairs.
struct WindowsUnits {
  using C = char16_t;
  using Str = OsString::Internal::Types::WindowsString;
  using Elem = OsString::Internal::Types::WindowsChar;
  using Elems = std::vector<Elem>;
  // Returns an owning string, half as long as the byte count: the bytes 0x41 0x00 become the one
  // unit 0x0041. A view of it must not outlive it.
  static std::u16string arg(const Str& s);
  static Str make(std::u16string_view v);
  static Str make3(std::u16string_view a, std::u16string_view b, std::u16string_view c);
  static bool isEmpty(const Str& s) noexcept { return s.getWindowsString().empty(); }
  static constexpr Elem elem(C c) noexcept { return Elem(static_cast<std::uint16_t>(c)); }
  static constexpr C code(Elem e) noexcept { return static_cast<C>(e.value); }
  static Elems elems(std::initializer_list<C> cs) { return elemList<Elem>(cs, elem); }
  // Each unit is mapped alone, so surrogate pairs are not combined, and a result above 0xFFFF
  // leaves the unit unchanged.
  static C upper(C c) noexcept;
  static C lower(C c) noexcept;
};

}  // namespace System::FilePath::detail
