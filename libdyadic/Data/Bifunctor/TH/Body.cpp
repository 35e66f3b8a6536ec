// The method bodies: one case alternative per constructor, each field
// handled by a fold over its type.
#include <Data/Bifunctor/TH.hpp>

#include <functional>

#include <Kern/Exception.hpp>
#include <Kern/Unicode.hpp>

namespace Data::Bifunctor::TH {

using namespace Internal;
using S::Match;
using S::Quasi;

namespace {

using LastVarMap = std::map<Name, Name>;

// A tuple type's kind and arity.
struct TupleSort {
  bool unboxed;
  int arity;
};

// The cases of the fold over a field type, generic in its result.
template <class R>
struct FFoldType {
  std::function<R()> ft_triv;
  std::function<R(const Name&)> ft_var;
  std::function<R(const Name&)> ft_co_var;
  std::function<R(R, R)> ft_fun;
  std::function<R(TupleSort, std::vector<R>)> ft_tup;
  std::function<R(std::vector<std::pair<Type, R>>)> ft_ty_app;
  std::function<R()> ft_bad_app;
  std::function<R(std::vector<S::TyVarBndr<S::Specificity>>, R)> ft_forall;
};

// Bimap: the field's expression to the mapped one. The others: the flag
// (the type mentions the last two variables) and the function to apply.
using MapR = std::function<Exp(Quasi&, const Exp&)>;
using FoldPiece = std::pair<bool, Exp>;
using FoldR = std::function<FoldPiece(Quasi&)>;

// ---- the walk -------------------------------------------------------------------------

bool isKey(const LastVarMap& m, const Name& n) { return m.count(n) != 0; }

std::vector<Name> keys(const LastVarMap& m) {
  std::vector<Name> ks;
  for (const auto& kv : m) ks.push_back(kv.first);
  return ks;
}

template <class R>
std::pair<R, bool> walk(Quasi& q, const LastVarMap& vars, const FFoldType<R>& ft, bool co, const Type& t) {
  const S::Nesting level("Data.Bifunctor.TH", true);
  auto trivial = [&] { return std::pair<R, bool>(ft.ft_triv(), false); };
  auto refused = [&] { return std::pair<R, bool>(ft.ft_bad_app(), true); };
  if (const auto* fa = t.get_if<S::ForallT>()) {
    auto [body, mentions] = walk(q, vars, ft, co, fa->body);
    if (!mentions) return trivial();
    for (const auto& b : fa->binders)
      if (isKey(vars, D::tvName(b))) return trivial();
    return {ft.ft_forall(fa->binders, std::move(body)), true};
  }
  if (t.get_if<S::AppT>()) {
    auto [head, args] = unapplyTy(t);
    if (head.get_if<S::ArrowT>() && args.size() == 2) {
      auto [a, am] = walk(q, vars, ft, !co, args[0]);
      auto [r, rm] = walk(q, vars, ft, co, args[1]);
      if (am || rm) return {ft.ft_fun(std::move(a), std::move(r)), true};
      return trivial();
    }
    const bool headMentions = walk(q, vars, ft, co, head).second;
    std::vector<std::pair<R, bool>> results;
    for (const Type& a : args) results.push_back(walk(q, vars, ft, co, a));
    const std::size_t k = args.size();
    const std::size_t m = k >= 2 ? k - 2 : 0;
    bool anyMentions = false;
    for (const auto& r : results) anyMentions = anyMentions || r.second;
    if (!anyMentions) return trivial();
    if (const auto* c = head.get_if<S::ConT>()) {
      std::optional<int> boxed = S::tupleNameArity(c->name);
      std::optional<int> unboxed = S::unboxedTupleNameArity(c->name);
      if (boxed || unboxed) {
        std::vector<R> parts;
        for (auto& r : results) parts.push_back(std::move(r.first));
        return {ft.ft_tup(TupleSort{!boxed, boxed ? *boxed : *unboxed}, std::move(parts)), true};
      }
    }
    if (headMentions) return refused();
    for (std::size_t i = 0; i < m; ++i)
      if (results[i].second) return refused();
    if (isInTypeFamilyApp(keys(vars), head, args).run(q)) return refused();
    std::vector<std::pair<Type, R>> pairs;
    for (std::size_t i = m; i < k; ++i) pairs.emplace_back(args[i], std::move(results[i].first));
    return {ft.ft_ty_app(std::move(pairs)), true};
  }
  if (const auto* s = t.get_if<S::SigT>()) {
    if (walk(q, vars, ft, co, s->kind).second) return refused();
    return walk(q, vars, ft, co, s->type);
  }
  if (const auto* v = t.get_if<S::VarT>()) {
    if (!isKey(vars, v->name)) return trivial();
    return {co ? ft.ft_co_var(v->name) : ft.ft_var(v->name), true};
  }
  return trivial();
}

template <class R>
R foldFieldType(Quasi& q, const LastVarMap& vars, const FFoldType<R>& ft, const Type& t) {
  return walk(q, vars, ft, false, D::resolveTypeSynonyms(t).run(q)).first;
}

template <class R>
std::vector<R> foldConstructorFields(Quasi& q, const LastVarMap& vars, const FFoldType<R>& ft,
                                     const D::ConstructorInfo& con) {
  std::vector<Type> expanded;
  for (const Type& f : con.constructorFields) expanded.push_back(D::resolveTypeSynonyms(f).run(q));
  std::vector<R> out;
  for (const Type& f : expanded) out.push_back(foldFieldType(q, vars, ft, f));
  return out;
}

// ---- lambdas, matches and chains --------------------------------------------------------

Exp freshLambda(Quasi& q, const std::function<Exp(const Exp&)>& body) {
  const Name x = q.qNewName(U"_n");
  return S::lamE({S::varP(x)}, body(S::varE(x)));
}

Exp freshLambda2(Quasi& q, const std::function<Exp(const Exp&, const Exp&)>& body) {
  const Name x = q.qNewName(U"_n1");
  const Name y = q.qNewName(U"n2");
  return S::lamE({S::varP(x), S::varP(y)}, body(S::varE(x), S::varE(y)));
}

S::Pat conPattern(const Name& con, const std::vector<Name>& args) {
  std::vector<S::Pat> ps;
  for (const Name& a : args) ps.push_back(S::varP(a));
  return S::conP(con, std::move(ps));
}

Exp appliedCon(const Name& con, const std::vector<Exp>& args) {
  std::vector<Exp> es{S::conE(con)};
  es.insert(es.end(), args.begin(), args.end());
  return S::appsE(std::move(es));
}

std::vector<Exp> vars(const std::vector<Name>& ns) {
  std::vector<Exp> es;
  for (const Name& n : ns) es.push_back(S::varE(n));
  return es;
}

Exp rebuildConstructor(const Name& con, const std::vector<Exp>& fields) { return appliedCon(con, fields); }

using Combine = std::function<Exp(const Exp& c, const std::vector<Exp>& kept)>;

Combine chainRight(Exp start) {
  return [start = std::move(start)](const Exp&, const std::vector<Exp>& kept) {
    Exp e = start;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) e = S::appE(*it, e);
    return e;
  };
}

Exp mappendChain(const Exp&, const std::vector<Exp>& kept) {
  if (kept.empty()) return S::varE(memptyValName());
  Exp e = kept.back();
  for (auto it = kept.rbegin() + 1; it != kept.rend(); ++it) e = S::appsE({S::varE(mappendValName()), *it, e});
  return e;
}

Exp applicativeChain(const Exp& c, const std::vector<Exp>& kept) {
  if (kept.empty()) return S::appE(S::varE(pureValName()), c);
  if (kept.size() == 1) return S::appsE({S::varE(fmapValName()), c, kept[0]});
  Exp e = S::appsE({S::varE(liftA2ValName()), c, kept[0], kept[1]});
  for (std::size_t i = 2; i < kept.size(); ++i) e = S::infixE(e, S::varE(apValName()), kept[i]);
  return e;
}

Match simpleConMatch(Quasi& q, const Name& con, const std::vector<MapR>& pieces) {
  const std::vector<Name> args = newNameList(U"_arg", static_cast<int>(pieces.size())).run(q);
  std::vector<Exp> mapped;
  for (std::size_t i = 0; i < pieces.size(); ++i) mapped.push_back(pieces[i](q, S::varE(args[i])));
  return S::match(conPattern(con, args), S::normalB(rebuildConstructor(con, mapped)));
}

Match filteredConMatch(Quasi& q, const Combine& combine, const Name& con, const std::vector<FoldPiece>& pieces) {
  const int n = static_cast<int>(pieces.size());
  const std::vector<Name> args = newNameList(U"_arg", n).run(q);
  std::vector<bool> flags;
  std::vector<Exp> kept;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    flags.push_back(pieces[i].first);
    if (pieces[i].first) kept.push_back(S::appE(pieces[i].second, S::varE(args[i])));
  }
  Exp c = appliedCon(con, vars(args));
  if (std::find(flags.begin(), flags.end(), true) != flags.end()) {
    const std::vector<Name> bs = newNameList(U"b", n).run(q);
    std::vector<S::Pat> ps;
    for (const Name& b : filterByList(flags, bs)) ps.push_back(S::varP(b));
    c = S::lamE(std::move(ps), appliedCon(con, vars(filterByLists(flags, bs, args))));
  }
  return S::match(conPattern(con, args), S::normalB(combine(c, kept)));
}

Name tupleCon(TupleSort s) { return s.unboxed ? S::unboxedTupleDataName(s.arity) : S::tupleDataName(s.arity); }

// ---- the four fold records ----------------------------------------------------------------

enum class Family { Map, Foldr, FoldMap, Traverse };

const Name& arityMethodName(Family f, std::size_t count) {
  if (count != 1 && count != 2) Kern::error("Unsupported arity: " + std::to_string(count));
  const bool one = count == 1;
  switch (f) {
    case Family::Map:
      return one ? fmapValName() : bimapValName();
    case Family::Foldr:
      return one ? foldrValName() : bifoldrValName();
    case Family::FoldMap:
      return one ? foldMapValName() : bifoldMapValName();
    case Family::Traverse:
      break;
  }
  return one ? traverseValName() : bitraverseValName();
}

struct Tails {
  std::string con;
  [[noreturn]] void fail(const char* tail) const { S::reportFail("Constructor \u2018" + con + tail); }
  [[noreturn]] void contravariant() const { fail("\u2018 must not use the last type variable(s) in a function argument"); }
  [[noreturn]] void function() const { fail("\u2018 must not contain function types"); }
  [[noreturn]] void badApp() const {
    fail("\u2018 must only use its last two type variable(s) within the last two argument(s) of a data type");
  }
};

FFoldType<MapR> bimapFold(const LastVarMap& vars, const Tails& tails) {
  FFoldType<MapR> ft;
  ft.ft_triv = [] { return MapR([](Quasi&, const Exp& e) { return e; }); };
  ft.ft_var = [vars](const Name& v) {
    return MapR([fn = vars.at(v)](Quasi&, const Exp& e) { return S::appE(S::varE(fn), e); });
  };
  ft.ft_co_var = [tails](const Name&) { return MapR([tails](Quasi&, const Exp&) -> Exp { tails.contravariant(); }); };
  ft.ft_fun = [](MapR a, MapR r) {
    return MapR([a, r](Quasi& q, const Exp& e) {
      return freshLambda(q, [&](const Exp& b) {
        Exp b2 = a(q, b);
        return r(q, S::appE(e, b2));
      });
    });
  };
  ft.ft_tup = [](TupleSort s, std::vector<MapR> parts) {
    return MapR([s, parts](Quasi& q, const Exp& e) {
      return S::caseE(e, {simpleConMatch(q, tupleCon(s), parts)});
    });
  };
  ft.ft_ty_app = [vars](std::vector<std::pair<Type, MapR>> pairs) {
    return MapR([vars, pairs](Quasi& q, const Exp& e) {
      std::vector<Exp> es{S::varE(arityMethodName(Family::Map, pairs.size()))};
      for (const auto& [ty, r] : pairs) {
        std::optional<Name> v = varTToName_maybe(ty);
        if (v && isKey(vars, *v)) {
          es.push_back(S::varE(vars.at(*v)));
        } else {
          const MapR& inner = r;
          es.push_back(freshLambda(q, [&](const Exp& x) { return inner(q, x); }));
        }
      }
      es.push_back(e);
      return S::appsE(std::move(es));
    });
  };
  ft.ft_bad_app = [tails] { return MapR([tails](Quasi&, const Exp&) -> Exp { tails.badApp(); }); };
  ft.ft_forall = [](const std::vector<S::TyVarBndr<S::Specificity>>&, MapR body) { return body; };
  return ft;
}

std::vector<FoldPiece> runAll(Quasi& q, const std::vector<FoldR>& parts) {
  std::vector<FoldPiece> out;
  for (const FoldR& p : parts) out.push_back(p(q));
  return out;
}

// The cases the three folding records share; family picks the applied
// functions, triv and tup the rest.
FFoldType<FoldR> foldingFold(const LastVarMap& vars, const Tails& tails, Family family,
                             std::function<FoldPiece(Quasi&)> triv,
                             std::function<Exp(Quasi&, TupleSort, std::vector<FoldPiece>)> tup) {
  FFoldType<FoldR> ft;
  ft.ft_triv = [triv] { return FoldR(triv); };
  ft.ft_var = [vars](const Name& v) {
    return FoldR([fn = vars.at(v)](Quasi&) { return FoldPiece(true, S::varE(fn)); });
  };
  ft.ft_co_var = [tails](const Name&) { return FoldR([tails](Quasi&) -> FoldPiece { tails.contravariant(); }); };
  ft.ft_fun = [tails](FoldR, FoldR) { return FoldR([tails](Quasi&) -> FoldPiece { tails.function(); }); };
  ft.ft_tup = [tup](TupleSort s, std::vector<FoldR> parts) {
    return FoldR([tup, s, parts](Quasi& q) { return FoldPiece(true, tup(q, s, runAll(q, parts))); });
  };
  ft.ft_ty_app = [family](std::vector<std::pair<Type, FoldR>> pairs) {
    return FoldR([family, pairs](Quasi& q) {
      std::vector<Exp> es{S::varE(arityMethodName(family, pairs.size()))};
      for (const auto& p : pairs) es.push_back(p.second(q).second);
      if (family != Family::Foldr) return FoldPiece(true, S::appsE(std::move(es)));
      return FoldPiece(true, freshLambda2(q, [&](const Exp& x, const Exp& acc) {
                         std::vector<Exp> all = es;
                         all.push_back(acc);
                         all.push_back(x);
                         return S::appsE(std::move(all));
                       }));
    });
  };
  ft.ft_bad_app = [tails] { return FoldR([tails](Quasi&) -> FoldPiece { tails.badApp(); }); };
  ft.ft_forall = [](const std::vector<S::TyVarBndr<S::Specificity>>&, FoldR body) { return body; };
  return ft;
}

Exp tupleCase(Quasi& q, const Combine& combine, TupleSort s, const std::vector<FoldPiece>& pieces, const Exp& x) {
  return S::caseE(x, {filteredConMatch(q, combine, tupleCon(s), pieces)});
}

FFoldType<FoldR> bifoldrFold(const LastVarMap& vars, const Tails& tails) {
  return foldingFold(
      vars, tails, Family::Foldr,
      [](Quasi& q) { return FoldPiece(false, freshLambda2(q, [](const Exp&, const Exp& acc) { return acc; })); },
      [](Quasi& q, TupleSort s, std::vector<FoldPiece> pieces) {
        return freshLambda2(q, [&](const Exp& x, const Exp& acc) {
          return tupleCase(q, chainRight(acc), s, pieces, x);
        });
      });
}

FFoldType<FoldR> bifoldMapFold(const LastVarMap& vars, const Tails& tails) {
  return foldingFold(
      vars, tails, Family::FoldMap,
      [](Quasi& q) {
        return FoldPiece(false, freshLambda(q, [](const Exp&) { return S::varE(memptyValName()); }));
      },
      [](Quasi& q, TupleSort s, std::vector<FoldPiece> pieces) {
        return freshLambda(q, [&](const Exp& x) { return tupleCase(q, mappendChain, s, pieces, x); });
      });
}

FFoldType<FoldR> bitraverseFold(const LastVarMap& vars, const Tails& tails) {
  return foldingFold(
      vars, tails, Family::Traverse, [](Quasi&) { return FoldPiece(false, S::varE(pureValName())); },
      [](Quasi& q, TupleSort s, std::vector<FoldPiece> pieces) {
        return freshLambda(q, [&](const Exp& x) { return tupleCase(q, applicativeChain, s, pieces, x); });
      });
}

// ---- one alternative, one operation ---------------------------------------------------------

Match makeConstructorMatch(Quasi& q, BiFun fun, const Name& z, const LastVarMap& vars,
                           const D::ConstructorInfo& con) {
  const Tails tails{Kern::toUtf8(S::nameBase(con.constructorName))};
  if (fun == BiFun::Bimap || fun == BiFun::Bitraverse) {
    const std::vector<Name> ks = keys(vars);
    bool existential = vars.size() < 2;
    for (const auto& p : con.constructorContext) existential = existential || mentionsName(p, ks);
    if (existential)
      S::reportFail("Constructor \u2018" + tails.con +
                    "\u2018 must be truly polymorphic in the last argument(s) of the data type");
  }
  switch (fun) {
    case BiFun::Bimap:
      return simpleConMatch(q, con.constructorName, foldConstructorFields(q, vars, bimapFold(vars, tails), con));
    case BiFun::Bifoldr:
      return filteredConMatch(q, chainRight(S::varE(z)), con.constructorName,
                              runAll(q, foldConstructorFields(q, vars, bifoldrFold(vars, tails), con)));
    case BiFun::BifoldMap:
      return filteredConMatch(q, mappendChain, con.constructorName,
                              runAll(q, foldConstructorFields(q, vars, bifoldMapFold(vars, tails), con)));
    case BiFun::Bitraverse:
      break;
  }
  return filteredConMatch(q, applicativeChain, con.constructorName,
                          runAll(q, foldConstructorFields(q, vars, bitraverseFold(vars, tails), con)));
}

const char* operationText(BiFun f) {
  static constexpr const char* texts[] = {"bimap", "bifoldr", "bifoldMap", "bitraverse"};
  return texts[static_cast<int>(f)];
}

const Name& constFunction(BiFun f) {
  switch (f) {
    case BiFun::Bimap:
      return bimapConstValName();
    case BiFun::Bifoldr:
      return bifoldrConstValName();
    case BiFun::BifoldMap:
      return bifoldMapConstValName();
    case BiFun::Bitraverse:
      break;
  }
  return bitraverseConstValName();
}

// What an expression of the value's own type becomes when no constructor is inspected.
Exp methodTrivialBody(BiFun f, const Name& z, Exp e) {
  switch (f) {
    case BiFun::Bimap:
      return e;
    case BiFun::Bifoldr:
      return S::varE(z);
    case BiFun::BifoldMap:
      return S::varE(memptyValName());
    case BiFun::Bitraverse:
      break;
  }
  return S::appE(S::varE(pureValName()), std::move(e));
}

}  // namespace

Q<Exp> makeBiFunForCons(BiFun fun, Options opts, Name tyName, std::vector<Type> instTypes,
                        std::vector<D::ConstructorInfo> cons) {
  return Q<Exp>([=](Quasi& q) {
    const Name f = q.qNewName(U"f"), g = q.qNewName(U"g"), z = q.qNewName(U"z"), value = q.qNewName(U"value");
    std::vector<Name> params{f, g};
    if (fun == BiFun::Bifoldr) params.push_back(z);
    params.push_back(value);

    auto inspection = [&]() -> Exp {
      const std::vector<S::Role> roles = q.qReifyRoles(tyName);
      const std::size_t r = roles.size();
      if (r >= 2 && roles[r - 1] == S::Role::PhantomR && roles[r - 2] == S::Role::PhantomR)
        return methodTrivialBody(fun, z, S::appE(S::varE(coerceValName()), S::varE(value)));
      if (cons.empty() && opts.emptyCaseBehavior) return methodTrivialBody(fun, z, S::caseE(S::varE(value), {}));
      if (cons.empty()) {
        Exp err = S::appE(S::varE(errorValName()),
                          S::litE(S::stringL(U"Void " + Kern::fromUtf8(operationText(fun)))));
        return methodTrivialBody(fun, z, S::appsE({S::varE(seqValName()), S::varE(value), std::move(err)}));
      }
      LastVarMap vars;
      const std::size_t drop = instTypes.size() > 2 ? instTypes.size() - 2 : 0;
      const Name fg[] = {f, g};
      for (std::size_t i = drop, j = 0; i < instTypes.size() && j < 2; ++i, ++j)
        vars.emplace(varTToName(instTypes[i]), fg[j]);
      std::vector<Match> alts;
      for (const auto& c : cons) alts.push_back(makeConstructorMatch(q, fun, z, vars, c));
      return S::caseE(S::varE(value), std::move(alts));
    };

    std::vector<Exp> app{S::varE(constFunction(fun)), inspection()};
    for (const Name& p : params) app.push_back(S::varE(p));
    std::vector<S::Pat> ps;
    for (const Name& p : params) ps.push_back(S::varP(p));
    return S::lamE(std::move(ps), S::appsE(std::move(app)));
  });
}

}  // namespace Data::Bifunctor::TH
