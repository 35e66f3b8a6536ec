// The editors on a pseudo-terminal, and key decoding, side by side.
//
// Editors: the family's line editor (its default backend: terminfo), GNU
// readline and libedit, each run by this program itself (re-executed with
// --editor=NAME) on a pseudo-terminal of one driver (forkpty, 80 by 24).
// With TERM=xterm: first the editor sits idle at its prompt (10 s; 1 s when
// --benchmark_min_time is below 0.5 s, a quick try) while the driver counts
// its wake-ups (the context switches of all its threads, from
// /proc/<pid>/task/*/status); then it types 300 characters one by one at the
// end of the line, and inserts 50 characters one by one in the middle of a
// pasted 300-character line. With TERM=dumb: 100 characters typed one by one.
// For each key: the time from its write to the first byte of the answer
// (the echo), to the last (the screen is taken as settled when nothing more
// comes for 5 ms), and the bytes the editor writes. The benchmarks' times
// are median latencies; the bytes per keystroke and the idle wake-ups are
// printed in tables of their own after them.
//
// Decoding: a 64 KiB block of mixed terminal input (letters, UTF-8 text,
// arrows, control-arrows, meta letters, Backspace) turned into keys by the
// family's UTF-8 decoding and decodeKeys, and by libtermkey
// (termkey_push_bytes and termkey_getkey, its xterm keys); per byte.
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/InputT.hpp>

#include <dirent.h>
#include <dlfcn.h>
#include <histedit.h>
#include <poll.h>
#include <pty.h>
#include <readline/readline.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termkey.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ratio.hpp"

namespace {

namespace PK = System::Console::Promptly;
using Clock = std::chrono::steady_clock;

// ---- the editors, each in a process of its own on the pseudo-terminal.

// The backend a program gets by default: terminfo from TERM.
int familyEditor() {
  PK::InputT::Settings settings;
  settings.autoAddHistory = false;
  PK::InputT::runInputT(settings, [](const PK::InputT::InputT& in) {
    while (PK::getInputLine(in, U"> ")) {
    }
  });
  return 0;
}

int readlineEditor() {
  while (char* line = ::readline("> ")) std::free(line);
  return 0;
}

// libedit exports readline's names too: its own symbols, opened apart.
int libeditEditor() {
  void* lib = ::dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (!lib) return 4;
  using Init = EditLine* (*)(const char*, FILE*, FILE*, FILE*);
  using Set = int (*)(EditLine*, int, ...);
  using Gets = const char* (*)(EditLine*, int*);
  const auto init = reinterpret_cast<Init>(::dlsym(lib, "el_init"));
  const auto set = reinterpret_cast<Set>(::dlsym(lib, "el_set"));
  const auto gets = reinterpret_cast<Gets>(::dlsym(lib, "el_gets"));
  if (!init || !set || !gets) return 4;
  EditLine* el = init("bench", stdin, stdout, stderr);
  using Prompt = const char* (*)(EditLine*);
  set(el, EL_PROMPT, static_cast<Prompt>([](EditLine*) { return "> "; }));
  set(el, EL_EDITOR, "emacs");
  int n = 0;
  while (gets(el, &n) != nullptr && n > 0) {
  }
  return 0;
}

int runEditor(std::string_view name) {
  if (name == "family") return familyEditor();
  if (name == "readline") return readlineEditor();
  if (name == "libedit") return libeditEditor();
  return 2;
}

// ---- the driver.

struct Answer {
  std::size_t bytes = 0;
  std::optional<Clock::time_point> first;
  Clock::time_point last;
};

// Reads what comes within `limit`, until nothing has come for `quiet` since
// the first byte (or since the start, when `quiet` also bounds the wait for
// the first byte).
Answer settle(int master, std::chrono::milliseconds quiet, std::chrono::milliseconds limit, bool awaitFirst) {
  Answer a;
  a.last = Clock::now();
  const Clock::time_point end = a.last + limit;
  char buf[4096];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    const Clock::time_point now = Clock::now();
    if (now >= end) return a;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    if (a.first || !awaitFirst) wait = std::min(wait, quiet);
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return a;
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return a;
    a.bytes += static_cast<std::size_t>(n);
    a.last = Clock::now();
    if (!a.first) a.first = a.last;
  }
}

// Drains output until it has been quiet for `quiet`.
void drain(int master, std::chrono::milliseconds quiet, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  (void)settle(master, quiet, limit, false);
}

void send(int master, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(master, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

double median(std::vector<double> xs) {
  if (xs.empty()) return 0;
  std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
  return xs[xs.size() / 2];
}

struct Scene {
  double bytesPerKey = 0;
  double echoSeconds = 0;     // median, write to first byte of the answer
  double settledSeconds = 0;  // median, write to last byte of the answer
};

constexpr auto kQuiet = std::chrono::milliseconds(5);
constexpr auto kNoAnswer = std::chrono::seconds(2);

// Each character typed alone, its answer awaited (a key without one counts
// as the longest wait).
Scene typeEach(int master, const std::string& chars) {
  std::vector<double> echo, settled;
  std::size_t bytes = 0;
  for (char c : chars) {
    const Clock::time_point t0 = Clock::now();
    send(master, std::string_view(&c, 1));
    const Answer a = settle(master, kQuiet, kNoAnswer, true);
    bytes += a.bytes;
    const Clock::time_point first = a.first.value_or(t0 + kNoAnswer);
    echo.push_back(std::chrono::duration<double>(first - t0).count());
    settled.push_back(std::chrono::duration<double>(std::max(a.last, first) - t0).count());
  }
  return {double(bytes) / double(chars.size()), median(echo), median(settled)};
}

// Context switches of all the process's threads so far, and their number.
std::pair<long, int> switchesOf(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  long total = 0;
  int threads = 0;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (e->d_name[0] == '.') continue;
      ++threads;
      std::ifstream in(dir + "/" + e->d_name + "/status");
      std::string line;
      while (std::getline(in, line))
        if (line.find("ctxt_switches:") != std::string::npos) total += std::atol(line.c_str() + line.find(':') + 1);
    }
    ::closedir(d);
  }
  return {total, threads};
}

std::string letters(std::size_t n, char first) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

struct EditorRun {
  bool ok = false;
  Scene atEnd, inMiddle, dumb;
  long idleWakeups = 0;
};

std::string self;
std::chrono::milliseconds idleTime{10000};

struct Session {
  pid_t pid = -1;
  int master = -1;
};

Session start(const std::string& editor, const char* term) {
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = 80;
  Session s;
  s.pid = ::forkpty(&s.master, nullptr, nullptr, &ws);
  if (s.pid == 0) {
    ::setenv("TERM", term, 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("INPUTRC");
    ::setenv("HOME", "/nonexistent", 1);  // no preference files of the user
    const std::string arg = "--editor=" + editor;
    ::execl(self.c_str(), self.c_str(), arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (s.pid > 0) drain(s.master, std::chrono::milliseconds(100));
  return s;
}

// Ends the line and the input; whether the editor ran to its end.
bool finish(const Session& s) {
  send(s.master, "\r");
  drain(s.master, std::chrono::milliseconds(20));
  send(s.master, "\x04");
  drain(s.master, std::chrono::milliseconds(20), std::chrono::seconds(2));
  int status = 0;
  for (int i = 0; i < 200 && ::waitpid(s.pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
  if (::waitpid(s.pid, &status, WNOHANG) == 0) {
    ::kill(s.pid, SIGKILL);
    ::waitpid(s.pid, &status, 0);
  }
  ::close(s.master);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

EditorRun drive(const std::string& editor) {
  EditorRun r;
  const Session s = start(editor, "xterm");
  if (s.pid < 0) return r;
  const auto [before, threadsBefore] = switchesOf(s.pid);
  ::usleep(static_cast<useconds_t>(idleTime.count() * 1000));
  const auto [after, threadsAfter] = switchesOf(s.pid);
  // A thread that came or went meanwhile is a wake-up at least.
  r.idleWakeups = after - before + std::abs(threadsAfter - threadsBefore);
  r.atEnd = typeEach(s.master, letters(300, 'a'));
  send(s.master, "\r");
  drain(s.master, std::chrono::milliseconds(20));
  send(s.master, letters(300, 'A'));
  drain(s.master, std::chrono::milliseconds(50));
  std::string left;
  for (int i = 0; i < 150; ++i) left += "\x1b[D";
  send(s.master, left);
  drain(s.master, std::chrono::milliseconds(50));
  r.inMiddle = typeEach(s.master, letters(50, 'a'));
  r.ok = finish(s);
  const Session d = start(editor, "dumb");
  if (d.pid < 0) return r;
  r.dumb = typeEach(d.master, letters(100, 'a'));
  r.ok = finish(d) && r.ok;
  return r;
}

// One run of each editor, shared by its benchmarks.
const EditorRun& runOf(const std::string& editor) {
  static std::map<std::string, EditorRun> runs;
  auto it = runs.find(editor);
  if (it == runs.end()) it = runs.emplace(editor, drive(editor)).first;
  return it->second;
}

using CountTable = std::map<std::string, std::map<std::string, double>>;  // case -> editor -> count
CountTable bytesTable, wakeupTable;

enum class Measure { Settled, Echo };

struct SceneCase {
  const char* name;
  const Scene EditorRun::*scene;
  Measure measure;
};
constexpr SceneCase kScenes[] = {
    {"type_at_end_300", &EditorRun::atEnd, Measure::Settled},
    {"insert_middle_of_300", &EditorRun::inMiddle, Measure::Settled},
    {"echo_at_end_300", &EditorRun::atEnd, Measure::Echo},
    {"echo_dumb_100", &EditorRun::dumb, Measure::Echo},
};

void editorScene(benchmark::State& st, const std::string& editor, const SceneCase& c) {
  const EditorRun& r = runOf(editor);
  if (!r.ok) return st.SkipWithError("the editor did not run to its end");
  const Scene& s = r.*c.scene;
  const double t = c.measure == Measure::Echo ? s.echoSeconds : s.settledSeconds;
  for (auto _ : st) st.SetIterationTime(t);
  st.counters["bytes_per_key"] = s.bytesPerKey;
  if (c.measure == Measure::Settled) bytesTable[c.name][editor] = s.bytesPerKey;
  wakeupTable["idle_" + std::to_string(idleTime.count() / 1000) + "s"][editor] = double(r.idleWakeups);
}

// One row a case: each editor's count and, where the family's is not 0,
// the peer's over the family's.
void printCountTable(const char* title, const char* format, const CountTable& table) {
  if (table.empty()) return;
  std::printf("\n%s\n", title);
  for (const auto& [kase, row] : table) {
    std::printf("%-22s", kase.c_str());
    const auto fam = row.find("family");
    for (const char* e : {"family", "readline", "libedit"}) {
      const auto it = row.find(e);
      if (it == row.end()) {
        std::printf("   %s: -", e);
        continue;
      }
      std::printf("   %s: ", e);
      std::printf(format, it->second);
      if (fam != row.end() && it != fam && fam->second != 0) std::printf(" (%.2fx)", it->second / fam->second);
    }
    std::printf("\n");
  }
}

// ---- decoding.

const std::string& mixedInput() {
  static const std::string s = [] {
    std::mt19937_64 g(11);
    const char* pieces[] = {"a",         "b",        "x",       "caf\xc3\xa9", "\xe4\xb8\xad", "\x1b[A",
                            "\x1b[D",    "\x1b[1;5C", ("\x1b" "f"), "\x7f",      " ",            "\x1b[B"};
    std::string out;
    while (out.size() < (1u << 16)) out += pieces[g() % std::size(pieces)];
    return out;
  }();
  return s;
}

void family_decode(benchmark::State& st) {
  namespace Posix = PK::Backend::Posix;
  const Posix::TreeMap tree = Posix::treeFromSequences(Posix::builtinKeySequences());
  static const auto utf8 = Kern::TextCodec::mkUTF8(Kern::TextCodec::CodingFailureMode::TransliterateCodingFailure);
  const std::string& in = mixedInput();
  for (auto _ : st) {
    const Kern::String chars =
        Kern::TextCodec::decodeAll(utf8, reinterpret_cast<const std::uint8_t*>(in.data()), in.size());
    benchmark::DoNotOptimize(Posix::decodeKeys(tree, chars));
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * in.size()));
}

void termkey_decode(benchmark::State& st) {
  TermKey* tk = termkey_new_abstract("xterm", TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS);
  if (!tk) return st.SkipWithError("termkey_new_abstract failed");
  termkey_set_buffer_size(tk, 1 << 12);
  const std::string& in = mixedInput();
  for (auto _ : st) {
    std::size_t at = 0, keys = 0;
    TermKeyKey key;
    while (at < in.size()) {
      at += termkey_push_bytes(tk, in.data() + at, in.size() - at);
      while (termkey_getkey(tk, &key) == TERMKEY_RES_KEY) ++keys;
    }
    while (termkey_getkey_force(tk, &key) == TERMKEY_RES_KEY) ++keys;
    benchmark::DoNotOptimize(keys);
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * in.size()));
  termkey_destroy(tk);
}

void registerAll() {
  for (const char* e : {"family", "readline", "libedit"}) {
    const std::string editor = e;
    for (const SceneCase& c : kScenes)
      benchmark::RegisterBenchmark((editor + ":pty/" + c.name).c_str(),
                                   [editor, &c](benchmark::State& st) { editorScene(st, editor, c); })
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("family:decode/mixed_64k", family_decode);
  benchmark::RegisterBenchmark("libtermkey:decode/mixed_64k", termkey_decode);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view flag = "--editor=";
  if (argc == 2 && std::string_view(argv[1]).substr(0, flag.size()) == flag)
    return runEditor(std::string_view(argv[1]).substr(flag.size()));
  self = "/proc/self/exe";
  char path[4096];
  if (const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1); n > 0) self.assign(path, n);
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i], minTime = "--benchmark_min_time=";
    if (a.substr(0, minTime.size()) == minTime && std::strtod(argv[i] + minTime.size(), nullptr) < 0.5)
      idleTime = std::chrono::milliseconds(1000);
  }
  registerAll();
  const int r = bench_ratio::main(argc, argv);
  printCountTable("bytes written per keystroke; (peer bytes / family bytes), above 1 means the family writes less",
                  "%.2f", bytesTable);
  printCountTable("wake-ups (context switches of all threads) at an idle prompt; (peer / family)", "%.0f",
                  wakeupTable);
  return r;
}
