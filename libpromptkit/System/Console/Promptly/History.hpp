// The line history: an immutable value holding the entered lines, newest
// first, with an optional size limit, and its file.
//
// The file is UTF-8, one entry a line, each ending in a line feed, newest
// first; only a line feed separates entries (a carriage return stays in its
// entry), and each byte that is not valid UTF-8 reads back as U+FFFD. It is
// written whole into an unnamed file beside the old one (mode 0600 for a new
// history), which then replaces it (System/ReplaceFile.hpp), so a failed
// write leaves the old history in place and a killed writer leaves nothing.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <Data/Sequence.hpp>
#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace System::Console::Promptly::History {

class History {
 public:
  History() = default;
  History(Data::Sequence::Seq<Kern::String> lines, std::optional<int> limit)
      : histLines_(std::move(lines)), stifleAmt_(limit) {}
  [[nodiscard]] const Data::Sequence::Seq<Kern::String>& histLines() const noexcept { return histLines_; }
  [[nodiscard]] const std::optional<int>& stifleAmt() const noexcept { return stifleAmt_; }

 private:
  Data::Sequence::Seq<Kern::String> histLines_;
  std::optional<int> stifleAmt_;
};

[[nodiscard]] inline History emptyHistory() { return History(); }
[[nodiscard]] std::vector<Kern::String> historyLines(const History& h);
[[nodiscard]] inline std::optional<int> stifleAmount(const History& h) { return h.stifleAmt(); }

[[nodiscard]] History addHistory(Kern::StringArg line, const History& h);
[[nodiscard]] History addHistoryUnlessConsecutiveDupe(Kern::StringArg line, const History& h);
[[nodiscard]] History addHistoryRemovingAllDupes(Kern::StringArg line, const History& h);
[[nodiscard]] History stifleHistory(std::optional<int> limit, const History& h);

// The most of a history file that is read.
inline constexpr std::size_t maxHistoryFileBytes = std::size_t(256) << 20;
// Reads the file whole; any I/O failure, a missing file included, gives the
// empty, unlimited history, and so does anything but a regular file (a FIFO,
// a device, a directory; a link counts as what it leads to) and a file over
// maxHistoryFileBytes (256 MiB).
[[nodiscard]] History readHistory(Kern::StringArg path);
// Writes the history; I/O failures are not raised. Whether the file was
// written, for the callers who want to know.
bool writeHistory(Kern::StringArg path, const History& h);

// As readHistory, but nothing when the file exists and could not be read,
// is no regular file or is over the limit: such a history must not be
// written back over it.
[[nodiscard]] std::optional<History> readHistoryIfReadable(Kern::StringArg path);

std::ostream& operator<<(std::ostream& os, const History& h);

}  // namespace System::Console::Promptly::History

// The entries' sequence form, "fromList [\"newest\",...]"; the limit is not shown.
template <>
struct Kern::Show<System::Console::Promptly::History::History>
    : Kern::ShowDefaults<System::Console::Promptly::History::History> {
  static void showsPrec(int, const System::Console::Promptly::History::History& h, Kern::String& out) {
    Kern::Show<Data::Sequence::Seq<Kern::String>>::showsPrec(0, h.histLines(), out);
  }
};
KERN_STD_FORMATTER(System::Console::Promptly::History::History);
