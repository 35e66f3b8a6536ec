// Line reads through the library's own edit-mode maps, keys in, text out.
#pragma once

#include <optional>
#include <string>

#include "Keys.hpp"
#include "Reading.hpp"

namespace promptkit_test {

struct KeyLines : ReadingFixture {
  KeyLines() { settings.autoAddHistory = false; }
  // Each key its own burst (a bell drops the rest of its burst), unless
  // oneBurst. The line starts as the given text, the cursor at its end.
  std::optional<std::string> read(const KeySeq& ks, const std::string& initial = "", bool oneBurst = false) {
    if (oneBurst)
      term.type(ks);
    else
      for (const PKK::Key& k : ks) term.type({k});
    std::optional<Kern::String> r = PK::getInputLineWithInitial(in, U"", {Kern::fromUtf8(initial), U""});
    if (!r) return std::nullopt;
    return Kern::toUtf8(*r);
  }
  int bells() {
    int n = 0;
    for (const std::string& l : term.takeLog()) n += l == "bell";
    return n;
  }
};

}  // namespace promptkit_test
