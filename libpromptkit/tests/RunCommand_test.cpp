/*
 * Drives runCommandLoop with a small editing map on a scripted terminal, and checks both the line
 * it returns and the log of draws, bells and prints on the way. A test queues bursts with
 * term.type or term.push, calls run(), which starts from an empty line, and compares takeLog(),
 * which also empties the log. Ctx carries the preferences and the layout, and term.saved shows
 * which keys were handed on for a later line. The closing tests leave the loop out: they step
 * through commands by hand, compare text forms and work the event queue directly.
 */
#include <System/Console/Promptly/RunCommand.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <stdexcept>
#include <thread>

#include "support/Reading.hpp"

namespace {

using namespace System::Console::Promptly;
namespace C = System::Console::Promptly::Command;
using C::bindCmd;
using C::bindKey;
using C::choiceCmd;
using C::CmdM;
using C::Effect;
using C::KeyCommand;
using C::KeyMap;
using C::useChar;
using C::withoutConsuming;
using Key::simpleChar;
using Key::simpleKey;
using LineState::InsertMode;
using promptkit_test::MemoryTerm;
using Line = std::optional<Kern::String>;

// The context the loop is run with in these tests. prefs() is read-only, while layout() gives a
// reference that can be written through, since a resize has to replace the stored size.
struct Ctx {
  Prefs::Prefs p = Prefs::defaultPrefs();
  Term::Layout l{80, 24};
  // Counts the runs of the ctrl-a command, as proof that an action gets this very context.
  int actions = 0;
  const Prefs::Prefs& prefs() const { return p; }
  Term::Layout& layout() { return l; }
};

using Cmd = CmdM<Ctx, Line>;
using KC = KeyCommand<Ctx, InsertMode, Line>;

// A small editing map that names itself lazily: each command goes back to it.
const KC& testMap();
// Goes back to waiting for a key of the same map, with the new state. testMap() is called when a
// command runs, not while the map is built; a call during that time would enter the initialization
// of its static variable again.
Cmd again(const InsertMode& s) { return C::keyCommand(testMap(), s); }
// Makes a command from a plain function on the state: the change is applied and the map then waits
// for the next key.
C::Command<Ctx, InsertMode, Line> edit(InsertMode (*f)(const InsertMode&)) {
  return [f](const InsertMode& s) { return bindCmd(C::change<Ctx>(f, s), again); };
}
// The map is built on the first call and kept, so the reference returned stays valid for the
// commands that come back to it.
const KC& testMap() {
  static const KC m = choiceCmd<C::Command<Ctx, InsertMode, Line>>({
      useChar([](Kern::Char c) -> C::Command<Ctx, InsertMode, Line> {
        // The character is copied into the command, which runs after the key lookup has returned.
        return [c](const InsertMode& s) {
          return bindCmd(C::setState<Ctx>(LineState::insertChar(c, s)), again);
        };
      }),
      bindKey(simpleChar(10), C::Command<Ctx, InsertMode, Line>([](const InsertMode& s) { return C::finish<Ctx>(s); })),
      bindKey(simpleKey(Key::Backspace), edit(LineState::deletePrev)),
      bindKey(simpleKey(Key::LeftKey), edit(LineState::goLeft)),
      bindKey(simpleChar(4), C::Command<Ctx, InsertMode, Line>([](const InsertMode&) { return C::failCmd<Ctx, Kern::String>(); })),
      bindKey(simpleChar(12), C::Command<Ctx, InsertMode, Line>([](const InsertMode& s) {
                return bindCmd(C::clearScreenCmd<Ctx>(s), again);
              })),
      // ctrl-p prints a line above; ctrl-a counts an action of the context.
      bindKey(simpleChar(16), C::Command<Ctx, InsertMode, Line>([](const InsertMode& s) {
                // The effect comes first, and the second argument is the step that follows it.
                return Cmd::DoEffect(Effect::PrintLines({U"above"}), again(s));
              })),
      bindKey(simpleChar(1), C::Command<Ctx, InsertMode, Line>([](const InsertMode& s) {
                // The function runs when the loop reaches this step; the command it returns is
                // where the loop goes on.
                return Cmd::Act([s](Ctx& c) {
                  ++c.actions;
                  return again(s);
                });
              })),
      // ctrl-t fails as its command is made, ctrl-g in an action; ctrl-o
      // leads, without consuming itself, to an action that fails.
      bindKey(simpleChar(20), C::Command<Ctx, InsertMode, Line>([](const InsertMode&) -> Cmd {
                throw std::runtime_error("command");
              })),
      bindKey(simpleChar(7), C::Command<Ctx, InsertMode, Line>([](const InsertMode&) {
                return Cmd::Act([](Ctx&) -> Cmd { throw std::runtime_error("action"); });
              })),
      KC{[](const Key::Key& k) -> std::optional<C::KeyConsumed<C::Command<Ctx, InsertMode, Line>>> {
        // No value means that this map has no answer for the key.
        if (k != simpleChar(15)) return std::nullopt;
        return C::NotConsumed(C::Command<Ctx, InsertMode, Line>([](const InsertMode&) {
          return Cmd::Act([](Ctx&) -> Cmd { throw std::runtime_error("unconsumed"); });
        }));
      }},
  });
  return m;
}

using promptkit_test::keys;

struct Loop : ::testing::Test {
  MemoryTerm term;
  Ctx ctx;
  // Taken from term, so term has to be declared before it. A test may replace single operations in
  // this copy.
  Term::TermOps ops = term.termOps();
  Line run(const std::string& prompt = "> ") {
    return RunCommand::runCommandLoop(ctx, ops, LineState::stringToGraphemes(Kern::fromUtf8(prompt)), testMap(),
                                      LineState::emptyIM());
  }
};

TEST_F(Loop, ABurstIsDrawnOnceAndTypedAheadKeysFeedTheNextLine) {
  // One burst with more than a line in it: abc is drawn once, not letter by letter, Enter ends the
  // line, and xy is left over.
  term.type(keys("abc\nxy"));
  EXPECT_EQ(run(), Line(U"abc"));
  EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw > |", "draw > abc|", "next"}));
  EXPECT_EQ(term.saved, keys("xy"));
  // Enter is all that is typed for the second line; its text comes from the two keys handed on
  // before.
  term.type(keys("\n"));
  EXPECT_EQ(run(), Line(U"xy"));
}

TEST_F(Loop, AnUnboundKeyRingsAndDropsTheRestOfItsBatch) {
  // The up key has no binding in the map. The a and b before it are kept and drawn, the c behind
  // it in the same burst is thrown away, and the d of the next burst is taken again, which gives
  // abd.
  std::vector<Key::Key> burst = keys("ab");
  burst.push_back(simpleKey(Key::UpKey));
  burst.push_back(simpleChar(U'c'));
  term.type(burst);
  term.type(keys("d\n"));
  EXPECT_EQ(run(), Line(U"abd"));
  const std::vector<std::string> log = term.takeLog();
  EXPECT_EQ(log, (std::vector<std::string>{"draw > |", "draw > ab|", "bell", "draw > abd|", "next"}));
  // With NoBell the unbound key leaves no trace in the log, not even a redraw.
  ctx.p.bellStyle = Prefs::BellStyle::NoBell;
  term.type({simpleKey(Key::UpKey)});
  term.type(keys("\n"));
  (void)run();
  EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw > |", "next"}));
}

TEST_F(Loop, CustomBindingsStandForTheirKeys) {
  // f1 stands for three keys, which are looked up in its place. f2 is bound to no keys and
  // vanishes, so it does not ring like an unbound key.
  ctx.p = Prefs::prefsFromText(U"bind: f1 x y z\nbind: f2");
  term.type({simpleKey(Key::FunKey(1)), simpleKey(Key::FunKey(2)), simpleChar(10)});
  EXPECT_EQ(run(), Line(U"xyz"));
}

TEST_F(Loop, EffectsResizesPrintsAndErrors) {
  // In order: a letter, ctrl-p, ctrl-l and ctrl-a, so a print above the line, a clear and a
  // counted action happen in one burst.
  term.type(keys("a\x10\x0c\x01"));
  term.push(Term::Event::WindowResize());  // same size: nothing drawn
  term.size = {100, 24};
  term.push(Term::Event::WindowResize());
  // The text is printed line by line, and the newline at its end does not make a third, empty
  // line.
  term.push(Term::Event::ExternalPrint(U"one\ntwo\n"));
  term.type(keys("\x04"));
  // Ctrl-D is bound to the failing command, which ends the loop without a line.
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_EQ(ctx.actions, 1);
  // "reposition 80" carries the width before the resize, by which the rows already on the screen
  // were laid out. For the outside print the line is first drawn as empty, then the two lines are
  // printed, and then the line comes back.
  EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw > |", "draw > a|", "next", "print above", "draw > a|",
                                                       "clear", "draw > a|", "reposition 80", "draw |",
                                                       "print one", "print two", "draw > a|", "next"}));
  // The reader's failure reaches the caller after the cursor moved down.
  EXPECT_THROW((void)run(), Kern::IOError);
  EXPECT_EQ(term.takeLog().back(), "next");
}

TEST_F(Loop, AKeyThatRaisesEndsTheLineAndKeepsTheKeysBehindIt) {
  // The change typed before the failing key is drawn, the cursor moves to a
  // fresh row, and the failing key itself is not handed on to fail again.
  for (const char* failing : {"\x14", "\x07", "\x0f"}) {
    SCOPED_TRACE(failing);
    term.type(keys(std::string("ab") + failing + "cd\n"));
    EXPECT_THROW((void)run(), std::runtime_error);
    EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw > |", "draw > ab|", "next"}));
    // Just the keys behind the failing one are kept. They make up the next line, so cd is read
    // without more typing.
    EXPECT_EQ(term.saved, keys("cd\n"));
    EXPECT_EQ(run(), Line(U"cd"));
    (void)term.takeLog();
  }
  // Raising as the last key of its batch hands on nothing.
  term.saved = keys("stale");
  term.type(keys("\x07"));
  EXPECT_THROW((void)run(), std::runtime_error);
  EXPECT_EQ(term.saved, std::vector<Key::Key>{});
  EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw > |", "next"}));
}

TEST_F(Loop, APrintOnAnEmptyLineDoesNotMoveDownFirst) {
  // With an empty prompt and an empty line the cursor is still at the start of a free row, so
  // there is no "next" before "print above", unlike the same key pressed after a letter.
  term.type(keys("\x10\n"));
  EXPECT_EQ(run(""), Line(U""));
  EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw |", "print above", "draw |", "next"}));
}

TEST_F(Loop, APasteOfAHundredThousandKeysRunsInBoundedStack) {
  // All the keys come in one burst, so a loop that nested a call for every key would need stack in
  // proportion to the paste.
  std::vector<Key::Key> paste(100000, simpleChar(U'x'));
  paste.push_back(simpleChar(10));
  term.type(paste);
  Line got = run();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), 100000u);
  EXPECT_EQ(term.takeLog().size(), 3u);  // the prompt, one redraw, next line
}

// While the backend says more is waiting, the change is drawn only when it
// is not, or when something must show the line as it stands: a line drawn
// afresh, the reader's failure, a wait that raises, the end of the line.
TEST_F(Loop, ChangesWhileMoreIsWaitingAreDrawnOnceWithTheirLast) {
  // How a case finishes: with a line, with the reader out of input, or with an exception from the
  // wait itself.
  enum class End { Line, ReaderFails, WaitRaises };  // the last: at the second wait
  struct Case {
    const char* name;
    std::vector<Term::Event> events;  // one burst each
    std::vector<std::string> log;
    End end = End::Line;
    std::int64_t width = 80;  // the terminal's from the start
  };
  // Wraps a string as one event, so that each event of a case is a burst of its own.
  const auto typed = [](const char* s) { return Term::Event::KeyInput(keys(s)); };
  const std::vector<Case> cases = {
      {"keys in three bursts", {typed("ab"), typed("cd"), typed("e\n")}, {"draw > |", "draw > abcde|", "next"}},
      {"a print from elsewhere",
       {typed("ab"), Term::Event::ExternalPrint(U"x"), typed("c\n")},
       {"draw > |", "draw |", "print x", "draw > ab|", "draw > abc|", "next"}},
      {"a redraw", {typed("ab"), Term::Event::Redraw(), typed("\n")}, {"draw > |", "draw |", "draw > ab|", "next"}},
      {"a resize",
       {typed("ab"), Term::Event::WindowResize(), typed("\n")},
       {"draw > |", "reposition 80", "draw > ab|", "next"},
       End::Line,
       100},
      {"the reader failing", {typed("ab")}, {"draw > |", "draw > ab|", "next"}, End::ReaderFails},
      {"the wait raising", {typed("ab"), typed("cd\n")}, {"draw > |", "draw > ab|", "next"}, End::WaitRaises},
  };
  // Claims that more input is always on its way, so a change is never drawn merely because a burst
  // has ended.
  ops.eventReady = [](int) { return true; };
  // The wrapper below calls this copy. Going through ops there would lead back to the wrapper
  // itself.
  const Term::TermOps ready = ops;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Term::Event& e : c.events) term.push(e);
    // The loop stores a new size here when it handles a resize, so it is put back for each case.
    // The terminal has its own width, and in the resize case the two differ, 100 against 80, which
    // is what sets off the reposition.
    ctx.l = {80, 24};
    term.size = {c.width, 24};
    ops = ready;
    int waits = 0;
    if (c.end == End::WaitRaises)
      ops.withGetEvent = [&](const std::function<void(const Term::EventWait&)>& body) {
        ready.withGetEvent([&](const Term::EventWait& wait) {
          body([&] {
            // The first wait delivers ab, whose draw is put off. The second raises before cd is
            // taken, so ab must still be drawn on the way out.
            if (++waits == 2) throw std::runtime_error("wait");
            return wait();
          });
        });
      };
    if (c.end == End::Line)
      EXPECT_TRUE(run());
    else
      EXPECT_ANY_THROW((void)run());
    EXPECT_EQ(term.takeLog(), c.log);
    std::lock_guard lk(term.m);
    // A case that stops early may leave bursts behind, such as the cd after a raising wait, and
    // they must not be read as input of another case.
    term.bursts.clear();
  }
}

// Input is awaited before a draw for as long as the last draw took, when that
// was a millisecond or more, and never longer than drawPause.
TEST_F(Loop, AfterASlowDrawInputIsAwaitedAsLongAsItTook) {
  // Records the waiting time of each query. The answer is always that nothing came, so each draw
  // then goes ahead.
  std::vector<int> asked;
  ops.eventReady = [&](int milliseconds) {
    asked.push_back(milliseconds);
    return false;
  };
  // Two slow draws: one of 4 ms, and one longer than the pause allowed. The third letter finds the
  // list empty and is drawn at full speed.
  std::deque<std::chrono::milliseconds> slow = {std::chrono::milliseconds(4), RunCommand::drawPause + std::chrono::milliseconds(20)};
  // Keeps the original function, since the replacement stored under the same name has to call it.
  const auto draw = ops.evalTerm.drawLineDiff;
  ops.evalTerm.drawLineDiff = [&](const LineState::LineChars& from, const LineState::LineChars& to) {
    draw(from, to);
    // A draw that starts from nothing is the first one and is not slowed, so the first query asks
    // for 0 ms.
    if (from.first.empty() && from.second.empty()) return;  // the prompt
    if (slow.empty()) return;
    std::this_thread::sleep_for(slow.front());
    slow.pop_front();
  };
  for (const char* burst : {"a", "b", "c", "\n"}) term.type(keys(burst));
  EXPECT_EQ(run(), Line(U"abc"));
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], 0);
  // The sleep lasts at least 4 ms but may overrun, so there is a lower bound and the cap instead
  // of an exact number.
  EXPECT_GE(asked[1], 4);
  EXPECT_LE(asked[1], RunCommand::drawPause.count());
  // The draw before took over 20 ms more than the pause, so the time is cut to drawPause.
  EXPECT_EQ(asked[2], RunCommand::drawPause.count());
}

TEST(Combinators, ChoiceTryAndKeyMaps) {
  using KM = KeyMap<int>;
  // A choice among no maps answers no key.
  const KM none = choiceCmd<int>({});
  EXPECT_FALSE(none.lookupKM(simpleChar(U'a')));
  // The first map that answers wins. withoutConsuming answers any key, so the binding of k behind
  // it is never reached, and the result is 1 with the key left unconsumed.
  const KM hidden = choiceCmd<int>({withoutConsuming(1), bindKey(simpleChar(U'k'), 2)});
  auto r = hidden.lookupKM(simpleChar(U'k'));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->consumed);
  EXPECT_EQ(r->payload, 1);
  const KM chars = useChar([](Kern::Char c) { return static_cast<int>(c); });
  // useChar takes printable characters without modifiers. It turns down a control character, a
  // meta key and the zero-width space U+200B.
  EXPECT_FALSE(chars.lookupKM(simpleChar(1)));
  EXPECT_FALSE(chars.lookupKM(Key::metaChar(U'a')));
  EXPECT_FALSE(chars.lookupKM(simpleChar(0x200B)));
  EXPECT_EQ(chars.lookupKM(simpleChar(U'a'))->payload, 'a');
  EXPECT_FALSE(bindKey(simpleChar(U'a'), 0).lookupKM(Key::metaChar(U'a')));
  // try_: a bound key runs its command; another is left pending with the state kept.
  using S = int;
  // The state is a plain int, which makes the result of a command easy to follow.
  const KeyCommand<Ctx, S, S> plusOne = bindKey(simpleChar(U'+'), C::Command<Ctx, S, S>([](const S& s) {
                                                  return CmdM<Ctx, S>::Result(s + 1);
                                                }));
  // From state 5 the bound + gives 6 and consumes the key, while x gives 5 back and stays for
  // whoever reads next.
  auto step = C::try_(plusOne, 5);
  auto other = step.keyMap().lookupKM(simpleChar(U'x'));
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->consumed);
  EXPECT_EQ(other->payload.value(), 5);
  EXPECT_EQ(step.keyMap().lookupKM(simpleChar(U'+'))->payload.value(), 6);
  // A step of GetKey bound to a continuation keeps NotConsumed answers.
  auto pendingStep = bindCmd(CmdM<Ctx, S>::GetKey(withoutConsuming(CmdM<Ctx, S>::Result(1))),
                          [](const S& s) { return CmdM<Ctx, S>::Result(s * 10); });
  auto ans = pendingStep.keyMap().lookupKM(simpleChar(U'q'));
  EXPECT_FALSE(ans->consumed);
  EXPECT_EQ(ans->payload.value(), 10);
  // simpleCommand: an effect keeps the state and draws nothing.
  Ctx c;
  const InsertMode ab = LineState::insertString(U"ab", LineState::emptyIM());
  // The steps are taken by hand: first the action that needs the context, then the effect, and
  // then the value, which is the unchanged state.
  auto sc = C::simpleCommand<Ctx, InsertMode>(
      [](Ctx&, const InsertMode&) { return C::EffectOrState<Ctx, InsertMode>(Effect::RingBell()); }, ab);
  auto afterAct = sc.action()(c);
  EXPECT_EQ(afterAct.effect().kind(), Effect::Kind::RingBell);
  EXPECT_EQ(afterAct.next().value(), ab);
}

TEST(TermRecords, TextFormsAndMatchInit) {
  EXPECT_EQ(Kern::show(Term::Layout{80, 24}), U"Layout {width = 80, height = 24}");
  // A negative number in a record field needs no parentheses.
  EXPECT_EQ(Kern::show(Term::Layout{-3, 1}), U"Layout {width = -3, height = 1}");
  Kern::String out;
  Kern::showsPrec(11, Term::Layout{1, 2}, out);
  EXPECT_EQ(out, U"(Layout {width = 1, height = 2})");
  // The text is shown as a quoted literal with its inner quote escaped, while a key in the next
  // line is shown by its bare name.
  EXPECT_EQ(Kern::show(Term::Event::ExternalPrint(U"a\"b")), U"ExternalPrint \"a\\\"b\"");
  EXPECT_EQ(Kern::show(Term::Event::KeyInput({simpleChar(U'a')})), U"KeyInput [a]");
  EXPECT_EQ(Kern::show(Term::Event::WindowResize()), U"WindowResize");
  EXPECT_EQ(Term::Interrupt().what(), std::string("Interrupt"));
  using V = std::vector<int>;
  // Strips the longest common beginning from both and returns what is left of each: 1 and 2 go, 3
  // and 4 stay.
  EXPECT_EQ(Term::matchInit(V{1, 2, 3}, V{1, 2, 4}), (std::pair{V{3}, V{4}}));
  EXPECT_EQ(Term::matchInit(V{1, 2}, V{1, 2, 3}), (std::pair{V{}, V{3}}));
  // The comparison starts at the front, so the 9 that both contain is not matched.
  EXPECT_EQ(Term::matchInit(V{9}, V{8, 9}), (std::pair{V{9}, V{8, 9}}));
}

TEST(TermRecords, KeyEventLoopTakesQueuedEventsFirstAndFlushPrintsOnlyPrints) {
  MemoryTerm t;
  // The two batches are queued as separate events and come back one at a time, not joined.
  Term::saveKeys(t.chan, {simpleChar(U'1')});
  Term::saveKeys(t.chan, {simpleChar(U'2')});
  // A reader that must not run: while an event is queued, the loop answers from the queue.
  auto noRead = [] () -> std::vector<Term::Event> { throw std::logic_error("no reader expected"); };
  EXPECT_EQ(Term::keyEventLoop(noRead, t.chan).keys(), std::vector<Key::Key>{simpleChar(U'1')});
  EXPECT_EQ(Term::keyEventLoop(noRead, t.chan).keys(), std::vector<Key::Key>{simpleChar(U'2')});
  int reads = 0;
  auto twoThenNothing = [&]() -> std::vector<Term::Event> {
    // A read that brings no events is not an answer; the loop reads again and returns the first of
    // the two events it then gets. The second waits in the queue for the call after that.
    if (reads++ == 0) return {};
    return {Term::Event::KeyInput({simpleChar(U'a')}), Term::Event::KeyInput({simpleChar(U'b')})};
  };
  EXPECT_EQ(Term::keyEventLoop(twoThenNothing, t.chan).keys(), std::vector<Key::Key>{simpleChar(U'a')});
  EXPECT_EQ(Term::keyEventLoop(noRead, t.chan).keys(), std::vector<Key::Key>{simpleChar(U'b')});
  // A failure of the reader comes back as an event, so the caller learns of it as it learns of a
  // key.
  auto failing = []() -> std::vector<Term::Event> { throw Kern::IOError(Kern::IOError::Kind::HardwareFault, "r", ""); };
  EXPECT_EQ(Term::keyEventLoop(failing, t.chan).kind(), Term::Event::Kind::ErrorEvent);
  // Fills the queue with a key, a print, a resize and another print. The flush writes x and y in
  // their order, each with a newline, and the key and the resize are dropped.
  Term::saveKeys(t.chan, {simpleChar(U'k')});
  t.termOps().externalPrint(U"x");
  Kern::STM::atomically([&](Kern::STM::Tx& tx) { Control::Concurrent::STM::writeTChan(tx, t.chan, Term::Event::WindowResize()); });
  t.termOps().externalPrint(U"y");
  std::string printed;
  Term::flushEventQueue([&](const Kern::String& s) { printed += Kern::toUtf8(s); }, t.chan);
  EXPECT_EQ(printed, "x\ny\n");
  // The flush has to empty the queue, or what it left there would reach a later line.
  EXPECT_TRUE(Kern::STM::atomically([&](Kern::STM::Tx& tx) { return Control::Concurrent::STM::isEmptyTChan(tx, t.chan); }));
}

}  // namespace
