// kern's bundle is a template over the stream type: here over this
// library's streams, its chunks written into kern's mutable vectors.
#include <Data/Stream/Monadic.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Fusion/Bundle.hpp>
#include <Data/Vector/Mutable.hpp>
#include <gtest/gtest.h>

#include "StreamTest.hpp"

using namespace StreamTest;

namespace {

namespace B = Data::Vector::Fusion::Bundle;
using MV = Data::Vector::Mutable::MVector<Control::Monad::ST::RealWorld, Int>;

TEST(Bundle, HoldsAStreamOfElementsAndOneOfChunks) {
  auto elems = SM::fromList<Box>(std::vector<Int>{1, 2, 3});
  auto chunks = SM::map(
      [](Int x) {
        return B::Chunk{1, std::function<void(const MV&)>([x](const MV& v) { v.basicUnsafeWrite(0, x * 10); })};
      },
      elems);
  const auto b = B::fromStreams<Data::Vector::Vector<Int>>(elems, chunks, B::Exact(3));
  EXPECT_EQ(SM::toList(B::elements(b)).unBox, (std::vector<Int>{1, 2, 3}));
  EXPECT_FALSE(b.sVector.has_value());
  // A vector allocated from the hint, each chunk written at the next place.
  const MV v = MV::basicUnsafeNew(*B::size(b).upperBound());
  Int at = 0;
  for (const auto& c : SM::toList(B::chunks(b)).unBox) {
    c.write(v.basicUnsafeSlice(at, c.count));
    at += c.count;
  }
  EXPECT_EQ(at, 3);
  EXPECT_EQ((std::vector<Int>{v.basicUnsafeRead(0), v.basicUnsafeRead(1), v.basicUnsafeRead(2)}),
            (std::vector<Int>{10, 20, 30}));
}

}  // namespace
