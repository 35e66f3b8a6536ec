// History files and character widths side by side.
//
// History: load and save of a 10^5-entry file (mixed ASCII and non-ASCII
// lines of 5 to 60 characters), each library with a file it wrote itself:
// the family's readHistory/writeHistory, readline's read_history and
// write_history (clear_history between loads), libedit's history(3) with
// H_LOAD and H_SAVE (H_CLEAR between loads).
// Widths: the width of every code point of a mixed text (ASCII, Latin,
// Cyrillic, CJK, combining marks) by promptly_mk_wcwidth, glibc's wcwidth in
// C.UTF-8 and utf8proc_charwidth.
#include <System/Console/Promptly/Emacs.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/Vi.hpp>
#include <promptly_wcwidth.h>

#include <dlfcn.h>
#include <histedit.h>
#include <readline/history.h>
#include <stdlib.h>
#include <unistd.h>
#include <utf8proc.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace {

namespace H = System::Console::Promptly::History;

constexpr int kEntries = 100000;

const std::vector<std::string>& entries() {
  static const std::vector<std::string> es = [] {
    std::mt19937_64 g(42);
    const char* pieces[] = {"ls -la ", "git commit -m ", "caf\xc3\xa9 ", "\xd0\xbf\xd1\x80\xd0\xb8 ",
                            "\xe4\xb8\xad\xe6\x96\x87 ", "make -j4 ", "echo $HOME ", "x"};
    std::vector<std::string> out;
    for (int i = 0; i < kEntries; ++i) {
      std::string s;
      const std::size_t n = 5 + g() % 56;
      while (s.size() < n) s += pieces[g() % 8];
      out.push_back(s + std::to_string(i));
    }
    return out;
  }();
  return es;
}

struct Dir {
  std::string path;
  Dir() {
    char t[] = "/tmp/promptkit_benchXXXXXX";
    path = ::mkdtemp(t);
  }
  ~Dir() { std::system(("rm -rf " + path).c_str()); }
  std::string file(const char* n) const { return path + "/" + n; }
};
const Dir& dir() {
  static const Dir d;
  return d;
}

H::History familyHistory() {
  H::History h;
  for (auto it = entries().rbegin(); it != entries().rend(); ++it) h = H::addHistory(*it, h);
  return h;
}

void family_load(benchmark::State& st) {
  const Kern::String p = Kern::fromUtf8(dir().file("family"));
  (void)H::writeHistory(p, familyHistory());
  if (H::historyLines(H::readHistory(p)).size() != kEntries) st.SkipWithError("lost entries");
  for (auto _ : st) benchmark::DoNotOptimize(H::readHistory(p));
}
void family_save(benchmark::State& st) {
  const Kern::String p = Kern::fromUtf8(dir().file("family"));
  const H::History h = familyHistory();
  for (auto _ : st) benchmark::DoNotOptimize(H::writeHistory(p, h));
}

void readlineFill() {
  clear_history();
  for (const std::string& e : entries()) add_history(e.c_str());
}
void readline_load(benchmark::State& st) {
  const std::string p = dir().file("readline");
  readlineFill();
  write_history(p.c_str());
  for (auto _ : st) {
    clear_history();
    benchmark::DoNotOptimize(read_history(p.c_str()));
  }
  if (history_length != kEntries) st.SkipWithError("lost entries");
}
void readline_save(benchmark::State& st) {
  const std::string p = dir().file("readline");
  readlineFill();
  for (auto _ : st) benchmark::DoNotOptimize(write_history(p.c_str()));
}

// libedit through its own symbols.
struct Edit {
  using Init = History* (*)();
  using Call = int (*)(History*, HistEvent*, int, ...);
  using End = void (*)(History*);
  Init init = nullptr;
  Call call = nullptr;
  End end = nullptr;
  Edit() {
    void* lib = ::dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!lib) return;
    init = reinterpret_cast<Init>(::dlsym(lib, "history_init"));
    call = reinterpret_cast<Call>(::dlsym(lib, "history"));
    end = reinterpret_cast<End>(::dlsym(lib, "history_end"));
  }
};
const Edit& edit() {
  static const Edit e;
  return e;
}
History* editFilled() {
  const Edit& e = edit();
  History* h = e.init();
  HistEvent ev;
  e.call(h, &ev, H_SETSIZE, kEntries + 1);
  for (const std::string& s : entries()) e.call(h, &ev, H_ENTER, s.c_str());
  return h;
}
void libedit_load(benchmark::State& st) {
  const Edit& e = edit();
  if (!e.call) return st.SkipWithError("libedit not found");
  const std::string p = dir().file("libedit");
  History* h = editFilled();
  HistEvent ev;
  e.call(h, &ev, H_SAVE, p.c_str());
  for (auto _ : st) {
    e.call(h, &ev, H_CLEAR);
    benchmark::DoNotOptimize(e.call(h, &ev, H_LOAD, p.c_str()));
  }
  e.call(h, &ev, H_GETSIZE);
  if (ev.num != kEntries) st.SkipWithError("lost entries");
  e.end(h);
}
void libedit_save(benchmark::State& st) {
  const Edit& e = edit();
  if (!e.call) return st.SkipWithError("libedit not found");
  const std::string p = dir().file("libedit");
  History* h = editFilled();
  HistEvent ev;
  for (auto _ : st) benchmark::DoNotOptimize(e.call(h, &ev, H_SAVE, p.c_str()));
  e.end(h);
}

const std::vector<int>& mixedText() {
  static const std::vector<int> text = [] {
    std::mt19937_64 g(7);
    std::vector<int> t;
    for (int i = 0; i < 1 << 16; ++i) {
      switch (g() % 8) {
        case 0:
        case 1:
        case 2:
          t.push_back(0x20 + static_cast<int>(g() % 95));
          break;
        case 3:
          t.push_back(0xC0 + static_cast<int>(g() % 0x100));
          break;
        case 4:
          t.push_back(0x410 + static_cast<int>(g() % 0x40));
          break;
        case 5:
          t.push_back(0x4E00 + static_cast<int>(g() % 0x5000));
          break;
        case 6:
          t.push_back(0x300 + static_cast<int>(g() % 0x70));
          break;
        default:
          t.push_back(0xAC00 + static_cast<int>(g() % 0x2000));
      }
    }
    return t;
  }();
  return text;
}

template <class F>
void widths(benchmark::State& st, F width) {
  const std::vector<int>& t = mixedText();
  for (auto _ : st) {
    int sum = 0;
    for (int c : t) sum += width(c);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * t.size()));
}
void family_width(benchmark::State& st) { widths(st, [](int c) { return promptly_mk_wcwidth(c); }); }
void glibc_width(benchmark::State& st) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return st.SkipWithError("no C.UTF-8 locale");
  widths(st, [](int c) { return ::wcwidth(static_cast<wchar_t>(c)); });
}
void utf8proc_width(benchmark::State& st) { widths(st, [](int c) { return utf8proc_charwidth(c); }); }

// ---- key dispatch and edit: a key's answer from the map and the command's
// steps up to its next key wait; redraws are not drawn.
namespace PK = System::Console::Promptly;
using Line = std::optional<Kern::String>;

template <class Ctx>
struct Stepper {
  Ctx& ctx;
  PK::Command::CmdM<Ctx, Line> step;
  void key(const PK::Key::Key& k) {
    using M = PK::Command::CmdM<Ctx, Line>;
    for (;;) {
      auto a = step.keyMap().lookupKM(k);
      if (!a) return;
      M next = std::move(a->payload);
      step = std::move(next);
      while (step.kind() != M::Kind::GetKey) {
        if (step.kind() == M::Kind::DoEffect) {
          M n = step.next();
          step = std::move(n);
        } else if (step.kind() == M::Kind::Act) {
          M n = step.action()(ctx);
          step = std::move(n);
        } else {
          return;
        }
      }
      if (a->consumed) return;
    }
  }
};

struct KeyBench {
  PK::Command::KillRing::KillStack ring;
  PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  PK::InputT::Settings settings;
  PK::InputT::InputCmd line{{80, 24}, {}, ring, prefs, settings};
  // n graphemes of words "abc ", the cursor on a word's start in the middle.
  static PK::LineState::InsertMode text(int n) {
    std::u32string left, right;
    for (int i = 0; i < n; ++i) (i < n / 2 - (n / 2) % 4 ? left : right).push_back(U"abc "[i % 4]);
    return PK::LineState::insertString(left, PK::LineState::IMode({}, PK::LineState::stringToGraphemes(right)));
  }
};

template <class Ctx>
void runKeys(benchmark::State& st, Ctx& ctx, Stepper<Ctx>& s, const std::vector<PK::Key::Key>& ks) {
  for (auto _ : st) {
    for (const PK::Key::Key& k : ks) s.key(k);
    // The records that every kill and paste adds to stay small over the run.
    ctx.undo() = PK::Command::Undo::initialUndo();
    ctx.killRing() = {};
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * ks.size()));
}

void emacsKeys(benchmark::State& st, const std::vector<PK::Key::Key>& ks) {
  KeyBench b;
  Stepper<PK::InputT::InputCmd> s{b.line, PK::Command::keyCommand(PK::Emacs::emacsCommands(), KeyBench::text(static_cast<int>(st.range(0))))};
  runKeys(st, b.line, s, ks);
}
void family_type(benchmark::State& st) {
  emacsKeys(st, {PK::Key::simpleChar(U'x'), PK::Key::simpleKey(PK::Key::Backspace)});
}
void family_words(benchmark::State& st) { emacsKeys(st, {PK::Key::metaChar(U'f'), PK::Key::metaChar(U'b')}); }
void family_vi_dw(benchmark::State& st) {
  KeyBench b;
  PK::Vi::ViCmd vi(b.line);
  Stepper<PK::Vi::ViCmd> s{vi, PK::Vi::viCommandActions(PK::LineState::enterCommandModeRight(KeyBench::text(static_cast<int>(st.range(0)))))};
  runKeys(st, vi, s, {PK::Key::simpleChar(U'd'), PK::Key::simpleChar(U'w'), PK::Key::simpleChar(U'P')});
}
// A gap buffer over std::u32string: insert at the gap, then delete before it.
void gapbuffer_type(benchmark::State& st) {
  const auto n = static_cast<std::size_t>(st.range(0));
  std::u32string buf(n + 64, U'a');
  std::size_t gap = n / 2;
  for (auto _ : st) {
    buf[gap++] = U'x';
    benchmark::DoNotOptimize(buf.data());
    --gap;
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * 2));
}

void registerAll() {
  for (int n : {10, 1000, 100000}) {
    const std::string sz = "/" + std::to_string(n);
    benchmark::RegisterBenchmark(("family:keys/type" + sz).c_str(), family_type)->Arg(n);
    benchmark::RegisterBenchmark(("gapbuffer:keys/type" + sz).c_str(), gapbuffer_type)->Arg(n);
    benchmark::RegisterBenchmark(("family:keys/word_motion" + sz).c_str(), family_words)->Arg(n);
    benchmark::RegisterBenchmark(("family:keys/vi_dw_P" + sz).c_str(), family_vi_dw)->Arg(n);
  }
  benchmark::RegisterBenchmark("family:history/load_1e5", family_load)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("readline:history/load_1e5", readline_load)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libedit:history/load_1e5", libedit_load)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("family:history/save_1e5", family_save)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("readline:history/save_1e5", readline_save)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libedit:history/save_1e5", libedit_save)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("family:wcwidth/mixed", family_width);
  benchmark::RegisterBenchmark("glibc:wcwidth/mixed", glibc_width);
  benchmark::RegisterBenchmark("utf8proc:wcwidth/mixed", utf8proc_width);
}

const int registered = (registerAll(), 0);

}  // namespace

FAMILY_BENCH_MAIN();
