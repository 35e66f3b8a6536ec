// Reads lines "s1<TAB>s2" of UTF-8 text and writes, per line, the default-cost
// Levenshtein distance of the public function and of the row form.
#include <iostream>
#include <string>

#include <Family/levenshtein.hpp>

int main() {
  namespace E = Text::EditDistance;
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) return 2;
    const std::string_view a(line.data(), tab), b(line.data() + tab + 1, line.size() - tab - 1);
    std::cout << E::levenshteinDistance(E::defaultEditCosts(), a, b) << ' '
              << E::STUArray::levenshteinDistance(E::defaultEditCosts(), a, b) << '\n';
  }
}
