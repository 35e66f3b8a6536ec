// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name, and the strict
// module's value-storing names must be the strict operations.
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>

// Both map modules export the same names.
#define MAP_NAMES(X)                                                                                              \
  X(DefaultHashing) X(HashMap) X(empty) X(singleton) X(at) X(delete_) X(findWithDefault) X(insert) X(insertWith) \
  X(lookup) X(lookupDefault) X(lookupMaybe) X(member) X(null) X(size) X(adjust) X(alter) X(alterF) X(update)      \
  X(isSubmapOf) X(isSubmapOfBy) X(union_) X(unions) X(unionWith) X(unionWithKey) X(compose) X(map) X(mapKeys)    \
  X(mapWithKey) X(traverseWithKey) X(difference) X(differenceWith) X(intersection) X(intersectionWith)           \
  X(intersectionWithKey) X(foldl) X(foldlPrime) X(foldlWithKey) X(foldlWithKeyPrime) X(foldMapWithKey) X(foldr)  \
  X(foldrPrime) X(foldrWithKey) X(foldrWithKeyPrime) X(filter) X(filterWithKey) X(mapMaybe) X(mapMaybeWithKey)   \
  X(elems) X(keys) X(toList) X(fromList) X(fromListWith) X(fromListWithKey)
// Names are checked one by one, so an export missing from this list can disappear without breaking
// the build. The set has its own list because it offers conversions such as toMap, fromMap and
// keysSet, and no lookups by key.
#define SET_NAMES(X)                                                                                              \
  X(DefaultHashing) X(HashSet) X(empty) X(singleton) X(toMap) X(fromMap) X(keysSet) X(null) X(size) X(member)    \
  X(insert) X(delete_) X(isSubsetOf) X(union_) X(unions) X(difference) X(intersection) X(map) X(foldr)          \
  X(foldrPrime) X(foldl) X(foldlPrime) X(filter) X(toList) X(fromList) X(Unit)

namespace lazy_face {
// Turns each X(name) of the list into one using-declaration. The module is spelled inside the
// macro, so it is undefined and defined anew for each namespace.
#define USING_(n) using Data::HashMap::Lazy::n;
MAP_NAMES(USING_)
#undef USING_
}  // namespace lazy_face
namespace strict_face {
#define USING_(n) using Data::HashMap::Strict::n;
// Expands the same list as for the lazy module, so a name exported by just one of the two stops
// the build here.
MAP_NAMES(USING_)
#undef USING_
}  // namespace strict_face
namespace set_face {
#define USING_(n) using Data::HashSet::n;
SET_NAMES(USING_)
#undef USING_
}  // namespace set_face

namespace {

namespace L = Data::HashMap::Lazy;
namespace S = Data::HashMap::Strict;
namespace HS = Data::HashSet;
using LI = Kern::Lazy<int>;
using M = L::HashMap<int, LI>;

// Building, copying or storing this value does not throw; forcing it throws ErrorCall. That makes
// the moment of evaluation visible to the test.
LI boom() { return LI::failing(Kern::ErrorCall("forced")); }
// Key 1 is the key the table's calls use, so adjust or update finds an entry, and combining one()
// with one() meets on it and calls the function.
M one() { return M{{1, LI(1)}}; }
// Takes any number of arguments, so it fits callbacks with and without the key, and with one value
// or two.
const auto toBoom = [](const auto&...) { return boom(); };
// The optional is engaged, so the entry is kept and there is a value to store; an empty one would
// leave the strict module nothing to evaluate.
const auto justBoom = [](const auto&...) { return std::optional<LI>(boom()); };

// Every operation that stores a value given to it or computed by a caller's
// function: the strict module evaluates it, the lazy one stores it as it is.
#define BOTH(...) {#__VA_ARGS__, [] { (void)S::__VA_ARGS__; }, [] { (void)L::__VA_ARGS__; }}
struct Storing {
  const char* call;
  void (*strict)();
  void (*lazy)();
};
// A new row has to reach its callback or store boom() itself. The fromListWith rows repeat key 1
// for this reason: the function runs only when 2 meets 1.
const Storing storing[] = {
    BOTH(singleton(1, boom())),
    BOTH(insert(1, boom(), one())),
    BOTH(insertWith(toBoom, 1, LI(2), one())),
    BOTH(adjust(toBoom, 1, one())),
    BOTH(alter(justBoom, 1, one())),
    BOTH(update(justBoom, 1, one())),
    BOTH(map(toBoom, one())),
    BOTH(mapWithKey(toBoom, one())),
    BOTH(mapMaybe(justBoom, one())),
    BOTH(mapMaybeWithKey(justBoom, one())),
    BOTH(fromList<int, LI>(std::vector<std::pair<int, LI>>{{1, boom()}})),
    BOTH(fromListWith<int, LI>(toBoom, std::vector<std::pair<int, LI>>{{1, LI(1)}, {1, LI(2)}})),
    BOTH(fromListWithKey<int, LI>(toBoom, std::vector<std::pair<int, LI>>{{1, LI(1)}, {1, LI(2)}})),
    BOTH(unionWith(toBoom, one(), one())),
    BOTH(unionWithKey(toBoom, one(), one())),
    BOTH(intersectionWith(toBoom, one(), one())),
    BOTH(intersectionWithKey(toBoom, one(), one())),
    BOTH(differenceWith(justBoom, one(), one())),
};

TEST(PublicNames, StrictModuleStoresEvaluatedValuesLazyModuleAsGiven) {
  for (const Storing& c : storing) {
    // The result is discarded unread, so the throw has to come from the operation itself.
    EXPECT_THROW(c.strict(), Kern::ErrorCall) << c.call;
    EXPECT_NO_THROW(c.lazy()) << c.call;
  }
}

TEST(PublicNames, SetModuleWorksOnItsOwn) {
  const HS::HashSet<int> a{1, 2, 3}, b = HS::insert(4, HS::singleton(3));
  // b holds 3 and 4, so 3 is the one element shared with a.
  EXPECT_EQ(HS::toList(HS::intersection(a, b)), std::vector<int>{3});
  EXPECT_EQ(HS::size(HS::keysSet(S::fromList<int, int>({{7, 1}}))), 1);
  EXPECT_EQ(HS::fromMap(L::fromList<int, HS::Unit>({{7, {}}})), HS::singleton(7));
}

}  // namespace
