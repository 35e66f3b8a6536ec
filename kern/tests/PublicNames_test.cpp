// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <string>

#include <Data/ByteString.hpp>
#include <Data/Data/Described.hpp>
#include <Data/ByteString/Builder.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Data/ByteString/Short.hpp>
#include <Data/IntMap.hpp>
#include <Data/Map.hpp>
#include <Data/Sequence.hpp>
#include <Data/Set.hpp>
#include <Data/Text.hpp>
#include <Data/Text/Lazy.hpp>
#include <Data/Text/Lazy/Builder.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Fusion/Bundle.hpp>
#include <Data/Vector/Mutable.hpp>
#include <Data/Vector/Unboxed/Mutable.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Char.hpp>
#include <Kern/Conc.hpp>
#include <Kern/Describe.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/NodePool.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Read.hpp>
#include <Kern/Ref.hpp>
#include <Kern/STM.hpp>
#include <Kern/Show.hpp>
#include <Kern/Solo.hpp>
#include <Kern/Tree.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/WrappedArrow.hpp>
#include <Kern/ZipList.hpp>
#include <Language/Lumen/TH/Describe.hpp>
#include <Language/Lumen/TH/Syntax/Data.hpp>
#include <System/Directory.hpp>
#include <System/Environment.hpp>
#include <System/IO.hpp>

namespace face {
using Data::ByteString::ByteString;
using Data::ByteString::pack;
using Data::ByteString::Builder::Builder;
using Data::ByteString::Builder::toLazyByteString;
using Data::ByteString::Lazy::fromChunks;
using Data::ByteString::Short::ShortByteString;
using Data::Sequence::Seq;
using Data::Vector::Vector;
using Data::Vector::Mutable::MVector;
using Kern::ArithException;
using Kern::Either;
using Kern::ErrorCall;
using Kern::fmap;
using Kern::fromUtf8;
using Kern::hash;
using Kern::hashWithSalt;
using Kern::IOError;
using Kern::Lazy;
using Kern::Left;
using Kern::NonEmpty;
using Kern::Ordering;
using Kern::ptrEq;
using Kern::pure;
using Kern::read;
using Kern::readMaybe;
using Kern::Ref;
using Kern::releaseInto;
using Kern::NodePool::Pooled;
using Kern::NodePool::stats;
using Kern::Right;
using Kern::show;
using Kern::SomeException;
using Kern::String;
using Kern::toUtf8;
using Kern::whnf;
using Kern::Conc::forkIO;
using Kern::Conc::mask;
using Kern::Conc::MVar;
using Kern::Conc::newEmptyMVar;
using Kern::Conc::ThreadId;
using Kern::STM::atomically;
using Kern::STM::newTVarIO;
using Kern::STM::retry;
using Kern::STM::TVar;
using System::Directory::getDirectoryContents;
using System::Directory::getHomeDirectory;
using System::Environment::getEnv;
using System::Environment::lookupEnv;
using System::IO::Handle;
using System::IO::hGetChar;
using System::IO::hPutStr;
using System::IO::hWaitForInput;
using System::IO::openFile;
}  // namespace face

namespace face::describe {
using Data::Data::DescribedData;
using Kern::Describe::Con;
using Kern::Describe::Data;
using Kern::Describe::Datatype;
using Kern::Describe::Described;
using Kern::Describe::EnumCon;
using Kern::Describe::Field;
using Kern::Describe::Newtype;
using Kern::Describe::Param;
using Kern::Describe::UnboxedField;
using Kern::Describe::Var;
using Kern::GenericRep::MetaCons;
using Kern::GenericRep::MetaData;
using Kern::GenericRep::MetaSel;
using Kern::GenericRep::UAddr;
using Kern::GenericRep::UChar;
using Kern::GenericRep::UDouble;
using Kern::GenericRep::UFloat;
using Kern::GenericRep::UInt;
using Kern::GenericRep::UWord;
using Language::Lumen::TH::Syntax::addDescribed;
using Language::Lumen::TH::Syntax::describedDec;
using Language::Lumen::TH::Syntax::typeTree;
using Language::Lumen::TH::Syntax::TypeTree;
}  // namespace face::describe

namespace face::text {
using Data::Text::decodeUtf8;
using Data::Text::encodeUtf8;
using Data::Text::isValidUtf8;
using Data::Text::Text;
using Data::Text::Lazy::Builder::Builder;
using Data::Text::Lazy::Builder::singleton;
using Data::Text::Lazy::Builder::toLazyText;
using Data::Text::Lazy::Builder::toStrictText;
using Data::Text::Lazy::toStrict;
}  // namespace face::text

namespace face::containers {
using Data::IntMap::IntMap;
using Data::IntMap::IntMapF;
using Data::IntMap::intersectionWithKey;
using Data::IntMap::mapMaybeWithKey;
using Data::Map::difference;
using Data::Map::fromList;
using Data::Map::intersectionWith;
using Data::Map::link;
using Data::Map::Map;
using Data::Map::MapF;
using Data::Map::splitLookup;
using Data::Map::union_;
using Data::Map::valid;
using Data::Set::Set;
using Data::Set::SetF;
using Data::Set::splitMember;
using Data::Vector::Fusion::Bundle::Bundle;
using Data::Vector::Fusion::Bundle::Chunk;
using Data::Vector::Fusion::Bundle::Exact;
using Data::Vector::Fusion::Bundle::larger;
using Data::Vector::Fusion::Bundle::Size;
using Data::Vector::Fusion::Bundle::smaller;
using Kern::Forest;
using Kern::MkSolo;
using Kern::repeatList;
using Kern::Solo;
using Kern::SoloF;
using Kern::Tree;
using Kern::TreeF;
using Kern::zipWithList;
using Kern::ZipList;
using Kern::ZipListF;
using Kern::FirstMonoid;
using Kern::FirstMonoidF;
using Kern::LastMonoid;
using Kern::LastMonoidF;
using Kern::WrappedArrow;
using Kern::WrappedArrowF;
}  // namespace face::containers

namespace {

// A using-declaration needs no more than a declaration to compile; these calls also need
// definitions that link and give the right results. Some names used here, such as readTVar,
// mkName, toConstr and showConstr, are not among the using-declarations above, so this body is
// what checks them.
TEST(PublicNames, PlatformThroughThePublicModules) {
  // The parentheses are consumed by the reader and not kept in the value: -3 is shown at the
  // outermost level, where a negative number needs none.
  EXPECT_EQ(Kern::show(Kern::read<int>(U"(-3)")), U"-3");
  // defer stores the function without a result; the whnf call below is what runs it and hands back
  // 4. The cell is const, so forcing must work through a const handle.
  const Kern::Lazy<int> v = Kern::Lazy<int>::defer([] { return 4; });
  EXPECT_EQ(Kern::whnf(v), 4);
  // Made outside any transaction, then captured by reference in the transaction at the end of the
  // test.
  auto t = Kern::STM::newTVarIO(1);
  // toConstr describes which constructor built the value, so the expected text is that
  // constructor's name and not the \"a\" the value holds.
  EXPECT_EQ(Data::Data::showConstr(Data::Data::toConstr(Language::Lumen::TH::Syntax::mkName("a"))), "NameS");
  // The transaction reads 1 and returns 1 + 1 as its result. It writes nothing, so the variable
  // still holds 1 afterwards, and running the body again would give the same answer.
  EXPECT_EQ(Kern::STM::atomically([&](Kern::STM::Tx& tx) { return Kern::STM::readTVar(tx, t) + 1; }), 2);
}

}  // namespace
