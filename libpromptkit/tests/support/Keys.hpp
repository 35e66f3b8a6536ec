// Key sequences for line reads written compactly: plain text, named keys and
// meta keys joined with +.
#pragma once

#include <string>
#include <vector>

#include <System/Console/Promptly/Key.hpp>

namespace promptkit_test {

namespace PKK = System::Console::Promptly::Key;
using KeySeq = std::vector<PKK::Key>;

inline KeySeq operator+(KeySeq a, const KeySeq& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// One plain key per byte (control characters are control keys).
inline KeySeq Tx(const std::string& s) {
  KeySeq ks;
  for (char c : s) ks.push_back(PKK::simpleChar(static_cast<unsigned char>(c)));
  return ks;
}
inline KeySeq K(PKK::BaseKey b) { return {PKK::simpleKey(b)}; }
inline KeySeq M(char c) { return {PKK::metaChar(static_cast<unsigned char>(c))}; }
inline KeySeq Ctl(char c) { return {PKK::ctrlChar(static_cast<unsigned char>(c))}; }
inline const KeySeq enter = Tx("\n");
inline const KeySeq esc = Tx("\x1b");

}  // namespace promptkit_test
