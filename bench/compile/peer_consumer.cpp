// The peer side of family_consumer.cpp: the same program over gmpxx and
// std::unordered_map, printing the same text.
#include <gmpxx.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>

static mpz_class factorial(long n) {
  // For n of 0 or 1 the loop does not run and the result is 1.
  mpz_class r = 1;
  for (long i = 2; i <= n; ++i) r *= i;
  return r;
}

int main() {
  const mpz_class f30 = factorial(30), f20 = factorial(20);
  std::cout << "30! = " << f30 << "\n";
  std::cout << "gcd(30!, 20! + 1) = " << gcd(f30, f20 + 1) << "\n";
  // 30! holds the factor 2 only 15 + 7 + 3 + 1 = 26 times, so this prints 2^26 = 67108864.
  std::cout << "gcd(30!, 2^100) = " << gcd(f30, mpz_class(1) << 100) << "\n";

  std::unordered_map<std::string, std::int64_t> m;
  for (std::int64_t i = 0; i < 1000; ++i) m["key" + std::to_string(i)] = i * i;
  // find, not [], since [] would insert a missing key and change the size printed below.
  if (auto it = m.find("key500"); it != m.end()) it->second += 1;
  // Replaces the 49 from the loop, so the size stays 1000.
  m["key7"] = -7;
  auto it = m.find("key500");
  std::cout << "size " << m.size() << ", key500 -> " << (it != m.end() ? std::to_string(it->second) : "none") << "\n";
  auto seven = m.find("key7");
  std::cout << "key7 -> " << (seven != m.end() ? "Just (" + std::to_string(seven->second) + ")" : "Nothing") << "\n";
  return 0;
}
