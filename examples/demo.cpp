// Computing with integers of unbounded size as a program would: a large
// factorial, a modular power, gcds, and conversion to and from decimal text.
#include <cstdio>
#include <string>
#include <vector>

#include <Kern/Num/Integer.hpp>

using Kern::Num::Integer;
using Kern::Num::Natural;

namespace {

Integer factorial(int n) {
  Integer r = 1;
  for (int k = 2; k <= n; ++k) r *= k;
  return r;
}

void line(const char* label, const std::string& text) { std::printf("%-34s %s\n", label, text.c_str()); }

}  // namespace

int main() {
  Integer f100 = factorial(100);
  std::string f100Text = Kern::Num::integerToString(f100);
  line("100! =", f100Text);
  line("decimal digits of 100!:", std::to_string(f100Text.size()));
  line("trailing zero bits of 100!:", std::to_string(*Kern::Num::integerIsPowerOf2Raw(f100 & -f100)));

  // 2^127 - 1 is prime, so a^(p-1) = 1 (mod p) for every a it does not divide.
  Integer p = (Integer(1) << 127) - 1;
  Natural pn = Kern::Num::integerToNatural(p);
  line("p = 2^127 - 1 =", Kern::Num::integerToString(p));
  line("3^(p-1) mod p =", Kern::Num::naturalToString(*Kern::Num::integerPowModRaw(3, p - 1, pn)));
  std::optional<Natural> inv = Kern::Num::integerRecipModRaw(f100 % p, pn);
  line("100! * (1/100! mod p) mod p =", Kern::Num::integerToString((f100 * Kern::Num::integerFromNatural(*inv)) % p));

  Integer a = factorial(60), b = (Integer(1) << 100) - Integer(3);
  line("gcd(60!, 2^100 - 3) =", Kern::Num::integerToString(Kern::Num::integerGcd(a, b)));
  line("gcd(100!, 2^200) =", Kern::Num::integerToString(Kern::Num::integerGcd(f100, Integer(1) << 200)));
  auto [g, x, y] = Kern::Num::integerGcdeRaw(240, -46);
  line("gcde(240, -46) =", Kern::Num::integerToString(g) + " = 240*(" + Kern::Num::integerToString(x) + ") + (-46)*(" +
                               Kern::Num::integerToString(y) + ")");

  std::optional<Integer> parsed = Kern::Num::integerFromString("-" + f100Text);
  line("-(100!) read back, plus 100! =", Kern::Num::integerToString(*parsed + f100));
  line("100! / 98! =", Kern::Num::integerToString(f100 / factorial(98)));
  line("[-(100!), 98!] shown as a list:", Kern::showUtf8(std::vector<Integer>{*parsed, factorial(98)}));
  return 0;
}
