/*
 * Checks how keys are parsed from names, built with modifiers, shown as text and ordered. Parsing
 * and showing run through tables, where a failure prints the row it belongs to. The thread through
 * them is that control on a character is folded into the character's code, while control on a
 * special key stays a modifier flag.
 */
#include <System/Console/Promptly/Key.hpp>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using namespace System::Console::Promptly::Key;

// The flags come in the order control, meta, shift, the same order in which the text form names
// them.
Key mod(bool c, bool m, bool s, BaseKey b) { return Key{Modifier{c, m, s}, b}; }

// Names match in any letter case, and an unknown modifier such as hyper is ignored. Shift on a
// letter gives the capital instead of a flag. The number after f may be hexadecimal, so f0x10 is
// function key 16, while a lone f is just the letter.
TEST(Keys, ParseKeyTable) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  } cases[] = {
      {"", std::nullopt},
      {"-", std::nullopt},
      {"ctrl-", std::nullopt},
      {"ctrl--", std::nullopt},
      {"Ctrl-A", simpleChar(1)},
      {"control-a", ctrlChar(U'a')},
      {"ctrl-?", simpleChar(127)},
      {"ctrl-[", simpleChar(27)},
      {"ctrl-@", simpleChar(0)},
      {"shift-a", simpleChar(U'A')},
      {"shift-left", mod(false, false, true, LeftKey)},
      {"ctrl-shift-a", mod(false, false, true, KeyChar(1))},
      {"meta-ctrl-a", mod(false, true, false, KeyChar(1))},
      {"ctrl-left", mod(true, false, false, LeftKey)},
      {"ctrl-tab", simpleChar(9)},
      {"RETURN", simpleChar(10)},
      {"Enter", simpleChar(10)},
      {"Escape", simpleChar(27)},
      {"esc", simpleChar(27)},
      {"f1", simpleKey(FunKey(1))},
      {"F9", simpleKey(FunKey(9))},
      {"f0x10", simpleKey(FunKey(16))},
      {"f007", simpleKey(FunKey(7))},
      {"f", simpleChar(U'f')},
      {"fx", std::nullopt},
      {"f1x", std::nullopt},
      {"hyper-x", simpleChar(U'x')},
      {"ab", std::nullopt},
      {"a-", simpleChar(U'a')},
      {"\x01", std::nullopt},
      {"LEFT", simpleKey(LeftKey)},
      {"ReverseSearchHistory", simpleKey(SearchReverse)},
      {" ", simpleChar(U' ')},
  };
  for (const Case& c : cases) EXPECT_EQ(parseKey(c.name), c.key) << c.name;
  // The trailing dash leaves an empty last piece, which names no key; hence the "ctrl--" row has
  // no result.
  EXPECT_EQ(breakAtDashes(U"ctrl--"), (std::vector<Kern::String>{U"ctrl", U""}));
}

TEST(Keys, ControlBitsAndModifierBuilders) {
  EXPECT_EQ(setControlBits(U'a'), 1u);
  EXPECT_EQ(setControlBits(U'A'), 1u);
  EXPECT_EQ(setControlBits(U'?'), 127u);
  EXPECT_EQ(setControlBits(U'@'), 0u);
  // '1' is 0x31 and its low five bits are 0x11, which is 17. '?' does not follow that pattern and
  // gives 127.
  EXPECT_EQ(setControlBits(U'1'), 17u);
  EXPECT_NE(ctrlKey(simpleChar(U'a')), ctrlChar(U'a'));
  EXPECT_EQ(metaKey(simpleKey(UpKey)), mod(false, true, false, UpKey));
}

// A control code is shown as the character 96 places higher: 1 gives 97, 'a', and 28 gives 124,
// '|'. Tab, Return and Esc have names that take precedence, and 31 and 127 appear as quoted
// escapes.
TEST(Keys, TextForms) {
  struct Case {
    Key key;
    Kern::String form;
  } cases[] = {
      {simpleChar(1), U"ctrl-a"},
      {simpleChar(13), U"ctrl-m"},
      {simpleChar(0), U"ctrl-`"},
      {simpleChar(28), U"ctrl-|"},
      {simpleChar(128), U"ctrl-\u00e0"},
      {simpleChar(127), U"'\\DEL'"},
      {simpleChar(31), U"'\\US'"},
      {simpleChar(9), U"Tab"},
      {simpleChar(10), U"Return"},
      {simpleChar(27), U"Esc"},
      {simpleChar(U'x'), U"x"},
      {mod(true, true, false, LeftKey), U"ctrl-meta-Left"},
      {metaChar(1), U"meta-ctrl-a"},
      {simpleKey(FunKey(5)), U"f5"},
      {simpleKey(FunKey(-2)), U"f-2"},
      {mod(true, true, true, FunKey(3)), U"ctrl-meta-shift-f3"},
      {simpleKey(PageDown), U"PageDown"},
  };
  for (const Case& c : cases) EXPECT_EQ(Kern::show(c.key), c.form) << Kern::toUtf8(c.form);
  EXPECT_EQ(Kern::show(noModifier), U"");
  EXPECT_EQ(Kern::show(Modifier{false, true, true}), U"meta-shift");
  EXPECT_EQ(Kern::show(std::vector<Key>{simpleChar(U'a'), simpleKey(UpKey)}), U"[a,Up]");
  std::ostringstream os;
  os << metaChar(U'x');
  EXPECT_EQ(os.str(), "meta-x");
}

// Modifiers are compared before the base key, so all plain keys precede the shifted one, and
// control comes last. Among plain keys the kind decides before the value: character 0x10FFFF still
// sorts ahead of function key 99.
TEST(Keys, OrderingModifierFirstThenAlternative) {
  std::map<Key, int> m{{mod(false, false, true, KeyChar(U'a')), 0},
                       {simpleKey(LeftKey), 1},
                       {simpleKey(FunKey(99)), 2},
                       {simpleChar(0x10FFFF), 3},
                       {mod(true, false, false, KeyChar(0)), 4}};
  std::vector<int> order;
  for (auto& [k, v] : m) order.push_back(v);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0, 4}));
  EXPECT_LT(simpleKey(FunKey(1)), simpleKey(FunKey(2)));
  EXPECT_EQ(std::hash<Key>{}(simpleChar(U'a')), std::hash<Key>{}(simpleChar(U'a')));
}

}  // namespace
