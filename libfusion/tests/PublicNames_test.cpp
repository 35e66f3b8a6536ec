// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Stream/Monadic.hpp>

namespace face {
using Data::Stream::Monadic::Box;
using Data::Stream::Monadic::BoxF;
using Data::Stream::Monadic::concatMap;
using Data::Stream::Monadic::enumFromTo;
using Data::Stream::Monadic::enumFromTo_int;
using Data::Stream::Monadic::filter;
using Data::Stream::Monadic::foldlPrime;
using Data::Stream::Monadic::foldr;
using Data::Stream::Monadic::fromList;
using Data::Stream::Monadic::generate;
using Data::Stream::Monadic::length;
using Data::Stream::Monadic::mapM;
using Data::Stream::Monadic::postscanl;
using Data::Stream::Monadic::replicate;
using Data::Stream::Monadic::scanl;
using Data::Stream::Monadic::Step;
using Data::Stream::Monadic::Stream;
using Data::Stream::Monadic::take;
using Data::Stream::Monadic::toList;
using Data::Stream::Monadic::unfoldr;
using Data::Stream::Monadic::zipWith;
}  // namespace face

namespace {

namespace SM = Data::Stream::Monadic;

TEST(PublicNames, StreamThroughThePublicModule) {
  auto evens = SM::filter([](long x) { return x % 2 == 0; }, SM::enumFromTo_int<SM::BoxF>(1, 10));
  EXPECT_EQ(SM::foldlPrime([](long a, long x) { return a + x * x; }, 0L, evens).unBox, 220);
}

}  // namespace
