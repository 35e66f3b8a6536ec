// The command loop: reads one line on an interactive terminal. It draws the
// prompt and the line, waits for events, feeds keys (through the custom
// bindings) to the key map, performs the effects the steps ask for, and ends
// with the result of the command that finishes the line.
//
// Keys of one batch are applied one after another in a loop, so a paste of
// any length runs in bounded stack; a run of line changes that follow one
// another directly (across keys of one batch) is drawn once, with the last.
// While the backend says more events are there (TermOps::eventReady), that
// run goes on into the next batch: a paste arriving in many blocks is drawn
// when they stop, not once a block, which would cost its length squared over
// the block's. After a draw that took a millisecond or more, input that comes
// within as long (at most drawPause) counts as there: once drawing the line
// costs that much, it takes no more of a paste's time than the pauses
// between its blocks, whatever they are.
//
// A key's command or an action that raises ends the line as Enter would
// have, and its exception leaves the loop: what was typed before it is drawn,
// the keys behind the failing one are kept for the next read, and the
// cursor goes to a fresh row. The key whose handling raised is dropped, so
// that it cannot raise again at the next prompt.
//
// The command context Ctx gives the preferences (`prefs()`) and the layout
// held for the line (`layout()`, a Layout& that the loop updates on resize).
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Term.hpp>

namespace System::Console::Promptly::RunCommand {

using Command::CmdM;
using Command::Effect;
using Command::KeyCommand;
using LineState::Graphemes;
using LineState::LineChars;
using Term::Event;
using Term::Layout;
using Term::TermOps;

template <class Ctx>
concept CommandContext = requires(Ctx& c) {
  { c.prefs() } -> std::convertible_to<const Prefs::Prefs&>;
  { c.layout() } -> std::same_as<Layout&>;
};

void ringByStyle(const Term::Term& t, Prefs::BellStyle style);
// The text split at its line feeds; a final line feed adds no empty line.
[[nodiscard]] std::vector<Kern::String> splitLines(const Kern::String& s);

// The longest that input is awaited before a change is drawn.
inline constexpr std::chrono::milliseconds drawPause{100};

template <CommandContext Ctx, class A>
[[nodiscard]] A runSteps(Ctx& ctx, const TermOps& tops, const Graphemes& prefix, CmdM<Ctx, A> step, LineChars chars) {
  using M = CmdM<Ctx, A>;
  const Term::Term& term = tops.evalTerm;
  std::optional<A> result;
  // The line as shown (LineState::visibleLine): what the terminal has, kept
  // so that a redraw makes the shown form of the new line only.
  chars = LineState::visibleLine(prefix, std::move(chars));
  tops.withGetEvent([&](const Term::EventWait& wait) {
    Term::drawLine(term, chars);
    std::deque<Key::Key> pending;
    // The first pending key is being handled: a map answered it without
    // consuming it, and the steps it led to have not ended yet.
    bool frontInHand = false;
    std::optional<Effect::Redraw> pendingDraw;
    auto takeDraw = [&] {
      LineChars next = LineState::visibleLine(prefix, (*pendingDraw)(prefix));
      pendingDraw.reset();
      return next;
    };
    std::chrono::steady_clock::duration lastDraw{};
    auto flushDraw = [&] {
      if (!pendingDraw) return;
      const auto start = std::chrono::steady_clock::now();
      LineChars next = takeDraw();
      term.drawLineDiff(chars, next);
      chars = std::move(next);
      lastDraw = std::chrono::steady_clock::now() - start;
    };
    auto moreComing = [&] {
      if (!tops.eventReady) return false;
      const auto pause = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(lastDraw), drawPause);
      return tops.eventReady(static_cast<int>(pause.count()));
    };
    // The line as it stands drawn, and the cursor on a fresh row.
    auto endRow = [&] {
      flushDraw();
      term.moveToNextLine(chars);
    };
    // After a key's command or an action raised. The keys go first, so that
    // a terminal failing to draw cannot lose them too.
    auto leaveLine = [&](bool dropFront) {
      if (dropFront && !pending.empty()) pending.pop_front();
      tops.saveUnusedKeys(std::vector<Key::Key>(pending.begin(), pending.end()));
      endRow();
    };
    // A line drawn afresh takes the change not drawn yet with it.
    auto redrawWhole = [&](const auto& between) {
      Term::clearLine(term, chars);
      if (pendingDraw) chars = takeDraw();
      between();
      Term::drawLine(term, chars);
    };
    for (;;) {
      switch (step.kind()) {
        case M::Kind::GetKey: {
          if (pending.empty()) {
            std::optional<Event> ev;
            bool deferred = false;
            try {
              deferred = pendingDraw && moreComing();
            } catch (...) {
              endRow();
              throw;
            }
            if (!deferred) flushDraw();
            try {
              ev = wait();
            } catch (...) {
              endRow();
              throw;
            }
            switch (ev->kind()) {
              case Event::Kind::WindowResize: {
                const Layout old = ctx.layout();
                const Layout now = tops.getLayout();
                ctx.layout() = now;
                if (old != now) term.reposition(old, chars);
                break;
              }
              case Event::Kind::KeyInput:
                for (const Key::Key& k : ev->keys())
                  for (const Key::Key& b : Prefs::lookupKeyBinding(k, ctx.prefs())) pending.push_back(b);
                break;
              case Event::Kind::ErrorEvent:
                endRow();
                std::rethrow_exception(ev->error());
              case Event::Kind::ExternalPrint:
                redrawWhole([&] { term.printLines(splitLines(ev->text())); });
                break;
              case Event::Kind::Redraw:
                redrawWhole([] {});
                break;
            }
            continue;
          }
          std::optional<Command::KeyConsumed<M>> answer;
          try {
            answer = step.keyMap().lookupKM(pending.front());
          } catch (...) {
            leaveLine(true);
            throw;
          }
          if (!answer) {
            pending.clear();
            frontInHand = false;
            step = M::DoEffect(Effect::RingBell(), step);
            continue;
          }
          frontInHand = !answer->consumed;
          if (answer->consumed) pending.pop_front();
          M next = std::move(answer->payload);
          step = std::move(next);
          continue;
        }
        case M::Kind::DoEffect: {
          const Effect& e = step.effect();
          if (e.kind() == Effect::Kind::LineChange) {
            pendingDraw = e.lineChange();
          } else {
            flushDraw();
            switch (e.kind()) {
              case Effect::Kind::PrintLines:
                if (!chars.first.empty() || !chars.second.empty()) term.moveToNextLine(chars);
                term.printLines(e.printLines());
                Term::drawLine(term, chars);
                break;
              case Effect::Kind::ClearScreen:
                term.clearLayout();
                Term::drawLine(term, chars);
                break;
              default:
                ringByStyle(term, ctx.prefs().bellStyle);
            }
          }
          M next = step.next();
          step = std::move(next);
          continue;
        }
        case M::Kind::Act: {
          flushDraw();
          std::optional<M> next;
          try {
            next.emplace(step.action()(ctx));
          } catch (...) {
            leaveLine(frontInHand);
            throw;
          }
          step = std::move(*next);
          continue;
        }
        case M::Kind::Result:
          flushDraw();
          tops.saveUnusedKeys(std::vector<Key::Key>(pending.begin(), pending.end()));
          term.moveToNextLine(chars);
          result.emplace(step.value());
          return;
      }
    }
  });
  return std::move(*result);
}

template <CommandContext Ctx, class S, class A>
[[nodiscard]] A runCommandLoop(Ctx& ctx, const TermOps& tops, const Graphemes& prefix,
                               const KeyCommand<Ctx, S, A>& kc, const S& s0) {
  return runSteps(ctx, tops, prefix, Command::keyCommand(kc, s0), LineState::lineChars(prefix, s0));
}

}  // namespace System::Console::Promptly::RunCommand
