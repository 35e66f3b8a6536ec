// Reifying and normalising a data type of 10, 100 and 1000 constructors
// (half of them plain with two fields, half GADT constructors refining the
// parameter), and a 200-deep type: a chain of 200 infix operators resolved
// by fixity, and a substitution under 200 nested binders that must rename
// each. The goal is linear growth: time per constructor within 2x across
// the sizes, 1000 constructors well under 10 ms.
#include <Language/Lumen/TH/Datatype.hpp>

#include <string>

#include "ratio.hpp"

namespace {

namespace S = Language::Lumen::TH::Syntax;
namespace D = Language::Lumen::TH::Datatype;

S::DecEnv declaration(int cons) {
  const S::Name t = S::mkName("T"), a = S::mkName("a");
  std::vector<S::Con> cs;
  for (int i = 0; i < cons; ++i) {
    const S::Name c = S::mkName("C" + std::to_string(i));
    if (i % 2 == 0)
      cs.push_back(S::NormalC{c, {{S::Bang{}, S::conT(S::mkName("Int"))}, {S::Bang{}, S::varT(a)}}});
    else
      cs.push_back(S::GadtC{{c}, {{S::Bang{}, S::varT(S::mkName("b"))}}, S::appT(S::conT(t), S::varT(S::mkName("b")))});
  }
  S::DecEnv env;
  env.add(S::DataD{{}, t, {S::PlainTV(a, S::Unit{})}, std::nullopt, std::move(cs), {}});
  return env;
}

void family_reify(benchmark::State& st) {
  S::DecEnv env = declaration(static_cast<int>(st.range(0)));
  const auto q = D::reifyDatatype(S::mkName("T"));
  for (auto _ : st) benchmark::DoNotOptimize(S::runQ(env, q).datatypeCons.size());
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void family_normalise(benchmark::State& st) {
  S::DecEnv env = declaration(static_cast<int>(st.range(0)));
  const S::Dec dec = std::get<S::TyConI>(env.qReify(S::mkName("T"))).dec;
  const auto q = D::normalizeDec(dec);
  for (auto _ : st) benchmark::DoNotOptimize(S::runQ(env, q).datatypeCons.size());
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void family_infix_chain(benchmark::State& st) {
  S::DecEnv env;
  env.addFixity(S::mkName("+"), {6, S::FixityDirection::InfixL})
      .addFixity(S::mkName("^"), {8, S::FixityDirection::InfixR});
  S::Type t = S::varT(S::mkName("x"));
  for (int i = 0; i < st.range(0); ++i) t = S::UInfixT{t, S::mkName(i % 3 ? "^" : "+"), S::varT(S::mkName("y"))};
  const auto q = D::resolveInfixT(t);
  for (auto _ : st) benchmark::DoNotOptimize(S::runQ(env, q));
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void family_substitute_deep(benchmark::State& st) {
  S::Type t = S::varT(S::mkName("b"));
  for (int i = 0; i < st.range(0); ++i)
    t = S::ForallT{{S::PlainTV(S::mkName("a" + std::to_string(i % 4)), S::SpecifiedSpec)}, {}, t};
  const D::Substitution s{{S::mkName("b"), S::appT(S::varT(S::mkName("a0")), S::varT(S::mkName("a1")))}};
  for (auto _ : st) benchmark::DoNotOptimize(D::applySubstitution(s, t));
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

}  // namespace

BENCHMARK(family_reify)->Name("family:reify_constructors")->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(family_normalise)->Name("family:normalise_constructors")->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(family_infix_chain)->Name("family:resolve_infix_chain")->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(family_substitute_deep)->Name("family:substitute_under_binders")->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

FAMILY_BENCH_MAIN();
