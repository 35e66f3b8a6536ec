// Characters and strings: a Char is a code point (surrogates allowed), a
// String a sequence of them. UTF-8 is converted at the edges only.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace Kern {

using Char = char32_t;
using StringView = std::u32string_view;

// What stands in for bytes that are not UTF-8 and for code points that UTF-8
// cannot carry.
inline constexpr Char replacementChar = U'\uFFFD';

class String;

// The character of a code: raises ErrorCall "Kern.chr: bad argument: N" for a
// code below 0 or above U+10FFFF (surrogate codes are characters).
[[nodiscard]] Char chr(long long code);

// Decodes UTF-8. Each maximal ill-formed subsequence (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a value
// above U+10FFFF) becomes one U+FFFD, as Unicode recommends.
[[nodiscard]] String fromUtf8(std::string_view bytes);
void appendFromUtf8(std::string_view bytes, std::u32string& out);

// Encodes as UTF-8. Surrogates and values above U+10FFFF, which UTF-8 cannot
// carry, are written as U+FFFD.
[[nodiscard]] std::string toUtf8(StringView text);
void appendToUtf8(StringView text, std::string& out);

namespace detail {
// Writes the text to the stream as UTF-8.
std::ostream& writeText(std::ostream& os, StringView s);
}  // namespace detail

// A std::u32string that the C++ side meets as text: built from UTF-8 (a
// narrow literal, std::string, std::string_view) by decoding it, printed with
// << as UTF-8, and turned into std::string by toUtf8. Everything else is the
// standard string's; its results that are a std::u32string convert back
// without a copy.
class String : public std::u32string {
 public:
  using std::u32string::basic_string;
  using std::u32string::operator=;

  String() noexcept = default;
  String(const std::u32string& s) : std::u32string(s) {}
  String(std::u32string&& s) noexcept : std::u32string(std::move(s)) {}
  String(std::string_view utf8) { appendFromUtf8(utf8, *this); }
  String(const std::string& utf8) : String(std::string_view(utf8)) {}
  String(const char* utf8) : String(std::string_view(utf8)) {}

  // The standard's substr and + give a std::u32string; these keep the type,
  // so that a result made of pieces prints too.
  [[nodiscard]] String substr(size_type pos = 0, size_type n = npos) const {
    return String(std::u32string::substr(pos, n));
  }

  friend String operator+(const String& a, const String& b) { return joined(a, b); }
  friend String operator+(String&& a, const String& b) { return std::move(a.append(b)); }
  friend String operator+(const String& a, String&& b) { return std::move(b.insert(0, a)); }
  friend String operator+(String&& a, String&& b) { return std::move(a.append(b)); }
  friend String operator+(const String& a, const std::u32string& b) { return joined(a, b); }
  friend String operator+(String&& a, const std::u32string& b) { return std::move(a.append(b)); }
  friend String operator+(const std::u32string& a, const String& b) { return joined(a, b); }
  friend String operator+(const std::u32string& a, String&& b) { return std::move(b.insert(0, a)); }
  friend String operator+(const String& a, const Char* b) { return joined(a, b); }
  friend String operator+(String&& a, const Char* b) { return std::move(a.append(b)); }
  friend String operator+(const Char* a, const String& b) { return joined(a, b); }
  friend String operator+(const Char* a, String&& b) { return std::move(b.insert(0, a)); }
  friend String operator+(const String& a, Char b) { return joined(a, StringView(&b, 1)); }
  friend String operator+(String&& a, Char b) { return std::move(a.append(1, b)); }
  friend String operator+(Char a, const String& b) { return joined(StringView(&a, 1), b); }
  friend String operator+(Char a, String&& b) { return std::move(b.insert(0, 1, a)); }

  friend std::ostream& operator<<(std::ostream& os, const String& s) { return detail::writeText(os, s); }

 private:
  static String joined(StringView a, StringView b) {
    String s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
  }
};

// The type of a text parameter: characters as they are (a String, a
// std::u32string, a view, a U"" literal), or UTF-8 (a narrow literal,
// std::string, std::string_view) decoded into `storage`, a temporary of the
// caller's full-expression that lives as long as the call. It is the view,
// as cheap to pass as one; so it is for parameters only: a StringArg
// variable made from UTF-8 outlives its text.
class StringArg : public StringView {
 public:
  StringArg() noexcept = default;
  StringArg(StringView s) noexcept : StringView(s) {}
  StringArg(const std::u32string& s) noexcept : StringView(s) {}
  StringArg(const Char* s) noexcept : StringView(s) {}
  StringArg(std::string_view utf8, String&& storage = String()) : StringView(decoded(utf8, storage)) {}
  StringArg(const std::string& utf8, String&& storage = String()) : StringView(decoded(utf8, storage)) {}
  StringArg(const char* utf8, String&& storage = String()) : StringView(decoded(utf8, storage)) {}

 private:
  static StringView decoded(std::string_view utf8, String& storage) {
    appendFromUtf8(utf8, storage);
    return storage;
  }
};

}  // namespace Kern

template <>
struct std::hash<Kern::String> : std::hash<std::u32string> {};
