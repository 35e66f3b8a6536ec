/*
 * Turns the characters a terminal sends into keys, and supplies the handles and window size of a
 * session. collectKeySequences merges the known sequences into one TreeMap, and decodeKeys walks
 * that tree over a block of input, asking matchSequence wherever a sequence may begin. ttyHandles
 * and stdinTTYHandles open the streams; posixLayouts lists where to ask for the size, and
 * tryGetLayouts asks in that order. Insertion order matters throughout, because a later binding
 * replaces an earlier one for the same sequence.
 */
#include <System/Console/Promptly/Backend/Posix.hpp>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include <Kern/Exception.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <System/Environment.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Backend::Posix {

namespace {

constexpr Kern::Char esc = 0x1B;

// One shared leaf for entries that nothing extends. It keeps child non-null, which the walks rely
// on when they follow it unchecked.
const std::shared_ptr<const TreeMap>& emptyTree() {
  static constinit Kern::Once<const std::shared_ptr<const TreeMap>> t;
  return t.get([] { return std::make_shared<const TreeMap>(); });
}

void showTree(const TreeMap& t, Kern::String& out) {
  out += U"TreeMap fromList [";
  bool first = true;
  for (const auto& [c, e] : t.entries()) {
    if (!first) out += U',';
    first = false;
    out += U'(';
    out += Kern::show(c);
    out += U",(";
    out += Kern::show(e.key);
    out += U',';
    out += U'(';
    showTree(*e.child, out);
    out += U")))";
  }
  out += U']';
}

// Goes depth first in character order. An entry's key and its nested entries share the same deeper
// indent.
void appendLines(const TreeMap& t, const Kern::String& indent, std::vector<Kern::String>& out) {
  const Kern::String deeper = indent + U' ';
  for (const auto& [c, e] : t.entries()) {
    out.push_back(indent + Kern::show(c));
    out.push_back(deeper + Kern::show(e.key));
    appendLines(*e.child, deeper, out);
  }
}

// Filters here because treeInsert throws on an empty sequence, so a single one would fail the
// whole tree.
void appendNonEmpty(std::vector<KeySequence>& to, const std::vector<KeySequence>& from) {
  for (const auto& s : from)
    if (!s.first.empty()) to.push_back(s);
}

}  // namespace

// Copies the nodes along the path of s and shares the other branches. Adding ESC [ A to a tree
// that holds ESC [ D copies the root, the ESC node and the [ node, then puts A beside D.
TreeMap treeInsert(Kern::StringView s, const Key::Key& k, const TreeMap& t) {
  if (s.empty()) throw Kern::ErrorCall("Can't insert empty list into a treemap!");
  TreeMap r = t;
  const Kern::StringView rest = s.substr(1);
  auto it = r.entries_.find(s.front());
  if (it == r.entries_.end()) {
    TreeMap::Entry e{std::nullopt, emptyTree()};
    if (rest.empty())
      e.key = k;
    else
      e.child = std::make_shared<const TreeMap>(treeInsert(rest, k, TreeMap{}));
    r.entries_.emplace(s.front(), std::move(e));
  } else if (rest.empty()) {
    // Replaces just the key and keeps the child, so longer sequences that start with s stay
    // reachable.
    it->second.key = k;
  } else {
    it->second.child = std::make_shared<const TreeMap>(treeInsert(rest, k, *it->second.child));
  }
  return r;
}

TreeMap treeFromSequences(const std::vector<KeySequence>& seqs) {
  TreeMap t;
  for (const auto& [s, k] : seqs) t = treeInsert(s, k, t);
  return t;
}

std::optional<std::pair<Key::Key, std::size_t>> matchSequence(const TreeMap& t, Kern::StringView cs) {
  const TreeMap* node = &t;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const TreeMap::Entry* e = node->find(cs[i]);
    if (e == nullptr) return std::nullopt;
    const bool last = i + 1 == cs.size();
    // A key that longer sequences extend counts only when the input ends here. With a and ab
    // bound, the input a gives a's key, while ac gives nothing.
    if (e->key && (last || e->child->empty())) return std::pair{*e->key, i + 1};
    node = e->child.get();
  }
  return std::nullopt;
}

// With the built-in sequences, ESC x becomes meta-x and ESC ESC [ A becomes meta-Up. A sequence
// cut short, such as ESC [ at the end of the block, becomes meta-[.
std::vector<Key::Key> decodeKeys(const TreeMap& t, Kern::StringView cs) {
  // Unmatched ESCs before a key all fold into one meta flag on that key.
  std::vector<Key::Key> keys;
  keys.reserve(cs.size());
  bool meta = false;
  const auto emit = [&](Key::Key k) {
    keys.push_back(meta ? Key::metaKey(k) : k);
    meta = false;
  };
  std::size_t i = 0;
  while (i < cs.size()) {
    // Most characters begin no sequence: one look at the root decides.
    if (cs[i] != esc && t.find(cs[i]) == nullptr) {
      emit(Key::simpleChar(cs[i]));
      ++i;
      continue;
    }
    const Kern::StringView rest = cs.substr(i);
    if (auto m = matchSequence(t, rest)) {
      emit(m->first);
      i += m->second;
    } else if (cs[i] == esc && i + 1 < cs.size()) {
      meta = true;
      ++i;
    } else {
      // Reached by an ESC that ends the block, or by another character whose sequence did not
      // complete. After ESC ESC, this gives ESC with the meta flag left by the first.
      emit(Key::simpleChar(cs[i]));
      ++i;
    }
  }
  return keys;
}

const std::vector<KeySequence>& builtinKeySequences() {
  using namespace Key;
  static constinit Kern::Once<const std::vector<KeySequence>> seqs;
  return seqs.get([] {
    const Promptly::Key::Key ctrlLeft = ctrlKey(simpleKey(LeftKey));
    const Promptly::Key::Key ctrlRight = ctrlKey(simpleKey(RightKey));
    return std::vector<KeySequence>{
        {U"\x1b[D", simpleKey(LeftKey)},  {U"\x1b[C", simpleKey(RightKey)}, {U"\x1b[A", simpleKey(UpKey)},
        {U"\x1b[B", simpleKey(DownKey)},  {U"\b", simpleKey(Backspace)},    {U"\x1b[1;5D", ctrlLeft},
        {U"\x1b[1;5C", ctrlRight},        {U"\x1b[5D", ctrlLeft},           {U"\x1b[5C", ctrlRight},
        {U"\x1b[OD", ctrlLeft},           {U"\x1b[OC", ctrlRight}};
  });
}

std::vector<KeySequence> terminalControlKeys(const System::IO::Handle& in) {
  const int fd = unsafeHandleToFd(in);
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) throw Kern::errnoToIOError("terminalControlKeys", errno, in.name());
  std::vector<KeySequence> r;
  const auto add = [&](cc_t c, Key::BaseKey k) {
    // A disabled control character holds _POSIX_VDISABLE; without this test that value would be
    // bound as if it were a typed key.
    if (c != _POSIX_VDISABLE) r.emplace_back(Kern::String(1, static_cast<Kern::Char>(c)), Key::simpleKey(k));
  };
  add(tio.c_cc[VERASE], Key::Backspace);
  add(tio.c_cc[VKILL], Key::KillLine);
  return r;
}

std::vector<KeySequence> termCustomKeySequences(const Prefs::Prefs& p) {
  const Kern::String term = System::Environment::lookupEnv("TERM").value_or(Kern::String{});
  std::vector<KeySequence> r;
  // The preferences keep the newest line first; the file's order puts it last.
  for (auto it = p.customKeySequences.rbegin(); it != p.customKeySequences.rend(); ++it) {
    // An entry without a name applies to whatever terminal is in use; a named one needs an exact
    // match with TERM.
    const auto& [name, chars, key] = *it;
    if (!chars.empty() && (!name || *name == term)) r.emplace_back(chars, key);
  }
  return r;
}

TreeMap collectKeySequences(const System::IO::Handle& in, const std::vector<KeySequence>& terminalKeys,
                            const Prefs::Prefs& p) {
  // The order sets the precedence: a custom binding for the erase character replaces the Backspace
  // that terminalControlKeys gave it.
  std::vector<KeySequence> all = builtinKeySequences();
  appendNonEmpty(all, terminalKeys);
  appendNonEmpty(all, terminalControlKeys(in));
  appendNonEmpty(all, termCustomKeySequences(p));
  return treeFromSequences(all);
}

std::vector<Kern::String> mapLines(const TreeMap& t) {
  std::vector<Kern::String> out;
  appendLines(t, Kern::String{}, out);
  return out;
}

// Taking the waiting characters together lets decodeKeys tell a lone ESC key from the start of a
// sequence.
Kern::String readKeyBlock(const System::IO::Handle& h) {
  Kern::String block(1, System::IO::hGetChar(h));
  while (System::IO::hWaitForInput(h, 0)) block += System::IO::hGetChar(h);
  return block;
}

namespace {
// An I/O error on the terminal device means there is no terminal to use.
template <class F>
std::optional<Handles> unlessIOError(F&& build) {
  try {
    return build();
  } catch (const Kern::IOError&) {
    return std::nullopt;
  }
}
}  // namespace

std::optional<Handles> ttyHandles() {
  return unlessIOError([] {
    Encoder::ExternalHandle in = Encoder::openInCodingMode("/dev/tty", System::IO::IOMode::ReadMode);
    Encoder::ExternalHandle out = [&] {
      try {
        return Encoder::openInCodingMode("/dev/tty", System::IO::IOMode::WriteMode);
      } catch (...) {
        // The input is already open when the second open fails, and no Handles exists yet to close
        // it.
        in.eH.close();
        throw;
      }
    }();
    // Copied before the moves below, so that the closing function has handles of its own.
    const System::IO::Handle i = in.eH, o = out.eH;
    return Handles{std::move(in), std::move(out), [i, o] {
                     i.close();
                     o.close();
                   }};
  });
}

// Standard input is wrapped as OtherMode, so its own encoding comes back after each use, and
// closeHandles closes the output alone.
std::optional<Handles> stdinTTYHandles() {
  if (!System::IO::hIsTerminalDevice(System::IO::stdinHandle())) return std::nullopt;
  return unlessIOError([] {
    Encoder::ExternalHandle out = Encoder::openInCodingMode("/dev/tty", System::IO::IOMode::WriteMode);
    const System::IO::Handle o = out.eH;
    return Handles{Encoder::externalHandle(System::IO::stdinHandle()), std::move(out), [o] { o.close(); }};
  });
}

// The sources are functions, so the size is asked for afresh at each use and follows a resized
// window.
std::vector<SizeSource> posixLayouts(const Handles& h) {
  const System::IO::Handle out = h.ehOut();
  return {[out] { return windowSizeFromDevice(out); }, windowSizeFromEnvironment};
}

int unsafeHandleToFd(const System::IO::Handle& h) {
  if (!h.isFd())
    throw Kern::IOError(Kern::IOError::Kind::IllegalOperation, "unsafeHandleToFd", "handle is not a file descriptor");
  return h.fd();
}

std::optional<Term::Layout> windowSizeFromDevice(const System::IO::Handle& h) {
  const int fd = unsafeHandleToFd(h);
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) < 0) return std::nullopt;
  // Layout takes the width first. A terminal that reports 0 by 0 still gives an answer here, which
  // tryGetLayouts then passes over.
  return Term::Layout{ws.ws_col, ws.ws_row};
}

std::optional<Term::Layout> windowSizeFromEnvironment() {
  const auto rows = System::Environment::lookupEnv("ROWS");
  const auto cols = System::Environment::lookupEnv("COLUMNS");
  if (!rows || !cols) return std::nullopt;
  const auto r = Kern::readMaybe<std::int64_t>(Kern::StringView(*rows));
  const auto c = Kern::readMaybe<std::int64_t>(Kern::StringView(*cols));
  if (!r || !c) return std::nullopt;
  return Term::Layout{*c, *r};
}

// If the device says 0 by 0 and the environment has COLUMNS=100 and ROWS=40, the result is 100 by
// 40. The lower bound also leaves the dumb terminal, which gives up one column, at least two to
// draw in.
Term::Layout tryGetLayouts(const std::vector<SizeSource>& sources) {
  for (const auto& source : sources)
    if (const auto l = source(); l && l->height > 2 && l->width > 2) return *l;
  return fallbackLayout;
}

std::ostream& operator<<(std::ostream& os, const TreeMap& t) {
  Kern::String s;
  showTree(t, s);
  return os << Kern::toUtf8(s);
}

}  // namespace System::Console::Promptly::Backend::Posix
