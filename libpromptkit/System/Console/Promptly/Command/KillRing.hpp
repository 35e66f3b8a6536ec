// The kill ring: text that deleting commands remove, to paste back later.
// One ring serves a whole input context. Killing and pasting record the line
// for undo before they change it; copying does not.
//
// Commands need a context whose killRing() gives the ring (KillStack&) and,
// for kill and paste, undo().
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Show.hpp>
#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <System/Console/Promptly/LineState.hpp>

namespace System::Console::Promptly::Command::KillRing {

using LineState::ArgMode;
using LineState::Graphemes;
using LineState::InsertMode;

// Both lists together hold the ring: it runs from the top through front, then through back from
// its end. Pushing a, b, c gives front c, b, a.
template <class E>
struct Stack {
  std::vector<E> front;  // from the top
  std::vector<E> back;   // rotated past the top, the most recent first
};
template <class E>
[[nodiscard]] Stack<E> emptyStack() {
  return {};
}
template <class E>
[[nodiscard]] Stack<E> push(E x, Stack<E> s) {
  s.front.insert(s.front.begin(), std::move(x));
  return s;
}
// Leaves the entry in place. With front used up, the top is the last of back, the entry that was
// rotated away first.
template <class E>
[[nodiscard]] std::optional<E> peek(const Stack<E>& s) {
  if (!s.front.empty()) return s.front.front();
  if (!s.back.empty()) return s.back.back();
  return std::nullopt;
}
// Moves the top to the bottom. From front c, b, a one call gives front b, a and back c; after
// three, front is empty and back is a, b, c. A fourth turns back around first and gives front b, a
// and back c again.
template <class E>
[[nodiscard]] Stack<E> rotate(Stack<E> s) {
  if (!s.front.empty()) {
    s.back.insert(s.back.begin(), std::move(s.front.front()));
    s.front.erase(s.front.begin());
    return s;
  }
  // An empty ring has to leave here, since rev.front() below needs an element.
  if (s.back.empty()) return s;
  std::vector<E> rev(s.back.rbegin(), s.back.rend());
  Stack<E> out;
  out.back.push_back(std::move(rev.front()));
  out.front.assign(std::make_move_iterator(rev.begin() + 1), std::make_move_iterator(rev.end()));
  return out;
}

using KillStack = Stack<Graphemes>;

// SimpleMove moves the cursor within the line and kills what it passed over;
// GenericKill decides by itself: (killed, new line).
struct SimpleMove {
  // Must not change the text: the kill is computed from the cursor positions alone.
  std::function<InsertMode(const InsertMode&)> move;
};
struct GenericKill {
  std::function<std::pair<Graphemes, InsertMode>(const InsertMode&)> kill;
};
using KillHelper = std::variant<SimpleMove, GenericKill>;
[[nodiscard]] KillHelper killAll();

[[nodiscard]] std::pair<Graphemes, InsertMode> deleteFromDiffPrime(const InsertMode& old, const InsertMode& moved);
[[nodiscard]] std::pair<Graphemes, InsertMode> applyHelper(const KillHelper& h, const InsertMode& im);
[[nodiscard]] std::pair<Graphemes, InsertMode> applyArgHelper(const KillHelper& h, const ArgMode<InsertMode>& a);

// Includes undo because killing and pasting write to that record. The copy command shares the
// concept, so its context needs undo() too.
template <class Ctx>
concept KillRingContext = Undo::UndoContext<Ctx> && requires(Ctx& c) {
  { c.killRing() } -> std::same_as<KillStack&>;
};

// The line is recorded before the kill, so undo finds it with the killed text still in place. The
// helper works on the insert-mode form, and restore then builds T, which may differ from S.
template <KillRingContext Ctx, class T, class S>
[[nodiscard]] CmdM<Ctx, T> killFromHelper(const KillHelper& h, const S& s) {
  return bindCmd(Undo::saveForUndo<Ctx>(s), [h](const S& s1) {
    return CmdM<Ctx, T>::Act([h, s1](Ctx& c) {
      auto [killed, im] = applyHelper(h, LineState::save(s1));
      c.killRing() = push(std::move(killed), std::move(c.killRing()));
      return setState<Ctx>(LineState::restore<T>(im));
    });
  });
}

// The count is used up in applyArgHelper, so a repeated kill pushes one entry on the ring.
template <KillRingContext Ctx, class T, class S>
[[nodiscard]] CmdM<Ctx, T> killFromArgHelper(const KillHelper& h, const ArgMode<S>& a) {
  return bindCmd(Undo::saveForUndo<Ctx>(a), [h](const ArgMode<S>& a1) {
    return CmdM<Ctx, T>::Act([h, a1](Ctx& c) {
      auto [killed, im] = applyArgHelper(h, ArgMode<InsertMode>{a1.arg, LineState::save(a1.argState)});
      c.killRing() = push(std::move(killed), std::move(c.killRing()));
      return setState<Ctx>(LineState::restore<T>(im));
    });
  });
}

// Runs the same kill but drops the new line and returns argState, so text and cursor stay.
template <KillRingContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> copyFromArgHelper(const KillHelper& h, const ArgMode<S>& a) {
  return CmdM<Ctx, S>::Act([h, a](Ctx& c) {
    auto [copied, ignored] = applyArgHelper(h, ArgMode<InsertMode>{a.arg, LineState::save(a.argState)});
    c.killRing() = push(std::move(copied), std::move(c.killRing()));
    return setState<Ctx>(a.argState);
  });
}

template <KillRingContext Ctx, class S, class P>
[[nodiscard]] CmdM<Ctx, S> pasteCommand(P paste, const ArgMode<S>& a) {
  return CmdM<Ctx, S>::Act([paste = std::move(paste), a](Ctx& c) {
    std::optional<Graphemes> top = peek(c.killRing());
    // With an empty ring this returns before saveToUndo, which could otherwise clear the redo
    // list.
    if (!top) return CmdM<Ctx, S>::Result(a.argState);
    c.undo() = Undo::saveToUndo(a.argState, std::move(c.undo()));
    // Every repeat pastes the same top, and the one record made above covers them all.
    S pasted = LineState::repeatN(a.arg, [&](const S& s) { return paste(*top, s); }, a.argState);
    return setState<Ctx>(pasted);
  });
}

}  // namespace System::Console::Promptly::Command::KillRing

template <class E>
struct Kern::Show<System::Console::Promptly::Command::KillRing::Stack<E>>
    : Kern::ShowDefaults<System::Console::Promptly::Command::KillRing::Stack<E>> {
  // From precedence 11 up the value is an argument of another constructor and needs parentheses.
  static void showsPrec(int d, const System::Console::Promptly::Command::KillRing::Stack<E>& s, Kern::String& out) {
    Kern::showParen(d >= 11, out, [&] {
      Kern::showString("Stack ", out);
      Kern::shows(s.front, out);
      out.push_back(U' ');
      Kern::shows(s.back, out);
    });
  }
};
