// 10^5 realistic POSIX paths: the byte build of the path rules (PosixString)
// against std::filesystem::path; the same paths (with some non-ASCII names)
// converted to and from UTF-8 and UTF-16, against ICU's converters.
#include <System/OsPath/Encoding/Internal.hpp>
#include <System/OsPath/Posix.hpp>

#include <unicode/ucnv.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ratio.hpp"

namespace P = System::OsPath::Posix;
namespace E = System::OsPath::Encoding::Internal;
using System::OsString::Internal::Types::PosixString;
using Data::ByteString::Short::ShortByteString;

namespace {

// Times path splitting, extension lookup, normalising, joining and text conversion over one shared
// set of generated paths. makePaths builds the text, and ours, theirs, texts and encoded derive
// their forms from it in the same order, so index i means the same path to every contender.
// overPaths drives the timed loop and calls a lambda per index, which hands its result to
// DoNotOptimize so that the work is not dropped. The sets are function-local statics, built on
// first use and shared by later cases, and the loops rely on kPaths entries in each.
constexpr std::size_t kPaths = 100'000;

std::vector<std::string> makePaths() {
  // The fixed seed repeats the set from run to run with the same standard library. Adding or
  // reordering draws from g changes the paths that follow.
  std::mt19937 g(2024);
  const std::vector<std::string> dirs = {"usr", "lib", "x86_64-linux-gnu", "home", "alice", "src", "project",
                                         "include", "share", "doc", ".config", "build", "..", ".", "tmp", "var",
                                         "log", "node_modules", "café", "データ"};
  const std::vector<std::string> names = {"main.cpp", "libfoo.so.1", "README", "archive.tar.gz", "settings.json",
                                          ".bashrc", "photo.JPG", "notes.txt", "Makefile", "résumé.pdf",
                                          "😀.png", "data.csv"};
  std::uniform_int_distribution<int> depth(0, 6), dir(0, static_cast<int>(dirs.size()) - 1),
      name(0, static_cast<int>(names.size()) - 1), coin(0, 9);
  std::vector<std::string> out;
  out.reserve(kPaths);
  for (std::size_t i = 0; i < kPaths; ++i) {
    // Six of the ten coin values give an absolute path. With depth 0 and a last coin of 0 nothing
    // more is added, so the set can also hold a bare "/" and empty strings, which the operations
    // below must accept.
    std::string p = coin(g) < 6 ? "/" : "";
    for (int d = depth(g); d > 0; --d) {
      p += dirs[dir(g)];
      p += coin(g) == 0 ? "//" : "/";
    }
    if (coin(g) != 0) p += names[name(g)];
    out.push_back(p);
  }
  return out;
}
const std::vector<std::string>& paths() {
  static const std::vector<std::string> p = makePaths();
  return p;
}
const std::vector<PosixString>& ours() {
  static const std::vector<PosixString> v = [] {
    std::vector<PosixString> o;
    for (const std::string& s : paths()) o.emplace_back(ShortByteString(std::string_view(s)));
    return o;
  }();
  return v;
}
const std::vector<std::filesystem::path>& theirs() {
  static const std::vector<std::filesystem::path> v(paths().begin(), paths().end());
  return v;
}

template <class F>
void overPaths(benchmark::State& st, F f) {
  // One iteration is a full sweep over the set, so the item rate counts paths: 3 iterations report
  // 300,000 items.
  for (auto _ : st)
    for (std::size_t i = 0; i < kPaths; ++i) f(i);
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(kPaths));
}

void family_splitFileName(benchmark::State& st) {
  const auto& v = ours();
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(P::splitFileName(v[i])); });
}
// The std cases run on prepared path objects (Parsed, which split their
// components when built) or build them from the text first, as our strings
// start from the text.
template <bool Parsed>
struct StdPaths {
  // decltype(auto) gives the two instantiations different return types: a const reference to the
  // stored path when Parsed, a fresh path by value otherwise. With plain auto the parsed case
  // would also be charged for a copy on each access.
  decltype(auto) operator[](std::size_t i) const {
    if constexpr (Parsed)
      return (theirs()[i]);
    else
      return std::filesystem::path(paths()[i]);
  }
};
template <bool Parsed>
void std_splitFileName(benchmark::State& st) {
  StdPaths<Parsed> v;
  overPaths(st, [&](std::size_t i) {
    // The const reference extends the life of the temporary in the text case, so the path is built
    // once and serves both calls.
    const std::filesystem::path& p = v[i];
    benchmark::DoNotOptimize(p.parent_path());
    benchmark::DoNotOptimize(p.filename());
  });
}
void family_takeExtension(benchmark::State& st) {
  const auto& v = ours();
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(P::takeExtension(v[i])); });
}
template <bool Parsed>
void std_takeExtension(benchmark::State& st) {
  StdPaths<Parsed> v;
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(v[i].extension()); });
}
void family_normalise(benchmark::State& st) {
  const auto& v = ours();
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(P::normalise(v[i])); });
}
template <bool Parsed>
void std_normalise(benchmark::State& st) {
  StdPaths<Parsed> v;
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(v[i].lexically_normal()); });
}
void family_combine(benchmark::State& st) {
  const auto& v = ours();
  // The right operand comes from another slot: i = 0 pairs with 3, i = 1 with 10, i = 99,999 with
  // 99,996. As 7 and 100,000 share no factor, each path is the right operand once per sweep.
  // std_combine must keep the same formula to join the same pairs.
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(P::combine(v[i], v[(i * 7 + 3) % kPaths])); });
}
template <bool Parsed>
void std_combine(benchmark::State& st) {
  StdPaths<Parsed> v;
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(v[i] / v[(i * 7 + 3) % kPaths]); });
}
void family_splitPath(benchmark::State& st) {
  const auto& v = ours();
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(P::splitPath(v[i])); });
}
template <bool Parsed>
void std_splitPath(benchmark::State& st) {
  StdPaths<Parsed> v;
  overPaths(st, [&](std::size_t i) {
    const std::filesystem::path& p = v[i];
    // Copying the components into a vector makes the std side produce owned parts instead of just
    // walking over them.
    std::vector<std::filesystem::path> parts(p.begin(), p.end());
    benchmark::DoNotOptimize(parts);
  });
}

// ---- conversions

const std::vector<Kern::String>& texts() {
  static const std::vector<Kern::String> v = [] {
    std::vector<Kern::String> o;
    for (const std::string& s : paths()) o.push_back(Kern::fromUtf8(s));
    return o;
  }();
  return v;
}
const std::vector<ShortByteString>& encoded(const Kern::TextCodec::TextEncoding& e) {
  static std::vector<ShortByteString> u8, u16;
  // The cache is picked by address, so e must be the very object that utf8() returns, not a copy,
  // to reach u8. Everything else shares u16, which is filled once, so this works for one encoding
  // besides UTF-8.
  auto& v = &e == &Kern::TextCodec::utf8() ? u8 : u16;
  if (v.empty())
    for (const Kern::String& t : texts()) v.push_back(E::encodeWithTE(e, t).fromRight());
  return v;
}

void family_encode(benchmark::State& st, const Kern::TextCodec::TextEncoding& e) {
  const auto& v = texts();
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(E::encodeWithTE(e, v[i])); });
}
void family_decode(benchmark::State& st, const Kern::TextCodec::TextEncoding& e) {
  const auto& v = encoded(e);
  overPaths(st, [&](std::size_t i) { benchmark::DoNotOptimize(E::decodeWithTE(e, v[i])); });
}

// ICU: UTF-32 code points to and from the target, through opened converters
// that are reused; the output is an exact-size copy, as ours is.
struct Icu {
  UConverter* utf32 = nullptr;
  UConverter* target = nullptr;
  explicit Icu(const char* name) {
    UErrorCode err = U_ZERO_ERROR;
    // The explicit LE fixes the byte order without a byte-order mark, which matches 4-byte code
    // points as a little-endian machine stores them.
    utf32 = ucnv_open("UTF-32LE", &err);
    target = ucnv_open(name, &err);
  }
  ~Icu() {
    ucnv_close(utf32);
    ucnv_close(target);
  }
  std::string convert(UConverter* to, UConverter* from, const char* src, std::size_t n, std::size_t cap) {
    std::string out(cap, '\0');
    UErrorCode err = U_ZERO_ERROR;
    char* dst = out.data();
    const char* s = src;
    // Null pivot arguments make ICU use its own UTF-16 buffer between the two converters, which
    // requires flush to be true. reset clears the state left by the previous path, so the
    // converters can be reused. dst comes back just past the last byte written, which gives the
    // length for resize.
    ucnv_convertEx(to, from, &dst, out.data() + cap, &s, src + n, nullptr, nullptr, nullptr, nullptr, true, true,
                   &err);
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
  }
};

void icu_encode(benchmark::State& st, const char* name) {
  Icu icu(name);
  const auto& v = texts();
  overPaths(st, [&](std::size_t i) {
    // A code point takes at most 4 bytes in UTF-8 and in UTF-16. "😀.png" has 5 of them: 20 bytes
    // in, room for 24, and 8 bytes out in UTF-8.
    benchmark::DoNotOptimize(icu.convert(icu.target, icu.utf32, reinterpret_cast<const char*>(v[i].data()),
                                         4 * v[i].size(), 4 * v[i].size() + 4));
  });
}
void icu_decode(benchmark::State& st, const char* name, const Kern::TextCodec::TextEncoding& e) {
  // name and e must denote the same encoding: encoded(e) makes the input bytes and the converter
  // opened by name reads them.
  Icu icu(name);
  const auto& v = encoded(e);
  overPaths(st, [&](std::size_t i) {
    // n input bytes hold at most n code points, each 4 bytes in UTF-32. The 8 UTF-8 bytes of
    // "😀.png" get room for 36 and yield 20.
    benchmark::DoNotOptimize(icu.convert(icu.utf32, icu.target, reinterpret_cast<const char*>(v[i].data()),
                                         v[i].size(), 4 * v[i].size() + 4));
  });
}

// The text before the colon names the contender and the rest the case, which is spelled alike for
// all contenders. UseRealTime bases the rates on wall-clock time.
BENCHMARK(family_splitFileName)->Name("family:splitFileName/100000")->UseRealTime();
BENCHMARK(std_splitFileName<true>)->Name("std_filesystem:splitFileName/100000")->UseRealTime();
BENCHMARK(std_splitFileName<false>)->Name("std_from_text:splitFileName/100000")->UseRealTime();
BENCHMARK(family_takeExtension)->Name("family:takeExtension/100000")->UseRealTime();
BENCHMARK(std_takeExtension<true>)->Name("std_filesystem:takeExtension/100000")->UseRealTime();
BENCHMARK(std_takeExtension<false>)->Name("std_from_text:takeExtension/100000")->UseRealTime();
BENCHMARK(family_normalise)->Name("family:normalise/100000")->UseRealTime();
BENCHMARK(std_normalise<true>)->Name("std_filesystem:normalise/100000")->UseRealTime();
BENCHMARK(std_normalise<false>)->Name("std_from_text:normalise/100000")->UseRealTime();
BENCHMARK(family_combine)->Name("family:combine/100000")->UseRealTime();
BENCHMARK(std_combine<true>)->Name("std_filesystem:combine/100000")->UseRealTime();
BENCHMARK(std_combine<false>)->Name("std_from_text:combine/100000")->UseRealTime();
BENCHMARK(family_splitPath)->Name("family:splitPath/100000")->UseRealTime();
BENCHMARK(std_splitPath<true>)->Name("std_filesystem:splitPath/100000")->UseRealTime();
BENCHMARK(std_splitPath<false>)->Name("std_from_text:splitPath/100000")->UseRealTime();
BENCHMARK_CAPTURE(family_encode, utf8, Kern::TextCodec::utf8())->Name("family:encode_utf8/100000")->UseRealTime();
BENCHMARK_CAPTURE(icu_encode, utf8, "UTF-8")->Name("icu:encode_utf8/100000")->UseRealTime();
BENCHMARK_CAPTURE(family_decode, utf8, Kern::TextCodec::utf8())->Name("family:decode_utf8/100000")->UseRealTime();
BENCHMARK_CAPTURE(icu_decode, utf8, "UTF-8", Kern::TextCodec::utf8())->Name("icu:decode_utf8/100000")->UseRealTime();
BENCHMARK_CAPTURE(family_encode, utf16, E::utf16le_b())->Name("family:encode_utf16/100000")->UseRealTime();
BENCHMARK_CAPTURE(icu_encode, utf16, "UTF-16LE")->Name("icu:encode_utf16/100000")->UseRealTime();
BENCHMARK_CAPTURE(family_decode, utf16, E::utf16le_b())->Name("family:decode_utf16/100000")->UseRealTime();
BENCHMARK_CAPTURE(icu_decode, utf16, "UTF-16LE", E::utf16le_b())->Name("icu:decode_utf16/100000")->UseRealTime();

}  // namespace

FAMILY_BENCH_MAIN();
