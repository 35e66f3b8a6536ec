// Line-editor input from outside: preference files, key names, history
// files, key sequences fed to both edit modes, and terminal input decoded
// into keys under custom sequences. The first byte picks the reader; none
// may crash or raise. A history read back from its file and written again
// reads back the same entries. A line read ends with the text last drawn,
// and no key sequence makes the editor loop. A decoded block gives at most
// one key a character, and a bound sequence that no other one begins alone
// decodes to its own key.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <Kern/TextCodec.hpp>
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/Emacs.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Vi.hpp>

namespace {

namespace PK = System::Console::Promptly;

void check(bool ok) {
  if (!ok) std::abort();
}

Kern::String decoded(const std::uint8_t* p, std::size_t n) {
  static const auto lenient = Kern::TextCodec::mkUTF8(Kern::TextCodec::CodingFailureMode::TransliterateCodingFailure);
  return Kern::TextCodec::decodeAll(lenient, p, n);
}

const std::string& scratch() {
  static const std::string dir = [] {
    char t[] = "/tmp/fuzz_promptkitXXXXXX";
    return std::string(::mkdtemp(t));
  }();
  return dir;
}

void history(const std::uint8_t* p, std::size_t n) {
  const std::string in = scratch() + "/in", out = scratch() + "/out";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(p, 1, n, f);
    std::fclose(f);
  }
  const PK::History::History h = PK::History::readHistory(Kern::fromUtf8(in));
  check(PK::History::writeHistory(Kern::fromUtf8(out), h));
  check(PK::History::historyLines(PK::History::readHistory(Kern::fromUtf8(out))) == PK::History::historyLines(h));
  (void)Kern::show(PK::History::stifleHistory(3, h));
}

using Line = std::optional<Kern::String>;

// "(arg: N) " with N a count, signed.
bool isArgPrefix(std::string_view s) {
  if (!s.starts_with("(arg: ") || !s.ends_with(") ")) return false;
  std::string_view n = s.substr(6, s.size() - 8);
  if (n.starts_with('-')) n.remove_prefix(1);
  return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Bytes below 128 are plain keys; the others named keys and meta letters.
PK::Key::Key keyOf(std::uint8_t b) {
  using K = PK::Key::BaseKey::Kind;
  static const K named[] = {K::LeftKey, K::RightKey, K::UpKey,   K::DownKey,       K::Home,         K::End,
                            K::Backspace, K::Delete, K::KillLine, K::SearchReverse, K::SearchForward};
  if (b < 128) return PK::Key::simpleChar(b);
  const std::uint8_t i = b - 128;
  if (i < std::size(named)) return PK::Key::simpleKey(PK::Key::BaseKey(named[i]));
  if (i < 2 * std::size(named)) return PK::Key::ctrlKey(PK::Key::simpleKey(PK::Key::BaseKey(named[i - std::size(named)])));
  if (i == 40) return PK::Key::metaKey(PK::Key::simpleKey(PK::Key::Backspace));
  return PK::Key::metaChar(U'a' + i % 26);
}

std::string text(const PK::LineState::Graphemes& gs) { return Kern::toUtf8(PK::LineState::graphemesToString(gs)); }

// The steps of one line read without a terminal: keys in order, an unanswered
// key dropped, effects noted; the result, when a command ended the reading.
template <class Ctx>
void drive(Ctx& ctx, PK::Command::CmdM<Ctx, Line> step, const std::uint8_t* p, std::size_t n) {
  using M = PK::Command::CmdM<Ctx, Line>;
  std::size_t i = 0;
  std::string drawn;
  for (std::size_t guard = 0; guard < 64 * (n + 16); ++guard) {
    switch (step.kind()) {
      case M::Kind::GetKey: {
        if (i == n) return;
        auto a = step.keyMap().lookupKM(keyOf(p[i]));
        if (!a) {
          ++i;
          continue;
        }
        if (a->consumed) ++i;
        M next = a->payload;
        step = std::move(next);
        continue;
      }
      case M::Kind::DoEffect: {
        if (step.effect().kind() == PK::Command::Effect::Kind::LineChange) {
          const PK::LineState::LineChars c = step.effect().lineChange()({});
          drawn = text(c.first) + text(c.second);
        }
        M next = step.next();
        step = std::move(next);
        continue;
      }
      case M::Kind::Act: {
        M next = step.action()(ctx);
        step = std::move(next);
        continue;
      }
      case M::Kind::Result: {
        // A count dropped without a redraw may still be shown in front, as
        // "(arg: N) "; a typed line may itself begin with "(arg: ".
        if (step.value()) {
          const std::string got = Kern::toUtf8(*step.value());
          check(got == drawn || (drawn.size() > got.size() && drawn.ends_with(got) &&
                                 isArgPrefix(std::string_view(drawn).substr(0, drawn.size() - got.size()))));
        }
        return;
      }
    }
  }
  check(false);  // the editor looped
}

void keys(bool vi, const std::uint8_t* p, std::size_t n) {
  PK::Command::KillRing::KillStack ring;
  const PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  PK::InputT::Settings settings;
  settings.complete = [](const PK::Completion::LinePair&) {
    return PK::Completion::CompletionResult{U"", {PK::Completion::simpleCompletion("ab"), PK::Completion::simpleCompletion("ac")}};
  };
  PK::History::History h;
  for (const char* l : {"git log", "make", "git status", ""}) h = PK::History::addHistory(Kern::fromUtf8(l), h);
  PK::InputT::InputCmd line({80, 24}, PK::InputT::histLog(h), ring, prefs, settings);
  if (vi) {
    PK::Vi::ViCmd c(std::move(line));
    drive(c, PK::Command::keyCommand(PK::Vi::viKeyCommands(), PK::LineState::emptyIM()), p, n);
  } else {
    drive(line, PK::Command::keyCommand(PK::Emacs::emacsCommands(), PK::LineState::emptyIM()), p, n);
  }
}

// Characters that sequences share, so that the custom ones meet the built-in
// ones and each other.
Kern::Char seqChar(std::uint8_t b) {
  static constexpr Kern::Char alphabet[] = {0x1B, U'[', U'A', U'1', U';', U'5', U'O', U'D',
                                            U'C',  U'x', 0x7F, U'\b', 0xE9, 0x1F600, U'~', U'3'};
  return alphabet[b % std::size(alphabet)];
}

// Up to 7 custom sequences (a length below 6, its characters, a key), then
// the block.
void decode(const std::uint8_t* p, std::size_t n) {
  namespace Posix = PK::Backend::Posix;
  std::size_t i = 0;
  const auto next = [&]() -> std::uint8_t { return i < n ? p[i++] : 0; };
  std::vector<Posix::KeySequence> seqs = Posix::builtinKeySequences();
  for (std::size_t c = next() % 8; c > 0 && i < n; --c) {
    Kern::String s;
    for (std::size_t len = next() % 6; len > 0; --len) s += seqChar(next());
    const PK::Key::Key k = keyOf(next());
    if (s.empty()) {
      try {
        (void)Posix::treeInsert(s, k, {});
        check(false);
      } catch (const Kern::ErrorCall&) {
      }
      continue;
    }
    seqs.emplace_back(std::move(s), k);
  }
  const Posix::TreeMap tree = Posix::treeFromSequences(seqs);
  Kern::String block;
  while (i < n) block += seqChar(next());
  const std::vector<PK::Key::Key> got = Posix::decodeKeys(tree, block);
  check(got.size() <= block.size() && got.empty() == block.empty());
  for (std::size_t a = 0; a < seqs.size(); ++a) {
    const auto& [s, k] = seqs[a];
    bool begun = false, rebound = false;
    for (std::size_t b = 0; b < seqs.size(); ++b) {
      begun = begun || (b != a && seqs[b].first.size() < s.size() && s.starts_with(seqs[b].first));
      rebound = rebound || (b > a && seqs[b].first == s);
    }
    if (!begun && !rebound) check(Posix::decodeKeys(tree, s) == std::vector<PK::Key::Key>{k});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t which = data[0] % 6;
  ++data;
  --size;
  if (which == 0) {
    const PK::Prefs::Prefs p = PK::Prefs::prefsFromText(decoded(data, size));
    (void)Kern::show(p);
    for (const auto& [k, ks] : p.customBindings) (void)PK::Prefs::lookupKeyBinding(k, p);
  } else if (which == 1) {
    const Kern::String text = decoded(data, size);
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t nl = text.find(U'\n', start);
      if (nl == Kern::String::npos) nl = text.size();
      if (auto k = PK::Key::parseKey(text.substr(start, nl - start))) (void)Kern::show(*k);
      start = nl + 1;
    }
  } else if (which == 2) {
    history(data, size);
  } else if (which == 5) {
    decode(data, size);
  } else {
    keys(which == 4, data, size);
  }
  return 0;
}
