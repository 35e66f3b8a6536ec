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
#include <System/Console/Promptly/History.hpp>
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
      // A minimum of 5 to 60 bytes; the last piece may run past it, and the index is added after
      // that.
      const std::size_t n = 5 + g() % 56;
      while (s.size() < n) s += pieces[g() % 8];
      // The trailing index makes each entry distinct, so a history that drops repeated lines would
      // still keep the full count.
      out.push_back(s + std::to_string(i));
    }
    return out;
  }();
  return es;
}

struct Dir {
  std::string path;
  Dir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char t[] = "/tmp/promptkit_benchXXXXXX";
    path = ::mkdtemp(t);
  }
  ~Dir() { std::system(("rm -rf " + path).c_str()); }
  std::string file(const char* n) const { return path + "/" + n; }
};
// Created when first asked for and shared by the history benchmarks; the directory is deleted at
// normal program exit, when the static is destroyed.
const Dir& dir() {
  static const Dir d;
  return d;
}

H::History familyHistory() {
  H::History h;
  // Entries go in from last to first, the reverse of readlineFill and editFilled. addHistory
  // returns the extended history, which replaces `h`.
  for (auto it = entries().rbegin(); it != entries().rend(); ++it) h = H::addHistory(*it, h);
  return h;
}

void family_load(benchmark::State& st) {
  const Kern::String p = Kern::fromUtf8(dir().file("family"));
  (void)H::writeHistory(p, familyHistory());
  // One untimed load checks the count first. After SkipWithError the loop below does not run.
  if (H::historyLines(H::readHistory(p)).size() != kEntries) st.SkipWithError("lost entries");
  for (auto _ : st) benchmark::DoNotOptimize(H::readHistory(p));
}
void family_save(benchmark::State& st) {
  const Kern::String p = Kern::fromUtf8(dir().file("family"));
  const H::History h = familyHistory();
  for (auto _ : st) benchmark::DoNotOptimize(H::writeHistory(p, h));
}

// Readline keeps one history for the whole process, so entries left by an earlier benchmark have
// to go before the list is filled.
void readlineFill() {
  clear_history();
  for (const std::string& e : entries()) add_history(e.c_str());
}
void readline_load(benchmark::State& st) {
  const std::string p = dir().file("readline");
  readlineFill();
  write_history(p.c_str());
  for (auto _ : st) {
    // read_history appends to the current list; without this the list would grow by 100000 entries
    // per iteration. The clearing is timed along with the load.
    clear_history();
    benchmark::DoNotOptimize(read_history(p.c_str()));
  }
  // Because each iteration clears first, the length at the end is that of a single load.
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
    // RTLD_LOCAL keeps libedit's names out of the global scope, and RTLD_DEEPBIND makes the
    // library prefer its own symbols over readline's of the same name. The handle stays open, as
    // the pointers below depend on it.
    void* lib = ::dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    // The pointers then stay null, which the libedit benchmarks test through `call` before they
    // use any of them.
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
// Requires that the library was found. The caller owns the result and releases it with `end`.
History* editFilled() {
  const Edit& e = edit();
  History* h = e.init();
  HistEvent ev;
  // The limit has to be raised before the first entry; otherwise older lines would be dropped as
  // new ones come in.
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
  // H_GETSIZE reports the number of entries in ev.num, here the count after the last load.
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
    // 65536 code points: three draws in eight are printable ASCII, 0x20 to 0x7E, and one in eight
    // goes to each other range. The default case adds Hangul syllables, 0xAC00 to 0xCBFF.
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
    // The sum only keeps the calls alive and is not compared between libraries. A width function
    // may return -1 for a character it holds unprintable, which lowers it.
    for (int c : t) sum += width(c);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * t.size()));
}
void family_width(benchmark::State& st) { widths(st, [](int c) { return promptly_mk_wcwidth(c); }); }
void glibc_width(benchmark::State& st) {
  // wcwidth follows LC_CTYPE, and a program starts in the "C" locale. The setting is process-wide
  // and stays in force after this benchmark.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return st.SkipWithError("no C.UTF-8 locale");
  widths(st, [](int c) { return ::wcwidth(static_cast<wchar_t>(c)); });
}
void utf8proc_width(benchmark::State& st) { widths(st, [](int c) { return utf8proc_charwidth(c); }); }

void registerAll() {
  benchmark::RegisterBenchmark("family:history/load_1e5", family_load)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("readline:history/load_1e5", readline_load)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libedit:history/load_1e5", libedit_load)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("family:history/save_1e5", family_save)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("readline:history/save_1e5", readline_save)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libedit:history/save_1e5", libedit_save)->UseRealTime()->Unit(benchmark::kMillisecond);
  // The width rows keep the default CPU time, as they do no file access; the history rows above
  // use wall time, which includes waiting for files.
  benchmark::RegisterBenchmark("family:wcwidth/mixed", family_width);
  benchmark::RegisterBenchmark("glibc:wcwidth/mixed", glibc_width);
  benchmark::RegisterBenchmark("utf8proc:wcwidth/mixed", utf8proc_width);
}

// The comma expression runs registerAll during static initialisation, before main, and then yields
// 0. The temporary directory and the texts are not made until a benchmark needs them.
const int registered = (registerAll(), 0);

}  // namespace

FAMILY_BENCH_MAIN();
