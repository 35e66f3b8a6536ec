// bracket over the I/O context and over a two-layer stack against a plain
// try/catch with a scope guard (the RAII idiom), per call, on the path that
// returns and on the path that raises; raii_masked is the same guard with the
// masking that a bracket owes (kern's mask and restore).
#include <Control/Monad/Catch.hpp>

#include <stdexcept>
#include <utility>

#include "ratio.hpp"

namespace {

using namespace Control::Monad::Catch;
namespace L = Kern::Layers;
using Stack = L::ReaderT<int, L::StateT<int, IO>>;

// A resource whose acquire and release do a little work the optimiser keeps.
int resource = 0;
int acquireIt() {
  benchmark::DoNotOptimize(++resource);
  return resource;
}
void releaseIt(int r) { benchmark::DoNotOptimize(resource -= r > 0 ? 1 : 0); }

struct Guard {
  int r;
  ~Guard() { releaseIt(r); }
};

void familyIO(benchmark::State& st) {
  auto act = bracket<IO>([] { return acquireIt(); }, [](int r) { releaseIt(r); }, [](int r) { return r + 1; });
  for (auto _ : st) benchmark::DoNotOptimize(act());
}
void raiiIO(benchmark::State& st) {
  for (auto _ : st) {
    int out;
    try {
      Guard g{acquireIt()};
      out = g.r + 1;
    } catch (...) {
      throw;
    }
    benchmark::DoNotOptimize(out);
  }
}

// The same idiom with the masking a bracket owes: acquire and release masked,
// use restored to the caller's state.
void raiiMaskedIO(benchmark::State& st) {
  for (auto _ : st) {
    int out = Kern::Conc::mask([](const Kern::Conc::Restore& restore) {
      Guard g{acquireIt()};
      return restore([&] { return g.r + 1; });
    });
    benchmark::DoNotOptimize(out);
  }
}

void familyIORaise(benchmark::State& st) {
  auto act = bracket<IO>([] { return acquireIt(); }, [](int r) { releaseIt(r); },
                         [](int) -> int { throw std::runtime_error("x"); });
  for (auto _ : st) {
    try {
      benchmark::DoNotOptimize(act());
    } catch (const std::exception&) {
    }
  }
}
void raiiIORaise(benchmark::State& st) {
  for (auto _ : st) {
    try {
      Guard g{acquireIt()};
      throw std::runtime_error("x");
    } catch (const std::exception&) {
    }
  }
}

// Two layers: an environment and a state threaded through every step.
void familyStack(benchmark::State& st) {
  auto act = bracket<Stack>([](const int& r, int s) { return std::pair<int, int>(acquireIt() + r, s + 1); },
                            [](int res, const int&, int s) { return releaseIt(res), std::pair<Unit, int>(Unit{}, s); },
                            [](int res, const int& r, int s) { return std::pair<int, int>(res + r, s * 2); });
  int s = 1;
  for (auto _ : st) {
    auto out = act(3, s);
    s = out.second & 1023;
    benchmark::DoNotOptimize(out);
  }
}
void raiiStack(benchmark::State& st) {
  int s = 1;
  const int env = 3;
  for (auto _ : st) {
    std::pair<int, int> out;
    try {
      int s1 = s + 1;
      Guard g{acquireIt() + env};
      out = {g.r + env, s1 * 2};
    } catch (...) {
      throw;
    }
    s = out.second & 1023;
    benchmark::DoNotOptimize(out);
  }
}

const bool registered = [] {
  struct Case {
    const char* name;
    void (*fam)(benchmark::State&);
    void (*peer)(benchmark::State&);
    void (*masked)(benchmark::State&);
  };
  const Case cases[] = {
      {"bracket_io", familyIO, raiiIO, raiiMaskedIO},
      {"bracket_io_raise", familyIORaise, raiiIORaise, nullptr},
      {"bracket_reader_state", familyStack, raiiStack, nullptr},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark((std::string("family:") + c.name).c_str(), c.fam)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark((std::string("try_catch_raii:") + c.name).c_str(), c.peer)->Unit(benchmark::kNanosecond);
    if (c.masked)
      benchmark::RegisterBenchmark((std::string("raii_masked:") + c.name).c_str(), c.masked)->Unit(benchmark::kNanosecond);
  }
  return true;
}();

}  // namespace

FAMILY_BENCH_MAIN()
