#include <System/Console/Promptly/History.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <ostream>

#include <Kern/Exception.hpp>
#include <Kern/TextCodec.hpp>
#include <System/Console/Promptly/Recover.hpp>
#include <System/Directory.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/IO.hpp>
#include <System/OsPath/Encoding/Internal.hpp>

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
  static const Kern::TextCodec::TextEncoding e = Recover::transliterateFailure(Kern::TextCodec::utf8());
  return e;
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

// The entries as UTF-8, each ending in a line feed, in one pass; false at a
// character UTF-8 cannot encode.
bool encodeEntries(const History& h, std::string& out) {
  // One walk over the entries (a walk is a chain of cache misses): the
  // buffer grows as it fills.
  out.resize(static_cast<std::size_t>(h.histLines().size()) * 48 + 64);
  char* o = out.data();
  for (const String& e : h.histLines()) {
    const std::size_t used = static_cast<std::size_t>(o - out.data());
    if (out.size() - used < e.size() * 4 + 1) {
      out.resize(std::max(out.size() * 2, used + e.size() * 4 + 1));
      o = out.data() + used;
    }
    for (Kern::Char c : e) {
      if (c < 0x80) {
        *o++ = static_cast<char>(c);
      } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c <= 0x10FFFF) {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        return false;
      }
    }
    *o++ = '\n';
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return true;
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
    System::IO::Handle h = System::IO::openBinaryFile(p, System::IO::IOMode::ReadMode);
    std::string bytes = System::IO::hGetContents(h);
    System::IO::hClose(h);
    return fromContent(bytes);
  } catch (const Kern::IOError& e) {
    // Gone between the test and the open: nothing to protect.
    if (e.kind() == Kern::IOError::Kind::NoSuchThing) return emptyHistory();
    return std::nullopt;
  }
}

History readHistory(Kern::StringArg path) {
  std::optional<History> h = readHistoryIfReadable(path);
  return h ? std::move(*h) : emptyHistory();
}

bool writeHistory(Kern::StringArg path, const History& h) {
  std::string bytes;
  std::string target;
  try {
    // Strict UTF-8: an entry it cannot encode fails the write, which then
    // leaves the old file as it was.
    if (!encodeEntries(h, bytes)) return false;
    target = osPath(path);
  } catch (const Kern::IOError&) {
    return false;
  }
  namespace P = System::FilePath::Posix;
  std::string tmp;
  try {
    const std::string dir = osPath(P::takeDirectory(String(path)));
    const std::string base = osPath(P::takeFileName(String(path)));
    auto [made, out] = System::IO::openTempFile(dir, "." + base + ".tmp");
    tmp = made;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) (void)::fchmod(out.fd(), st.st_mode & 07777);
    System::IO::hSetBinaryMode(out, true);
    out.write(bytes);
    System::IO::hClose(out);
    if (::rename(tmp.c_str(), target.c_str()) != 0) throw Kern::errnoToIOError("writeHistory", errno, target);
    return true;
  } catch (const Kern::IOError&) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    return false;
  }
}

std::ostream& operator<<(std::ostream& os, const History& h) { return Kern::showTo(os, h); }

}  // namespace System::Console::Promptly::History
