// Deriving the three bifunctor instances for a data type of 10, 100 and 1000
// constructors (each `Ci a b Int`, half with a Maybe-wrapped field) and for
// one constructor whose field is 200 applications deep. No peer: the goal is
// linear growth, time per constructor within 2x across the sizes.
#include <Data/Bifunctor/TH.hpp>

#include <string>
#include <vector>

#include "ratio.hpp"

namespace {

namespace S = Language::Lumen::TH::Syntax;
namespace TH = Data::Bifunctor::TH;

S::DecEnv base() {
  S::DecEnv env;
  const S::Name x = S::mkName("x");
  env.add(S::DataD{{}, S::mkName("Maybe"), {S::PlainTV(x, S::Unit{})}, std::nullopt,
                   {S::NormalC{S::mkName("Nothing"), {}}, S::NormalC{S::mkName("Just"), {{S::Bang{}, S::varT(x)}}}},
                   {}});
  env.add(S::DataD{{}, S::mkName("Int"), {}, std::nullopt, {}, {}});
  return env;
}

S::DecEnv wide(int cons) {
  S::DecEnv env = base();
  const S::Name a = S::mkName("a"), b = S::mkName("b");
  std::vector<S::Con> cs;
  for (int i = 0; i < cons; ++i) {
    const S::Type second = i % 2 ? S::appT(S::conT(S::mkName("Maybe")), S::varT(b)) : S::varT(b);
    cs.push_back(S::NormalC{S::mkName("C" + std::to_string(i)),
                            {{S::Bang{}, S::varT(a)}, {S::Bang{}, second}, {S::Bang{}, S::conT(S::mkName("Int"))}}});
  }
  env.add(S::DataD{{}, S::mkName("T"), {S::PlainTV(a, S::Unit{}), S::PlainTV(b, S::Unit{})}, std::nullopt,
                   std::move(cs), {}});
  return env;
}

S::DecEnv deep(int depth) {
  S::DecEnv env = base();
  const S::Name a = S::mkName("a"), b = S::mkName("b");
  S::Type field = S::varT(b);
  for (int i = 0; i < depth; ++i) field = S::appT(S::conT(S::mkName("Maybe")), field);
  env.add(S::DataD{{}, S::mkName("T"), {S::PlainTV(a, S::Unit{}), S::PlainTV(b, S::Unit{})}, std::nullopt,
                   {S::NormalC{S::mkName("D"), {{S::Bang{}, S::varT(a)}, {S::Bang{}, field}}}}, {}});
  return env;
}

// One environment for every round: its name counter only grows.
void deriveAll(S::DecEnv& env) {
  benchmark::DoNotOptimize(S::runQ(env, TH::deriveBifunctor(S::mkName("T"))).size());
  benchmark::DoNotOptimize(S::runQ(env, TH::deriveBifoldable(S::mkName("T"))).size());
  benchmark::DoNotOptimize(S::runQ(env, TH::deriveBitraversable(S::mkName("T"))).size());
}

void family_derive(benchmark::State& st) {
  S::DecEnv env = wide(static_cast<int>(st.range(0)));
  for (auto _ : st) deriveAll(env);
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void family_derive_deep(benchmark::State& st) {
  S::DecEnv env = deep(static_cast<int>(st.range(0)));
  for (auto _ : st) deriveAll(env);
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

}  // namespace

BENCHMARK(family_derive)->Name("family:derive_constructors")->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(family_derive_deep)->Name("family:derive_deep_field")->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

FAMILY_BENCH_MAIN();
