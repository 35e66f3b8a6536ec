// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <string_view>

#include <Kern/Num/Backend.hpp>
#include <Kern/Num/Backend/Native.hpp>
#include <Kern/Num/BigNat.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Fixed/Read.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Natural/Read.hpp>
#include <Kern/Num/Primitives.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Num/Rational/Read.hpp>
#include <Kern/Num/WordArray.hpp>

namespace face {
using Kern::Num::BigNat;
using Kern::Num::bigNatAdd;
using Kern::Num::bigNatCompare;
using Kern::Num::bigNatFromWord;
using Kern::Num::Centi;
using Kern::Num::Fixed;
using Kern::Num::fixedRound;
using Kern::Num::Integer;
using Kern::Num::integerAbs;
using Kern::Num::integerAdd;
using Kern::Num::integerDivMod;
using Kern::Num::integerFromNatural;
using Kern::Num::integerGcd;
using Kern::Num::integerQuotRem;
using Kern::Num::integerToNatural;
using Kern::Num::MutableWordArray;
using Kern::Num::Natural;
using Kern::Num::naturalAdd;
using Kern::Num::naturalPowMod;
using Kern::Num::naturalSubThrow;
using Kern::Num::Pico;
using Kern::Num::Rational;
using Kern::Num::ratio;
using Kern::Num::rationalAdd;
using Kern::Num::WordArray;
using Kern::Num::wordLog2Raw;
// The selection gives the whole-value operations beside the contract.
using Kern::Num::Backend::backendName;
using Kern::Num::Backend::integer_gcde;
using Kern::Num::Backend::integer_powmod;
using Kern::Num::Backend::integer_recip_mod;
using Kern::Num::Backend::Native::count_words_bits;
}  // namespace face

// Every operation of the contract, with its signature, through the public
// backend module and through the portable one.
KERN_NUM_BACKEND_CONTRACT(::Kern::Num::Backend)
KERN_NUM_BACKEND_CONTRACT(::Kern::Num::Backend::Native)

namespace {

using Kern::Num::Integer;
using Kern::Num::Natural;

TEST(PublicNames, SelectedBackendServesWholeValues) {
  EXPECT_EQ(Kern::Num::Backend::backendName(), std::string_view("gmp"));
  const auto [g, x, y] = Kern::Num::Backend::integer_gcde(240, 46);
  EXPECT_EQ(g, Integer(2));
  EXPECT_EQ(Integer(240) * x + Integer(46) * y, g);
  EXPECT_EQ(Kern::Num::Backend::integer_recip_mod(3, Natural(7)), Natural(5));
  EXPECT_EQ(Kern::Num::Backend::integer_powmod(-2, Natural(3), Natural(5)), Natural(2));
}

TEST(PublicNames, ModulesReadAndPrint) {
  EXPECT_EQ(Kern::read<Integer>(U"-12"), Integer(-12));
  EXPECT_EQ(Kern::read<Natural>(U"12"), Natural(12));
  EXPECT_EQ(Kern::read<Kern::Num::Rational>(U"1 % 2"), Kern::Num::ratio(Integer(2), Integer(4)));
  EXPECT_EQ(Kern::show(Kern::read<Kern::Num::Centi>(U"1.25")), U"1.25");
}

}  // namespace
