// Declarations for the deriving tests: short builders of types and data
// declarations, and running a writer over an environment.
#pragma once

#include <Data/Bifunctor/TH.hpp>
#include <Kern/Unicode.hpp>
#include <Language/Lumen/TH/Ppr.hpp>

#include <string>
#include <vector>

namespace DeriveTest {

namespace S = Language::Lumen::TH::Syntax;
namespace TH = Data::Bifunctor::TH;
using S::Name;
using S::Type;

inline Name n(const char* s) { return S::mkName(s); }
inline Type v(const char* s) { return S::VarT{n(s)}; }
inline Type c(const char* s) { return S::ConT{n(s)}; }
inline Type app(Type f, Type x) { return S::AppT{std::move(f), std::move(x)}; }
inline Type app(Type f, Type x, Type y) { return app(app(std::move(f), std::move(x)), std::move(y)); }
inline Type arrow(Type a, Type b) { return S::arrowTo(std::move(a), std::move(b)); }
inline Type sig(Type t, Type k) { return S::SigT{std::move(t), std::move(k)}; }
inline Type star() { return S::StarT{}; }
inline Type tuple(std::vector<Type> ts) {
  Type t = S::ConT{S::tupleTypeName(static_cast<int>(ts.size()))};
  for (auto& x : ts) t = app(t, x);
  return t;
}

using Binder = S::TyVarBndr<S::Unit>;
inline Binder tv(const char* s) { return S::PlainTV(n(s), S::Unit{}); }
inline Binder ktv(const char* s, Type k) { return S::KindedTV(n(s), S::Unit{}, std::move(k)); }

inline S::Con con(const char* name, std::vector<Type> fields) {
  std::vector<S::BangType> fs;
  for (auto& f : fields) fs.push_back({S::Bang{}, std::move(f)});
  return S::NormalC{n(name), std::move(fs)};
}

inline S::Dec dataD(const char* name, std::vector<Binder> bs, std::vector<S::Con> cons, S::Cxt cxt = {}) {
  return S::DataD{std::move(cxt), n(name), std::move(bs), std::nullopt, std::move(cons), {}};
}

// The source text, UTF-8.
template <class T>
std::string ppr(const T& x) {
  return Kern::toUtf8(Language::Lumen::TH::Ppr::pprint(x));
}

// The text with the global modules of generated code left out, so that a
// body reads as it would be written ("Kern.Base.fmap g" is "fmap g").
inline std::string bare(std::string s) {
  static const char* mods[] = {"Data.Bifunctor.TH.Internal.", "Data.Semigroup.Internal.", "Control.Applicative.",
                               "Data.Bitraversable.",         "Data.Bifoldable.",         "Data.Bifunctor.",
                               "Data.Traversable.",           "Data.Foldable.",           "Kern.Base.",
                               "Kern.Prim.",                  "Kern.Err."};
  for (const char* m : mods) {
    const std::string p = m;
    for (std::size_t i = s.find(p); i != std::string::npos; i = s.find(p, i)) s.erase(i, p.size());
  }
  return s;
}

// The failure message of running m, or "" when it succeeds.
template <class T>
std::string failure(S::Quasi& q, const S::Q<T>& m) {
  try {
    (void)m.run(q);
  } catch (const S::QFailure& e) {
    return e.what();
  }
  return "";
}

}  // namespace DeriveTest
