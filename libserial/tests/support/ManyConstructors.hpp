// A type of N field-less constructors in the balanced nesting of
// Kern::Generic, with the derived encoding: the value is the constructor's
// index. Its codes are 1, 2, 4 or 8 bytes wide by N.
#pragma once

#include <cstdint>

#include <Data/Binary/Generic.hpp>
#include <Kern/Generic.hpp>

namespace SerialTest {

template <std::uint64_t N>
struct Many {
  std::uint64_t i = 0;
  friend bool operator==(const Many&, const Many&) = default;
};

template <std::uint64_t N>
struct Balanced {
  using L = Balanced<N / 2>;
  using R = Balanced<N - N / 2>;
  using type = Kern::GenericRep::Sum<typename L::type, typename R::type>;
  static type make(std::uint64_t i) { return i < N / 2 ? type::L1(L::make(i)) : type::R1(R::make(i - N / 2)); }
  static std::uint64_t index(const type& x) { return x.isL1() ? L::index(x.l1()) : N / 2 + R::index(x.r1()); }
};
template <>
struct Balanced<1> {
  using type = Kern::GenericRep::M1<Kern::GenericRep::U1>;
  static type make(std::uint64_t) { return {}; }
  static std::uint64_t index(const type&) { return 0; }
};

}  // namespace SerialTest

template <std::uint64_t N>
struct Kern::Generic<SerialTest::Many<N>> {
  using Rep = GenericRep::M1<typename SerialTest::Balanced<N>::type>;
  static Rep from(const SerialTest::Many<N>& x) { return {SerialTest::Balanced<N>::make(x.i)}; }
  static SerialTest::Many<N> to(Rep r) { return {SerialTest::Balanced<N>::index(r.unM1)}; }
};
template <std::uint64_t N>
struct Data::Binary::Binary<SerialTest::Many<N>> : Data::Binary::BinaryGeneric<SerialTest::Many<N>> {};
