// The ordered map, integer map and sequence rows: maps against a std::map
// model with the containers' own invariant checks, sequences and trees by
// example.
#include <Data/Functor/Bind/Containers.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>

namespace {

namespace C = Data::Functor::Bind::Class;
namespace A = Data::Functor::Alt;
namespace P = Data::Functor::Plus;
using Model = std::map<std::int64_t, std::int64_t>;

// Builds the container under check from a model. The branch compares the exact type, so a further
// container type would fall through to the integer map and needs its own branch. The model hands
// over its keys ascending and without duplicates.
template <class M>
M fromModel(const Model& m) {
  std::vector<std::pair<std::int64_t, std::int64_t>> xs(m.begin(), m.end());
  if constexpr (std::is_same_v<M, Data::Map::Map<std::int64_t, std::int64_t>>)
    return Data::Map::fromList(xs);
  else
    return Data::IntMap::fromList(xs);
}
// Rebuilds a model by key, which would hide misordered or repeated entries in the container. The
// separate valid checks cover the structure.
template <class M>
Model toModel(const M& m) {
  Model out;
  for (const auto& [k, v] : m) out[k] = v;
  return out;
}
// The expected result of an Apply on maps: just the keys present in both, with f given the value
// from a first.
Model keyed(const Model& a, const Model& b, std::int64_t (*f)(std::int64_t, std::int64_t)) {
  Model out;
  for (const auto& [k, v] : a)
    if (auto it = b.find(k); it != b.end()) out[k] = f(v, it->second);
  return out;
}

// The operands cover empty maps, disjoint keys, negative keys and partial overlap. The third of
// each list share -5 and 1, so their combination is 50055 and 10011.
const Model lefts[] = {{}, {{1, 10}}, {{1, 10}, {2, 20}, {-5, 50}, {9, 90}}, {{0, 1}, {4, 2}, {8, 3}}};
const Model rights[] = {{}, {{2, 20}}, {{1, 11}, {-5, 55}, {13, 130}}, {{4, 6}, {8, 7}, {7, 9}}};

template <class M>
void checkAgainstModel() {
  for (const auto& l : lefts)
    for (const auto& r : rights) {
      const M a = fromModel<M>(l), b = fromModel<M>(r);
      // Multiplying the left value by 1000 makes the function asymmetric, so swapped operands
      // would change the result.
      const auto sum = C::liftF2([](std::int64_t x, std::int64_t y) { return x * 1000 + y; }, a, b);
      EXPECT_TRUE(valid(sum));
      EXPECT_EQ(toModel(sum), keyed(l, r, [](std::int64_t x, std::int64_t y) { return x * 1000 + y; }));
      EXPECT_EQ(toModel(C::apRightF(a, b)), keyed(l, r, [](std::int64_t, std::int64_t y) { return y; }));
      EXPECT_EQ(toModel(C::apLeftF(a, b)), keyed(l, r, [](std::int64_t x, std::int64_t) { return x; }));
      const auto u = A::alt(a, b);
      EXPECT_TRUE(valid(u));
      // The expected union starts from the right map and lets the left one overwrite it, so the
      // left value wins on a shared key.
      Model um = r;
      for (const auto& [k, v] : l) um[k] = v;
      EXPECT_EQ(toModel(u), um);
      EXPECT_EQ(toModel(A::alt(a, P::zero<Kern::TyConOf<M>, std::int64_t>())), l);
    }
  // >>- keeps a key only where its image holds that same key.
  const M m = fromModel<M>({{1, 10}, {2, 20}, {3, 30}, {6, 60}});
  // For these entries v / 10 is the key itself. Every image holds 100, which is no key of m and so
  // vanishes. Keys 2 and 6 also hold themselves and survive as 21 and 61, while 1 and 3 drop out.
  auto k = [](std::int64_t v) {
    Model img{{100, 0}};
    if ((v / 10) % 2 == 0) img[v / 10] = v + 1;
    return fromModel<M>(img);
  };
  const auto r = C::bindF(m, k);
  EXPECT_TRUE(valid(r));
  EXPECT_EQ(toModel(r), (Model{{2, 21}, {6, 61}}));
  EXPECT_EQ(toModel(C::join(Kern::fmap(k, m))), toModel(r));
}

TEST(ContainerRows, OrderedMapAgainstTheModel) { checkAgainstModel<Data::Map::Map<std::int64_t, std::int64_t>>(); }
TEST(ContainerRows, IntMapAgainstTheModel) { checkAgainstModel<Data::IntMap::IntMap<std::int64_t>>(); }

TEST(ContainerRows, Sequences) {
  using S = Data::Sequence::Seq<int>;
  const S a = S::fromVector({1, 2}), b = S::fromVector({10, 20});
  // The left sequence drives the outer loop: 1 meets 10 and 20 before 2 does.
  EXPECT_EQ(C::liftF2([](int x, int y) { return x + y; }, a, b).toList(), (std::vector<int>{11, 21, 12, 22}));
  EXPECT_EQ(C::apRightF(a, b).toList(), (std::vector<int>{10, 20, 10, 20}));
  EXPECT_EQ(C::apLeftF(a, b).toList(), (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(C::bindF(a, [](int x) { return S::fromVector({x, -x}); }).toList(), (std::vector<int>{1, -1, 2, -2}));
  EXPECT_EQ(A::alt(a, b).toList(), (std::vector<int>{1, 2, 10, 20}));
  EXPECT_TRUE((P::zero<Data::Sequence::SeqF, int>()).empty());
  // On an empty sequence many still yields one result, that of zero repetitions, whereas some
  // needs at least one success and yields none.
  EXPECT_EQ(A::many(S()).toList().size(), 1u);
  EXPECT_TRUE(A::some(S()).empty());
}

TEST(TreeRows, ApplyAndBindAreTheTreesOwn) {
  using T = Kern::Tree<int>;
  const T x{1, {T{2, {}}}};
  const T y{10, {T{20, {}}}};
  const auto sum = [](int a, int b) { return a + b; };
  // liftA2 takes its second tree through a callable, so y is wrapped in one, returned by
  // reference.
  EXPECT_EQ(C::liftF2(sum, x, y), Kern::Applicative<Kern::TreeF>::liftA2(sum, x, [&y]() -> const T& { return y; }));
  // The root comes from y. Its own child 20 comes first, followed by a copy of y for the one child
  // of x.
  EXPECT_EQ(C::apRightF(x, y), (T{10, {T{20, {}}, T{10, {T{20, {}}}}}}));
  const auto k = [](int a) { return T{a, {T{-a, {}}}}; };
  EXPECT_EQ(C::bindF(x, k), Kern::Monad<Kern::TreeF>::bind(x, k));
  EXPECT_EQ(C::join(Kern::Tree<T>{x, {}}), x);
}

}  // namespace
