// A program of a user of the installed family: big integers and a persistent
// map, built once through the CMake package and once through pkg-config.
#include <cstdint>
#include <cstdio>
#include <string>

#include <Data/HashMap/Strict.hpp>
#include <Kern/Num/Integer.hpp>

int main() {
  using Kern::Num::Integer;
  namespace HM = Data::HashMap::Strict;

  Integer f = 1;
  for (int k = 2; k <= 30; ++k) f *= k;
  std::printf("30! = %s\n", Kern::Num::integerToString(f).c_str());

  HM::HashMap<std::int64_t, std::int64_t> squares;
  for (std::int64_t k = 1; k <= 100; ++k) squares = HM::insert(k, k * k, squares);
  std::int64_t sum = 0;
  for (const auto& [k, v] : HM::toList(squares)) sum += v;
  std::printf("squares: %lld entries, sum %lld, 12 -> %lld\n", static_cast<long long>(HM::size(squares)),
              static_cast<long long>(sum), static_cast<long long>(HM::lookup(std::int64_t{12}, squares).value_or(-1)));
  return 0;
}
