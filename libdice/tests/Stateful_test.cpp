/*
 * Checks that the mutable handles (atomic, IO, ST and transactional) draw exactly what the pure
 * generator does and leave the same generator behind. A handle refers to a shared cell: drawing
 * moves the cell on, freezeGen copies its generator out into a plain wrapper, and thawGen starts a
 * new cell from such a wrapper. Transactional handles must first be bound to a transaction with
 * in(tx), and their cell is read from outside with readTVarIO. The last tests cover the wrappers'
 * text form and memory layout.
 */
#include <System/Random/Stateful.hpp>

#include <cstring>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace R = System::Random;

namespace {

// The same draws through any handle: a mix of widths, ranges and bytes.
template <class H>
std::vector<std::uint64_t> mixedDraws(H& h) {
  // The draws stay in separate statements because each one moves the handle on, so their order
  // decides the values. Swapping two lines changes the result for every handle alike.
  std::vector<std::uint64_t> out;
  out.push_back(R::uniformWord8(h));
  out.push_back(R::uniformWord32R(1000, h));
  // A negative result is stored modulo 2^64, so -1 becomes 2^64 - 1. That does no harm, as the
  // lists are only compared with each other.
  out.push_back(R::uniformRM<std::int64_t>(-5, 5, h));
  out.push_back(R::uniformWord64(h));
  for (std::uint8_t b : R::uniformShortByteString(11, h)) out.push_back(b);
  out.push_back(R::randomM<std::uint16_t>(h));
  out.push_back(R::randomRM<int>(1, 6, h));
  return out;
}

TEST(Handles, AllHandlesDrawAlike) {
  const R::StdGen g = R::mkStdGen(42);
  // The StateGen run supplies the reference values and the final generator that the other handles
  // have to match.
  auto [want, final] = R::runStateGen(g, [](auto& h) { return mixedDraws(h); });
  auto atomic = R::newAtomicGenM(g);
  EXPECT_EQ(mixedDraws(atomic), want);
  EXPECT_EQ(R::freezeGen(atomic).unAtomicGen, final);
  auto io = R::newIOGenM(g);
  EXPECT_EQ(mixedDraws(io), want);
  EXPECT_EQ(R::freezeGen(io).unIOGen, final);
  auto st = R::runSTGen(g, [](auto& h) { return mixedDraws(h); });
  EXPECT_EQ(st.first, want);
  EXPECT_EQ(st.second, final);
  EXPECT_EQ(R::runSTGen_(g, [](auto& h) { return mixedDraws(h); }), want);
  auto tv = R::newTGenMIO(g);
  EXPECT_EQ(Kern::STM::atomically([&](Kern::STM::Tx& tx) {
              auto h = tv.in(tx);
              return mixedDraws(h);
            }),
            want);
  // The cell is read after atomically has returned, when the draws made through the bound handle
  // have been committed.
  EXPECT_EQ(Kern::STM::readTVarIO(tv.unTGenM()), final);
  // Copies of a handle share the cell.
  auto copy = io;
  (void)R::uniformWord64(copy);
  EXPECT_EQ(R::freezeGen(io), R::freezeGen(copy));
}

TEST(Handles, RandomThroughAHandleIsTheClassicDraw) {
  const R::StdGen g = R::mkStdGen(5);
  auto h = R::newAtomicGenM(g);
  EXPECT_EQ(R::randomM<double>(h), R::random<double>(g).first);
  EXPECT_EQ(R::freezeGen(h).unAtomicGen, R::random<double>(g).second);
}

TEST(Handles, SplitFreezeAndThaw) {
  const R::StdGen g = R::mkStdGen(42);
  auto h = R::newIOGenM(g);
  // The handle gives out the first half of the split and keeps the second, the opposite of
  // newStdGen, which returns the second and stores the first.
  EXPECT_EQ(R::splitGenM(h), R::split(g).first);
  EXPECT_EQ(R::freezeGen(h).unIOGen, R::split(g).second);
  EXPECT_EQ(R::freezeGen(h), R::freezeGen(h));
  const R::AtomicGen<R::StdGen> frozen{g};
  auto a = R::thawGen(frozen), b = R::thawGen(frozen);
  const std::uint64_t x = R::uniformWord64(a);
  // Both handles were thawed from one snapshot but have cells of their own, so b repeats a's first
  // word. The extra draw from a that follows leaves b just one step on.
  EXPECT_EQ(R::uniformWord64(b), x);
  (void)R::uniformWord64(a);
  EXPECT_EQ(R::freezeGen(b).unAtomicGen, R::genWord64(g).second);
  // withMutableGen thaws a new cell from the snapshot, runs the callback on it and returns the
  // result with the cell frozen again. The snapshot passed in does not change.
  auto [r, after] = R::withMutableGen(frozen, [](auto& m) { return R::uniformWord64(m); });
  EXPECT_EQ(r, x);
  EXPECT_EQ(after.unAtomicGen, R::genWord64(g).second);
  EXPECT_EQ(frozen.unAtomicGen, g);
  EXPECT_EQ(R::withMutableGen_(frozen, [](auto& m) { return R::uniformWord64(m); }), x);
  // The frozen wrappers are generators themselves.
  EXPECT_EQ(R::genWord64(frozen).first, R::genWord64(g).first);
}

// A transactional handle's draws commit with the transaction: a transaction
// that raises after drawing leaves the generator where it was. Freezing,
// thawing and withMutableGen work inside the transaction.
TEST(Handles, TransactionalDrawsCommitOrVanishWithTheTransaction) {
  namespace T = Kern::STM;
  const R::StdGen g = R::mkStdGen(9);
  auto h = R::newTGenMIO(g);
  EXPECT_THROW(T::atomically([&](T::Tx& tx) {
                 (void)R::applyTGen(tx, [](const R::StdGen& x) { return R::genWord64(x); }, h);
                 // The exception leaves atomically and discards the transaction's writes,
                 // including the step just taken, so the cell still holds g afterwards.
                 throw std::runtime_error("abandon");
               }),
               std::runtime_error);
  EXPECT_EQ(T::readTVarIO(h.unTGenM()), g);

  auto [x, frozen, thawedDraw, after] = T::atomically([&](T::Tx& tx) {
    auto bound = h.in(tx);
    std::uint64_t first = R::uniformWord64(bound);
    // The freeze sees the transaction's own uncommitted draw, so f is g moved on by one word.
    // Freezing draws nothing, and a second freeze gives an equal snapshot.
    R::TGen<R::StdGen> f = R::freezeGen(tx, h);
    EXPECT_EQ(R::freezeGen(tx, h), f);
    // A thawed copy is independent of h, and of another thawed copy.
    auto copy = R::thawGen(tx, f);
    auto boundCopy = copy.in(tx);
    std::uint64_t fromCopy = R::uniformWord64(boundCopy);
    auto [y, f2] = R::withMutableGen(tx, f, [](auto& m) { return R::uniformWord64(m); });
    EXPECT_EQ(y, fromCopy);
    return std::tuple(first, f, fromCopy, f2);
  });
  EXPECT_EQ(x, R::genWord64(g).first);
  EXPECT_EQ(frozen.unTGen, R::genWord64(g).second);
  EXPECT_EQ(thawedDraw, R::genWord64(frozen.unTGen).first);
  EXPECT_EQ(after.unTGen, R::genWord64(frozen.unTGen).second);
  // Only the first draw went through h. The draws from the thawed copy and inside withMutableGen
  // moved other cells, so h commits exactly at the frozen state.
  EXPECT_EQ(T::readTVarIO(h.unTGenM()), frozen.unTGen);

  // Made inside a transaction, the handle exists once it commits.
  auto made = T::atomically([&](T::Tx& tx) { return R::newTGenM(tx, g); });
  EXPECT_EQ(T::atomically([&](T::Tx& tx) {
              auto bound = made.in(tx);
              return R::splitGenM(bound);
            }),
            R::split(g).first);
  EXPECT_EQ(T::readTVarIO(made.unTGenM()), R::split(g).second);
}

TEST(Handles, Lists) {
  auto h = R::newIOGenM(R::mkStdGen(1));
  for (std::int64_t n : {0, -3}) EXPECT_TRUE(R::uniformListM<int>(n, h).empty());
  // A zero or negative length gives an empty list and also leaves the generator where it was.
  EXPECT_EQ(R::freezeGen(h).unIOGen, R::mkStdGen(1));
  auto three = R::uniformListM<std::uint32_t>(3, h);
  auto g = R::newIOGenM(R::mkStdGen(1));
  std::vector<std::uint32_t> one_by_one;
  for (int i = 0; i < 3; ++i) one_by_one.push_back(R::uniformM<std::uint32_t>(g));
  EXPECT_EQ(three, one_by_one);
}

TEST(Handles, FrozenTextForms) {
  const R::IOGen<R::StdGen> f{R::mkStdGen(42)};
  const std::string inner = "StdGen {unStdGen = SMGen 9297814886316923340 13679457532755275413}";
  // The text gets parentheses from precedence 11 upwards and none at 10. A negative field inside
  // the braces stays bare.
  EXPECT_EQ(KernTest::showAt(10, f), "IOGen {unIOGen = " + inner + "}");
  EXPECT_EQ(KernTest::showAt(11, f), "(IOGen {unIOGen = " + inner + "})");
  EXPECT_EQ(KernTest::showAt(0, R::AtomicGen<int>{-1}), "AtomicGen {unAtomicGen = -1}");
  EXPECT_EQ(KernTest::showAt(0, R::STGen<int>{2}), "STGen {unSTGen = 2}");
  EXPECT_EQ(KernTest::showAt(11, R::TGen<int>{3}), "(TGen {unTGen = 3})");
  EXPECT_LT(R::IOGen<int>{1}, R::IOGen<int>{2});
}

}  // namespace

// The frozen snapshots are stored as their generator's bytes and nothing else,
// so they can be written to and read from raw memory in its place.
template <class G, template <class> class... W>
void storedAsTheGenerator(const G& g) {
  (
      [&] {
        using S = W<G>;
        // Equal size and alignment leave no room for anything beside the generator, and trivial
        // copyability is what makes the memcpy calls below valid.
        static_assert(sizeof(S) == sizeof(G) && alignof(S) == alignof(G));
        static_assert(std::is_trivially_copyable_v<S> && std::is_standard_layout_v<S>);
        unsigned char bytes[sizeof(G)];
        std::memcpy(bytes, &g, sizeof g);
        S s{};
        std::memcpy(&s, bytes, sizeof s);
        const S wrapped{g};
        EXPECT_EQ(std::memcmp(&s, &wrapped, sizeof s), 0);
      }(),
      ...);
}

TEST(Handles, SnapshotsAreStoredAsTheGenerator) {
  // The generator type is spelled out because the wrapper templates that follow it cannot be
  // deduced from the argument.
  storedAsTheGenerator<R::StdGen, R::AtomicGen, R::IOGen, R::STGen, R::TGen, R::StateGen>(R::mkStdGen(7));
  storedAsTheGenerator<System::Random::SplitMix32::SMGen, R::AtomicGen, R::IOGen, R::STGen, R::TGen, R::StateGen>(
      System::Random::SplitMix32::mkSMGen(7));
}
