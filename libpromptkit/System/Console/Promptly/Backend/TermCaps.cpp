/*
 * Looks up terminal capabilities by name and builds output values from them that become bytes only
 * when rendered. Lookups go through Current, which holds dbLock while the wanted description is
 * the library's current one. The builders combine getStr and substitute into TermOutput items, or
 * into functions that keep a copy of the Terminal for a later call. renderTermOutput encodes the
 * text and pads the commands, and hRunTermOutput writes the result.
 */
#include <System/Console/Promptly/Backend/TermCaps.hpp>

#include <unistd.h>

#include <mutex>
#include <ostream>

#include <Kern/ForkSafe.hpp>
#include <Kern/Show.hpp>
#include <Kern/TextCodec.hpp>
#include <System/Environment.hpp>
#include <promptly_terminfo.h>

namespace System::Console::Promptly::Backend::TermCaps {

struct Terminal::Impl {
  std::string name;
  void* term = nullptr;
  ~Impl();
};

namespace {

// The library keeps one current description for the whole process. Never
// destroyed: a description may be freed by a static's destructor at exit.
// Fork-safe: a child forked while another thread reads the database finds
// it free.
constinit Kern::ForkSafeRecursiveMutex dbLock;

// Member order matters: lock is taken before old's initialiser switches the description, and is
// released only after the destructor body has put the old one back. Scopes may nest on one thread
// because the mutex is recursive; the inner one restores the outer one's description.
struct Current {
  std::lock_guard<Kern::ForkSafeRecursiveMutex> lock{dbLock};
  void* old;
  explicit Current(const Terminal& t) : old(promptly_ti_set_cur(t.impl()->term)) {}
  Current(const Current&) = delete;
  Current& operator=(const Current&) = delete;
  ~Current() { (void)promptly_ti_set_cur(old); }
};

}  // namespace

// The last copy of a Terminal may go away on any thread, so freeing takes the lock like every
// other use of the library here.
Terminal::Impl::~Impl() {
  const std::lock_guard lock(dbLock);
  promptly_ti_free(term);
}

const std::string& Terminal::name() const noexcept { return impl_->name; }

Terminal setupTerm(const std::string& nameArg) {
  const std::string name = nameArg.empty() ? "dumb" : nameArg;
  const std::lock_guard lock(dbLock);
  int err = 0;
  void* t = promptly_ti_setup(name.c_str(), STDOUT_FILENO, &err);
  if (t == nullptr) throw SetupTermError("setupTerm: Couldn't look up terminfo entry " + Kern::toUtf8(Kern::show(name)));
  auto impl = std::make_shared<Terminal::Impl>();
  impl->name = name;
  impl->term = t;
  return Terminal(std::move(impl));
}

Terminal setupTermFromEnv() {
  const auto term = System::Environment::lookupEnv("TERM");
  return setupTerm(term ? Kern::toUtf8(*term) : std::string{});
}

void withCurTerm(const Terminal& t, const std::function<void()>& f) {
  const Current cur(t);
  f();
}

bool getFlag(const Terminal& t, const std::string& cap) {
  const Current cur(t);
  return promptly_ti_flag(cap.c_str()) > 0;
}

std::optional<std::int64_t> getNum(const Terminal& t, const std::string& cap) {
  const Current cur(t);
  // Any negative result counts as absent; 0 is a real value and is returned.
  const int n = promptly_ti_num(cap.c_str());
  if (n < 0) return std::nullopt;
  return n;
}

std::optional<std::string> getStr(const Terminal& t, const std::string& cap) {
  const Current cur(t);
  const char* s = promptly_ti_str(cap.c_str());
  if (s == nullptr) return std::nullopt;
  // The text is copied while cur still holds the lock, so the result does not depend on the
  // library's memory afterwards.
  return std::string(s);
}

// Here cap is the capability's text, as getStr returns it, not its name. A null result becomes "",
// which TermOutput::command turns into an output without items.
std::string substitute(const Terminal& t, const std::string& cap, const std::vector<std::int64_t>& params) {
  const Current cur(t);
  const char* s = params.empty() ? promptly_ti_parm0(cap.c_str()) : promptly_ti_parm1(cap.c_str(), static_cast<long>(params.front()));
  return s == nullptr ? std::string{} : std::string(s);
}

TermOutput TermOutput::text(Kern::String s) {
  TermOutput o;
  // Empty text adds no item, so text(U"") equals TermOutput{}.
  if (!s.empty()) o.items_.push_back(Item{false, std::move(s), {}, 1});
  return o;
}

TermOutput TermOutput::command(std::string bytes, int affected) {
  TermOutput o;
  if (!bytes.empty()) o.items_.push_back(Item{true, {}, std::move(bytes), affected});
  return o;
}

TermOutput& TermOutput::operator+=(const TermOutput& o) {
  items_.insert(items_.end(), o.items_.begin(), o.items_.end());
  return *this;
}

std::optional<TermOutput> stringOutput(const Terminal& t, const std::string& cap) {
  const auto s = getStr(t, cap);
  if (!s) return std::nullopt;
  return TermOutput::command(substitute(t, *s, {}));
}

std::optional<CountOutput> parmOutput(const Terminal& t, const std::string& cap) {
  const auto s = getStr(t, cap);
  if (!s) return std::nullopt;
  // The function owns copies of t and the text, which keeps the description alive for as long as
  // the function exists.
  return CountOutput([t, s = *s](std::int64_t n) { return TermOutput::command(substitute(t, s, {n})); });
}

std::optional<CountOutput> combinedMove(const Terminal& t, const std::string& one, const std::string& many) {
  const auto step = stringOutput(t, one);
  const auto jump = parmOutput(t, many);
  if (!step && !jump) return std::nullopt;
  return CountOutput([step, jump](std::int64_t n) {
    if (n <= 0) return TermOutput{};
    if (step && (n == 1 || !jump)) {
      TermOutput o;
      for (std::int64_t i = 0; i < n; ++i) o += *step;
      return o;
    }
    // jump is set here: without step the check above guaranteed it, and with step the branch above
    // took the case where it is missing.
    return (*jump)(n);
  });
}

std::optional<TermOutput> newlineOutput(const Terminal& t) {
  const auto cr = stringOutput(t, "cr");
  if (const auto ind = stringOutput(t, "ind"); cr && ind) return *cr + *ind;
  if (auto nel = stringOutput(t, "nel")) return nel;
  if (const auto cud1 = stringOutput(t, "cud1"); cr && cud1) return *cr + *cud1;
  return std::nullopt;
}

std::optional<TermOutput> visualBellOutput(const Terminal& t) { return stringOutput(t, "flash"); }

std::optional<CountOutput> clearScreenOutput(const Terminal& t) {
  const auto s = getStr(t, "clear");
  if (!s) return std::nullopt;
  return CountOutput([t, s = *s](std::int64_t lines) {
    // The count is at least 1, so a height of 0 still pads for one line.
    return TermOutput::command(substitute(t, s, {}), static_cast<int>(std::max<std::int64_t>(lines, 1)));
  });
}

std::string renderTermOutput(const System::IO::Handle& h, const Terminal& t, const TermOutput& o) {
  std::string out;
  const auto enc = System::IO::hGetEncoding(h);
  for (const auto& item : o.items()) {
    if (item.isCommand) {
      // Padding depends on the current description, so it is made current for each command; text
      // items are encoded without the lock.
      const Current cur(t);
      promptly_ti_puts(
          item.command.c_str(), item.affected,
          [](void* ctx, int c) { static_cast<std::string*>(ctx)->push_back(static_cast<char>(c)); }, &out);
    } else if (enc) {
      const std::vector<std::uint8_t> bytes = Kern::TextCodec::encodeAll(*enc, item.text);
      out.append(bytes.begin(), bytes.end());
    } else {
      // Without an encoding, the low eight bits of each character are its byte: U+0141 gives 0x41.
      for (Kern::Char c : item.text) out.push_back(static_cast<char>(static_cast<std::uint8_t>(c)));
    }
  }
  return out;
}

void hRunTermOutput(const System::IO::Handle& h, const Terminal& t, const TermOutput& o) {
  // Rendering finishes before the write, so an exception in it leaves the handle untouched.
  const std::string bytes = renderTermOutput(h, t, o);
  System::IO::hPutBytes(h, bytes);
  System::IO::hFlush(h);
}

std::ostream& operator<<(std::ostream& os, const TermOutput& o) {
  os << '[';
  bool first = true;
  for (const auto& item : o.items()) {
    if (!first) os << ',';
    first = false;
    if (item.isCommand)
      os << Kern::toUtf8(Kern::show(item.command));
    else
      os << "text " << Kern::toUtf8(Kern::show(item.text));
  }
  return os << ']';
}

}  // namespace System::Console::Promptly::Backend::TermCaps
