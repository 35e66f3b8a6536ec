// A small program as a user would write it: whole numbers and a persistent
// map, through the common headers only. Its compile time is held against
// peer_consumer.cpp, the same program over gmpxx and std::unordered_map.
#include <Data/HashMap/Strict.hpp>
#include <Kern/Num/Integer.hpp>

#include <cstdint>
#include <iostream>
#include <string>

namespace HM = Data::HashMap::Strict;
using Kern::Num::Integer;

static Integer factorial(std::int64_t n) {
  Integer r(1);
  for (std::int64_t i = 2; i <= n; ++i) r *= Integer(i);
  return r;
}

int main() {
  const Integer f30 = factorial(30), f20 = factorial(20);
  std::cout << "30! = " << f30 << "\n";
  std::cout << "gcd(30!, 20! + 1) = " << Kern::Num::integerGcd(f30, f20 + 1) << "\n";
  std::cout << "gcd(30!, 2^100) = " << Kern::Num::integerGcd(f30, Integer(1) << 100) << "\n";

  HM::HashMap<std::string, std::int64_t> m;
  for (std::int64_t i = 0; i < 1000; ++i) m = HM::insert("key" + std::to_string(i), i * i, m);
  m = HM::adjust([](std::int64_t v) { return v + 1; }, "key500", m);
  m = HM::insert("key7", -7, m);
  const std::optional<std::int64_t> v = HM::lookup("key500", m);
  std::cout << "size " << HM::size(m) << ", key500 -> " << (v ? std::to_string(*v) : "none") << "\n";
  std::cout << "key7 -> " << Kern::showUtf8(HM::lookup("key7", m)) << "\n";
  return 0;
}
