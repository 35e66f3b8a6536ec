// An input context over the in-memory terminal, for tests of line reads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <System/Console/Promptly.hpp>

#include "MemoryTerm.hpp"
#include "TestMaps.hpp"

namespace promptkit_test {

// Plain keys, one per byte.
inline std::vector<PK::Key::Key> keys(const std::string& s) {
  std::vector<PK::Key::Key> ks;
  for (char c : s) ks.push_back(PK::Key::simpleChar(static_cast<unsigned char>(c)));
  return ks;
}

struct ReadingFixture : ::testing::Test {
  MemoryTerm term;
  PK::Term::RunTerm rt = term.runTerm(true);
  PK::History::History cell;
  PK::Command::KillRing::KillStack ring;
  PK::Prefs::Prefs prefs = PK::Prefs::defaultPrefs();
  PK::InputT::Settings settings;
  PK::InputT::InputT in{rt, cell, ring, prefs, settings};
  void terminal(bool on) { rt = term.runTerm(on); }
  std::optional<Kern::String> line(const std::string& prompt = "> ") {
    return PK::getInputLine(in, testMaps(), Kern::fromUtf8(prompt));
  }
};

}  // namespace promptkit_test
