// Pure generators kept in mutable cells, behind handles that draw in place.
//
// AtomicGenM: one indivisible update per draw; may be shared between threads.
// IOGenM: a read, then a write (each whole, never torn); one thread at a time.
// STGenM: a local generator of one run (runSTGen).
// TGenM: a transactional variable; draws are steps of the caller's
// transaction, through the handle bound to it (h.in(tx)).
// Copies of a handle share one cell. Each handle has a frozen snapshot type
// (AtomicGen, IOGen, STGen, TGen) for freezeGen and thawGen.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <Kern/STM.hpp>
#include <Kern/Show.hpp>
#include <System/Random.hpp>
#include <System/Random/Internal.hpp>
#include <System/Random/SplitMix/Shared.hpp>

namespace System::Random {

template <class G>
struct AtomicGen {
  G unAtomicGen;
  friend bool operator==(const AtomicGen&, const AtomicGen&) = default;
  friend auto operator<=>(const AtomicGen&, const AtomicGen&) = default;
};
template <class G>
struct IOGen {
  G unIOGen;
  friend bool operator==(const IOGen&, const IOGen&) = default;
  friend auto operator<=>(const IOGen&, const IOGen&) = default;
};
template <class G>
struct STGen {
  G unSTGen;
  friend bool operator==(const STGen&, const STGen&) = default;
  friend auto operator<=>(const STGen&, const STGen&) = default;
};
template <class G>
struct TGen {
  G unTGen;
  friend bool operator==(const TGen&, const TGen&) = default;
  friend auto operator<=>(const TGen&, const TGen&) = default;
};

namespace detail {
template <class G>
struct Unwrap<AtomicGen<G>> {
  static const G& get(const AtomicGen<G>& w) { return w.unAtomicGen; }
  static constexpr const char* name = "AtomicGen";
  static constexpr const char* field = "unAtomicGen";
};
template <class G>
struct Unwrap<IOGen<G>> {
  static const G& get(const IOGen<G>& w) { return w.unIOGen; }
  static constexpr const char* name = "IOGen";
  static constexpr const char* field = "unIOGen";
};
template <class G>
struct Unwrap<STGen<G>> {
  static const G& get(const STGen<G>& w) { return w.unSTGen; }
  static constexpr const char* name = "STGen";
  static constexpr const char* field = "unSTGen";
};
template <class G>
struct Unwrap<TGen<G>> {
  static const G& get(const TGen<G>& w) { return w.unTGen; }
  static constexpr const char* name = "TGen";
  static constexpr const char* field = "unTGen";
};

// The word draws of a handle, each one pure draw run through apply(step).
template <class Self, class G>
struct ApplyDraws {
  std::uint8_t uniformWord8() {
    return self().apply([](const G& g) { return genWord8(g); });
  }
  std::uint16_t uniformWord16() {
    return self().apply([](const G& g) { return genWord16(g); });
  }
  std::uint32_t uniformWord32() {
    return self().apply([](const G& g) { return genWord32(g); });
  }
  std::uint64_t uniformWord64() {
    return self().apply([](const G& g) { return genWord64(g); });
  }
  std::uint32_t uniformWord32R(std::uint32_t r) {
    return self().apply([r](const G& g) { return genWord32R(r, g); });
  }
  std::uint64_t uniformWord64R(std::uint64_t r) {
    return self().apply([r](const G& g) { return genWord64R(r, g); });
  }
  ShortByteString uniformShortByteString(std::int64_t n) {
    return self().apply([n](const G& g) { return genShortByteString(n, g); });
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};
}  // namespace detail

template <RandomGen G>
struct RandomGenImpl<AtomicGen<G>> : detail::WrappedGenImpl<AtomicGen<G>, G> {};
template <RandomGen G>
struct RandomGenImpl<IOGen<G>> : detail::WrappedGenImpl<IOGen<G>, G> {};
template <RandomGen G>
struct RandomGenImpl<STGen<G>> : detail::WrappedGenImpl<STGen<G>, G> {};
template <RandomGen G>
struct RandomGenImpl<TGen<G>> : detail::WrappedGenImpl<TGen<G>, G> {};

template <RandomGen G>
class AtomicGenM : public detail::ApplyDraws<AtomicGenM<G>, G> {
 public:
  explicit AtomicGenM(std::shared_ptr<Shared<G>> ref) : ref_(std::move(ref)) {}
  // step: G -> (A, G), run on exactly the generator it replaces.
  template <class Step>
  auto apply(Step&& step) {
    return ref_->modify(std::forward<Step>(step));
  }
  [[nodiscard]] const std::shared_ptr<Shared<G>>& unAtomicGenM() const noexcept { return ref_; }

 private:
  std::shared_ptr<Shared<G>> ref_;
};

template <RandomGen G>
class IOGenM : public detail::ApplyDraws<IOGenM<G>, G> {
 public:
  explicit IOGenM(std::shared_ptr<Shared<G>> ref) : ref_(std::move(ref)) {}
  // Read, step, write: a failing step leaves the generator as it was.
  template <class Step>
  auto apply(Step&& step) {
    auto r = std::forward<Step>(step)(ref_->read());
    ref_->write(r.second);
    return std::move(r.first);
  }
  [[nodiscard]] const std::shared_ptr<Shared<G>>& unIOGenM() const noexcept { return ref_; }

 private:
  std::shared_ptr<Shared<G>> ref_;
};

// Over a generator local to one run; it cannot be shared.
template <RandomGen G>
class STGenM : public detail::ApplyDraws<STGenM<G>, G> {
 public:
  explicit STGenM(G& local) noexcept : g_(&local) {}
  template <class Step>
  auto apply(Step&& step) {
    auto r = std::forward<Step>(step)(*g_);
    *g_ = r.second;
    return std::move(r.first);
  }
  [[nodiscard]] G& unSTGenM() const noexcept { return *g_; }

 private:
  G* g_;
};

// A transactional variable holding a generator. Its draws are steps of a
// transaction: in(tx) gives the handle bound to the running transaction, on
// which every draw reads the variable, steps and writes the new generator,
// committing with the rest of the transaction or not at all. Two
// transactions drawing from one TGenM conflict, so committed draws never
// reuse a generator state.
template <RandomGen G>
class TGenM {
 public:
  explicit TGenM(Kern::STM::TVar<G> var) noexcept : var_(std::move(var)) {}
  [[nodiscard]] const Kern::STM::TVar<G>& unTGenM() const noexcept { return var_; }

  class InTx : public detail::ApplyDraws<InTx, G> {
   public:
    InTx(Kern::STM::TVar<G> var, Kern::STM::Tx& tx) noexcept : var_(std::move(var)), tx_(&tx) {}
    template <class Step>
    auto apply(Step&& step) {
      auto r = std::forward<Step>(step)(Kern::STM::readTVar(*tx_, var_));
      Kern::STM::writeTVar(*tx_, var_, std::move(r.second));
      return std::move(r.first);
    }

   private:
    Kern::STM::TVar<G> var_;
    Kern::STM::Tx* tx_;
  };
  [[nodiscard]] InTx in(Kern::STM::Tx& tx) const { return InTx(var_, tx); }

 private:
  Kern::STM::TVar<G> var_;
};

// Inside a transaction: the variable exists only if the transaction commits.
template <RandomGen G>
[[nodiscard]] TGenM<G> newTGenM(Kern::STM::Tx& tx, G g) {
  return TGenM<G>(Kern::STM::newTVar(tx, std::move(g)));
}
// Outside any transaction.
template <RandomGen G>
[[nodiscard]] TGenM<G> newTGenMIO(G g) {
  return TGenM<G>(Kern::STM::newTVarIO(std::move(g)));
}
template <RandomGen G, class Step>
auto applyTGen(Kern::STM::Tx& tx, Step&& step, const TGenM<G>& h) {
  return h.in(tx).apply(std::forward<Step>(step));
}
template <RandomGen G>
[[nodiscard]] TGen<G> freezeGen(Kern::STM::Tx& tx, const TGenM<G>& h) {
  return {Kern::STM::readTVar(tx, h.unTGenM())};
}
template <RandomGen G>
[[nodiscard]] TGenM<G> thawGen(Kern::STM::Tx& tx, const TGen<G>& f) {
  return newTGenM(tx, f.unTGen);
}

template <RandomGen G>
[[nodiscard]] AtomicGenM<G> newAtomicGenM(G g) {
  return AtomicGenM<G>(std::make_shared<Shared<G>>(g));
}
template <RandomGen G>
[[nodiscard]] IOGenM<G> newIOGenM(G g) {
  return IOGenM<G>(std::make_shared<Shared<G>>(g));
}

template <RandomGen G>
[[nodiscard]] AtomicGen<G> freezeGen(const AtomicGenM<G>& h) {
  return {h.unAtomicGenM()->read()};
}
template <RandomGen G>
[[nodiscard]] AtomicGenM<G> thawGen(const AtomicGen<G>& f) {
  return newAtomicGenM(f.unAtomicGen);
}
template <RandomGen G>
[[nodiscard]] IOGen<G> freezeGen(const IOGenM<G>& h) {
  return {h.unIOGenM()->read()};
}
template <RandomGen G>
[[nodiscard]] IOGenM<G> thawGen(const IOGen<G>& f) {
  return newIOGenM(f.unIOGen);
}
template <RandomGen G>
[[nodiscard]] STGen<G> freezeGen(const STGenM<G>& h) {
  return {h.unSTGenM()};
}

// The handle's generator: state handles and the mutable ones.
template <RandomGen G, class Step>
auto applyRandomGenM(Step&& step, StateGenM<G>& h) {
  auto r = std::forward<Step>(step)(h.state());
  h.state() = r.second;
  return std::move(r.first);
}
template <class H, class Step>
requires requires(H& h, Step s) { h.apply(s); }
auto applyRandomGenM(Step&& step, H& h) { return h.apply(std::forward<Step>(step)); }

// The first half of a split; the handle keeps the second.
template <class H>
auto splitGenM(H& h) {
  return applyRandomGenM([](const auto& g) { return split(g); }, h);
}
// The classic interface's random and randomR through a handle.
template <class T, class H>
T randomM(H& h) {
  return applyRandomGenM([](const auto& g) { return random<T>(g); }, h);
}
template <class T, class H>
T randomRM(const T& lo, const std::type_identity_t<T>& hi, H& h) {
  return applyRandomGenM([&](const auto& g) { return randomR<T>(lo, hi, g); }, h);
}

// n values by uniformM, in draw order; none for n <= 0.
template <class T, StatefulGen H>
std::vector<T> uniformListM(std::int64_t n, H& h) {
  std::vector<T> out;
  for (std::int64_t i = 0; i < n; ++i) out.push_back(Uniform<T>::uniformM(h));
  return out;
}

// Thaw, run f on the new handle, freeze: (result, frozen generator after).
template <class Frozen, class F>
[[nodiscard]] auto withMutableGen(const Frozen& f, F&& action) {
  auto h = thawGen(f);
  auto r = std::forward<F>(action)(h);
  return std::pair{std::move(r), freezeGen(h)};
}
template <class Frozen, class F>
[[nodiscard]] auto withMutableGen_(const Frozen& f, F&& action) {
  return withMutableGen(f, std::forward<F>(action)).first;
}
// The same inside a transaction; the action gets the handle bound to it.
template <RandomGen G, class F>
[[nodiscard]] auto withMutableGen(Kern::STM::Tx& tx, const TGen<G>& f, F&& action) {
  TGenM<G> h = thawGen(tx, f);
  auto bound = h.in(tx);
  auto r = std::forward<F>(action)(bound);
  return std::pair{std::move(r), freezeGen(tx, h)};
}
template <RandomGen G, class F>
[[nodiscard]] auto withMutableGen_(Kern::STM::Tx& tx, const TGen<G>& f, F&& action) {
  return withMutableGen(tx, f, std::forward<F>(action)).first;
}

// action(STGenM&) over a local copy of g: (result, final generator).
template <RandomGen G, class F>
[[nodiscard]] auto runSTGen(const G& g, F&& action) {
  return detail::runLocal<STGenM<G>>(g, std::forward<F>(action));
}
template <RandomGen G, class F>
[[nodiscard]] auto runSTGen_(const G& g, F&& action) {
  return runSTGen(g, std::forward<F>(action)).first;
}

// The handle over the process-wide standard generator.
[[nodiscard]] AtomicGenM<StdGen> globalStdGen();

}  // namespace System::Random

namespace Kern {
template <class W>
requires requires { System::Random::detail::Unwrap<W>::name; }
struct Show<W> : ShowDefaults<W> {
  static void showsPrec(int d, const W& w, String& out) {
    using U = System::Random::detail::Unwrap<W>;
    showRecord(d, U::name, out, recordField(U::field, U::get(w)));
  }
};
}  // namespace Kern
