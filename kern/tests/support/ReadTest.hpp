// Helpers and small reader types shared by the Read*_test programs.
#pragma once

#include <Kern/Read.hpp>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "KernTest.hpp"

namespace ReadTest {

// The parses as (value, rest) with the rest in UTF-8, for readable failures.
template <class T>
std::vector<std::pair<T, std::string>> parses(const std::vector<std::pair<T, Kern::String>>& rs) {
  std::vector<std::pair<T, std::string>> out;
  for (const auto& [x, rest] : rs) out.emplace_back(x, KernTest::utf8(rest));
  return out;
}

// A recursive reader: Leaf, or Node around another tree, counting the depth.
struct Tree {
  int depth;
  friend bool operator==(const Tree&, const Tree&) = default;
};

// A type whose reader can be ambiguous: "x" is read two ways.
struct Twice {
  int n;
  friend bool operator==(const Twice&, const Twice&) = default;
};

}  // namespace ReadTest

template <>
struct Kern::Read<ReadTest::Tree> : Kern::ReadDefaults<ReadTest::Tree> {
  static ReadPrec<ReadTest::Tree> readPrec() {
    using ReadTest::Tree;
    return delayP([] {
      return parens(alt(readCon(U"Leaf", [] { return Tree{0}; }),
                        readCon(
                            U"Node", [](Tree t) { return Tree{t.depth + 1}; }, Kern::readPrec<Tree>())));
    });
  }
};

template <>
struct Kern::Read<ReadTest::Twice> : Kern::ReadDefaults<ReadTest::Twice> {
  static ReadPrec<ReadTest::Twice> readPrec() {
    using ReadTest::Twice;
    auto x = expectP(Lexeme::ident(U"x"));
    return alt(x.map([](std::monostate) { return Twice{1}; }), x.map([](std::monostate) { return Twice{2}; }));
  }
};
