// The path rules over character strings (System::FilePath::Posix and
// ::Windows) on paths from outside: the input is UTF-8, cut at its first
// 0xFF byte into two paths (any scalar value may appear, NUL included;
// ill-formed bytes read as U+FFFD). For each convention: the pieces of splitPath,
// splitExtension(s) and splitDrive give the path back, makeValid gives a
// valid path and keeps a valid one, a valid path is its directory combined
// with its file name, a trailing separator added is there, a path is equal
// to itself, absolute is not relative, normalise is never empty. On ASCII
// the character builds agree with the byte and unit builds on every
// operation; under POSIX only '/', '.' and NUL play a part, so putting 'x'
// for every non-ASCII character commutes with the operations that compare
// no names.
#include <Kern/Char.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PathTest.hpp"
#include "RoundTrip.hpp"

namespace {

using namespace PathTest;
using Kern::String;

std::string_view shown;

void need(bool ok, const char* what) {
  if (!ok) fuzz::fail(what, shown);
}

template <class R>
void laws(const String& p) {
  const auto parts = R::splitPath(p);
  String concatenated;
  for (const String& c : parts) concatenated += c;
  need(concatenated == p, "splitPath's pieces do not give the path back");
  bool laterDrive = false;
  for (std::size_t k = 1; k < parts.size(); ++k) laterDrive = laterDrive || R::hasDrive(parts[k]);
  const auto [drive, rest] = R::splitDrive(p);
  need(drive + rest == p, "splitDrive's parts do not give the path back");
  // combine puts a separator between a drive other than a bare letter drive
  // and a name right after it (\\?\U:name, an invalid path): joinPath does too.
  const bool driveJoins = drive.empty() || rest.empty() || R::isPathSeparator(rest[0]) ||
                          R::hasTrailingPathSeparator(drive) || R::combine(drive, rest) == p;
  if (!laterDrive && driveJoins) need(R::joinPath(parts) == p, "joinPath of splitPath does not give the path back");
  const auto [base, ext] = R::splitExtension(p);
  need(base + ext == p, "splitExtension's parts do not give the path back");
  const auto [bases, exts] = R::splitExtensions(p);
  need(bases + exts == p, "splitExtensions's parts do not give the path back");
  need(R::isValid(R::makeValid(p)), "makeValid gives an invalid path");
  if (R::isValid(p)) {
    need(R::makeValid(p) == p, "makeValid changes a valid path");
    need(R::equalFilePath(R::combine(R::takeDirectory(p), R::takeFileName(p)), p),
         "a valid path is not its directory combined with its file name");
  }
  need(R::hasTrailingPathSeparator(R::addTrailingPathSeparator(p)), "an added trailing separator is not there");
  need(R::equalFilePath(p, p), "a path differs from itself");
  need(R::isAbsolute(p) != R::isRelative(p), "a path both or neither absolute and relative");
  need(!R::normalise(p).empty(), "normalise gives the empty path");
}

bool ascii(const String& s) {
  for (char32_t c : s)
    if (c >= 0x80) return false;
  return true;
}
std::string narrow(const String& s) { return std::string(s.begin(), s.end()); }

void buildsAgree(const String& a, const String& b) {
  const std::vector<std::string> args = {narrow(a), narrow(b)};
  for (const char* op : unaryOps) {
    need(run<CharPosix>(op, args) == run<BytePosix>(op, args), "the POSIX builds disagree on ASCII");
    need(run<CharWindows>(op, args) == run<UnitWindows>(op, args), "the Windows builds disagree on ASCII");
  }
  for (const char* op : binaryOps) {
    need(run<CharPosix>(op, args) == run<BytePosix>(op, args), "the POSIX builds disagree on ASCII");
    need(run<CharWindows>(op, args) == run<UnitWindows>(op, args), "the Windows builds disagree on ASCII");
  }
}

String plain(String s) {
  for (char32_t& c : s)
    if (c >= 0x80) c = U'x';
  return s;
}
template <class P>
P plainPair(P p) {
  return {plain(std::move(p.first)), plain(std::move(p.second))};
}
std::vector<String> plainAll(std::vector<String> v) {
  for (String& s : v) s = plain(std::move(s));
  return v;
}

void posixCommutes(const String& a, const String& b) {
  using R = CharPosix;
  const String pa = plain(a), pb = plain(b);
  const char* what = "a non-ASCII character changes a POSIX operation's shape";
  need(plainAll(R::splitPath(a)) == R::splitPath(pa), what);
  need(plainAll(R::splitDirectories(a)) == R::splitDirectories(pa), what);
  need(plainPair(R::splitExtension(a)) == R::splitExtension(pa), what);
  need(plainPair(R::splitExtensions(a)) == R::splitExtensions(pa), what);
  need(plainPair(R::splitFileName(a)) == R::splitFileName(pa), what);
  need(plain(R::normalise(a)) == R::normalise(pa), what);
  need(plain(R::makeValid(a)) == R::makeValid(pa), what);
  need(R::isValid(a) == R::isValid(pa), what);
  need(plain(R::combine(a, b)) == R::combine(pa, pb), what);
  // makeRelative compares names, and the stand-in makes different names equal: not here.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  shown = text;
  const std::size_t cut = text.find('\xFF');
  const String a = Kern::fromUtf8(text.substr(0, cut));
  const String b = cut == std::string_view::npos ? String() : Kern::fromUtf8(text.substr(cut + 1));
  for (const String* p : {&a, &b}) {
    laws<CharPosix>(*p);
    laws<CharWindows>(*p);
  }
  (void)CharWindows::combine(a, b);
  (void)CharWindows::makeRelative(a, b);
  (void)CharWindows::equalFilePath(a, b);
  if (ascii(a) && ascii(b))
    buildsAgree(a, b);
  else
    posixCommutes(a, b);
  return 0;
}
