// The convention of docs/conventions.md, "Statics and fork": every
// process-wide lock in the family's sources (kern/ and lib*/, tests aside)
// is of the fork-safe kind (Kern/ForkSafe.hpp), but for the few named below
// that have fork handlers of their own. A process-wide lock is one declared
// at namespace scope or `static` (also inside a Kern::Once); locks that are
// members of objects are per object and stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef KERN_TEST_SOURCE_ROOT
#error "KERN_TEST_SOURCE_ROOT names the source tree"
#endif

namespace {

namespace fs = std::filesystem;

// One reported declaration. The line is the one its statement starts on, counted from 1, and the
// name may carry a class, as in "held (Registry)".
struct Found {
  std::string file;
  int line;
  std::string name;
};

// The text with comments, string and character literals blanked (newlines
// kept, so that lines still count) and preprocessor lines dropped.
std::string codeOnly(const std::string& s) {
  // Starts as all blanks at the input's length, so whatever is skipped below stays blank and
  // offsets and line numbers still match the source.
  std::string out(s.size(), ' ');
  std::size_t i = 0;
  bool lineStart = true;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      out[i++] = '\n';
      lineStart = true;
      continue;
    }
    // Stops at the first newline without a backslash before it and leaves that newline to the
    // branch above, which marks the next line start.
    if (lineStart && c == '#') {  // a directive, with its continued lines
      while (i < s.size() && !(s[i] == '\n' && s[i - 1] != '\\')) {
        if (s[i] == '\n') out[i] = '\n';
        ++i;
      }
      continue;
    }
    // Spaces and tabs leave the flag set, so an indented '#' still counts as a directive.
    if (c != ' ' && c != '\t') lineStart = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      // Steps over both opening characters first, so the '*' of the opening cannot also serve as
      // part of the closing.
      i += 2;
      while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
        if (s[i] == '\n') out[i] = '\n';
        ++i;
      }
      i += 2;
      continue;
    }
    // Raw strings come before ordinary quotes because their body may hold bare quotes and
    // backslashes. The closing mark is rebuilt from the delimiter: R"x(ab)x" has delimiter x and
    // so ends at )x".
    if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
      const std::size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = s.find(close, open);
      out[i] = '"';
      for (std::size_t k = i; k < end + close.size() && k < s.size(); ++k)
        if (s[k] == '\n') out[k] = '\n';
      i = end == std::string::npos ? s.size() : end + close.size();
      out[i - 1] = '"';
      continue;
    }
    // A single quote right after a hex digit is taken for a digit separator, as in 2'000'000, and
    // copied as ordinary code.
    if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      out[i] = c;
      ++i;
      while (i < s.size() && s[i] != c && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      // The quotes themselves are kept, so extern "C" becomes extern " ", the form namespaceHead
      // looks for.
      if (i < s.size()) out[i++] = c;
      continue;
    }
    out[i] = c;
    ++i;
  }
  return out;
}

// The groups in here do not capture, so in both patterns built from it m[1] is the declared name.
const std::string lockType =
    R"((?:std::(?:recursive_|shared_|timed_|recursive_timed_|shared_timed_)?mutex|pthread_(?:mutex|rwlock|spinlock)_t))";
// The type must follow a space, an opening parenthesis or the start, and be followed by white
// space and a name. That leaves out std::lock_guard<std::mutex> g and std::mutex& byReference.
// Heads are cut at '{', so a brace initializer never reaches the pattern.
const std::regex plainDecl("(?:^|[\\s(])" + lockType + R"(\s+(\w+)\s*(?:=.*|\[.*|\(.*)?$)");
const std::regex onceDecl(R"(\bOnce\s*<\s*(?:const\s+)?)" + lockType + R"(\s*>\s+(\w+)\s*$)");
const std::regex namespaceHead(R"((?:^|\s)(?:inline\s+)?namespace(?:\s+[\w:]+)?\s*$|(?:^|\s)extern\s*"\s*"\s*$)");
const std::regex staticWord(R"(\bstatic\b)");
const std::regex threadLocalWord(R"(\bthread_local\b)");

// Skips an alignas to reach the class name, so "struct alignas(64) Shared" gives Shared. No angle
// bracket may follow the name, though a template parameter list may come before it.
const std::regex classHead(R"((?:^|\s)(?:struct|class)\s+(?:alignas\s*\(\s*\w+\s*\)\s*)?(\w+)[^<>]*$)");
// Takes the last word before the end, an '=' or a '['. No parenthesis may come before the name or
// directly after it, so "Registry& registry()" is not taken for an object.
const std::regex objectDecl(R"(^(?:[\w:<>*&,\s]*?[\s<*&])?(\w+)\s*(?:=[^(]*|\[.*)?$)");
const std::regex notADecl(R"(^(?:struct|class|union|enum|using|typedef|return|friend|template|namespace|extern)\b)");

// Turns each run of white space into one space and trims both ends, so that declarations split
// over lines meet the anchored patterns in one form.
std::string squeezed(const std::string& s) {
  std::string h;
  for (const char c : s) {
    const bool space = c == ' ' || c == '\t' || c == '\n';
    if (space && (h.empty() || h.back() == ' ')) continue;
    h += space ? ' ' : c;
  }
  if (!h.empty() && h.back() == ' ') h.pop_back();
  return h;
}

// Every process-wide lock declared in the text that is not of the fork-safe
// kind, or object of a class of the text with such a lock as a member. Each
// statement's head (the text since the last ';', '{' or '}') is looked at
// where it ends; a '{' opens a namespace's scope, a class's or another.
std::vector<Found> processWideLocks(const std::string& file, const std::string& text) {
  const std::string code = codeOnly(text);
  struct Scope {
    // One entry per open brace. className stays empty for namespaces, functions, blocks and brace
    // initializers.
    bool isNamespace;
    std::string className;
  };
  std::vector<Found> found;
  std::vector<Scope> scopes;
  std::set<std::string> lockingClasses;  // classes of the text with a lock member
  struct Candidate {
    int line;
    std::string head;
  };
  // Judged only after the whole text has been read, when lockingClasses is complete.
  std::vector<Candidate> processWide;  // declarations at namespace scope or static
  std::string head;
  int line = 1, headLine = 1;
  auto look = [&] {
    // With no scope open this is true as well, so file scope counts as namespace scope.
    const bool atNamespaceScope = std::all_of(scopes.begin(), scopes.end(), [](const Scope& s) { return s.isNamespace; });
    // Plain substring searches filter the heads before the costlier regular expressions run;
    // staticWord settles later whether "static" is a word of its own.
    const bool hasStatic = head.find("static") != std::string::npos;
    const bool mentionsLock = head.find("mutex") != std::string::npos || head.find("pthread_") != std::string::npos;
    // Three kinds of statement go on: those at namespace scope, those with static, and those
    // naming a lock directly inside a class. A local lock in a function is dropped here.
    if (!atNamespaceScope && !hasStatic && !(mentionsLock && !scopes.empty() && !scopes.back().className.empty()))
      return;
    if (!mentionsLock) {
      processWide.push_back({headLine, head});
      return;
    }
    const std::string h = squeezed(head);
    if (std::regex_search(h, threadLocalWord)) return;
    const bool processWideHere = atNamespaceScope || std::regex_search(h, staticWord);
    std::smatch m;
    if (std::regex_search(h, m, plainDecl) || std::regex_search(h, m, onceDecl)) {
      // The same declaration means two things: process-wide it is a finding, but as a plain member
      // it only marks its class, whose objects are then looked for among the candidates.
      if (processWideHere)
        found.push_back({file, headLine, m[1]});
      else if (!scopes.empty() && !scopes.back().className.empty())
        lockingClasses.insert(scopes.back().className);
      return;
    }
    // Names a lock type without declaring one in a known form; it may still declare an object of a
    // locking class.
    if (processWideHere) processWide.push_back({headLine, head});
  };
  for (const char c : code) {
    if (c == '\n') ++line;
    if (c == ';' || c == '{' || c == '}') {
      // Text that runs up to a '}' is not a finished statement, so it is discarded unseen.
      if (c != '}') look();
      if (c == '{') {
        Scope s{false, {}};
        const bool mayName = head.find("namespace") != std::string::npos || head.find("extern") != std::string::npos;
        const bool mayClass = head.find("struct") != std::string::npos || head.find("class") != std::string::npos;
        const std::size_t paren = head.find('(');
        // A parenthesis usually means a function or a control statement, so such a head names no
        // scope unless its first parenthesis belongs to alignas. In "struct alignas(64) Shared"
        // that parenthesis is at 14 and the seven characters before it are "alignas". The min
        // keeps the start from going below zero.
        if ((mayName || mayClass) && (paren == std::string::npos || head.compare(paren - std::min<std::size_t>(paren, 7), 7, "alignas") == 0)) {
          const std::string h = squeezed(head);
          std::smatch m;
          s.isNamespace = mayName && std::regex_search(h, namespaceHead);
          if (!s.isNamespace && mayClass && std::regex_search(h, m, classHead)) s.className = m[1];
        }
        // Pushed for braces of every kind, so that each '}' removes the entry of its own '{'.
        scopes.push_back(std::move(s));
      }
      if (c == '}' && !scopes.empty()) scopes.pop_back();
      head.clear();
      continue;
    }
    // Moves along while the head is still blank, so a declaration is reported at its first visible
    // character and not at the end of the previous statement.
    if (head.find_first_not_of(" \t\n") == std::string::npos) headLine = line;
    head += c;
  }
  for (const Candidate& d : processWide) {
    for (const std::string& cls : lockingClasses) {
      // A cheap test first, since the pattern below is compiled anew for each pair of declaration
      // and class.
      if (d.head.find(cls) == std::string::npos) continue;
      const std::string h = squeezed(d.head);
      std::smatch m;
      if (std::regex_search(h, threadLocalWord) || std::regex_search(h, notADecl) ||
          !std::regex_search(h, std::regex("\\b" + cls + "\\b")) || !std::regex_search(h, m, objectDecl) ||
          m[1] == cls)
        continue;
      found.push_back({file, d.line, m[1].str() + " (" + cls + ")"});
      // One report per declaration, even if it mentions several locking classes.
      break;
    }
  }
  // Objects of locking classes are added after the direct locks, so sorting brings the two groups
  // back into source order.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.line < b.line; });
  return found;
}

// The scanner itself, on a table of declarations: which it reports.
TEST(ForkSafeConvention, TheScanFindsProcessWideLocksOnly) {
  const std::string text = R"(#include <mutex>
namespace A {
std::mutex atNamespaceScope;
namespace {
constinit std::recursive_mutex inAnUnnamedNamespace{};
pthread_mutex_t aPthreadOne = PTHREAD_MUTEX_INITIALIZER;
}  // namespace
struct S {
  std::mutex perObject;
  static std::shared_mutex aStaticMember;
  void f() {
    std::mutex local;
    static std::timed_mutex functionLocal;
    static constinit Kern::Once<std::mutex> madeOnce;
    thread_local std::mutex perThread;
    std::lock_guard<std::mutex> g(local);
    Kern::ForkSafeMutex notOne;
    // std::mutex inAComment;
    const char* s = "std::mutex inAString;";
  }
};
extern "C" {
pthread_rwlock_t inExternC = PTHREAD_RWLOCK_INITIALIZER;
}
void g(std::mutex& byReference, std::mutex* byPointer);
struct Registry {
  std::shared_mutex m;
  int blocks;
};
Registry& registry() {
  static constinit Kern::Once<Registry> held;
  Registry onTheStack;
  return held.get([] { return Registry(); });
}
struct alignas(64) Shared {
  pthread_mutex_t owner;
};
Shared shared;
Shared* const sharedByPointer = nullptr;
}
)";
  std::vector<std::string> names;
  for (const Found& f : processWideLocks("t.cpp", text)) names.push_back(f.name + ":" + std::to_string(f.line));
  EXPECT_EQ(names, (std::vector<std::string>{"atNamespaceScope:3", "inAnUnnamedNamespace:5", "aPthreadOne:6",
                                             "aStaticMember:10", "functionLocal:13", "madeOnce:14",
                                             "inExternC:23", "held (Registry):31", "shared (Shared):38",
                                             "sharedByPointer (Shared):39"}));
}

// Locks with a fork handler of their own: file, name, why.
struct Allowed {
  // The path is relative to the source root with forward slashes, and the name must equal
  // Found::name exactly, class in parentheses included. The reason is for readers; the test does
  // not use it.
  const char* file;
  const char* name;
  const char* why;
};
const Allowed ownHandlers[] = {
    {"kern/Kern/NodePool.cpp", "shared (Shared)", "the node pool's: its fork handlers take it and renew it in the child"},
    {"kern/Kern/NodePool.cpp", "idle (Cache)", "the node pool's empty cache, never locked nor written"},
    {"kern/Kern/Lazy.cpp", "liveStripes (Stripe)", "the wait stripes of lazy cells, replaced by a child fork handler"},
    {"kern/Kern/Lazy.cpp", "spareStripes (Stripe)", "the stripes that handler puts in their place, made in the parent"},
    {"kern/Kern/Lazy.cpp", "made (Stripe)", "the first stripes' making, whose outcome is liveStripes"},
    {"kern/System/Signals.cpp", "actionsLock",
     "the signal machinery's: its fork handlers hold it across the fork and renew it in the child"},
    {"kern/System/ReplaceFile.cpp", "gateMutex", "the write gate's: its fork handlers take it and let it go"},
    {"kern/System/ReplaceFile.cpp", "heldMutex", "the write gate's: its fork handlers take it and let it go"},
};

TEST(ForkSafeConvention, EveryProcessWideLockOfTheFamilyIsForkSafe) {
  const fs::path root = KERN_TEST_SOURCE_ROOT;
  std::vector<Found> found;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    // rfind with position 0 is a prefix test, so it accepts directories whose names begin with
    // "lib".
    if (!top.is_directory() || (name != "kern" && name.rfind("lib", 0) != 0)) continue;
    for (const auto& e : fs::recursive_directory_iterator(top.path())) {
      const fs::path& p = e.path();
      if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".hpp")) continue;
      // generic_string gives forward slashes, which both the "/tests/" filter and the paths in
      // ownHandlers rely on.
      const std::string rel = fs::relative(p, root).generic_string();
      if (rel.find("/tests/") != std::string::npos) continue;
      std::ifstream in(p);
      std::stringstream ss;
      ss << in.rdbuf();
      for (Found& f : processWideLocks(rel, ss.str())) found.push_back(std::move(f));
    }
  }
  // Keyed by file and name without the line, so edits elsewhere in a file do not disturb the list.
  std::set<std::pair<std::string, std::string>> allowed;
  for (const Allowed& a : ownHandlers) allowed.insert({a.file, a.name});
  std::string unsafe;
  std::set<std::pair<std::string, std::string>> seen;
  for (const Found& f : found) {
    // Recorded for allowed and unlisted locks alike; the check for stale entries below reads it.
    seen.insert({f.file, f.name});
    if (!allowed.count({f.file, f.name})) unsafe += f.file + ":" + std::to_string(f.line) + ": " + f.name + "\n";
  }
  EXPECT_EQ(unsafe, "") << "process-wide locks not of the fork-safe kind (Kern/ForkSafe.hpp)";
  // The reverse check: a listed lock that was renamed, moved or removed fails the test, so the
  // list cannot keep exceptions that match nothing.
  std::string gone;
  for (const auto& a : allowed)
    if (!seen.count(a)) gone += a.first + ": " + a.second + "\n";
  EXPECT_EQ(gone, "") << "allowed locks no longer there: drop them from the list";
}

}  // namespace
