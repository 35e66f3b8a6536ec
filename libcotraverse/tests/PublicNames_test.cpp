// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/cotraverse.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace face {
using Data::Distributive::collect;
using Data::Distributive::collectM;
using Data::Distributive::comapM;
using Data::Distributive::cotraverse;
using Data::Distributive::distribute;
using Data::Distributive::distributeM;
using Data::Distributive::Distributive;
using Data::Distributive::DistributiveBase;
using Data::Distributive::DistributiveTable;
using Data::Distributive::distributiveTable;
using Data::Distributive::GDistributive;
using Data::Distributive::genericCollect;
using Data::Distributive::genericDistribute;
}  // namespace face

namespace {

TEST(PublicNames, DistributiveThroughThePublicModules) {
  const auto d = Data::Distributive::distribute<Kern::IdentityF>(std::vector<Kern::Identity<int>>{{1}, {2}});
  EXPECT_EQ(d.value, (std::vector<int>{1, 2}));
}

}  // namespace
