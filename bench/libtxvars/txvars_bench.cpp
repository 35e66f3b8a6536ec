// Transactions and transactional queues against their lock-based peers:
// - tvar_rw: one uncontended read-and-write transaction against a variable
//   behind a std::mutex;
// - queue/PxC and bqueue/PxC: P producers and C consumers moving values
//   through a TQueue (a TBQueue of capacity 1024) against a mutex and
//   condition-variable std::deque (bounded alike) and
//   tbb::concurrent_bounded_queue;
// - disjoint/N: N threads, each running transactions on its own variable;
//   the peer "one_thread" does the same number of transactions on one
//   thread, so its ratio is the speed-up.
#include <Control/Concurrent/STM.hpp>

#include <tbb/concurrent_queue.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ratio.hpp"

namespace S = Control::Concurrent::STM;

namespace {

constexpr std::int64_t kOps = 1'000'000;
constexpr std::int64_t kItems = 400'000;  // per queue run, all producers together
constexpr std::size_t kBound = 1024;

void family_tvar_rw(benchmark::State& st) {
  auto v = S::newTVarIO(std::int64_t{0});
  for (auto _ : st)
    for (std::int64_t i = 0; i < kOps; ++i) S::atomically([&](S::Tx& tx) { S::writeTVar(tx, v, S::readTVar(tx, v) + 1); });
  benchmark::DoNotOptimize(S::readTVarIO(v));
  st.SetItemsProcessed(st.iterations() * kOps);
}

void mutex_tvar_rw(benchmark::State& st) {
  std::mutex m;
  std::int64_t v = 0;
  for (auto _ : st)
    for (std::int64_t i = 0; i < kOps; ++i) {
      std::lock_guard g(m);
      v = v + 1;
      benchmark::DoNotOptimize(v);
    }
  st.SetItemsProcessed(st.iterations() * kOps);
}

// A FIFO queue behind one mutex, with condition variables for empty and
// (when bounded) full.
template <class T>
class LockedQueue {
 public:
  explicit LockedQueue(std::size_t bound = 0) : bound_(bound) {}
  void push(T x) {
    std::unique_lock lk(m_);
    if (bound_) notFull_.wait(lk, [&] { return q_.size() < bound_; });
    q_.push_back(std::move(x));
    lk.unlock();
    notEmpty_.notify_one();
  }
  T pop() {
    std::unique_lock lk(m_);
    notEmpty_.wait(lk, [&] { return !q_.empty(); });
    T x = std::move(q_.front());
    q_.pop_front();
    lk.unlock();
    if (bound_) notFull_.notify_one();
    return x;
  }

 private:
  std::size_t bound_;
  std::mutex m_;
  std::condition_variable notEmpty_, notFull_;
  std::deque<T> q_;
};

// P producers push kItems in all, C consumers pop them; one iteration is the whole run.
template <class Push, class Pop>
void pump(benchmark::State& st, Push push, Pop pop) {
  const int p = static_cast<int>(st.range(0)), c = static_cast<int>(st.range(1));
  const std::int64_t each = kItems / p, total = each * p;
  for (auto _ : st) {
    std::vector<std::thread> ts;
    std::vector<std::int64_t> sums(static_cast<std::size_t>(c));
    for (int k = 0; k < c; ++k)
      ts.emplace_back([&, k] {
        const std::int64_t mine = total / c + (k < total % c ? 1 : 0);
        std::int64_t s = 0;
        for (std::int64_t i = 0; i < mine; ++i) s += pop();
        sums[static_cast<std::size_t>(k)] = s;
      });
    for (int k = 0; k < p; ++k)
      ts.emplace_back([&] {
        for (std::int64_t i = 0; i < each; ++i) push(i);
      });
    for (auto& t : ts) t.join();
    benchmark::DoNotOptimize(sums.data());
  }
  st.SetItemsProcessed(st.iterations() * total);
}

void family_queue(benchmark::State& st) {
  auto q = S::newTQueueIO<std::int64_t>();
  pump(
      st, [&](std::int64_t x) { S::atomically([&](S::Tx& tx) { S::writeTQueue(tx, q, x); }); },
      [&] { return S::atomically([&](S::Tx& tx) { return S::readTQueue(tx, q); }); });
}
void family_bqueue(benchmark::State& st) {
  auto q = S::newTBQueueIO<std::int64_t>(kBound);
  pump(
      st, [&](std::int64_t x) { S::atomically([&](S::Tx& tx) { S::writeTBQueue(tx, q, x); }); },
      [&] { return S::atomically([&](S::Tx& tx) { return S::readTBQueue(tx, q); }); });
}
template <std::size_t Bound>
void deque_queue(benchmark::State& st) {
  LockedQueue<std::int64_t> q(Bound);
  pump(
      st, [&](std::int64_t x) { q.push(x); }, [&] { return q.pop(); });
}
template <std::size_t Bound>
void tbb_queue(benchmark::State& st) {
  tbb::concurrent_bounded_queue<std::int64_t> q;
  if (Bound) q.set_capacity(static_cast<std::ptrdiff_t>(Bound));
  pump(
      st, [&](std::int64_t x) { q.push(x); },
      [&] {
        std::int64_t x = 0;
        q.pop(x);
        return x;
      });
}

// N threads, each with its own variable, kOps transactions in all.
void family_disjoint(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  std::vector<S::TVar<std::int64_t>> vs;
  for (int k = 0; k < n; ++k) vs.push_back(S::newTVarIO(std::int64_t{0}));
  for (auto _ : st) {
    std::vector<std::thread> ts;
    for (int k = 0; k < n; ++k)
      ts.emplace_back([&, k] {
        const auto& v = vs[static_cast<std::size_t>(k)];
        for (std::int64_t i = 0; i < kOps / n; ++i)
          S::atomically([&](S::Tx& tx) { S::writeTVar(tx, v, S::readTVar(tx, v) + 1); });
      });
    for (auto& t : ts) t.join();
  }
  st.SetItemsProcessed(st.iterations() * (kOps / n) * n);
}
// The same transactions, all on one thread.
void one_thread_disjoint(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  auto v = S::newTVarIO(std::int64_t{0});
  for (auto _ : st) {
    std::thread t([&] {
      for (std::int64_t i = 0; i < (kOps / n) * n; ++i)
        S::atomically([&](S::Tx& tx) { S::writeTVar(tx, v, S::readTVar(tx, v) + 1); });
    });
    t.join();
  }
  st.SetItemsProcessed(st.iterations() * (kOps / n) * n);
}

#define PAIRS ->Args({1, 1})->Args({4, 4})->ArgNames({"p", "c"})
BENCHMARK(family_tvar_rw)->Name("family:tvar_rw")->UseRealTime();
BENCHMARK(mutex_tvar_rw)->Name("std_mutex:tvar_rw")->UseRealTime();
BENCHMARK(family_queue)->Name("family:queue") PAIRS->UseRealTime();
BENCHMARK(deque_queue<0>)->Name("mutex_deque:queue") PAIRS->UseRealTime();
BENCHMARK(tbb_queue<0>)->Name("tbb_bounded_queue:queue") PAIRS->UseRealTime();
BENCHMARK(family_bqueue)->Name("family:bqueue") PAIRS->UseRealTime();
BENCHMARK(deque_queue<kBound>)->Name("mutex_deque:bqueue") PAIRS->UseRealTime();
BENCHMARK(tbb_queue<kBound>)->Name("tbb_bounded_queue:bqueue") PAIRS->UseRealTime();
BENCHMARK(family_disjoint)->Name("family:disjoint")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(one_thread_disjoint)->Name("one_thread:disjoint")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

}  // namespace

FAMILY_BENCH_MAIN()
