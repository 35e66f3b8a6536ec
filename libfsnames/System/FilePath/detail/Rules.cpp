// The four builds of the path rules (and the platform path's), instantiated once.
#include <System/FilePath/detail/RulesImpl.hpp>

#include <System/FilePath/detail/Policies.hpp>
#include <System/OsPath/Data/ByteString/Short.hpp>

#include <Kern/Unicode.hpp>

namespace System::FilePath::detail {

namespace {
// A simple case map of an element read as the code point of its value; a
// result that does not fit the element leaves it as it is.
template <class C, class F>
C mapped(C c, F f) noexcept {
  using U = std::make_unsigned_t<C>;
  const Kern::Char m = f(static_cast<Kern::Char>(static_cast<U>(c)));
  return m <= static_cast<Kern::Char>(static_cast<U>(~U{0})) ? static_cast<C>(static_cast<U>(m)) : c;
}
Kern::Char up(Kern::Char c) noexcept { return Kern::toUpper(c); }
Kern::Char low(Kern::Char c) noexcept { return Kern::toLower(c); }
}  // namespace

char32_t CharStrings::upper(char32_t c) noexcept { return Kern::toUpper(c); }
char32_t CharStrings::lower(char32_t c) noexcept { return Kern::toLower(c); }
char PosixBytes::upper(char c) noexcept { return mapped(c, up); }
char PosixBytes::lower(char c) noexcept { return mapped(c, low); }
char16_t WindowsUnits::upper(char16_t c) noexcept { return mapped(c, up); }
char16_t WindowsUnits::lower(char16_t c) noexcept { return mapped(c, low); }

std::u16string WindowsUnits::arg(const Str& s) {
  const auto& b = OsPath::Data::ByteString::Short::assertEven(s.getWindowsString());
  std::u16string out(b.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  return out;
}
WindowsUnits::Str WindowsUnits::make(std::u16string_view v) { return make3(v, {}, {}); }
WindowsUnits::Str WindowsUnits::make3(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
  ::Data::ByteString::Short::MutableShort m(2 * (a.size() + b.size() + c.size()));
  std::uint8_t* o = m.data();
  for (std::u16string_view v : {a, b, c})
    for (char16_t u : v) {
      *o++ = static_cast<std::uint8_t>(u & 0xFF);
      *o++ = static_cast<std::uint8_t>(u >> 8);
    }
  return Str(m.freeze());
}

template struct Rules<PosixConv, CharStrings>;
template struct Rules<WindowsConv, CharStrings>;
template struct Rules<PosixConv, PosixBytes>;
template struct Rules<WindowsConv, WindowsUnits>;
template struct Rules<PosixConv, OsBytes>;

}  // namespace System::FilePath::detail
