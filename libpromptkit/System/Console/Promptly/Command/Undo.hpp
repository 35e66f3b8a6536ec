// The undo and redo lists of the line being read. Entries are lines in
// insert-mode form, so one record serves every state type with Save; a line
// is recorded only when a command calls saveForUndo before its change.
//
// Commands need a context whose undo() gives the record (Undo&).
#pragma once

#include <utility>
#include <vector>

#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/LineState.hpp>

namespace System::Console::Promptly::Command::Undo {

using LineState::InsertMode;

struct Undo {
  std::vector<InsertMode> pastUndo;    // most recent first
  std::vector<InsertMode> futureRedo;  // the next redo first
};

[[nodiscard]] inline Undo initialUndo() { return Undo{{LineState::emptyIM()}, {}}; }

template <class S>
[[nodiscard]] Undo saveToUndo(const S& s, Undo u) {
  InsertMode im = LineState::save(s);
  if (!u.pastUndo.empty() && u.pastUndo.front() == im) return u;
  u.pastUndo.insert(u.pastUndo.begin(), std::move(im));
  u.futureRedo.clear();
  return u;
}

template <class S>
[[nodiscard]] std::pair<S, Undo> undoPast(const S& s, Undo u) {
  if (u.pastUndo.empty()) return {s, std::move(u)};
  S back = LineState::restore<S>(u.pastUndo.front());
  u.pastUndo.erase(u.pastUndo.begin());
  u.futureRedo.insert(u.futureRedo.begin(), LineState::save(s));
  return {std::move(back), std::move(u)};
}

template <class S>
[[nodiscard]] std::pair<S, Undo> redoFuture(const S& s, Undo u) {
  if (u.futureRedo.empty()) return {s, std::move(u)};
  S forward = LineState::restore<S>(u.futureRedo.front());
  u.futureRedo.erase(u.futureRedo.begin());
  u.pastUndo.insert(u.pastUndo.begin(), LineState::save(s));
  return {std::move(forward), std::move(u)};
}

template <class Ctx>
concept UndoContext = requires(Ctx& c) {
  { c.undo() } -> std::same_as<Undo&>;
};

template <UndoContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> saveForUndo(const S& s) {
  return CmdM<Ctx, S>::Act([s](Ctx& c) {
    c.undo() = saveToUndo(s, std::move(c.undo()));
    return CmdM<Ctx, S>::Result(s);
  });
}

template <UndoContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> commandUndo(const S& s) {
  return CmdM<Ctx, S>::Act([s](Ctx& c) {
    auto [back, u] = undoPast(s, std::move(c.undo()));
    c.undo() = std::move(u);
    return setState<Ctx>(back);
  });
}

template <UndoContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> commandRedo(const S& s) {
  return CmdM<Ctx, S>::Act([s](Ctx& c) {
    auto [forward, u] = redoFuture(s, std::move(c.undo()));
    c.undo() = std::move(u);
    return setState<Ctx>(forward);
  });
}

}  // namespace System::Console::Promptly::Command::Undo
