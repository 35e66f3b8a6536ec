// The public module gives the instances it exports: a call below fails to
// compile when an instance goes.
#include <Family/keyedfold.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

TEST(PublicNames, TheInstancesExist) {
  using I = std::int64_t;
  const auto v = Data::Vector::fromElements(std::vector<I>{5, 6});
  EXPECT_EQ(Kern::ifoldr([](I i, I, I acc) { return acc + i; }, I{0}, v), 1);
  const Data::HashMap::Internal::HashMap<I, I> m{{1, 10}};
  EXPECT_EQ(Kern::ifoldlPrime([](I k, I acc, I x) { return acc + k + x; }, I{0}, m), 11);
  EXPECT_EQ((Kern::imap([](std::monostate, I x) { return x; }, Kern::Tagged<void, I>{3}).value), 3);
  EXPECT_TRUE((Kern::itraverse<Kern::MaybeF>([](I, I x) { return std::optional<I>(x); }, v)));
  EXPECT_EQ(Kern::ifoldr([](std::monostate, I x, I z) { return x + z; }, I{1}, Kern::MkSolo(I{2})), 3);
  (void)sizeof(Kern::TraversableWithIndex<Data::HashMap::Internal::HashMapF<I>>);
}
