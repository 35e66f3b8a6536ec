// Preferences: the user's settings of the line editor, read from a file of
// "name: value" lines (".promptly" in the home directory by default).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>
#include <System/Console/Promptly/Key.hpp>

namespace System::Console::Promptly::Prefs {

enum class BellStyle : std::uint8_t { NoBell, VisualBell, AudibleBell };
enum class EditMode : std::uint8_t { Vi, Emacs };
enum class HistoryDuplicates : std::uint8_t { AlwaysAdd, IgnoreConsecutive, IgnoreAll };
enum class CompletionType : std::uint8_t { ListCompletion, MenuCompletion };

using CustomKeySequence = std::tuple<std::optional<Kern::String>, Kern::String, Key::Key>;

struct Prefs {
  BellStyle bellStyle = BellStyle::AudibleBell;
  EditMode editMode = EditMode::Emacs;
  std::optional<int> maxHistorySize = 100;
  HistoryDuplicates historyDuplicates = HistoryDuplicates::AlwaysAdd;
  CompletionType completionType = CompletionType::ListCompletion;
  bool completionPaging = true;
  std::optional<int> completionPromptLimit = 100;
  bool listCompletionsImmediately = true;
  std::map<Key::Key, std::vector<Key::Key>> customBindings;
  std::vector<CustomKeySequence> customKeySequences;  // newest first
};

[[nodiscard]] const Prefs& defaultPrefs();
// The most of a preferences file that is read.
inline constexpr std::size_t maxPrefsFileBytes = std::size_t(16) << 20;
// Never fails with an I/O error: an unreadable file gives defaultPrefs, and
// so does anything but a regular file (a FIFO, a device, a directory; a link
// counts as what it leads to) and a file over maxPrefsFileBytes (16 MiB).
[[nodiscard]] Prefs readPrefs(Kern::StringArg path);
// The preferences of the lines of a file's text, from defaultPrefs.
[[nodiscard]] Prefs prefsFromText(Kern::StringArg text);
// The keys that k stands for: its binding, or k alone.
[[nodiscard]] std::vector<Key::Key> lookupKeyBinding(const Key::Key& k, const Prefs& p);

using Settor = void (*)(Kern::StringView value, Prefs& p);
// The file keys and their setting functions, in their fixed order.
[[nodiscard]] const std::vector<std::pair<Kern::String, Settor>>& settors();

std::ostream& operator<<(std::ostream& os, const Prefs& p);
std::ostream& operator<<(std::ostream& os, BellStyle v);
std::ostream& operator<<(std::ostream& os, EditMode v);
std::ostream& operator<<(std::ostream& os, HistoryDuplicates v);
std::ostream& operator<<(std::ostream& os, CompletionType v);
std::istream& operator>>(std::istream& is, BellStyle& v);
std::istream& operator>>(std::istream& is, EditMode& v);
std::istream& operator>>(std::istream& is, HistoryDuplicates& v);
std::istream& operator>>(std::istream& is, CompletionType& v);

}  // namespace System::Console::Promptly::Prefs

#define PROMPTKIT_PREFS_ENUM_FORMS(T)                                                      \
  template <>                                                                              \
  struct Kern::Show<System::Console::Promptly::Prefs::T> : Kern::ShowDefaults<System::Console::Promptly::Prefs::T> { \
    static void showsPrec(int, System::Console::Promptly::Prefs::T v, Kern::String& out);  \
  };                                                                                       \
  KERN_STD_FORMATTER(System::Console::Promptly::Prefs::T);
PROMPTKIT_PREFS_ENUM_FORMS(BellStyle)
PROMPTKIT_PREFS_ENUM_FORMS(EditMode)
PROMPTKIT_PREFS_ENUM_FORMS(HistoryDuplicates)
PROMPTKIT_PREFS_ENUM_FORMS(CompletionType)
#undef PROMPTKIT_PREFS_ENUM_FORMS

template <>
struct Kern::Show<System::Console::Promptly::Prefs::Prefs> : Kern::ShowDefaults<System::Console::Promptly::Prefs::Prefs> {
  static void showsPrec(int d, const System::Console::Promptly::Prefs::Prefs& p, Kern::String& out);
};
KERN_STD_FORMATTER(System::Console::Promptly::Prefs::Prefs);
