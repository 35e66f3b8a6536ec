// What the command loop sends the terminal for each key of a few scripted
// lines, through the terminfo redraw and the dumb terminal: the output of
// every key, as recorded, so that a change to how a redraw is computed
// cannot change what it writes.
#include <gtest/gtest.h>

#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/Backend/Terminfo.hpp>

#include "support/KeyReading.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace TI = PK::Backend::Terminfo;
using namespace promptkit_test;

// The key-reader thread notes each burst it takes; the drawing happens on
// the editing thread between two takes, so the log reads key by key.
struct RedrawOutput : KeyLines {
  // Read by the layout functions whenever they are called, so it must be set before a script
  // starts.
  std::int64_t width = 10;
  std::vector<std::string> perKey;  // the first: what was drawn before any key
  // Opens an empty entry, which collects the output that follows until the next take.
  void noteKey() { perKey.emplace_back(); }
  void sent(const std::string& s) {
    // Output that comes before the first key needs an entry to go into. A backend that sends
    // nothing at that point gets none, and its list then begins with the first key.
    if (perKey.empty()) perKey.emplace_back();
    perKey.back() += s;
  }
  // Takes the fixture's terminal operations and replaces three of them: the layout, the drawing
  // and the source of events. The rest stay as they were, and the result is stored in rt for the
  // next read.
  void withBackend(const PK::Term::Term& drawing) {
    PK::Term::TermOps ops = term.termOps();
    ops.getLayout = [this] { return PK::Term::Layout{width, 24}; };
    ops.evalTerm = drawing;
    ops.withGetEvent = [this](const std::function<void(const PK::Term::EventWait&)>& body) {
      body([this] {
        return PK::Term::keyEventLoop(
            [this] {
              // The entry has to be opened before read() hands the key on; afterwards the editing
              // thread may already be drawing for it.
              noteKey();
              return term.read();
            },
            term.chan);
      });
    };
    rt.termOps = ops;
  }
  void terminfo() {
    // The sink records the shown form of each output batch, so one pair of brackets in the
    // expected text is one batch, and an empty batch still appears as [].
    auto d = std::make_shared<TI::Draw>([this] { return PK::Term::Layout{width, 24}; },
                                        [this](const TI::CapOutput& c) { sent(Kern::toUtf8(Kern::show(c))); });
    withBackend(TI::drawTerm(d));
  }
  void dumb() {
    // The dumb terminal's strings are recorded as they are. A new Window is made on every call, so
    // nothing kept in it passes from one script to the next.
    withBackend(PK::Backend::DumbTerm::dumbTerm([this](const Kern::String& s) { sent(Kern::toUtf8(s)); },
                                                [this] { return PK::Term::Layout{width, 24}; },
                                                std::make_shared<PK::Backend::DumbTerm::Window>()));
  }
};

struct Script {
  const char* name;
  bool dumb;
  std::int64_t width;
  KeySeq keys;  // Enter follows
  std::string initial;
};

TEST_F(RedrawOutput, EachKeyWritesWhatItWroteBefore) {
  const KeySeq left = K(PKK::LeftKey), up = K(PKK::UpKey), down = K(PKK::DownKey), bs = K(PKK::Backspace);
  // Each width is chosen to bring out one behavior. At 10 columns "hello worl" fills the first
  // row, so its last letter is followed by wrapLine and the d lands on the second row. At 20
  // columns the dumb terminal shows 19 characters at a time, a to s, and moves its view when t is
  // typed.
  const std::vector<Script> scripts = {
      {"typing past the width, inserting and deleting in the middle, moving, killing and yanking",
       false,
       10,
       Tx("hello world") + left + left + left + Tx("XY") + bs + Ctl('a') + Ctl('e') + Ctl('a') + Ctl('k') + Ctl('y'),
       ""},
      {"history entries with control characters in caret form, a key the map lacks", false, 12,
       up + up + down + Tx("z") + M('3') + Tx("q") + Ctl('a') + M('f'), "x\x1by"},
      {"the dumb terminal scrolling sideways", true, 20,
       Tx("abcdefghijklmnopqrstuvwxyz0123") + Ctl('a') + Ctl('e') + bs + left + left + Tx("\x01"), ""},
  };
  // One list for each script, in the same order. The two terminfo lists begin with what is drawn
  // before any key, so entry k belongs to key k; the dumb one sends nothing at that point and
  // begins with its first key. The last entry is that of Enter. Moves count drawn columns: x^[y
  // takes 4, so the first up key starts with leftA 4.
  const std::vector<std::vector<std::string>> want = {
      {
          "[]",
          "[textCap \"h\",leftA 0]",
          "[textCap \"e\",leftA 0]",
          "[textCap \"l\",leftA 0]",
          "[textCap \"l\",leftA 0]",
          "[textCap \"o\",leftA 0]",
          "[textCap \" \",leftA 0]",
          "[textCap \"w\",leftA 0]",
          "[textCap \"o\",leftA 0]",
          "[textCap \"r\",leftA 0]",
          "[textCap \"l\",wrapLine,leftA 0]",
          "[textCap \"d\",leftA 0]",
          "[leftA 1]",
          "[cr,upA 1,rightA 9]",
          "[leftA 1]",
          "[textCap \"X\",textCap \"r\",wrapLine,textCap \"ld\",cr,upA 1,rightA 9]",
          "[textCap \"Y\",wrapLine,textCap \"rld\",leftA 3]",
          "[cr,upA 1,rightA 9,textCap \"r\",wrapLine,textCap \"ld\",clearToLineEnd,cr,upA 1,rightA 9]",
          "[leftA 9]",
          "[cr,nl,rightA 2]",
          "[cr,upA 1,rightA 0]",
          "[clearToLineEnd,nl,clearToLineEnd,cr,upA 1,rightA 0]",
          "[textCap \"hello woXr\",wrapLine,textCap \"ld\",leftA 0]",
          "[nl]",
      },
      {
          "[textCap \"x^[y\",leftA 0]",
          "[leftA 4,textCap \"abM-^[\",leftA 0]",
          "[leftA 6,textCap \"plain^?\",leftA 0]",
          "[leftA 7,textCap \"abM-^[\",clearToLineEnd,leftA 0]",
          "[textCap \"z\",leftA 0]",
          "[bellAudible]",
          "[textCap \"q\",leftA 0]",
          "[leftA 8]",
          "[rightA 2]",
          "[nl]",
      },
      {
          "a",
          "b",
          "c",
          "d",
          "e",
          "f",
          "g",
          "h",
          "i",
          "j",
          "k",
          "l",
          "m",
          "n",
          "o",
          "p",
          "q",
          "r",
          "\rabcdefghijklmnopqrs",
          "\rt                  \b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b",
          "u",
          "v",
          "w",
          "x",
          "y",
          "z",
          "0",
          "1",
          "2",
          "3",
          "\rabcdefghijklmnopqrs\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b",
          "\rtuvwxyz0123        \b\b\b\b\b\b\b\b",
          "\b \b",
          "\b",
          "\b",
          "\rabcdefghijklmnopqrs\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b",
          "\r\n",
      },
  };
  // The loop below uses one index for both lists, so unequal lengths must end the test here.
  ASSERT_EQ(want.size(), scripts.size());
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const Script& s = scripts[i];
    SCOPED_TRACE(s.name);
    // The recorded output, the width and the history are shared through the fixture and are all
    // set anew, or a script would see what the one before it left.
    perKey.clear();
    width = s.width;
    cell = PK::History::History();
    // The newer entry is the second, so the first up key shows that one. Its literal is in two
    // pieces because the b would otherwise be read as another hex digit of \x01; the bytes c2 9b
    // are UTF-8 for the control character U+009B.
    for (const char* e : {"plain\x7f", "a\x01" "b\xc2\x9b"}) cell = PK::History::addHistory(Kern::fromUtf8(e), cell);
    if (s.dumb)
      dumb();
    else
      terminfo();
    // No value would mean that the line never got finished, and the recorded output would then say
    // little.
    ASSERT_TRUE(read(s.keys + enter, s.initial).has_value());
    EXPECT_EQ(perKey, want[i]);
  }
}

}  // namespace
