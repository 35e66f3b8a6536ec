// Runs a path operation, named by text, in any of the builds, on ASCII
// arguments, and renders its result as text: a path as it is, a pair as
// "(a,b)", a list as "[a,b]", a truth value as "true"/"false", an optional
// as "absent" or the path. The builds agree on ASCII, so one table of cases
// serves all four.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>
#include <System/OsPath/Posix/Internal.hpp>
#include <System/OsPath/Windows/Internal.hpp>

namespace PathTest {

using CharPosix = System::FilePath::Posix::Rules;
using CharWindows = System::FilePath::Windows::Rules;
using BytePosix = System::OsPath::Posix::Internal::Rules;
using UnitWindows = System::OsPath::Windows::Internal::Rules;

// Turns ASCII text into the string type of the rules R. R can't be deduced from the argument, so
// callers write in<R>(...).
template <class R>
typename R::Str in(std::string_view a) {
  using Str = typename R::Str;
  if constexpr (std::is_same_v<Str, Kern::String>) {
    // Each char is widened to one character by value, which is right for ASCII only: a byte above
    // 0x7F isn't decoded as UTF-8.
    return Kern::String(a.begin(), a.end());
  } else if constexpr (std::is_same_v<Str, System::OsString::Internal::Types::PosixString>) {
    return Str(Data::ByteString::Short::ShortByteString(a));
  } else {
    // Two bytes for each character, low byte first and a zero high byte: "ab" becomes 61 00 62 00.
    Data::ByteString::Short::MutableShort m(2 * a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      m.data()[2 * i] = static_cast<std::uint8_t>(a[i]);
      m.data()[2 * i + 1] = 0;
    }
    return Str(m.freeze());
  }
}

// The inverse of in for ASCII text. A character above 0xFF loses its upper bits in the narrowing
// to char, so results are only faithful within ASCII.
template <class R>
std::string out(const typename R::Str& s) {
  using Str = typename R::Str;
  if constexpr (std::is_same_v<Str, Kern::String>) {
    std::string o;
    for (char32_t c : s) o.push_back(static_cast<char>(c));
    return o;
  } else if constexpr (std::is_same_v<Str, System::OsString::Internal::Types::PosixString>) {
    return std::string(s.getPosixString().chars());
  } else {
    const auto& b = s.getWindowsString();
    std::string o;
    // Writing the bound as i + 1 < b.size() keeps the high byte within the string and avoids
    // subtracting from an unsigned size of zero. The bytes 61 00 join to 0x0061 and come out as
    // 'a'.
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) o.push_back(static_cast<char>(b[i] | (b[i + 1] << 8)));
    return o;
  }
}

// The render overloads share a name so that run can pass on whatever an operation returns; the
// result type picks the text form. R is always given explicitly, as it can't be deduced from its
// nested types.
template <class R>
std::string render(const typename R::Str& s) {
  return out<R>(s);
}
template <class R>
std::string render(bool b) {
  return b ? "true" : "false";
}
template <class R>
std::string render(const typename R::Pair& p) {
  std::string o = "(";
  o.append(out<R>(p.first)).append(",").append(out<R>(p.second)).append(")");
  return o;
}
template <class R>
std::string render(const std::vector<typename R::Str>& xs) {
  std::string o = "[";
  // The comma goes before every element but the first. An empty list gives "[]", and so does a
  // list holding one empty path.
  for (std::size_t i = 0; i < xs.size(); ++i) o.append(i ? "," : "").append(out<R>(xs[i]));
  o.push_back(']');
  return o;
}
template <class R>
std::string render(const std::optional<typename R::Str>& x) {
  // A present but empty path renders as an empty text, which keeps it apart from "absent".
  return x ? out<R>(*x) : "absent";
}

// The names run knows, by their number of path arguments.
inline const std::vector<const char*> unaryOps = {
    "splitSearchPath", "hasTrailingPathSeparator", "addTrailingPathSeparator", "dropTrailingPathSeparator",
    "splitPath",       "splitDirectories",         "splitExtension",           "takeExtension",
    "splitExtensions", "takeExtensions",           "hasExtension",             "splitDrive",
    "isDrive",         "isRelative",               "splitFileName",            "takeFileName",
    "takeBaseName",    "takeDirectory",            "normalise",                "isValid",
    "makeValid"};
// These lists don't hold every name that run accepts: dropExtension and replaceExtensions, for
// example, are handled there but not listed.
inline const std::vector<const char*> binaryOps = {
    "combine",         "addExtension",  "replaceExtension", "replaceFileName", "replaceBaseName", "replaceDirectory",
    "equalFilePath",   "makeRelative",  "isExtensionOf",    "stripExtension",  "joinDrive"};

// Compares op with each known name in turn and returns at the first match. Missing arguments make
// at() throw std::out_of_range; surplus ones are ignored, except by joinPath, which takes them
// all.
template <class R>
std::string run(std::string_view op, const std::vector<std::string>& a) {
  // Converts an argument only when a matching operation asks for it.
  auto p = [&](std::size_t i) { return in<R>(a.at(i)); };
// The text compared and the member called come from the same token, so they can't drift apart. A
// name given here must exist in all the rules that run is used with.
#define FSN_OP1(name) \
  if (op == #name) return render<R>(R::name(p(0)));
#define FSN_OP2(name) \
  if (op == #name) return render<R>(R::name(p(0), p(1)));
  FSN_OP1(splitSearchPath) FSN_OP1(hasTrailingPathSeparator) FSN_OP1(addTrailingPathSeparator)
  FSN_OP1(dropTrailingPathSeparator) FSN_OP1(splitPath) FSN_OP1(splitDirectories)
  FSN_OP1(splitExtension) FSN_OP1(takeExtension) FSN_OP1(dropExtension) FSN_OP2(replaceExtension)
  FSN_OP2(addExtension) FSN_OP1(hasExtension) FSN_OP1(splitExtensions) FSN_OP1(takeExtensions)
  FSN_OP1(dropExtensions) FSN_OP2(replaceExtensions) FSN_OP2(isExtensionOf) FSN_OP2(stripExtension)
  FSN_OP1(splitDrive) FSN_OP1(takeDrive) FSN_OP1(dropDrive) FSN_OP1(hasDrive) FSN_OP1(isDrive)
  FSN_OP2(joinDrive) FSN_OP1(isRelative) FSN_OP1(isAbsolute) FSN_OP1(isRelativeDrive)
  FSN_OP1(splitFileName) FSN_OP1(splitFileName_) FSN_OP1(takeFileName) FSN_OP1(dropFileName)
  FSN_OP2(replaceFileName) FSN_OP1(takeBaseName) FSN_OP2(replaceBaseName) FSN_OP1(takeDirectory)
  FSN_OP2(replaceDirectory) FSN_OP2(combine) FSN_OP1(normalise) FSN_OP2(equalFilePath)
  FSN_OP2(makeRelative) FSN_OP1(isValid) FSN_OP1(makeValid)
#undef FSN_OP1
#undef FSN_OP2
  if (op == "joinPath") {
    // joinPath takes a list of any length, which neither macro can express, so each argument is
    // converted here; no arguments make an empty list.
    std::vector<typename R::Str> xs;
    for (const std::string& s : a) xs.push_back(in<R>(s));
    return render<R>(R::joinPath(xs));
  }
  // An unknown name throws instead of returning a text that a case might mistake for a result.
  throw std::logic_error("no such operation");
}

}  // namespace PathTest
