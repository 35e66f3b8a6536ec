#include <System/Console/Promptly/History.hpp>

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <string_view>

#include <Kern/Exception.hpp>
#include <Kern/TextCodec.hpp>
#include <System/Console/Promptly/Recover.hpp>
#include <System/Directory.hpp>
#include <System/ReplaceFile.hpp>
#include <System/Console/Promptly/detail/ReadFile.hpp>
#include <System/OsPath/Encoding/Internal.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::History {

using Data::Sequence::Seq;
using Kern::String;
namespace Enc = System::OsPath::Encoding::Internal;

std::vector<String> historyLines(const History& h) { return h.histLines().toList(); }

History addHistory(Kern::StringArg line, const History& h) {
  Seq<String> lines = h.histLines().cons(String(line));
  if (h.stifleAmt() && static_cast<long long>(lines.size()) > *h.stifleAmt()) lines = std::move(lines).dropBack();
  return History(std::move(lines), h.stifleAmt());
}

History addHistoryUnlessConsecutiveDupe(Kern::StringArg line, const History& h) {
  if (!h.histLines().empty() && h.histLines().front() == Kern::StringView(line)) return h;
  return addHistory(line, h);
}

History addHistoryRemovingAllDupes(Kern::StringArg line, const History& h) {
  Seq<String> kept;
  for (const String& e : h.histLines())
    if (e != Kern::StringView(line)) kept = std::move(kept).snoc(e);
  return addHistory(line, History(std::move(kept), h.stifleAmt()));
}

History stifleHistory(std::optional<int> limit, const History& h) {
  if (!limit) return History(h.histLines(), std::nullopt);
  if (static_cast<long long>(h.histLines().size()) < *limit) return History(h.histLines(), limit);
  Seq<String> kept;
  int n = 0;
  for (const String& e : h.histLines()) {
    if (n++ >= *limit) break;
    kept = std::move(kept).snoc(e);
  }
  return History(std::move(kept), limit);
}

namespace {

std::string osPath(Kern::StringView path) {
  return Enc::encodeWithBasePosix2(path, [](const std::uint8_t* b, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(b), n);
  });
}

const Kern::TextCodec::TextEncoding& historyEncoding() {
  static constinit Kern::Once<const Kern::TextCodec::TextEncoding> e;
  return e.get([] { return Recover::transliterateFailure(Kern::TextCodec::utf8()); });
}

// Whether the bytes are well-formed UTF-8 (no surrogates, nothing past
// U+10FFFF, no overlong forms).
bool wellFormed(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  const auto* e = p + b.size();
  while (p < e) {
    const unsigned c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c < 0xE0) {
      n = 2;
    } else if (c >= 0xE0 && c < 0xF0) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c < 0xF5) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(e - p) < n || p[1] < lo || p[1] > hi) return false;
    for (std::size_t k = 2; k < n; ++k)
      if ((p[k] & 0xC0) != 0x80) return false;
    p += n;
  }
  return true;
}

// A line feed is never part of a longer sequence, so each line decodes alone:
// well-formed lines directly, others through the repairing codec (one U+FFFD
// a bad byte).
String decodeLine(std::string_view b) {
  if (std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return String(b.begin(), b.end());
  if (wellFormed(b)) return Kern::fromUtf8(b);
  return Kern::TextCodec::decodeAll(historyEncoding(), reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
}

History fromContent(const std::string& bytes) {
  Seq<String> lines;
  const std::string_view all(bytes);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t nl = all.find('\n', start);
    if (nl == std::string_view::npos) nl = all.size();
    lines = std::move(lines).snoc(decodeLine(all.substr(start, nl - start)));
    start = nl + 1;
  }
  return History(std::move(lines), std::nullopt);
}

// One entry as UTF-8 and a line feed at o; nothing at a character UTF-8
// cannot encode.
char* encodeEntry(const Kern::Char* c, const Kern::Char* const end, char* o) {
  while (c != end) {
    // Runs of ASCII four characters at a time.
    while (end - c >= 4 && (c[0] | c[1] | c[2] | c[3]) < 0x80) {
      o[0] = static_cast<char>(c[0]);
      o[1] = static_cast<char>(c[1]);
      o[2] = static_cast<char>(c[2]);
      o[3] = static_cast<char>(c[3]);
      c += 4;
      o += 4;
    }
    if (c == end) break;
    const Kern::Char x = *c++;
    if (x < 0x80) {
      *o++ = static_cast<char>(x);
    } else if (x < 0x800) {
      *o++ = static_cast<char>(0xC0 | (x >> 6));
      *o++ = static_cast<char>(0x80 | (x & 0x3F));
    } else if (x < 0x10000) {
      if (x >= 0xD800 && x <= 0xDFFF) return nullptr;
      *o++ = static_cast<char>(0xE0 | (x >> 12));
      *o++ = static_cast<char>(0x80 | ((x >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (x & 0x3F));
    } else if (x <= 0x10FFFF) {
      *o++ = static_cast<char>(0xF0 | (x >> 18));
      *o++ = static_cast<char>(0x80 | ((x >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((x >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (x & 0x3F));
    } else {
      return nullptr;
    }
  }
  *o++ = '\n';
  return o;
}

struct Unencodable {};

// The entries as UTF-8, each ending in a line feed, through one write of
// one buffer (grown, never cleared); raises Unencodable at a character UTF-8
// cannot encode. The walk over the cells fetches each entry's characters
// when its cell is reached and encodes them a few cells later, so that no
// step waits on memory.
void encodeEntries(const History& h, const System::ReplaceFile::Write& write) {
  std::size_t cap = static_cast<std::size_t>(h.histLines().size()) * 64 + 256;
  auto buf = std::make_unique_for_overwrite<char[]>(cap);
  char* o = buf.get();
  const auto put = [&](const Kern::Char* c, std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(o - buf.get());
    if (cap - used < n * 4 + 1) {
      cap = std::max(cap * 2, used + n * 4 + 1);
      auto bigger = std::make_unique_for_overwrite<char[]>(cap);
      std::copy(buf.get(), o, bigger.get());
      buf = std::move(bigger);
      o = buf.get() + used;
    }
    if (!(o = encodeEntry(c, c + n, o))) throw Unencodable{};
  };
  constexpr std::size_t lag = 16;
  std::pair<const Kern::Char*, std::size_t> pending[lag];
  std::size_t seen = 0;
  for (const String& e : h.histLines()) {
    __builtin_prefetch(e.data());
    if (seen >= lag) put(pending[seen % lag].first, pending[seen % lag].second);
    pending[seen++ % lag] = {e.data(), e.size()};
  }
  for (std::size_t i = seen > lag ? seen - lag : 0; i < seen; ++i) put(pending[i % lag].first, pending[i % lag].second);
  write({buf.get(), static_cast<std::size_t>(o - buf.get())});
}

}  // namespace

std::optional<History> readHistoryIfReadable(Kern::StringArg path) {
  std::string p;
  try {
    p = osPath(path);
    if (!System::Directory::doesFileExist(p)) return emptyHistory();
  } catch (const Kern::IOError&) {
    return emptyHistory();
  }
  try {
    return fromContent(detail::readRegularFile(p, maxHistoryFileBytes));
  } catch (const Kern::IOError& e) {
    // Gone between the test and the open: nothing to protect.
    if (e.kind() == Kern::IOError::Kind::NoSuchThing) return emptyHistory();
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    // A file too large to hold here: kept as it is, not written back.
    return std::nullopt;
  }
}

History readHistory(Kern::StringArg path) {
  std::optional<History> h = readHistoryIfReadable(path);
  return h ? std::move(*h) : emptyHistory();
}

bool writeHistory(Kern::StringArg path, const History& h) {
  try {
    // Strict UTF-8: an entry it cannot encode fails the write, which then
    // leaves the old file as it was.
    System::ReplaceFile::replaceFileWith(
        osPath(path), [&](const System::ReplaceFile::Write& write) { encodeEntries(h, write); },
        {.newMode = 0600, .sync = false});
    return true;
  } catch (const Kern::IOError&) {
    return false;
  } catch (const Unencodable&) {
    return false;
  }
}

std::ostream& operator<<(std::ostream& os, const History& h) { return Kern::showTo(os, h); }

}  // namespace System::Console::Promptly::History
