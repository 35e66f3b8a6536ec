#include <System/Console/Promptly/History.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

History fromContent(const std::string& bytes) {
  const String text =
      Kern::TextCodec::decodeAll(historyEncoding(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  Seq<String> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find(U'\n', start);
    if (nl == String::npos) nl = text.size();
    lines = std::move(lines).snoc(text.substr(start, nl - start));
    start = nl + 1;
  }
  return History(std::move(lines), std::nullopt);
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
    String text;
    for (const String& e : h.histLines()) {
      text.append(e);
      text.push_back(U'\n');
    }
    // Strict UTF-8: an entry it cannot encode fails the write, which then
    // leaves the old file as it was.
    std::vector<std::uint8_t> b = Kern::TextCodec::encodeAll(Kern::TextCodec::utf8(), text);
    bytes.assign(b.begin(), b.end());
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
