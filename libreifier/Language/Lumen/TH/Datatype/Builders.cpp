/*
 * Builds declarations and constraints as syntax trees, and takes constraints apart again. The
 * declaration builders that take Q inputs do nothing when called: they copy their arguments into a
 * computation that runs those inputs, in a fixed order, against the Quasi it is given. The
 * constraint helpers are plain functions over AppT spines, and both recognisers compare names
 * against one shared equality name.
 */
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Internal.hpp>
#include <Kern/Once.hpp>

namespace Language::Lumen::TH::Datatype {

namespace S = Syntax;

namespace Internal {
// The name is made inside get, on demand; constinit guarantees that the holder itself needs no
// run-time initialisation.
const S::Name& eqTypeName() {
  static constinit Kern::Once<const S::Name> n;
  return n.get([] { return S::mkNameG_tc("kern-prim", "Kern.Types", "~"); });
}
const S::Name& starKindName() {
  static constinit Kern::Once<const S::Name> n;
  return n.get([] { return S::mkNameG_tc("kern-prim", "Kern.Prim", "*"); });
}
}  // namespace Internal

namespace {
std::vector<S::DerivClause> derivClauses(const std::vector<Name>& derived) {
  // An empty list gives no clause at all, which differs from one clause with an empty list of
  // classes.
  if (derived.empty()) return {};
  Cxt preds;
  for (const Name& n : derived) preds.push_back(S::ConT{n});
  return {S::DerivClause{std::nullopt, std::move(preds)}};
}
}  // namespace

Q<S::Dec> dataDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, std::vector<Q<S::Con>> cons,
                      std::vector<Name> derived) {
  // The captures are copies and the lambda only reads them, so running the result again runs the
  // context and constructors again.
  return Q<S::Dec>([=](Quasi& q) {
    // The context runs before the constructors, and those in list order, so effects on q, such as
    // fresh names, happen in that order.
    Cxt ctx = context.run(q);
    std::vector<S::Con> cs;
    for (const auto& c : cons) cs.push_back(c.run(q));
    return S::Dec(S::DataD{std::move(ctx), name, binders, std::nullopt, std::move(cs), derivClauses(derived)});
  });
}

Q<S::Dec> newtypeDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, Q<S::Con> con,
                         std::vector<Name> derived) {
  return Q<S::Dec>([=](Quasi& q) {
    Cxt ctx = context.run(q);
    S::Con c = con.run(q);
    return S::Dec(S::NewtypeD{std::move(ctx), name, binders, std::nullopt, std::move(c), derivClauses(derived)});
  });
}

Q<S::Dec> tySynInstDCompat(Name family, std::optional<std::vector<Q<TyVarBndrUnit>>> binders,
                           std::vector<Q<Type>> patterns, Q<Type> rhs) {
  return Q<S::Dec>([=](Quasi& q) {
    std::optional<std::vector<TyVarBndrUnit>> bs;
    // An absent binder list stays absent, while a present but empty one becomes an empty list; the
    // two are different equations.
    if (binders) {
      bs.emplace();
      for (const auto& b : *binders) bs->push_back(b.run(q));
    }
    Type lhs = S::ConT{family};
    // Folds to the left: family F with patterns a and b becomes AppT(AppT(F, a), b).
    for (const auto& p : patterns) lhs = S::AppT{std::move(lhs), p.run(q)};
    Type r = rhs.run(q);
    return S::Dec(S::TySynInstD{S::TySynEqn{std::move(bs), std::move(lhs), std::move(r)}});
  });
}

std::optional<Q<S::Dec>> pragLineDCompat(int line, Kern::String file) {
  // The optional always holds a value here.
  return S::pureQ(S::Dec(S::PragmaD{S::LineP{line, std::move(file)}}));
}

Type arrowKCompat(Type a, Type b) { return S::arrowTo(std::move(a), std::move(b)); }
Type equalPred(Type a, Type b) { return S::AppT{S::AppT{S::EqualityT{}, std::move(a)}, std::move(b)}; }
Type classPred(Name cls, const std::vector<Type>& args) {
  Type t = S::ConT{std::move(cls)};
  for (const Type& a : args) t = S::AppT{std::move(t), a};
  return t;
}

std::optional<std::pair<Type, Type>> asEqualPred(const Type& p) {
  const auto* outer = p.get_if<S::AppT>();
  if (!outer) return std::nullopt;
  const auto* inner = outer->fun.get_if<S::AppT>();
  if (!inner) return std::nullopt;
  const auto* con = inner->fun.get_if<S::ConT>();
  // For a ~ b the tree is AppT(AppT(~, a), b), so the inner node carries the left side and the
  // outer node the right.
  if (inner->fun.get_if<S::EqualityT>() || (con && con->name == Internal::eqTypeName()))
    return std::pair{inner->arg, outer->arg};
  return std::nullopt;
}

std::optional<std::pair<Name, std::vector<Type>>> asClassPred(const Type& p) {
  auto [head, args] = splitTypeApplication(p);
  const auto* con = head.get_if<S::ConT>();
  // An equality headed by EqualityT already fails the ConT test; this name check turns away the
  // ConT spelling too.
  if (!con || con->name == Internal::eqTypeName()) return std::nullopt;
  return std::pair{con->name, filterTANormals(args)};
}

}  // namespace Language::Lumen::TH::Datatype
