// The completion command: completes the word left of the cursor with the
// settings' completion function, inserting the only candidate or the common
// prefix of several, cycling through them (menu completion) or listing them
// in columns, page by page, after a question when there are many.
//
// Control characters in the candidates' display texts (file names come from
// disk) are listed in caret form ("^[" for escape), and the columns are laid
// out by that form, so a listing never sends them raw to the terminal.
//
// Needs a context with prefs(), layout(), runCompletion(pair) and undo().
#pragma once

#include <algorithm>
#include <vector>

#include <System/Console/Promptly/Backend/WCWidth.hpp>
#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <System/Console/Promptly/Completion.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Term.hpp>

namespace System::Console::Promptly::Command::Completion {

using LineState::InsertMode;
using Promptly::Completion::Completion;

template <class Ctx>
concept CompletionContext = Undo::UndoContext<Ctx> && requires(Ctx& c, const Promptly::Completion::LinePair& p) {
  { c.prefs() } -> std::convertible_to<const Prefs::Prefs&>;
  { c.layout() } -> std::same_as<Term::Layout&>;
  { c.runCompletion(p) } -> std::same_as<Promptly::Completion::CompletionResult>;
};

// The text with each control character in caret form.
[[nodiscard]] Kern::String visibleText(Kern::StringArg s);
// The listing lines of the display texts at the screen width.
[[nodiscard]] std::vector<Kern::String> listingLines(const std::vector<Kern::String>& displays, std::int64_t width);
[[nodiscard]] InsertMode insertCompletion(const Completion& c, const InsertMode& s);
[[nodiscard]] Kern::String commonPrefix(const std::vector<Completion>& cs);

namespace detail {

template <class Ctx>
using Step = CmdM<Ctx, InsertMode>;

template <class Ctx>
Step<Ctx> drawOnly(LineState::LineChars chars, Step<Ctx> next) {
  // Ignores the prefix it is given, so chars stand for the whole line, prompt included. Empty
  // chars thus blank the line, which is how a question or "More" message is removed before text is
  // printed.
  return Step<Ctx>::DoEffect(Effect::LineChange([chars](const LineState::Graphemes&) { return chars; }),
                             std::move(next));
}
template <class Ctx>
Step<Ctx> showMessage(Kern::StringArg text, Step<Ctx> next) {
  return drawOnly<Ctx>(LineState::lineChars({}, LineState::Message{Kern::String(text)}), std::move(next));
}

// Declared ahead because more and pager call each other.
template <class Ctx>
Step<Ctx> pager(std::vector<Kern::String> lines, Step<Ctx> done);

template <class Ctx>
Step<Ctx> more(std::vector<Kern::String> rest, Step<Ctx> done) {
  using K = KeyMap<Step<Ctx>>;
  // rest must not be empty, which pager ensures. The recursive call builds the one-line steps for
  // all remaining lines right away, ending at the last line, whereas pager returns an Act and
  // builds nothing until it is performed.
  const Step<Ctx> oneLine = drawOnly<Ctx>(
      {}, Step<Ctx>::DoEffect(Effect::PrintLines({rest.front()}),
                              rest.size() > 1 ? more<Ctx>(std::vector<Kern::String>(rest.begin() + 1, rest.end()), done)
                                              : done));
  // The q key goes straight to done without blanking the message; this relies on done redrawing
  // the line, as the setState step from showListing does.
  K keys = choiceCmd<Step<Ctx>>({
      bindKey(Promptly::Key::simpleChar(10), oneLine),
      bindKey(Promptly::Key::simpleKey(Promptly::Key::DownKey), oneLine),
      bindKey(Promptly::Key::simpleChar(U'q'), done),
      bindKey(Promptly::Key::simpleChar(U' '), drawOnly<Ctx>({}, pager<Ctx>(rest, done))),
  });
  return showMessage<Ctx>(U"----More----", Step<Ctx>::GetKey(std::move(keys)));
}

template <class Ctx>
Step<Ctx> pager(std::vector<Kern::String> lines, Step<Ctx> done) {
  // The height is read when the page is due, so each page fits the layout the context holds at
  // that moment.
  return Step<Ctx>::Act([lines = std::move(lines), done](Ctx& c) {
    const std::int64_t h = c.layout().height;
    // One row is kept for the "More" message: with height 24 and 50 lines, 23 are printed and 27
    // remain. A height of 1 or less gives a page of 0, so all lines go to more.
    const std::size_t page = h > 1 ? static_cast<std::size_t>(h - 1) : 0;
    const std::size_t k = std::min(page, lines.size());
    std::vector<Kern::String> first(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k));
    std::vector<Kern::String> rest(lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end());
    return Step<Ctx>::DoEffect(Effect::PrintLines(std::move(first)), rest.empty() ? done : more<Ctx>(rest, done));
  });
}

template <class Ctx>
Step<Ctx> showListing(const std::vector<Completion>& cs, const InsertMode& s1) {
  return Step<Ctx>::Act([cs, s1](Ctx& c) {
    const Prefs::Prefs& p = c.prefs();
    std::vector<Kern::String> displays;
    for (const Completion& x : cs) displays.push_back(x.display);
    const std::vector<Kern::String> lines = listingLines(displays, c.layout().width);
    // Each way out of the listing ends here, so the input line is drawn again after the listing or
    // a refused question.
    const Step<Ctx> done = setState<Ctx>(s1);
    const Step<Ctx> print = p.completionPaging ? pager<Ctx>(lines, done) : Step<Ctx>::DoEffect(Effect::PrintLines(lines), done);
    // Strictly more than the limit: with a limit of 100, 100 candidates are listed at once and 101
    // bring the question. Without a limit it is never asked.
    if (p.completionPromptLimit && static_cast<long long>(cs.size()) > *p.completionPromptLimit) {
      KeyMap<Step<Ctx>> yn = choiceCmd<Step<Ctx>>(
          {bindKey(Promptly::Key::simpleChar(U'y'), print), bindKey(Promptly::Key::simpleChar(U'n'), done)});
      return showMessage<Ctx>(U"Display all " + Kern::fromUtf8(std::to_string(cs.size())) + U" possibilities? (y or n)",
                              Step<Ctx>::GetKey(std::move(yn)));
    }
    return print;
  });
}

template <class Ctx>
Step<Ctx> menu(Promptly::Key::Key k, std::vector<InsertMode> states, std::size_t i) {
  // Shows states[i], then waits for one key. Pressing k again moves to the next state; on the last
  // one it keeps what is shown and doesn't start over. Another key ends the menu with the shown
  // state and stays pending. i must be a valid index; the caller starts at 0 with at least two
  // candidates.
  return bindCmd(setState<Ctx>(states[i]), [k, states, i](const InsertMode& shown) {
    KeyCommand<Ctx, InsertMode, InsertMode> again = bindKey(
        k, Command<Ctx, InsertMode, InsertMode>([k, states, i](const InsertMode& x) {
          return i + 1 < states.size() ? menu<Ctx>(k, states, i + 1) : setState<Ctx>(x);
        }));
    return try_(again, shown);
  });
}

}  // namespace detail

template <CompletionContext Ctx>
[[nodiscard]] CmdM<Ctx, InsertMode> completeCommand(Promptly::Key::Key k, const InsertMode& s) {
  using Step = detail::Step<Ctx>;
  // Saved before the completion function is asked, so undo can return to the text as typed.
  return bindCmd(Undo::saveForUndo<Ctx>(s), [k](const InsertMode& s) {
    return Step::Act([k, s](Ctx& c) -> Step {
      const Kern::String left = LineState::graphemesToString(LineState::beforeCursor({}, s));
      // The left text is passed reversed, nearest character first, and the uncompleted rest comes
      // back reversed as well: "cd fo" goes in as "of dc", and if "fo" is the word, " dc" returns
      // and becomes "cd ".
      const auto [rest, cands] =
          c.runCompletion({Kern::String(left.rbegin(), left.rend()), LineState::graphemesToString(LineState::afterCursor(s))});
      // The line without the word being completed, the text right of the cursor kept. Candidates
      // are inserted into s0, so they replace the word instead of following it.
      const InsertMode s0 = LineState::insertString(Kern::String(rest.rbegin(), rest.rend()), InsertMode{{}, s.right});
      // Returns s and not s0, which has already lost the word.
      if (cands.empty()) return Step::DoEffect(Effect::RingBell(), Step::Result(s));
      if (cands.size() == 1) return setState<Ctx>(insertCompletion(cands.front(), s0));
      if (c.prefs().completionType == Prefs::CompletionType::MenuCompletion) {
        std::vector<InsertMode> states;
        for (const Completion& x : cands) states.push_back(insertCompletion(x, s0));
        return detail::menu<Ctx>(k, std::move(states), 0);
      }
      const InsertMode s1 = LineState::insertString(commonPrefix(cands), s0);
      // If the common prefix changes the line, that is all this press does: "fo" with foobar and
      // foobaz becomes "fooba". The listing is reached only when the prefix adds nothing.
      if (!(s1 == s)) return setState<Ctx>(s1);
      const Step listing = detail::showListing<Ctx>(cands, s1);
      if (c.prefs().listCompletionsImmediately) return bindCmd(setState<Ctx>(s1), [listing](const InsertMode&) { return listing; });
      KeyCommand<Ctx, InsertMode, InsertMode> second =
          bindKey(k, Command<Ctx, InsertMode, InsertMode>([listing](const InsertMode&) { return listing; }));
      // Draws, rings, then waits for one key: k again lists the candidates, while another key
      // leaves the line as it is and stays pending.
      return bindCmd(setState<Ctx>(s1), [second](const InsertMode& x) {
        return Step::DoEffect(Effect::RingBell(), try_(second, x));
      });
    });
  });
}

// k +> the completion command.
template <CompletionContext Ctx>
[[nodiscard]] KeyCommand<Ctx, InsertMode, InsertMode> completionCmd(Promptly::Key::Key k) {
  return bindKey(k, Command<Ctx, InsertMode, InsertMode>([k](const InsertMode& s) { return completeCommand<Ctx>(k, s); }));
}

}  // namespace System::Console::Promptly::Command::Completion
