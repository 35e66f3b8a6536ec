// A user's program over libdecimal alone: decimal arithmetic, reading,
// rounding and rendering.
#include <iostream>

#include <Data/Scientific.hpp>
#include <Data/Scientific/Read.hpp>

int main() {
  namespace S = Data::Scientific;
  // The second constructor argument is a power of ten: 75 with exponent -3 is 0.075.
  const S::Scientific price = Kern::read<S::Scientific>(U"19.99"), rate(75, -3);
  // The product is exact, 1.49925, so the two decimals below round it to 1.50.
  std::cout << "19.99 * 0.075 = " << price * rate << '\n';
  std::cout << "fixed, 2 decimals: " << S::formatScientific(S::FormatStyle::Fixed, 2, price * rate) << '\n';
  // 1e400 exceeds the largest finite double, about 1.8e308.
  std::cout << "1e400 as a double: " << S::toRealFloat<double>(S::Scientific(1, 400)) << '\n';
  std::cout << "0.1 + 0.2 from doubles: " << S::fromFloatDigits(0.1) + S::fromFloatDigits(0.2) << '\n';
  return 0;
}
