// The editors on a pseudo-terminal, and key decoding, side by side.
//
// Editors: the family's line editor (its default backend: terminfo), GNU
// readline and libedit, each run by this program itself (re-executed with
// --editor=NAME) on a pseudo-terminal of one driver (forkpty, TERM=xterm,
// 80 by 24). Two scenes: typing 300 characters one by one at the end of the
// line, and inserting 50 characters one by one in the middle of a pasted
// 300-character line. For each key: the bytes the editor writes, and the
// time from the key's write to the last byte of its answer (the screen is taken as settled when nothing more comes
// for 5 ms). The benchmark's time is the median latency; the bytes per
// keystroke are printed in a table of their own after it.
//
// Decoding: a 64 KiB block of mixed terminal input (letters, UTF-8 text,
// arrows, control-arrows, meta letters, Backspace) turned into keys by the
// family's UTF-8 decoding and decodeKeys, and by libtermkey
// (termkey_push_bytes and termkey_getkey, its xterm keys); per byte.
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/InputT.hpp>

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
#include <cstring>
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
  Clock::time_point last;
};

// Reads until nothing comes for `quiet` (or `limit` has passed).
Answer settle(int master, std::chrono::milliseconds quiet, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  Answer a;
  a.last = Clock::now();
  const Clock::time_point end = a.last + limit;
  char buf[4096];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    const Clock::time_point now = Clock::now();
    if (now >= end) return a;
    const auto wait = std::min(quiet, std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return a;
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return a;
    a.bytes += static_cast<std::size_t>(n);
    a.last = Clock::now();
  }
}

void send(int master, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(master, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

struct Scene {
  double bytesPerKey = 0;
  double medianSeconds = 0;
};

constexpr auto kQuiet = std::chrono::milliseconds(5);

// Each character typed alone, its answer awaited.
Scene typeEach(int master, const std::string& chars) {
  std::vector<double> latencies;
  std::size_t bytes = 0;
  for (char c : chars) {
    const Clock::time_point t0 = Clock::now();
    send(master, std::string_view(&c, 1));
    const Answer a = settle(master, kQuiet);
    bytes += a.bytes;
    latencies.push_back(std::chrono::duration<double>(a.last - t0).count());
  }
  std::nth_element(latencies.begin(), latencies.begin() + static_cast<std::ptrdiff_t>(latencies.size() / 2),
                   latencies.end());
  return {double(bytes) / double(chars.size()), latencies[latencies.size() / 2]};
}

std::string letters(std::size_t n, char first) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

struct EditorRun {
  bool ok = false;
  Scene atEnd, inMiddle;
};

std::string self;

EditorRun drive(const std::string& editor) {
  EditorRun r;
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return r;
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("INPUTRC");
    ::setenv("HOME", "/nonexistent", 1);  // no preference files of the user
    const std::string arg = "--editor=" + editor;
    ::execl(self.c_str(), self.c_str(), arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  (void)settle(master, std::chrono::milliseconds(100));
  r.atEnd = typeEach(master, letters(300, 'a'));
  send(master, "\r");
  (void)settle(master, std::chrono::milliseconds(20));
  send(master, letters(300, 'A'));
  (void)settle(master, std::chrono::milliseconds(50));
  std::string left;
  for (int i = 0; i < 150; ++i) left += "\x1b[D";
  send(master, left);
  (void)settle(master, std::chrono::milliseconds(50));
  r.inMiddle = typeEach(master, letters(50, 'a'));
  send(master, "\r");
  (void)settle(master, std::chrono::milliseconds(20));
  send(master, "\x04");
  (void)settle(master, std::chrono::milliseconds(20), std::chrono::seconds(2));
  int status = 0;
  for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(master);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// One run of each editor, shared by its two benchmarks.
const EditorRun& runOf(const std::string& editor) {
  static std::map<std::string, EditorRun> runs;
  auto it = runs.find(editor);
  if (it == runs.end()) it = runs.emplace(editor, drive(editor)).first;
  return it->second;
}

std::map<std::string, std::map<std::string, double>> bytesTable;  // case -> editor -> bytes per key

void editorScene(benchmark::State& st, const std::string& editor, bool middle) {
  const EditorRun& r = runOf(editor);
  if (!r.ok) return st.SkipWithError("the editor did not run to its end");
  const Scene& s = middle ? r.inMiddle : r.atEnd;
  for (auto _ : st) st.SetIterationTime(s.medianSeconds);
  st.counters["bytes_per_key"] = s.bytesPerKey;
  bytesTable[middle ? "insert_middle_of_300" : "type_at_end_300"][editor] = s.bytesPerKey;
}

void printBytesTable() {
  if (bytesTable.empty()) return;
  std::printf("\nbytes written per keystroke; (peer bytes / family bytes), above 1 means the family writes less\n");
  for (const auto& [kase, row] : bytesTable) {
    std::printf("%-22s", kase.c_str());
    const auto fam = row.find("family");
    for (const char* e : {"family", "readline", "libedit"}) {
      const auto it = row.find(e);
      if (it == row.end()) {
        std::printf("   %s: -", e);
      } else if (fam == row.end() || it == fam || fam->second == 0) {
        std::printf("   %s: %.2f", e, it->second);
      } else {
        std::printf("   %s: %.2f (%.2fx)", e, it->second, it->second / fam->second);
      }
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
    benchmark::RegisterBenchmark((editor + ":pty/type_at_end_300").c_str(),
                                 [editor](benchmark::State& st) { editorScene(st, editor, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((editor + ":pty/insert_middle_of_300").c_str(),
                                 [editor](benchmark::State& st) { editorScene(st, editor, true); })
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
  registerAll();
  const int r = bench_ratio::main(argc, argv);
  printBytesTable();
  return r;
}
