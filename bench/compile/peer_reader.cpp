// The peer side of family_reader.cpp: the same program over gmpxx and
// std::unordered_map, read back with a >> loop, printing the same text.
#include <gmpxx.h>

#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>

int main() {
  std::unordered_map<std::string, mpz_class> m;
  mpz_class f = 1;
  for (long i = 1; i <= 30; ++i) {
    f *= i;
    m["f" + std::to_string(i)] = f;
  }
  std::stringstream text;
  for (const auto& [k, v] : m) text << k << ' ' << v << '\n';
  std::unordered_map<std::string, mpz_class> back;
  std::string k;
  mpz_class v;
  while (text >> k >> v) back[k] = v;
  if (!text.eof()) return 1;
  auto f30 = back.find("f30");
  std::cout << (back == m ? "read back" : "differs") << ", size " << back.size()
            << ", f30 = " << (f30 != back.end() ? f30->second : mpz_class(0)) << "\n";
  return 0;
}
