// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Control/Concurrent/STM.hpp>
#include <Control/Monad/STM.hpp>
#include <Control/Sequential/STM.hpp>

namespace face {
using Control::Concurrent::STM::atomically;
using Control::Concurrent::STM::check;
using Control::Concurrent::STM::newTBQueueIO;
using Control::Concurrent::STM::newTChanIO;
using Control::Concurrent::STM::newTMVarIO;
using Control::Concurrent::STM::newTQueueIO;
using Control::Concurrent::STM::newTSem;
using Control::Concurrent::STM::newTVarIO;
using Control::Concurrent::STM::orElse;
using Control::Concurrent::STM::readTBQueue;
using Control::Concurrent::STM::readTChan;
using Control::Concurrent::STM::readTVar;
using Control::Concurrent::STM::retry;
using Control::Concurrent::STM::TArray;
using Control::Concurrent::STM::TBQueue;
using Control::Concurrent::STM::TChan;
using Control::Concurrent::STM::TMVar;
using Control::Concurrent::STM::TQueue;
using Control::Concurrent::STM::TSem;
using Control::Concurrent::STM::TVar;
using Control::Concurrent::STM::Tx;
using Control::Concurrent::STM::writeTBQueue;
using Control::Concurrent::STM::writeTVar;
}  // namespace face
namespace monad_face {
using Control::Monad::STM::check;
using Control::Monad::STM::Tx;
}  // namespace monad_face
namespace sequential_face {
using Control::Sequential::STM::atomically;
using Control::Sequential::STM::newTVarIO;
using Control::Sequential::STM::readTVar;
using Control::Sequential::STM::TVar;
using Control::Sequential::STM::writeTVar;
}  // namespace sequential_face

namespace {

namespace S = Control::Concurrent::STM;

// The using-declarations above are settled at compile time; this test also runs a few of the
// names. It reaches the bounded queue through the public header alone, with no queue header
// included here, so it stops compiling if that header no longer brings the queue in.
TEST(PublicNames, QueueThroughThePublicModule) {
  auto q = S::newTBQueueIO<int>(2);
  S::atomically([&](S::Tx& tx) {
    // Capacity 2 is just enough for both writes in one transaction; a third would find no free
    // slot and retry, and the test would not finish.
    S::writeTBQueue(tx, q, 1);
    S::writeTBQueue(tx, q, 2);
  });
  // The oldest value comes out first, in a later transaction than the one that wrote it, so the
  // writes were committed in order.
  EXPECT_EQ(S::atomically([&](S::Tx& tx) { return S::readTBQueue(tx, q); }), 1);
}

}  // namespace
