// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <cstdint>

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/MVar.hpp>
#include <Data/Primitive/MachDeps.hpp>
#include <Data/Primitive/MutVar.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/PrimVar.hpp>
#include <Data/Primitive/Ptr.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Data/Primitive/Types.hpp>

namespace face {
using Control::Monad::Primitive::IO;
using Control::Monad::Primitive::runST;
using Control::Monad::Primitive::ST;
using Data::Primitive::Array;
using Data::Primitive::arrayFromList;
using Data::Primitive::ByteArray;
using Data::Primitive::byteArrayFromList;
using Data::Primitive::MutableArray;
using Data::Primitive::MutablePrimArray;
using Data::Primitive::MutVar;
using Data::Primitive::MVar;
using Data::Primitive::newMutVar;
using Data::Primitive::newMVar;
using Data::Primitive::newPrimVar;
using Data::Primitive::PrimArray;
using Data::Primitive::PrimVar;
using Data::Primitive::readMutVar;
using Data::Primitive::SmallArray;
using Data::Primitive::SmallMutableArray;
using Data::Primitive::takeMVar;
using Data::Primitive::Ptr::advancePtr;
}  // namespace face

namespace {

// The using-declarations above do their work at compile time. This test adds a short run through
// the same modules, and it writes the names in full, so it does not depend on the face namespace.
TEST(PublicNames, CellsThroughThePublicModules) {
  // The braces list the elements themselves, so the array has three of them, not a size followed
  // by a fill value.
  const Data::Primitive::PrimArray<std::int64_t> xs{1, 4, 9};
  EXPECT_EQ(xs.size(), 3u);
  const Control::Monad::Primitive::IO io;
  auto v = Data::Primitive::newMutVar(io, 5);
  // writeMutVar is not among the declarations above, so this call is what makes the build depend
  // on it. Reading 6 and not 5 shows that the write reached the cell.
  Data::Primitive::writeMutVar(v, 6);
  EXPECT_EQ(Data::Primitive::readMutVar(v), 6);
}

}  // namespace
