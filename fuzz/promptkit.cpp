// Line-editor input from outside: preference files, key names and history
// files. The first byte picks the reader; none may crash or raise. A history
// read back from its file and written again reads back the same entries.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <Kern/TextCodec.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/Prefs.hpp>

namespace {

namespace PK = System::Console::Promptly;

void check(bool ok) {
  if (!ok) std::abort();
}

Kern::String decoded(const std::uint8_t* p, std::size_t n) {
  static const auto lenient = Kern::TextCodec::mkUTF8(Kern::TextCodec::CodingFailureMode::TransliterateCodingFailure);
  return Kern::TextCodec::decodeAll(lenient, p, n);
}

const std::string& scratch() {
  static const std::string dir = [] {
    char t[] = "/tmp/fuzz_promptkitXXXXXX";
    return std::string(::mkdtemp(t));
  }();
  return dir;
}

void history(const std::uint8_t* p, std::size_t n) {
  const std::string in = scratch() + "/in", out = scratch() + "/out";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(p, 1, n, f);
    std::fclose(f);
  }
  const PK::History::History h = PK::History::readHistory(Kern::fromUtf8(in));
  check(PK::History::writeHistory(Kern::fromUtf8(out), h));
  check(PK::History::historyLines(PK::History::readHistory(Kern::fromUtf8(out))) == PK::History::historyLines(h));
  (void)Kern::show(PK::History::stifleHistory(3, h));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t which = data[0] % 3;
  ++data;
  --size;
  if (which == 0) {
    const PK::Prefs::Prefs p = PK::Prefs::prefsFromText(decoded(data, size));
    (void)Kern::show(p);
    for (const auto& [k, ks] : p.customBindings) (void)PK::Prefs::lookupKeyBinding(k, p);
  } else if (which == 1) {
    const Kern::String text = decoded(data, size);
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t nl = text.find(U'\n', start);
      if (nl == Kern::String::npos) nl = text.size();
      if (auto k = PK::Key::parseKey(text.substr(start, nl - start))) (void)Kern::show(*k);
      start = nl + 1;
    }
  } else {
    history(data, size);
  }
  return 0;
}
