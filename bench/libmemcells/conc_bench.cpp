// Mutable variables, atomic counters and the blocking lock side by side with
// std::atomic and a std::mutex + std::condition_variable one-slot queue.
#include <Data/Primitive/MVar.hpp>
#include <Data/Primitive/MutVar.hpp>
#include <Data/Primitive/PrimVar.hpp>
#include <Kern/Conc.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "ratio.hpp"

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Control::Monad::Primitive::RealWorld;

namespace {

// Times counter increments on one and on eight threads, lock operations on a single thread, and
// batches of values passed to a second thread. The counters are function-local statics, so the
// threads of a run meet on one object, and its count carries over into later runs; the loops use
// only the difference of one, not the starting value. The lock cases build their own variable on
// each call. The handoff cases own a consumer thread, which has to receive a stop value before it
// is joined.
MutVar<RealWorld, Int>& sharedMutVar() {
  static MutVar<RealWorld, Int> v = newMutVar(IO{}, Int(0));
  return v;
}
PrimVar<RealWorld, Int>& sharedPrimVar() {
  static PrimVar<RealWorld, Int> v = newPrimVar<Int>(IO{}, 0);
  return v;
}
std::atomic<Int>& sharedAtomic() {
  // The counter starts on a 64-byte boundary, so nothing stored before it falls in the same
  // 64-byte block.
  alignas(64) static std::atomic<Int> a{0};
  return a;
}

void family_modify(benchmark::State& st) {
  auto& v = sharedMutVar();
  for (auto _ : st) {
    // The pair holds the new value first and the result second: from 7 the lambda gives (8, 7), so
    // old is 7, just as fetch_add returns.
    Int old = atomicModifyMutVar(v, [](Int x) { return std::pair<Int, Int>(x + 1, x); });
    benchmark::DoNotOptimize(old);
  }
}
void atomic_modify(benchmark::State& st) {
  auto& a = sharedAtomic();
  for (auto _ : st) {
    Int old = a.fetch_add(1, std::memory_order_seq_cst);
    benchmark::DoNotOptimize(old);
  }
}

void family_fetch_add(benchmark::State& st) {
  auto& v = sharedPrimVar();
  for (auto _ : st) {
    Int old = fetchAddInt(v, 1);
    benchmark::DoNotOptimize(old);
  }
}
void atomic_fetch_add(benchmark::State& st) {
  auto& a = sharedAtomic();
  for (auto _ : st) {
    Int old = a.fetch_add(1, std::memory_order_seq_cst);
    benchmark::DoNotOptimize(old);
  }
}

// The lock on one thread, uncontended: a take and a put, and the helpers
// that take the value and put it back, each against that pair.
void family_take_put(benchmark::State& st) {
  auto m = Kern::Conc::newMVar(0);
  for (auto _ : st) {
    int v = Kern::Conc::takeMVar(m);
    benchmark::DoNotOptimize(v);
    // The take left m empty, so this put has to come before the next take; without it the only
    // thread would block forever.
    Kern::Conc::putMVar(m, v + 1);
  }
}
void family_modify_(benchmark::State& st) {
  auto m = Kern::Conc::newMVar(0);
  for (auto _ : st) Kern::Conc::modifyMVar_(m, [](const int& v) { return v + 1; });
  // The loop yields no values, so the final count is taken once here; this empties m, which is not
  // used again.
  benchmark::DoNotOptimize(Kern::Conc::takeMVar(m));
}
void family_with(benchmark::State& st) {
  auto m = Kern::Conc::newMVar(0);
  for (auto _ : st) benchmark::DoNotOptimize(Kern::Conc::withMVar(m, [](const int& v) { return v; }));
}
void family_modify_pair(benchmark::State& st) {
  auto m = Kern::Conc::newMVar(0);
  for (auto _ : st)
    benchmark::DoNotOptimize(Kern::Conc::modifyMVar(m, [](const int& v) { return std::pair(v + 1, v); }));
}

constexpr int kBatch = 1000;

// Each iteration hands kBatch values to a consumer thread, which answers
// once it has them all.
void family_handoff(benchmark::State& st) {
  IO io;
  auto chan = newEmptyMVar<int>(io);
  auto ack = newEmptyMVar<long>(io);
  std::thread consumer([chan, ack] {
    for (;;) {
      long sum = 0;
      for (int i = 0; i < kBatch; ++i) {
        int v = takeMVar(chan);
        // Batch values run from 0 to 999, so a negative one can only be the stop signal.
        if (v < 0) return;
        sum += v;
      }
      putMVar(ack, sum);
    }
  });
  for (auto _ : st) {
    for (int i = 0; i < kBatch; ++i) putMVar(chan, i);
    benchmark::DoNotOptimize(takeMVar(ack));
  }
  // After the last acknowledgement the consumer waits for the first value of another batch;
  // without this -1 the join would never return.
  putMVar(chan, -1);
  consumer.join();
}

// The same protocol over a one-slot queue guarded by a mutex and two
// condition variables.
template <class T>
class Slot {
 public:
  void put(T x) {
    std::unique_lock<std::mutex> lk(m_);
    // The predicate is tested again under the lock after each wakeup, so a spurious one cannot
    // overwrite a value not yet taken.
    notFull_.wait(lk, [&] { return !v_.has_value(); });
    v_ = std::move(x);
    notEmpty_.notify_one();
  }
  T take() {
    std::unique_lock<std::mutex> lk(m_);
    notEmpty_.wait(lk, [&] { return v_.has_value(); });
    T x = std::move(*v_);
    // Moving from the value leaves the optional engaged; without the reset the next put would wait
    // forever.
    v_.reset();
    notFull_.notify_one();
    return x;
  }

 private:
  std::mutex m_;
  std::condition_variable notEmpty_, notFull_;
  std::optional<T> v_;
};

void cv_handoff(benchmark::State& st) {
  Slot<int> chan;
  Slot<long> ack;
  // The lambda refers to chan and ack on this stack frame, so the thread must be joined before
  // they are destroyed.
  std::thread consumer([&] {
    for (;;) {
      long sum = 0;
      for (int i = 0; i < kBatch; ++i) {
        int v = chan.take();
        if (v < 0) return;
        sum += v;
      }
      ack.put(sum);
    }
  });
  for (auto _ : st) {
    for (int i = 0; i < kBatch; ++i) chan.put(i);
    benchmark::DoNotOptimize(ack.take());
  }
  chan.put(-1);
  consumer.join();
}

}  // namespace

BENCHMARK(family_modify)->Name("family:atomic_modify_counter")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(atomic_modify)->Name("std_atomic:atomic_modify_counter")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(family_fetch_add)->Name("family:fetch_add_int")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(atomic_fetch_add)->Name("std_atomic:fetch_add_int")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(family_take_put)->Name("family:mvar_take_put");
BENCHMARK(family_modify_)->Name("family:mvar_modifyMVar_");
BENCHMARK(family_with)->Name("family:mvar_withMVar");
BENCHMARK(family_modify_pair)->Name("family:mvar_modifyMVar");
// Wall time is reported because this thread's CPU time would omit the consumer's work and the time
// spent blocked.
BENCHMARK(family_handoff)->Name("family:handoff_1000")->UseRealTime();
BENCHMARK(cv_handoff)->Name("mutex_cv:handoff_1000")->UseRealTime();

FAMILY_BENCH_MAIN();
