// Keys: a modifier and a base key. A control key on a character travels as
// the control character itself (control-a is KeyChar 1, Tab 9, Return 10,
// Escape 27); hasControl stays set only where it cannot be folded in.
//
// Ordering: modifier first (control, meta, shift; false before true), then
// the base key by alternative, characters by code point, function keys by
// number. The text forms are for display; parseKey reads key names.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace System::Console::Promptly::Key {

struct Modifier {
  bool hasControl = false;
  bool hasMeta = false;
  bool hasShift = false;
  friend bool operator==(const Modifier&, const Modifier&) = default;
  friend auto operator<=>(const Modifier&, const Modifier&) = default;
};
inline constexpr Modifier noModifier{};

class BaseKey {
 public:
  enum class Kind : std::uint8_t {
    KeyChar,
    FunKey,
    LeftKey,
    RightKey,
    DownKey,
    UpKey,
    KillLine,
    Home,
    End,
    PageDown,
    PageUp,
    Backspace,
    Delete,
    SearchReverse,
    SearchForward
  };
  constexpr BaseKey() noexcept = default;
  constexpr explicit BaseKey(Kind k) noexcept : kind_(k) {}
  [[nodiscard]] static constexpr BaseKey keyChar(Kern::Char c) noexcept { return BaseKey(Kind::KeyChar, c, 0); }
  [[nodiscard]] static constexpr BaseKey funKey(std::int64_t n) noexcept { return BaseKey(Kind::FunKey, 0, n); }
  [[nodiscard]] constexpr Kind kind() const noexcept { return kind_; }
  // The character of a KeyChar, the number of a FunKey (0 otherwise).
  [[nodiscard]] constexpr Kern::Char keyCharValue() const noexcept { return ch_; }
  [[nodiscard]] constexpr std::int64_t funKeyValue() const noexcept { return n_; }
  friend bool operator==(const BaseKey&, const BaseKey&) = default;
  friend auto operator<=>(const BaseKey&, const BaseKey&) = default;

 private:
  constexpr BaseKey(Kind k, Kern::Char c, std::int64_t n) noexcept : kind_(k), ch_(c), n_(n) {}
  Kind kind_ = Kind::KeyChar;
  Kern::Char ch_ = 0;
  std::int64_t n_ = 0;
};

[[nodiscard]] constexpr BaseKey KeyChar(Kern::Char c) noexcept { return BaseKey::keyChar(c); }
[[nodiscard]] constexpr BaseKey FunKey(std::int64_t n) noexcept { return BaseKey::funKey(n); }
inline constexpr BaseKey LeftKey{BaseKey::Kind::LeftKey};
inline constexpr BaseKey RightKey{BaseKey::Kind::RightKey};
inline constexpr BaseKey DownKey{BaseKey::Kind::DownKey};
inline constexpr BaseKey UpKey{BaseKey::Kind::UpKey};
inline constexpr BaseKey KillLine{BaseKey::Kind::KillLine};
inline constexpr BaseKey Home{BaseKey::Kind::Home};
inline constexpr BaseKey End{BaseKey::Kind::End};
inline constexpr BaseKey PageDown{BaseKey::Kind::PageDown};
inline constexpr BaseKey PageUp{BaseKey::Kind::PageUp};
inline constexpr BaseKey Backspace{BaseKey::Kind::Backspace};
inline constexpr BaseKey Delete{BaseKey::Kind::Delete};
inline constexpr BaseKey SearchReverse{BaseKey::Kind::SearchReverse};
inline constexpr BaseKey SearchForward{BaseKey::Kind::SearchForward};

struct Key {
  Modifier modifier;
  BaseKey baseKey;
  friend bool operator==(const Key&, const Key&) = default;
  friend auto operator<=>(const Key&, const Key&) = default;
};

// c with the bits 0x20 and 0x40 cleared; '?' gives 127.
[[nodiscard]] constexpr Kern::Char setControlBits(Kern::Char c) noexcept { return c == U'?' ? 127 : (c & ~0x60u); }
[[nodiscard]] constexpr Key simpleKey(BaseKey k) noexcept { return Key{noModifier, k}; }
[[nodiscard]] constexpr Key simpleChar(Kern::Char c) noexcept { return simpleKey(KeyChar(c)); }
[[nodiscard]] constexpr Key metaChar(Kern::Char c) noexcept { return Key{Modifier{false, true, false}, KeyChar(c)}; }
[[nodiscard]] constexpr Key ctrlChar(Kern::Char c) noexcept { return simpleChar(setControlBits(c)); }
[[nodiscard]] constexpr Key metaKey(Key k) noexcept {
  k.modifier.hasMeta = true;
  return k;
}
[[nodiscard]] constexpr Key ctrlKey(Key k) noexcept {
  k.modifier.hasControl = true;
  return k;
}

// The pieces between dashes; the text after the last dash only when not empty.
[[nodiscard]] std::vector<Kern::String> breakAtDashes(Kern::StringArg s);
[[nodiscard]] Modifier parseModifier(Kern::StringArg word, Modifier m);
[[nodiscard]] std::optional<BaseKey> parseBaseKey(Kern::StringArg name);
// A key name such as "ctrl-meta-left", "Shift-Tab", "f5", "x".
[[nodiscard]] std::optional<Key> parseKey(Kern::StringArg name);

std::ostream& operator<<(std::ostream& os, const Modifier& m);
std::ostream& operator<<(std::ostream& os, const BaseKey& k);
std::ostream& operator<<(std::ostream& os, const Key& k);

}  // namespace System::Console::Promptly::Key

template <>
struct Kern::Show<System::Console::Promptly::Key::Modifier>
    : Kern::ShowDefaults<System::Console::Promptly::Key::Modifier> {
  static void showsPrec(int, const System::Console::Promptly::Key::Modifier& m, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::Key::BaseKey>
    : Kern::ShowDefaults<System::Console::Promptly::Key::BaseKey> {
  static void showsPrec(int, const System::Console::Promptly::Key::BaseKey& k, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::Key::Key> : Kern::ShowDefaults<System::Console::Promptly::Key::Key> {
  static void showsPrec(int, const System::Console::Promptly::Key::Key& k, Kern::String& out);
};
KERN_STD_FORMATTER(System::Console::Promptly::Key::Modifier);
KERN_STD_FORMATTER(System::Console::Promptly::Key::BaseKey);
KERN_STD_FORMATTER(System::Console::Promptly::Key::Key);

template <>
struct std::hash<System::Console::Promptly::Key::Key> {
  std::size_t operator()(const System::Console::Promptly::Key::Key& k) const noexcept {
    const auto& m = k.modifier;
    std::size_t h = (m.hasControl ? 1u : 0u) | (m.hasMeta ? 2u : 0u) | (m.hasShift ? 4u : 0u);
    h = h * 31 + static_cast<std::size_t>(k.baseKey.kind());
    h = h * 1000003u + k.baseKey.keyCharValue();
    return h * 1000003u + static_cast<std::size_t>(k.baseKey.funKeyValue());
  }
};
