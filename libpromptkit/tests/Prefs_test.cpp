/*
 * Checks how preference text becomes a Prefs value: what a line sets, what a malformed line leaves
 * alone, and which files are read at all. The parsing tests hand text to prefsFromText and look at
 * one field, so finding the default there means that the line had no effect. The file tests write
 * into a TempDir and go through readPrefs, where a file that cannot be used yields defaultPrefs()
 * instead of an exception. Whole Prefs values are compared by their shown text.
 */
#include <System/Console/Promptly/Prefs.hpp>
#include <gtest/gtest.h>

#include <sstream>

#include "support/OddFiles.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace System::Console::Promptly::Prefs;
using namespace System::Console::Promptly::Key;

TEST(Prefs, DefaultShowForm) {
  EXPECT_EQ(Kern::show(defaultPrefs()),
            U"Prefs {bellStyle = AudibleBell, editMode = Emacs, maxHistorySize = Just 100, historyDuplicates = "
            U"AlwaysAdd, completionType = ListCompletion, completionPaging = True, completionPromptLimit = Just 100, "
            U"listCompletionsImmediately = True, customBindings = fromList [], customKeySequences = []}");
  // Precedence 11 is that of a function argument, so the record form gets parentheses around it;
  // plain show, above, has none.
  Kern::String out;
  Kern::showsPrec(11, defaultPrefs(), out);
  EXPECT_EQ(out.front(), U'(');
}

TEST(Prefs, FileLines) {
  // The field name matches whatever its case, and a blank before the colon is ignored.
  EXPECT_EQ(prefsFromText(U"BellStyle : NoBell").bellStyle, BellStyle::NoBell);
  // A blank inside the name makes it an unknown name, so the default AudibleBell stays.
  EXPECT_EQ(prefsFromText(U"bell style: NoBell").bellStyle, BellStyle::AudibleBell);
  // Text behind a complete value does not spoil it.
  EXPECT_EQ(prefsFromText(U"bellstyle: VisualBell please").bellStyle, BellStyle::VisualBell);
  // Values, unlike field names, must have the exact case.
  EXPECT_EQ(prefsFromText(U"bellstyle: visualbell").bellStyle, BellStyle::AudibleBell);
  // Nested parentheses around a value are accepted, and so is the carriage return of a CRLF line
  // end.
  EXPECT_EQ(prefsFromText(U"bellstyle: ((VisualBell))\r").bellStyle, BellStyle::VisualBell);
  EXPECT_EQ(prefsFromText(U"maxhistorysize: Nothing").maxHistorySize, std::nullopt);
  EXPECT_EQ(prefsFromText(U"maxhistorysize: Just 50").maxHistorySize, 50);
  // The value must be written as Just or Nothing; a bare 50 is no value of this type, so the
  // default of 100 remains.
  EXPECT_EQ(prefsFromText(U"maxhistorysize: 50").maxHistorySize, 100);
  // A repeated field takes its last line.
  EXPECT_EQ(prefsFromText(U"editmode: Vi\neditmode: Vi\neditmode: Emacs").editMode, EditMode::Emacs);
  EXPECT_EQ(prefsFromText(U"editmode:").editMode, EditMode::Emacs);
  EXPECT_EQ(prefsFromText(U"historyduplicates: IgnoreAll").historyDuplicates, HistoryDuplicates::IgnoreAll);
  EXPECT_FALSE(prefsFromText(U"completionpaging: False").completionPaging);
  EXPECT_EQ(prefsFromText(U"completiontype: MenuCompletion").completionType, CompletionType::MenuCompletion);
  EXPECT_EQ(Kern::show(prefsFromText(U"# a comment\n\nunknown: x")), Kern::show(defaultPrefs()));
}

TEST(Prefs, BindAndKeySeq) {
  // Four cases in one text: a good binding, a key bound to nothing, a line with an unknown key
  // name, which is dropped and leaves the earlier ctrl-x binding in force, and an empty line.
  Prefs p = prefsFromText(U"bind: ctrl-x up\nbind: f1\r\nbind: ctrl-x frobnicate\nbind:");
  EXPECT_EQ(lookupKeyBinding(ctrlChar(U'x'), p), std::vector<Key>{simpleKey(UpKey)});
  // f1 is bound to an empty list, so it stands for no key at all. An unbound key such as q below
  // stands for itself.
  EXPECT_TRUE(lookupKeyBinding(simpleKey(FunKey(1)), p).empty());
  EXPECT_EQ(lookupKeyBinding(simpleChar(U'q'), p), std::vector<Key>{simpleChar(U'q')});
  EXPECT_EQ(lookupKeyBinding(ctrlChar(U'x'), prefsFromText(U"bind: ctrl-x up\nbind: ctrl-x down")),
            std::vector<Key>{simpleKey(DownKey)});
  // Of these four lines the one with a b c d has the wrong shape and is dropped. The optional
  // first word names a terminal, and \27 is a decimal escape, so it gives the character 0x1b.
  p = prefsFromText(U"keyseq: \"\\27[A\" up\nkeyseq: xterm \"\\27[B\" down\nkeyseq: a b c d\nkeyseq: \"x:y\" left");
  // The newest sequence comes first: index 0 is the last line of the text and index 2 the first.
  ASSERT_EQ(p.customKeySequences.size(), 3u);
  // The colon in the quoted text is kept; the one after the field name is what splits the line.
  EXPECT_EQ(std::get<1>(p.customKeySequences[0]), U"x:y");
  EXPECT_EQ(std::get<0>(p.customKeySequences[1]), std::optional<Kern::String>(U"xterm"));
  EXPECT_EQ(std::get<1>(p.customKeySequences[1]), U"\x1b[B");
  EXPECT_EQ(std::get<2>(p.customKeySequences[2]), simpleKey(UpKey));
  EXPECT_EQ(std::get<0>(p.customKeySequences[2]), std::nullopt);
}

TEST(Prefs, ReadingFiles) {
  promptkit_test::TempDir d;
  EXPECT_EQ(Kern::show(readPrefs(Kern::fromUtf8(d.file("missing")))), Kern::show(defaultPrefs()));
  d.write("p", "editmode: Vi\nbellstyle: NoBell\n");
  EXPECT_EQ(readPrefs(Kern::fromUtf8(d.file("p"))).editMode, EditMode::Vi);
  d.write("bad", "editmode: Vi\n\xff\n");  // undecodable: the whole file is dropped
  EXPECT_EQ(readPrefs(Kern::fromUtf8(d.file("bad"))).editMode, EditMode::Emacs);
  EXPECT_EQ(readPrefs(Kern::fromUtf8(d.path)).editMode, EditMode::Emacs);
}

// Only a regular file of bounded size is read: a FIFO blocked the open for
// good, and a link to an endless device grew memory until std::bad_alloc;
// they, a directory and a file past the limit all give the defaults now.
TEST(Prefs, OnlyRegularFilesOfBoundedSizeAreRead) {
  promptkit_test::TempDir d;
  const std::string defaults = Kern::toUtf8(Kern::show(defaultPrefs()));
  // The comparison is made inside the lambda, so inChild has a plain bool to report on; a result
  // other than "ok" is shown together with the name of the file.
  for (const std::string& name : promptkit_test::makeOddFiles(d, maxPrefsFileBytes))
    EXPECT_EQ(promptkit_test::inChild([&] { return Kern::toUtf8(Kern::show(readPrefs(Kern::fromUtf8(d.file(name))))) == defaults; }),
              "ok")
        << name;
  // A link to a regular file is read, and a file of just the limit too.
  d.write("p", "editmode: Vi\n");
  ASSERT_EQ(::symlink(d.file("p").c_str(), d.file("top").c_str()), 0);
  EXPECT_EQ(readPrefs(Kern::fromUtf8(d.file("top"))).editMode, EditMode::Vi);
  // The first line has 18 bytes with its newline, so the padding brings the file to exactly
  // maxPrefsFileBytes: the limit itself is still allowed.
  d.write("full", "bellstyle: NoBell\n" + std::string(maxPrefsFileBytes - 18, ' '));
  EXPECT_EQ(readPrefs(Kern::fromUtf8(d.file("full"))).bellStyle, BellStyle::NoBell);
}

TEST(Prefs, EnumerationForms) {
  std::istringstream in("(VisualBell) IgnoreConsecutive nonsense");
  BellStyle b{};
  HistoryDuplicates h{};
  in >> b >> h;
  EXPECT_EQ(b, BellStyle::VisualBell);
  EXPECT_EQ(h, HistoryDuplicates::IgnoreConsecutive);
  EditMode e{};
  // A word that names no value sets the stream's fail state instead of throwing, and the
  // extraction then converts to false.
  EXPECT_FALSE(in >> e);
  std::ostringstream out;
  out << CompletionType::MenuCompletion << ' ' << EditMode::Vi;
  EXPECT_EQ(out.str(), "MenuCompletion Vi");
}

}  // namespace
