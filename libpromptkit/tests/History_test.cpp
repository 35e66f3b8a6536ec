/*
 * Tests the history value and its file. The first tests add lines and set limits in memory, one of
 * them against a plain list under random steps. The others read and write files in a temporary
 * directory: odd bytes, file modes, failed writes, writers killed midway and paths that are not
 * regular files. Lines are listed newest first, both in memory and in the file.
 */
#include <System/Console/Promptly/History.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>

#include "KillChild.hpp"
#include "support/OddFiles.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace System::Console::Promptly::History;
using Kern::String;
using Lines = std::vector<String>;

// Builds a history that lists its lines in the order given, by adding them from the back. The
// limit is set last, so lines beyond it are dropped from the old end.
History of(const Lines& newestFirst, std::optional<int> limit = std::nullopt) {
  History h;
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) h = addHistory(*it, h);
  return stifleHistory(limit, h);
}

TEST(History, AddersAndLimits) {
  // With a limit of 3 the new line pushes out the oldest, "a". Without a limit all four stay.
  EXPECT_EQ(historyLines(addHistory("d", of({U"c", U"b", U"a"}, 3))), (Lines{U"d", U"c", U"b"}));
  EXPECT_EQ(historyLines(addHistory("d", of({U"c", U"b", U"a"}))), (Lines{U"d", U"c", U"b", U"a"}));
  EXPECT_TRUE(historyLines(addHistory("x", of({}, 0))).empty());
  // A negative limit acts like 0: nothing is kept, not even the line just added.
  EXPECT_TRUE(historyLines(addHistory("x", of({}, -2))).empty());
  const History h = of({U"a", U"b"});
  EXPECT_EQ(historyLines(addHistoryUnlessConsecutiveDupe("a", h)), (Lines{U"a", U"b"}));
  // Only the newest line counts as a consecutive duplicate, so "b" is added again although it is
  // already there further back.
  EXPECT_EQ(historyLines(addHistoryUnlessConsecutiveDupe("b", h)), (Lines{U"b", U"a", U"b"}));
  // Both older copies of "b" go before the new one is put in front.
  EXPECT_EQ(historyLines(addHistoryRemovingAllDupes("b", of({U"a", U"b", U"c", U"b"}))), (Lines{U"b", U"a", U"c"}));
  const History four = of({U"4", U"3", U"2", U"1"});
  EXPECT_EQ(historyLines(stifleHistory(2, four)), (Lines{U"4", U"3"}));
  // A limit above the number of lines is remembered as 5, not cut down to 4, and nullopt takes it
  // away again.
  EXPECT_EQ(stifleAmount(stifleHistory(5, four)), 5);
  EXPECT_EQ(historyLines(stifleHistory(5, four)).size(), 4u);
  EXPECT_EQ(stifleAmount(stifleHistory(std::nullopt, stifleHistory(5, four))), std::nullopt);
  EXPECT_TRUE(historyLines(stifleHistory(0, four)).empty());
  EXPECT_EQ(Kern::show(stifleHistory(9, of({U"new", U"old"}))), U"fromList [\"new\",\"old\"]");
  std::ostringstream os;
  os << of({U"x"});
  EXPECT_EQ(os.str(), "fromList [\"x\"]");
}

// The three adders against a plain list model, under random lines and limits.
TEST(History, AddersAgreeWithAListModel) {
  // The fixed seed makes a failing round come back the same on the next run.
  std::mt19937 g(7);
  for (int round = 0; round < 200; ++round) {
    std::optional<int> limit;
    if (g() % 2) limit = static_cast<int>(g() % 5);
    History h = stifleHistory(limit, History());
    Lines model;
    for (int step = 0; step < 30; ++step) {
      // Just four different letters, so that duplicates turn up often within 30 steps.
      const String line(1, U'a' + static_cast<Kern::Char>(g() % 4));
      switch (g() % 3) {
        case 0:
          h = addHistory(line, h);
          break;
        case 1:
          if (!model.empty() && model.front() == line) continue;
          h = addHistoryUnlessConsecutiveDupe(line, h);
          break;
        default:
          model.erase(std::remove(model.begin(), model.end(), line), model.end());
          h = addHistoryRemovingAllDupes(line, h);
      }
      model.insert(model.begin(), line);
      // A step adds at most one line, so dropping one from the old end is enough: with a limit of
      // 2, a third line makes the size 3 and the last goes.
      if (limit && static_cast<int>(model.size()) > std::max(*limit, 0)) model.pop_back();
      if (limit && *limit <= 0) model.clear();
      ASSERT_EQ(historyLines(h), model);
    }
  }
}

class HistoryFile : public ::testing::Test {
 protected:
  promptkit_test::TempDir d;
  String path(const std::string& n) const { return Kern::fromUtf8(d.file(n)); }
};

// A last line without a newline still counts, a carriage return stays part of its line, and bytes
// that are not UTF-8 become U+FFFD without swallowing the newline after them. Two newlines are two
// empty entries, while an empty file has none. The literal "a\xff" "b\n" is split because the b
// would otherwise be read as another hex digit.
TEST_F(HistoryFile, ReadingTable) {
  struct Case {
    std::string bytes;
    Lines entries;
  } cases[] = {
      {"x\ny\n", {U"x", U"y"}},
      {"x\ny", {U"x", U"y"}},
      {"a\r\nb\r\n", {U"a\r", U"b\r"}},
      {"a\xff" "b\n", {U"a\uFFFDb"}},
      {"\xc3\n", {U"\uFFFD"}},
      {"\n\n", {U"", U""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    d.write("h", c.bytes);
    const History h = readHistory(path("h"));
    EXPECT_EQ(historyLines(h), c.entries) << c.bytes;
    // The file stores no limit, so a history read back is unlimited until stifleHistory is called.
    EXPECT_EQ(stifleAmount(h), std::nullopt);
  }
  EXPECT_TRUE(historyLines(readHistory(Kern::fromUtf8(d.path))).empty());
  EXPECT_TRUE(historyLines(readHistory(path("missing"))).empty());
}

TEST_F(HistoryFile, WritingGivesTheSameBytesBackAndNewFilesArePrivate) {
  d.write("h", "x\ny\n");
  EXPECT_TRUE(writeHistory(path("out"), readHistory(path("h"))));
  EXPECT_EQ(d.read("out"), "x\ny\n");
  struct stat st {};
  ASSERT_EQ(::stat(d.file("out").c_str(), &st), 0);
  // The mask leaves only the permission bits, since st_mode also holds the file type. A new
  // history may be read and written by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::chmod(d.file("out").c_str(), 0640);
  EXPECT_TRUE(writeHistory(path("out"), of({U"z"})));
  ASSERT_EQ(::stat(d.file("out").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // an existing file keeps its mode
  EXPECT_EQ(d.read("out"), "z\n");
}

TEST_F(HistoryFile, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  d.write("h", "old\n");
  // A lone surrogate cannot be written as UTF-8.
  EXPECT_FALSE(writeHistory(path("h"), of({String(1, 0xD800)})));
  EXPECT_EQ(d.read("h"), "old\n");
  // A missing directory makes the write fail; it is not created on the way.
  EXPECT_FALSE(writeHistory(path("nodir/h"), of({U"x"})));
  EXPECT_FALSE(std::filesystem::exists(d.file("nodir")));
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(d.path)) ++entries;
  // Only "h" may be left, so the failed writes must not leave a partly written file beside it.
  EXPECT_EQ(entries, 1);
}

// Writers killed at moments spread over a whole write: each time the file
// holds the old history or the new one, and once the next write is done
// nothing else is left beside it.
TEST_F(HistoryFile, AKilledWriterLeavesTheOldOrNewFileAndNothingElse) {
  // Makes a file large enough for a kill to land inside the write. A line takes 60 letters, two
  // bytes for the accented one, its number and a newline, in all 1348890 bytes. The two histories
  // differ in their letter, so a mixture of them would match neither.
  const auto big = [](char32_t c) {
    History h;
    for (int i = 0; i < 20000; ++i) h = addHistory(String(60, c) + U"\u00e9" + Kern::fromUtf8(std::to_string(i)), h);
    return h;
  };
  const History older = big(U'o'), newer = big(U'n');
  ASSERT_TRUE(writeHistory(path("h"), older));
  const std::string oldBytes = d.read("h");
  ASSERT_TRUE(writeHistory(path("h"), newer));
  const std::string newBytes = d.read("h");
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(writeHistory(path("h"), older));
  // The time of one complete write sets the range for the kills: the delay below is drawn from 0
  // up to and including this many microseconds.
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  std::mt19937 g(7);
  for (int round = 0; round < 40; ++round) {
    KernTest::killDuring([&] { (void)writeHistory(path("h"), round % 2 ? older : newer); },
                         std::chrono::microseconds(g() % (whole.count() + 1)));
    const std::string now = d.read("h");
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
    // Writes back what the file already holds, so the one change this can make to the directory is
    // to clear away what the killed writer left.
    ASSERT_TRUE(writeHistory(path("h"), now == oldBytes ? older : newer));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(d.path)) names.push_back(e.path().filename().string());
    ASSERT_EQ(names, std::vector<std::string>{"h"}) << "round " << round;
  }
}

// Only a regular file of bounded size is read: a FIFO blocked the open for
// good, and a link to an endless device grew memory until std::bad_alloc.
// They give the empty history, and (but for the directory, which is no file)
// nothing to write back over them.
TEST_F(HistoryFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  for (const std::string& name : promptkit_test::makeOddFiles(d, maxHistoryFileBytes)) {
    // Reads in a child process, so that a read that hangs or eats memory fails this check without
    // taking the whole test program with it.
    EXPECT_EQ(promptkit_test::inChild([&] { return historyLines(readHistory(path(name))).empty(); }), "ok") << name;
    // readHistoryIfReadable gives an empty history for the directory and nullopt for the rest,
    // which tells a caller not to write over them.
    const bool keep = name == "dir";
    EXPECT_EQ(promptkit_test::inChild([&] { return readHistoryIfReadable(path(name)).has_value() == keep; }), "ok")
        << name;
  }
  d.write("h", "one\ntwo\n");
  ASSERT_EQ(::symlink(d.file("h").c_str(), d.file("toh").c_str()), 0);
  // A link is judged by what it points to, so one to an ordinary file is read as usual.
  EXPECT_EQ(historyLines(readHistory(path("toh"))), (Lines{U"one", U"two"}));
}

TEST_F(HistoryFile, AnUnreadableFileIsToldApartFromAMissingOne) {
  // A file whose read fails for everyone, root included.
  EXPECT_FALSE(readHistoryIfReadable(U"/proc/self/mem").has_value());
  EXPECT_TRUE(historyLines(readHistory(U"/proc/self/mem")).empty());
  // A missing file counts as an empty history, so a first run can go on to write it. readHistory
  // alone cannot show this difference, as it gives an empty history in both cases.
  EXPECT_TRUE(readHistoryIfReadable(path("missing")).has_value());
}

}  // namespace
