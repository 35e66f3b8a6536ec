// TSem: a counting semaphore with a count of any size, possibly negative.
#pragma once

#include <utility>

#include <Control/Concurrent/STM/Core.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>

namespace Control::Concurrent::STM {

class TSem {
 public:
  explicit TSem(TVar<Kern::Num::Integer> v) noexcept : v_(std::move(v)) {}
  [[nodiscard]] const TVar<Kern::Num::Integer>& var() const noexcept { return v_; }
  friend bool operator==(const TSem& a, const TSem& b) noexcept { return a.v_ == b.v_; }

 private:
  TVar<Kern::Num::Integer> v_;
};

[[nodiscard]] inline TSem newTSem(Tx&, Kern::Num::Integer n) { return TSem(newTVarIO(std::move(n))); }

// Retries while the count is zero or negative, then takes one.
inline void waitTSem(Tx& tx, const TSem& s) {
  Kern::Num::Integer c = readTVar(tx, s.var());
  if (Kern::Num::integerIsZero(c) || Kern::Num::integerIsNegative(c)) retry(tx);
  writeTVar(tx, s.var(), Kern::Num::integerSub(c, Kern::Num::Integer(1)));
}

inline void signalTSem(Tx& tx, const TSem& s) {
  Kern::Num::Integer c = readTVar(tx, s.var());
  writeTVar(tx, s.var(), Kern::Num::integerAdd(c, Kern::Num::Integer(1)));
}

// Adds n; n = 0 touches nothing (the count is not even read).
inline void signalTSemN(Tx& tx, const Kern::Num::Natural& n, const TSem& s) {
  if (Kern::Num::naturalIsZero(n)) return;
  if (Kern::Num::naturalIsOne(n)) return signalTSem(tx, s);
  Kern::Num::Integer c = readTVar(tx, s.var());
  Kern::Num::Integer add =
      n.isNS() ? Kern::Num::integerFromWordRaw(n.word()) : Kern::Num::Integer::IP(n.bigNat());
  writeTVar(tx, s.var(), Kern::Num::integerAdd(c, add));
}

}  // namespace Control::Concurrent::STM
