// History commands of a line read: stepping through the history log, jumping
// to its ends, prefix search and incremental search; and loading and saving
// the history file around an input context.
//
// Commands need a context whose histLog() gives the log (HistLog&). They
// never change the history of the input context.
#pragma once

#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/LineState.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Command::History {

using LineState::Graphemes;
using LineState::InsertMode;

// Entries older than the line shown, nearest first; and the newer ones,
// nearest first. The line shown is in neither.
struct HistLog {
  std::vector<Graphemes> pastHistory;
  std::vector<Graphemes> futureHistory;
};
[[nodiscard]] HistLog histLog(const Promptly::History::History& h);

enum class Direction : std::uint8_t { Forward, Reverse };
[[nodiscard]] const char* directionName(Direction d) noexcept;

struct SearchMode {
  Graphemes searchTerm;
  InsertMode foundHistory;
  Direction direction = Direction::Reverse;
};
[[nodiscard]] Graphemes beforeCursor(const Graphemes& prefix, const SearchMode& s);
[[nodiscard]] Graphemes afterCursor(const SearchMode& s);
[[nodiscard]] Kern::String toResult(const SearchMode& s);

// One step back: the nearest older entry, the line shown put in front of the
// newer ones; at the oldest end the text stays and the cursor goes to its end.
[[nodiscard]] std::optional<std::pair<Graphemes, HistLog>> prevHistoryM(const Graphemes& line, HistLog log);
template <class S>
[[nodiscard]] std::pair<S, HistLog> prevHistory(const S& s, HistLog log) {
  const Graphemes line = LineState::listSave(s);
  if (log.pastHistory.empty()) return {LineState::listRestore<S>(line), std::move(log)};
  auto step = prevHistoryM(line, std::move(log));
  return {LineState::listRestore<S>(step->first), std::move(step->second)};
}
[[nodiscard]] HistLog reversed(HistLog log);
// The oldest entry, with every other one newer than it.
template <class S>
[[nodiscard]] std::pair<S, HistLog> firstHistory(const S& s, HistLog log) {
  Graphemes line = LineState::listSave(s);
  while (!log.pastHistory.empty()) {
    auto step = prevHistoryM(line, std::move(log));
    line = std::move(step->first);
    log = std::move(step->second);
  }
  return {LineState::listRestore<S>(line), std::move(log)};
}

template <class Ctx>
concept HistLogContext = requires(Ctx& c) {
  { c.histLog() } -> std::same_as<HistLog&>;
};

template <HistLogContext Ctx, class S, class F>
[[nodiscard]] CmdM<Ctx, S> histCommand(F step, const S& s) {
  return CmdM<Ctx, S>::Act([step, s](Ctx& c) {
    auto [next, log] = step(s, std::move(c.histLog()));
    c.histLog() = std::move(log);
    return setState<Ctx>(next);
  });
}
template <HistLogContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> historyBack(const S& s) {
  return histCommand<Ctx>([](const S& x, HistLog l) { return prevHistory(x, std::move(l)); }, s);
}
template <HistLogContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> historyForward(const S& s) {
  return histCommand<Ctx>(
      [](const S& x, HistLog l) {
        auto [y, r] = prevHistory(x, reversed(std::move(l)));
        return std::pair{std::move(y), reversed(std::move(r))};
      },
      s);
}
template <HistLogContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> historyStart(const S& s) {
  return histCommand<Ctx>([](const S& x, HistLog l) { return firstHistory(x, std::move(l)); }, s);
}
template <HistLogContext Ctx, class S>
[[nodiscard]] CmdM<Ctx, S> historyEnd(const S& s) {
  return histCommand<Ctx>(
      [](const S& x, HistLog l) {
        auto [y, r] = firstHistory(x, reversed(std::move(l)));
        return std::pair{std::move(y), reversed(std::move(r))};
      },
      s);
}

// The first entry in the direction for which f gives a value, the log moved
// there; the line shown is never tested.
template <class T, class F>
[[nodiscard]] std::optional<std::pair<T, HistLog>> findFirstIn(F&& f, Direction d, const Graphemes& line,
                                                              const HistLog& log) {
  HistLog l = d == Direction::Reverse ? log : reversed(log);
  const std::vector<Graphemes>& past = l.pastHistory;
  for (std::size_t i = 0; i < past.size(); ++i) {
    std::optional<T> v = f(past[i]);
    if (!v) continue;
    HistLog at;
    at.pastHistory.assign(past.begin() + static_cast<std::ptrdiff_t>(i) + 1, past.end());
    for (std::size_t k = i; k-- > 0;) at.futureHistory.push_back(past[k]);
    at.futureHistory.push_back(line);
    at.futureHistory.insert(at.futureHistory.end(), l.futureHistory.begin(), l.futureHistory.end());
    return std::pair{std::move(*v), d == Direction::Reverse ? std::move(at) : reversed(std::move(at))};
  }
  return std::nullopt;
}

// The typed prefix kept left of the cursor, the rest of the next entry that
// begins with it after; no match changes nothing (no bell, no redraw).
template <HistLogContext Ctx>
[[nodiscard]] CmdM<Ctx, InsertMode> searchForPrefix(Direction d, const InsertMode& s) {
  return CmdM<Ctx, InsertMode>::Act([d, s](Ctx& c) {
    const Graphemes prefix = LineState::beforeCursor({}, s);
    auto test = [&](const Graphemes& e) -> std::optional<InsertMode> {
      if (e.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), e.begin())) return std::nullopt;
      return InsertMode{s.left, LineState::IMode({}, Graphemes(e.begin() + static_cast<std::ptrdiff_t>(prefix.size()), e.end())).right};
    };
    auto found = findFirstIn<InsertMode>(test, d, LineState::listSave(s), c.histLog());
    if (!found) return CmdM<Ctx, InsertMode>::Result(s);
    c.histLog() = std::move(found->second);
    return setState<Ctx>(found->first);
  });
}

[[nodiscard]] SearchMode startSearchMode(Direction d, const InsertMode& s);
[[nodiscard]] std::optional<InsertMode> findInLine(const Graphemes& term, const Graphemes& line);
[[nodiscard]] SearchMode addChar(Kern::Char c, SearchMode s);
[[nodiscard]] Graphemes saveSM(const SearchMode& s);
// One search step: with stay, the entry shown first; then the entries in the
// mode's direction.
[[nodiscard]] std::optional<std::pair<SearchMode, HistLog>> searchBackwards(bool stay, const SearchMode& s,
                                                                           const HistLog& log);

template <HistLogContext Ctx>
[[nodiscard]] EffectOrState<Ctx, SearchMode> doSearch(Ctx& c, bool stay, const SearchMode& s) {
  auto found = searchBackwards(stay, s, c.histLog());
  if (!found) return Effect::RingBell();
  c.histLog() = std::move(found->second);
  return std::move(found->first);
}

template <HistLogContext Ctx>
using SearchCommand = Command<Ctx, SearchMode, InsertMode>;

template <HistLogContext Ctx>
[[nodiscard]] CmdM<Ctx, InsertMode> searchLoop(const SearchMode& s);

template <HistLogContext Ctx>
[[nodiscard]] const KeyCommand<Ctx, SearchMode, InsertMode>& searchKeys() {
  using Cmd = SearchCommand<Ctx>;
  auto searching = [](auto change, bool stay) -> Cmd {
    return [change, stay](const SearchMode& s) {
      return bindCmd(simpleCommand<Ctx, SearchMode>(
                         [change, stay](Ctx& c, const SearchMode& x) { return doSearch(c, stay, change(x)); }, s),
                     searchLoop<Ctx>);
    };
  };
  static constinit Kern::Once<const KeyCommand<Ctx, SearchMode, InsertMode>> keys;
  return keys.get([&] {
    return choiceCmd<Cmd>({
        useChar([searching](Kern::Char ch) -> Cmd {
          return searching([ch](const SearchMode& x) { return addChar(ch, x); }, true);
        }),
        bindKey(Promptly::Key::simpleChar(18), searching(
                                                   [](SearchMode x) {
                                                     x.direction = Direction::Reverse;
                                                     return x;
                                                   },
                                                   false)),
        bindKey(Promptly::Key::simpleChar(19), searching(
                                                   [](SearchMode x) {
                                                     x.direction = Direction::Forward;
                                                     return x;
                                                   },
                                                   false)),
        bindKey(Promptly::Key::simpleKey(Promptly::Key::Backspace), Cmd([](const SearchMode& s) {
                  SearchMode x = s;
                  if (!x.searchTerm.empty()) x.searchTerm.pop_back();
                  return bindCmd(setState<Ctx>(x), searchLoop<Ctx>);
                })),
        withoutConsuming(Cmd([](const SearchMode& s) { return setState<Ctx>(s.foundHistory); })),
    });
  });
}

template <HistLogContext Ctx>
CmdM<Ctx, InsertMode> searchLoop(const SearchMode& s) {
  return keyCommand(searchKeys<Ctx>(), s);
}

// meta-j, meta-k: prefix search; control-r, control-s: incremental search.
template <HistLogContext Ctx>
[[nodiscard]] const KeyCommand<Ctx, InsertMode, InsertMode>& searchHistory() {
  using Cmd = Command<Ctx, InsertMode, InsertMode>;
  auto start = [](Direction d) -> Cmd {
    return [d](const InsertMode& s) { return bindCmd(setState<Ctx>(startSearchMode(d, s)), searchLoop<Ctx>); };
  };
  static constinit Kern::Once<const KeyCommand<Ctx, InsertMode, InsertMode>> keys;
  return keys.get([&] {
    return choiceCmd<Cmd>({
        bindKey(Promptly::Key::metaChar(U'j'),
                Cmd([](const InsertMode& s) { return searchForPrefix<Ctx>(Direction::Forward, s); })),
        bindKey(Promptly::Key::metaChar(U'k'),
                Cmd([](const InsertMode& s) { return searchForPrefix<Ctx>(Direction::Reverse, s); })),
        bindKey(Promptly::Key::simpleChar(18), start(Direction::Reverse)),
        bindKey(Promptly::Key::simpleChar(19), start(Direction::Forward)),
    });
  });
}

std::ostream& operator<<(std::ostream& os, Direction d);

}  // namespace System::Console::Promptly::Command::History

// The search line draws through the LineState forms of the line states.
namespace System::Console::Promptly::LineState {
using Command::History::afterCursor;
using Command::History::beforeCursor;
using Command::History::toResult;
}  // namespace System::Console::Promptly::LineState
