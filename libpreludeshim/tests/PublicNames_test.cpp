// The public modules' names, each reached through its own header.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <Control/Concurrent/MVar/Compat.hpp>
#include <Data/Foldable/Compat/Repl.hpp>
#include <Data/Functor/Compat.hpp>
#include <Data/List/Compat.hpp>
#include <Data/List/Compat/Repl.hpp>
#include <Data/List/NonEmpty/Compat.hpp>
#include <Data/Tuple/Compat.hpp>
#include <Data/Type/Equality/Compat.hpp>
#include <Data/Typeable/Compat.hpp>
#include <Prelude/Compat.hpp>
#include <Text/Read/Compat.hpp>
#include <Type/Reflection/Compat.hpp>

namespace {

using Data::Functor::Compat::unzip;
using Data::List::Compat::indexMaybe;
using Data::List::Compat::unsnoc;
using Data::List::NonEmpty::Compat::permutations;
using Data::List::NonEmpty::Compat::permutations1;
using Data::List::NonEmpty::Compat::sortOn;
using Data::Typeable::Compat::decT;
using Data::Typeable::Compat::hdecT;
using Type::Reflection::Compat::decTypeRep;
using Type::Reflection::Compat::RepEquality;
using Type::Reflection::Compat::sameTypeRep;

// Calls names through their own modules with small values whose answers are known, so a name that
// is missing fails to compile and one that leads to the wrong function gives a wrong answer.
TEST(PreludeShimNames, ReExportsAreKernsOwn) {
  EXPECT_EQ(Prelude::Compat::toList(std::vector<int>{1, 2}), (std::vector<int>{1, 2}));
  EXPECT_EQ(Data::Foldable::Compat::sum(std::vector<int>{1, 2, 3}), 6);
  // The types trade places along with the values: (1, 'x') becomes ('x', 1).
  EXPECT_EQ(Data::Tuple::Compat::swap(std::pair<int, char>(1, 'x')), (std::pair<char, int>('x', 1)));
  // The wanted type is spelled out because the text argument cannot supply it.
  EXPECT_EQ(Text::Read::Compat::readMaybe<std::int64_t>(std::string_view("42")), std::optional<std::int64_t>(42));
  // The box starts full, so the take on the next line has a value to return.
  Control::Concurrent::MVar::Compat::MVar<int> box = Control::Concurrent::MVar::Compat::newMVar(3);
  EXPECT_EQ(Control::Concurrent::MVar::Compat::takeMVar(box), 3);
  // Both sides of the equality are int, so 5 comes back unchanged.
  EXPECT_EQ((::Data::Type::Equality::Compat::castWith(::Data::Type::Equality::Compat::Refl<int, int>{}, 5)), 5);
  EXPECT_EQ(indexMaybe(std::vector<int>{4}, 0), std::optional<int>(4));
  // Checks the count alone, 2 for two elements.
  EXPECT_EQ(permutations(std::vector<int>{1, 2}).size(), 2u);
}

}  // namespace
