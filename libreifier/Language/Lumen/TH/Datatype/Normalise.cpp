/*
 * Reduces the different forms of data declaration, instance and constructor to one DatatypeInfo.
 * Reified information is dispatched by kind of entity to a declaration, which is cut into common
 * parts; its kind is then settled, its variables are put in scope order, and its constructors are
 * walked against those variables. GADT constructors get fresh variables, and matching their result
 * type against the declared arguments yields a renaming plus equality constraints. Names of
 * constructors and record selectors are traced back to their parent type first. The lookups at the
 * end search a finished DatatypeInfo.
 */
#include <algorithm>
#include <set>

#include <Kern/Exception.hpp>
#include <Kern/Unicode.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Ppr.hpp>

namespace Language::Lumen::TH::Datatype {

namespace S = Syntax;

namespace {

Type equality(Type a, Type b) { return S::AppT{S::AppT{S::EqualityT{}, std::move(a)}, std::move(b)}; }

template <class Flag>
std::vector<Type> bindersAsTypes(const std::vector<S::TyVarBndr<Flag>>& bs) {
  std::vector<Type> out;
  for (const auto& b : bs) out.push_back(S::bndrAsType(b));
  return out;
}

// Turns a renaming into a substitution of variables for variables, the form applySubstitution
// takes.
Substitution asSubstitution(const std::map<Name, Name>& m) {
  Substitution s;
  for (const auto& [k, v] : m) s.emplace(k, Type(S::VarT{v}));
  return s;
}

// Matches an outer type x with an inner type y. The map goes from inner name to outer name; what a
// renaming cannot express becomes an equality in cs. Pairs not covered below, such as two
// constructors, add nothing, so this does not check that the types agree. Kind signatures on
// either side are looked through.
void mergeOne(const Type& x, const Type& y, std::map<Name, Name>& m, Cxt& cs) {
  const auto* ax = x.get_if<S::AppT>();
  if (ax) {
    if (const auto* ay = y.get_if<S::AppT>()) {
      // The function part goes first, so a variable occurring in both parts takes its name from
      // there.
      mergeOne(ax->fun, ay->fun, m, cs);
      mergeOne(ax->arg, ay->arg, m, cs);
    } else if (const auto* sy = y.get_if<S::SigT>()) {
      mergeOne(x, sy->type, m, cs);
    }
    return;
  }
  if (const auto* sx = x.get_if<S::SigT>()) return mergeOne(sx->type, y, m, cs);
  if (const auto* vx = x.get_if<S::VarT>()) {
    if (const auto* vy = y.get_if<S::VarT>()) {
      if (vy->name == vx->name) return;
      auto it = m.find(vy->name);
      // Already renamed to this very variable, so the repeat adds no information.
      if (it != m.end() && it->second == vx->name) return;
      if (it == m.end()) {
        m.emplace(vy->name, vx->name);
        return;
      }
    }
    // Either y is not a variable or it is already renamed to something else. Matching a with Int
    // gives a ~ Int. Inserting at the front undoes the last-to-first walk of mergeTypeArgs, so
    // constraints from separate arguments end up in argument order.
    cs.insert(cs.begin(), equality(x, y));
    return;
  }
  if (const auto* sy = y.get_if<S::SigT>()) mergeOne(x, sy->type, m, cs);
}

// ---- kind closure ----------------------------------------------------------

using Sigs = std::map<Name, Type>;

// Gathers the kinds that signatures give to variables, including signatures nested inside kinds.
// emplace keeps the first kind found for a name, so a later annotation does not replace it.
void sigsOfType(const Type& t, Sigs& out) {
  if (t.get_if<S::ForallT>() || t.get_if<S::ForallVisT>()) Kern::error("`forall` type used in data family pattern");
  if (const auto* s = t.get_if<S::SigT>()) {
    if (const auto* v = s->type.get_if<S::VarT>()) {
      out.emplace(v->name, s->kind);
    } else {
      sigsOfType(s->type, out);
    }
    sigsOfType(s->kind, out);
  } else if (const auto* a = t.get_if<S::AppT>()) {
    sigsOfType(a->fun, out);
    sigsOfType(a->arg, out);
  }
}

// Computed only when a variable map asks for them: a forall in a kind is
// an error only then.
class BinderSigs {
 public:
  // Keeps a reference, so the binder vector must outlive this object and stay unchanged once get
  // has cached its result.
  explicit BinderSigs(const std::vector<TyVarBndrUnit>& bs) : bs_(bs) {}
  const Sigs& get() {
    if (!sigs_) {
      Sigs s;
      for (const auto& b : bs_) {
        // A binder without a kind counts as having the kind of types.
        if (!b.kind) {
          s.emplace(b.name, Type(S::StarT{}));
        } else {
          // The binder's own kind is entered before its kind is searched, and the merge below
          // keeps entries from earlier binders, so the first source of a name wins.
          Sigs one{{b.name, *b.kind}};
          sigsOfType(*b.kind, one);
          for (auto& [k, v] : one) s.emplace(k, v);
        }
      }
      sigs_ = std::move(s);
    }
    return *sigs_;
  }

 private:
  const std::vector<TyVarBndrUnit>& bs_;
  std::optional<Sigs> sigs_;
};

// Once a constructor variable is identified with a datatype variable, their kinds must agree as
// well. This merges the kinds of the mapped pairs, which may map further kind variables, and
// recurses on those until a round maps none. If a1 :: k1 is mapped to a :: k, the first round adds
// k1 to k. Existing entries in m are kept, and constraints already in cs are not repeated.
void closeKinds(BinderSigs& d, BinderSigs& r, std::map<Name, Name>& m, Cxt& cs) {
  std::vector<Type> outer, inner;
  for (const auto& [dn, rn] : m) {
    // Fetched inside the loop on purpose: with an empty map neither side is computed, so a forall
    // in a kind raises no error.
    const Sigs& ds = d.get();
    const Sigs& rs = r.get();
    auto di = ds.find(dn);
    auto ri = rs.find(rn);
    if (di != ds.end() && ri != rs.end()) {
      outer.push_back(ri->second);
      inner.push_back(di->second);
    }
  }
  auto [m1, c1] = mergeTypeArgs(outer, inner);
  if (!m1.empty()) closeKinds(d, r, m1, c1);
  for (const auto& [k, v] : m1) m.emplace(k, v);
  for (const Type& c : c1)
    if (std::find(cs.begin(), cs.end(), c) == cs.end()) cs.push_back(c);
}

// Builds from the right, so fields [a, b] with result T give a -> (b -> T); no fields give the
// result itself.
Type curried(const std::vector<Type>& fields, Type result) {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) result = S::arrowTo(*it, std::move(result));
  return result;
}

// What has been collected from the foralls around a constructor on the way down; quantified
// records that at least one was crossed, even if it bound nothing.
struct Walk {
  std::vector<TyVarBndrUnit> binders;
  Cxt context;
  bool quantified = false;
};

// Rewrites a GADT signature in terms of the datatype's own variables. For a type T with variable
// a, MkT :: b -> c -> T b first gets fresh b1 and c1; matching a with b1 renames b1 to a, so the
// fields become [a, c1] and c1 stays as the constructor's own variable. MkI :: Int -> T Int
// renames nothing and gains the constraint a ~ Int.
std::vector<ConstructorInfo> gadt(Quasi& q, const Name& typeName, const std::vector<TyVarBndrUnit>& vars,
                                  const std::vector<Type>& instTypes, const Kind& returnKind, const Walk& w,
                                  const std::vector<Name>& names, const std::vector<Type>& fields,
                                  const std::vector<FieldStrictness>& stricts, const Type& result,
                                  const std::optional<ConstructorVariant>& recordVariant) {
  std::vector<S::TyVarBndr<S::Specificity>> specified;
  for (const auto& b : w.binders) specified.push_back(specifiedBinder(b));
  // Collects variables that the signature uses without binding, by wrapping all its parts in one
  // forall. They go ahead of the written binders, whose kinds may mention them.
  std::vector<TyVarBndrUnit> all =
      freeVariablesWellScoped({S::ForallT{specified, w.context, curried(fields, result)}});
  all.insert(all.end(), w.binders.begin(), w.binders.end());

  // A set, so a name that is both a binder and used in a kind gets one fresh name. Variables found
  // just in kinds need an entry too, or they would keep their old name.
  std::set<Name> keys;
  for (const auto& b : all) {
    keys.insert(b.name);
    for (const Name& k : freeVariables(tvKind(b))) keys.insert(k);
  }
  std::map<Name, Name> conSubst;
  // Fresh names keep the signature's variables apart from the datatype's. Without them, mergeOne
  // would take an equal name on both sides for a variable already matched.
  for (const Name& k : keys) conSubst.emplace(k, q.qNewName(S::nameBase(k)));
  const Substitution conSubstT = asSubstitution(conSubst);

  std::vector<TyVarBndrUnit> freshTyvars;
  for (const auto& b : all) {
    std::optional<Type> k;
    if (b.kind) k = applySubstitution(conSubstT, *b.kind);
    freshTyvars.push_back({conSubst.at(b.name), Unit{}, std::move(k)});
  }
  const Cxt freshContext = applySubstitution(conSubstT, w.context);
  const std::vector<Type> freshFields = applySubstitution(conSubstT, fields);
  // Synonyms are expanded before the head is inspected, since the result may be written through a
  // synonym for the datatype.
  const Type resultType = resolveTypeSynonyms(applySubstitution(conSubstT, result)).run(q);

  // A signature on the result would hide the application beneath it, so it is peeled off and its
  // kind kept for the merge.
  std::optional<Type> sigKind;
  const Type* split = &resultType;
  if (const auto* s = resultType.get_if<S::SigT>()) {
    split = &s->type;
    sigKind = s->kind;
  }
  auto [head, args] = splitTypeApplication(*split);
  const auto* h = head.get_if<S::ConT>();
  if (!h || !(h->name == typeName)) S::reportFail("normalizeGadtC: Expected type constructor application");
  std::vector<Type> ts = filterTANormals(args);

  std::pair<std::map<Name, Name>, Cxt> merged;
  // The return kind and the signature's kind join as an extra first pair. Merging runs from the
  // last pair back, so the ordinary arguments claim their variables before the kinds do.
  if (sigKind) {
    std::vector<Type> outer{returnKind}, inner{*sigKind};
    outer.insert(outer.end(), instTypes.begin(), instTypes.end());
    inner.insert(inner.end(), ts.begin(), ts.end());
    merged = mergeTypeArgs(outer, inner);
  } else {
    merged = mergeTypeArgs(instTypes, ts);
  }
  auto& [varMap, context1] = merged;
  // Both refer to vectors that live until the end of this function, and closeKinds may fill them
  // during its recursion.
  BinderSigs dSigs(freshTyvars), rSigs(vars);
  closeKinds(dSigs, rSigs, varMap, context1);
  const Substitution subst = asSubstitution(varMap);

  // Variables the merge did not rename remain existential. Their kinds still need the
  // substitution, because they can mention renamed variables.
  std::vector<TyVarBndrUnit> ex;
  for (const auto& b : freshTyvars)
    if (!subst.contains(b.name)) ex.push_back(TyVarBndr::mapTVKind([&](const Type& k) { return applySubstitution(subst, k); }, b));
  // Equalities from the merge come before the constraints the signature wrote. Both need the
  // substitution: with arguments [a, b] matched against [c, c], the merge leaves a ~ c and c
  // renamed to b, which becomes a ~ b here.
  Cxt context2 = applySubstitution(subst, context1);
  for (const Type& c : freshContext) context2.push_back(applySubstitution(subst, c));
  const std::vector<Type> fields2 = applySubstitution(subst, freshFields);

  std::vector<ConstructorInfo> out;
  // One signature may declare several constructors; they share everything but the name and,
  // outside records, the variant, which depends on the name's fixity.
  for (const Name& n : names) {
    ConstructorVariant variant = recordVariant ? *recordVariant : gadtConstructorVariant(fields, n).run(q);
    out.push_back({n, ex, context2, fields2, stricts, std::move(variant)});
  }
  return out;
}

// Unwraps foralls recursively, then builds the result for the constructor inside. The plain forms
// give one entry with the collected binders and context as they are; the GADT forms go through
// gadt, which can give several.
std::vector<ConstructorInfo> walkCon(Quasi& q, const Name& typeName, const std::vector<TyVarBndrUnit>& vars,
                                     const std::vector<Type>& instTypes, const Kind& returnKind, Walk w,
                                     const S::Con& con) {
  // Keeps types and strictness in parallel vectors: entry i of both belongs to field i.
  auto split = [](const auto& fs) {
    std::pair<std::vector<Type>, std::vector<FieldStrictness>> out;
    for (const auto& f : fs) {
      out.first.push_back(f.type);
      out.second.push_back(bangToFieldStrictness(f.bang));
    }
    return out;
  };
  auto fieldNames = [](const std::vector<S::VarBangType>& fs) {
    std::vector<Name> ns;
    for (const auto& f : fs) ns.push_back(f.name);
    return ns;
  };
  if (const auto* f = con.get_if<S::ForallC>()) {
    std::vector<TyVarBndrUnit> bs = TyVarBndr::changeTVFlags(Unit{}, f->binders);
    bs.insert(bs.end(), w.binders.begin(), w.binders.end());
    Cxt ctx = f->context;
    ctx.insert(ctx.end(), w.context.begin(), w.context.end());
    return walkCon(q, typeName, vars, instTypes, returnKind, Walk{std::move(bs), std::move(ctx), true}, f->con);
  }
  if (const auto* c = con.get_if<S::NormalC>()) {
    auto [fields, stricts] = split(c->fields);
    // Under a forall, a constructor such as :*: with two fields and a declared fixity is reported
    // as infix. Without a forall this form is plainly a prefix constructor and no fixity is looked
    // up.
    ConstructorVariant variant = w.quantified ? gadtConstructorVariant(fields, c->name).run(q) : NormalConstructor;
    return {{c->name, w.binders, w.context, fields, stricts, std::move(variant)}};
  }
  if (const auto* c = con.get_if<S::RecC>()) {
    auto [fields, stricts] = split(c->fields);
    return {{c->name, w.binders, w.context, fields, stricts, RecordConstructor(fieldNames(c->fields))}};
  }
  if (const auto* c = con.get_if<S::InfixC>()) {
    auto [fields, stricts] = split(std::vector{c->left, c->right});
    return {{c->name, w.binders, w.context, fields, stricts, InfixConstructor}};
  }
  if (const auto* c = con.get_if<S::GadtC>()) {
    auto [fields, stricts] = split(c->fields);
    return gadt(q, typeName, vars, instTypes, returnKind, w, c->names, fields, stricts, c->result, std::nullopt);
  }
  // The remaining alternative; std::get throws if a new constructor form is added without its own
  // branch above.
  const auto& c = std::get<S::RecGadtC>(con.node());
  auto [fields, stricts] = split(c.fields);
  return gadt(q, typeName, vars, instTypes, returnKind, w, c.names, fields, stricts, c.result,
              RecordConstructor(fieldNames(c.fields)));
}

// ---- declarations ----------------------------------------------------------

struct DecParts {
  Cxt context;
  Name name;
  // For a plain declaration, binders and params describe the same variables. For an instance,
  // params are the arguments of the head, such as Int or [a], and binders are the variables in
  // them.
  std::vector<TyVarBndrUnit> binders;
  std::vector<Type> params;
  std::optional<Kind> kind;
  std::vector<S::Con> cons;
  DatatypeVariant variant;
};

// Used when the declaration gives no kind. Asks for the type's kind and removes the arguments that
// params already cover, leaving the kind of what remains. An empty result means the lookup failed,
// and the caller falls back to the kind of types.
std::optional<Kind> inferDeclaredKind(Quasi& q, const Name& name, const std::vector<Type>& params) {
  std::optional<Type> reified = S::qRecover(q, S::pureQ(std::optional<Type>()),
                                            Q<std::optional<Type>>([&name](Quasi& q2) -> std::optional<Type> {
                                              return q2.qReifyType(name);
                                            }));
  if (!reified) return std::nullopt;
  auto [args, res] = splitFunArgs(resolveTypeSynonyms(*reified).run(q));
  auto [pairs, rest] = filterVisFunArgsUpTo(params, args);
  std::vector<Type> kindSide, decSide;
  // A dependent argument is matched with the parameter itself. An anonymous one has no name, so it
  // contributes just when the parameter carries a signature whose kind can be compared.
  for (const auto& [p, vis] : pairs) {
    if (const auto* dep = std::get_if<VisFADep>(&vis)) {
      kindSide.push_back(S::bndrAsType(dep->binder));
      decSide.push_back(p);
    } else if (const auto* sig = p.get_if<S::SigT>()) {
      kindSide.push_back(std::get<VisFAAnon>(vis).arg);
      decSide.push_back(sig->kind);
    }
  }
  return applySubstitution(asSubstitution(mergeTypeArgs(kindSide, decSide).first), joinFunArgs(rest, res));
}

// Links constructor variables of an instance to the variables bound by its head when the two carry
// different names with the same base. One candidate gives a renaming, none or several a failure.
// Just the constructors are rewritten.
DatatypeInfo repairInstanceVariables(const DatatypeInfo& d) {
  std::vector<Name> bound;
  for (const auto& b : d.datatypeVars) bound.push_back(b.name);
  std::map<Name, std::vector<Name>> candidates;
  for (const Name& u : freeVariables(d.datatypeCons)) {
    if (std::find(bound.begin(), bound.end(), u) != bound.end()) continue;
    // Creates the entry even if no bound name matches, so that the loop below sees the empty list
    // and reports it.
    std::vector<Name>& cs = candidates[u];
    for (const Name& b : bound)
      if (S::nameBase(b) == S::nameBase(u)) cs.push_back(b);
  }
  Substitution s;
  for (const auto& [u, cs] : candidates) {
    if (cs.size() == 1) {
      s.emplace(u, Type(S::VarT{cs[0]}));
      continue;
    }
    S::reportFail(std::string(cs.empty() ? "Impossible" : "Ambiguous") + " free variable: " +
                  Kern::toUtf8(S::showName(u)));
  }
  DatatypeInfo out = d;
  out.datatypeCons = applySubstitution(s, d.datatypeCons);
  return out;
}

// A written kind wins over an inferred one. Arrows left in the kind stand for parameters without a
// name: T a with kind * -> * gets one extra variable, so datatypeInstTypes has two entries and the
// return kind is *.
DatatypeInfo normaliseParts(Quasi& q, bool reified, DecParts p) {
  std::optional<Kind> k = p.kind ? p.kind : inferDeclaredKind(q, p.name, p.params);
  Kind resolved = k ? resolveTypeSynonyms(*k).run(q) : Type(S::StarT{});
  auto [args, res] = splitFunArgs(resolved);
  auto [extras, args2] = bindAnonFunArgs(args).run(q);
  // Binders, kind arguments and result kind are scoped together, so kind variables that just occur
  // there also reach datatypeVars.
  std::vector<Type> scope = bindersAsTypes(p.binders);
  for (const Type& t : funArgsAsTypes(args2)) scope.push_back(t);
  scope.push_back(res);
  DatatypeInfo d{p.context, p.name, freeVariablesWellScoped(scope), p.params, p.variant, res, {}};
  // The extras have to be appended before the constructors are walked, because GADT results are
  // matched against the full argument list.
  for (const Type& t : bindersAsTypes(extras)) d.datatypeInstTypes.push_back(t);
  for (const S::Con& c : p.cons)
    for (auto& ci : walkCon(q, d.datatypeName, d.datatypeVars, d.datatypeInstTypes, res, Walk{}, c))
      d.datatypeCons.push_back(std::move(ci));
  // For reified input, missing kinds are filled in with the kind of types, on binders and on bare
  // variable arguments. Other arguments are left as they are.
  if (reified) {
    for (auto& ci : d.datatypeCons)
      for (auto& b : ci.constructorVars)
        if (!b.kind) b.kind = Type(S::StarT{});
    for (auto& b : d.datatypeVars)
      if (!b.kind) b.kind = Type(S::StarT{});
    for (auto& t : d.datatypeInstTypes)
      if (t.get_if<S::VarT>()) t = S::SigT{t, S::StarT{}};
    if (d.datatypeVariant == DatatypeVariant::DataInstance || d.datatypeVariant == DatatypeVariant::NewtypeInstance)
      return repairInstanceVariables(d);
  }
  return d;
}

template <class Inst>
DecParts instanceParts(const Inst& x, const char* what, std::vector<S::Con> cons, DatatypeVariant variant) {
  auto [head, args] = splitTypeApplication(x.head);
  const auto* f = head.template get_if<S::ConT>();
  if (!f)
    S::reportFail(std::string("Unexpected ") + what + " instance head: " + Kern::toUtf8(Ppr::pprint(x.head)));
  std::vector<Type> params = filterTANormals(args);
  // Explicit binders on the instance are taken as given; otherwise the variables are collected
  // from the arguments.
  std::vector<TyVarBndrUnit> binders = x.binders ? *x.binders : freeVariablesWellScoped(params);
  return {x.context, f->name, std::move(binders), std::move(params), x.kind, std::move(cons), variant};
}

// Maps the five supported declaration forms to DecParts. A newtype becomes a list of one
// constructor, and a type data declaration has an empty context. Any other declaration is a
// reported failure.
DatatypeInfo normaliseDec(Quasi& q, bool reified, const S::Dec& dec) {
  if (const auto* x = dec.get_if<S::DataD>())
    return normaliseParts(q, reified,
                          {x->context, x->name, x->binders, bindersAsTypes(x->binders), x->kind, x->cons,
                           DatatypeVariant::Datatype});
  if (const auto* x = dec.get_if<S::NewtypeD>())
    return normaliseParts(q, reified,
                          {x->context, x->name, x->binders, bindersAsTypes(x->binders), x->kind, {x->con},
                           DatatypeVariant::Newtype});
  if (const auto* x = dec.get_if<S::TypeDataD>())
    return normaliseParts(q, reified,
                          {{}, x->name, x->binders, bindersAsTypes(x->binders), x->kind, x->cons,
                           DatatypeVariant::TypeData});
  if (const auto* x = dec.get_if<S::DataInstD>())
    return normaliseParts(q, reified, instanceParts(*x, "data", x->cons, DatatypeVariant::DataInstance));
  if (const auto* x = dec.get_if<S::NewtypeInstD>())
    return normaliseParts(q, reified, instanceParts(*x, "newtype", {x->con}, DatatypeVariant::NewtypeInstance));
  S::reportFail("normalizeDecFor: DataD or NewtypeD required");
}

// ---- reification -----------------------------------------------------------

// The family's binders (and one per anonymous argument of its kind) give the
// kinds of the instance's bare variable arguments.
S::Dec kindInstanceArguments(Quasi& q, const S::Dec& fam, const S::Dec& inst) {
  // Without a data family declaration there are no kinds to hand over, so the instance is returned
  // unchanged.
  const auto* f = fam.get_if<S::DataFamilyD>();
  if (!f) return inst;
  auto rebuild = [&](const auto& x) -> std::optional<S::Dec> {
    auto [head, args] = splitTypeApplication(x.head);
    std::vector<Type> normals = filterTANormals(args);
    std::vector<TyVarBndrUnit> bs = f->binders;
    auto [famArgs, famRes] =
        splitFunArgs(resolveTypeSynonyms(f->kind ? *f->kind : Type(S::StarT{})).run(q));
    for (auto& b : bindAnonFunArgs(famArgs).run(q).first) bs.push_back(std::move(b));
    Type h = head;
    // Rebuilds the head one argument at a time. For a family binder f :: * -> *, an instance
    // argument g becomes g :: * -> *, while Maybe is kept as written.
    for (std::size_t i = 0; i < std::min(bs.size(), normals.size()); ++i)
      h = S::AppT{std::move(h), normals[i].get_if<S::VarT>() ? Type(S::SigT{normals[i], tvKind(bs[i])}) : normals[i]};
    auto y = x;
    y.head = std::move(h);
    return S::Dec(std::move(y));
  };
  if (const auto* x = inst.get_if<S::NewtypeInstD>()) return *rebuild(*x);
  if (const auto* x = inst.get_if<S::DataInstD>()) return *rebuild(*x);
  return inst;
}

// Normalises the parent p of a constructor or selector. An ordinary type is returned without
// consulting test; for a family, test picks the instance that contains the name.
template <class Test>
DatatypeInfo parentLookup(Quasi& q, const std::string& prefix, Test&& test, const Name& p) {
  S::Info info = q.qReify(p);
  if (const auto* tc = std::get_if<S::TyConI>(&info)) return normaliseDec(q, true, tc->dec);
  if (const auto* fam = std::get_if<S::FamilyI>(&info)) {
    std::vector<DatatypeInfo> ds;
    // All instances are normalised before one is tested, so a failure in an unrelated instance
    // also ends the lookup.
    for (const S::Dec& inst : fam->instances) ds.push_back(normaliseDec(q, true, kindInstanceArguments(q, fam->dec, inst)));
    for (const DatatypeInfo& d : ds)
      if (test(d)) return d;
    S::reportFail("PANIC: " + prefix + " lost the instance");
  }
  S::reportFail("PANIC: " + prefix + " unexpected parent");
}

// Finds the record type from the selector's own type: in forall a. T a -> Int it skips the forall,
// takes the argument T a of the first arrow and looks up T. The test then wants a record
// constructor listing n among its fields, which tells family instances apart.
DatatypeInfo recordSelector(Quasi& q, const Name& n, const Type& t) {
  const Type* cur = &t;
  std::optional<Type> first;
  for (;;) {
    if (const auto* f = cur->get_if<S::ForallT>()) {
      cur = &f->body;
    } else if (const auto* a = cur->get_if<S::AppT>(); a && a->fun.get_if<S::AppT>() &&
                                                       a->fun.get_if<S::AppT>()->fun.get_if<S::ArrowT>()) {
      first = a->fun.get_if<S::AppT>()->arg;
      break;
    } else {
      break;
    }
  }
  auto fail = [&]() -> DatatypeInfo {
    S::reportFail("reifyRecordType: Not a record selector type: " + Kern::toUtf8(S::nameBase(n)) + " :: " +
                  Kern::showUtf8(t));
  };
  if (!first) return fail();
  const Type head = splitTypeApplication(*first).first;
  const auto* c = head.get_if<S::ConT>();
  if (!c) return fail();
  return parentLookup(q, "reifyRecordType", [&](const DatatypeInfo& d) {
    for (const auto& ci : d.datatypeCons) {
      const auto& fs = ci.constructorVariant.fieldNames;
      if (ci.constructorVariant.kind == ConstructorVariant::Kind::RecordConstructor &&
          std::find(fs.begin(), fs.end(), n) != fs.end())
        return true;
    }
    return false;
  }, c->name);
}

DatatypeInfo normaliseInfo(Quasi& q, const std::string& entry, bool reified, const S::Info& info) {
  // Declared to return a DatatypeInfo so that the failing branches fit the visitor's return type.
  auto fail = [&](const char* what) -> DatatypeInfo { S::reportFail(entry + ": " + what); };
  return std::visit(
      [&](const auto& i) -> DatatypeInfo {
        using I = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<I, S::ClassI>) {
          return fail("Class not supported");
        } else if constexpr (std::is_same_v<I, S::TyConI>) {
          return normaliseDec(q, reified, i.dec);
        } else if constexpr (std::is_same_v<I, S::FamilyI>) {
          // A data family by itself has no constructors; naming one of an instance's constructors
          // is what selects the instance.
          return fail(i.dec.template get_if<S::DataFamilyD>() ? "Use a value constructor to reify a data family instance"
                                                             : "Type families not supported");
        } else if constexpr (std::is_same_v<I, S::PrimTyConI>) {
          // A primitive type is treated as a data declaration without binders or constructors. Its
          // parameters then come from the kind inferred in normaliseParts.
          return normaliseDec(q, reified, S::DataD{{}, i.name, {}, std::nullopt, {}, {}});
        } else if constexpr (std::is_same_v<I, S::DataConI>) {
          return parentLookup(q, "reifyParent", [&](const DatatypeInfo& d) {
            return std::any_of(d.datatypeCons.begin(), d.datatypeCons.end(),
                               [&](const ConstructorInfo& c) { return c.constructorName == i.name; });
          }, i.parent);
        } else if constexpr (std::is_same_v<I, S::VarI>) {
          return recordSelector(q, i.name, i.type);
        } else {
          return fail("Expected a type constructor");
        }
      },
      info);
}

}  // namespace

// The casts rely on the enumerators of both pairs of enums having the same numeric values, so the
// enums must change together.
FieldStrictness bangToFieldStrictness(const S::Bang& b) {
  return {static_cast<Unpackedness>(b.unpackedness), static_cast<Strictness>(b.strictness)};
}

// Arguments are paired by position, and any surplus on the longer side is ignored. The walk starts
// at the last pair: [a, b] against [c, c] renames c to b first, then finds c taken and records a ~
// c. An empty list gives an empty result.
std::pair<std::map<Name, Name>, Cxt> mergeTypeArgs(const std::vector<Type>& outer, const std::vector<Type>& inner) {
  std::pair<std::map<Name, Name>, Cxt> st;
  for (std::size_t i = std::min(outer.size(), inner.size()); i-- > 0;) mergeOne(outer[i], inner[i], st.first, st.second);
  return st;
}

Q<ConstructorVariant> gadtConstructorVariant(std::vector<Type> fields, Name name) {
  return Q<ConstructorVariant>([fields = std::move(fields), name = std::move(name)](Quasi& q) {
    // A failed lookup is turned into an empty fixity, which leads to the prefix variant instead of
    // an error.
    std::optional<Fixity> f = S::qRecover(q, S::pureQ(std::optional<Fixity>()),
                                          Q<std::optional<Fixity>>([&name](Quasi& q2) { return q2.qReifyFixity(name); }));
    const Kern::String& base = S::nameBase(name);
    // All conditions are needed: an operator name starting with a colon, exactly two fields, and a
    // fixity that was found. An operator with no fixity is therefore reported as prefix.
    if (!base.empty() && base.front() == U':' && fields.size() == 2 && f) return InfixConstructor;
    return NormalConstructor;
  });
}

// Normalises one constructor against variables and arguments the caller supplies. As with whole
// declarations, reified fills in missing kinds on the constructor's variables.
Q<std::vector<ConstructorInfo>> normalizeConFor(bool reified, Name typeName, std::vector<TyVarBndrUnit> vars,
                                                std::vector<Type> instTypes, Kind returnKind, S::Con con) {
  return Q<std::vector<ConstructorInfo>>([=](Quasi& q) {
    auto out = walkCon(q, typeName, vars, instTypes, returnKind, Walk{}, con);
    if (reified)
      for (auto& ci : out)
        for (auto& b : ci.constructorVars)
          if (!b.kind) b.kind = Type(S::StarT{});
    return out;
  });
}

Q<std::vector<ConstructorInfo>> normalizeCon(Name typeName, std::vector<TyVarBndrUnit> vars,
                                             std::vector<Type> instTypes, Kind returnKind, S::Con con) {
  return normalizeConFor(false, std::move(typeName), std::move(vars), std::move(instTypes), std::move(returnKind),
                         std::move(con));
}

Q<DatatypeInfo> normalizeDecFor(bool reified, S::Dec dec) {
  return Q<DatatypeInfo>([reified, dec = std::move(dec)](Quasi& q) { return normaliseDec(q, reified, dec); });
}
Q<DatatypeInfo> normalizeDec(S::Dec dec) { return normalizeDecFor(false, std::move(dec)); }

Q<DatatypeInfo> normalizeInfoFor(std::string entry, bool reified, S::Info info) {
  return Q<DatatypeInfo>([=](Quasi& q) { return normaliseInfo(q, entry, reified, info); });
}
Q<DatatypeInfo> normalizeInfo(S::Info info) { return normalizeInfoFor("normalizeInfo", false, std::move(info)); }

Q<DatatypeInfo> reifyDatatype(Name n) {
  return Q<DatatypeInfo>([n = std::move(n)](Quasi& q) { return normaliseInfo(q, "reifyDatatype", true, q.qReify(n)); });
}

// Reification runs before the result is returned, but the search is deferred: an unknown
// constructor name raises its error when the lazy value is demanded. The deferred lambda owns its
// copies of n and d.
Q<Kern::Lazy<ConstructorInfo>> reifyConstructor(Name n) {
  return Q<Kern::Lazy<ConstructorInfo>>([n = std::move(n)](Quasi& q) {
    DatatypeInfo d = reifyDatatype(n).run(q);
    return Kern::Lazy<ConstructorInfo>::defer([n, d = std::move(d)] { return lookupByConstructorName(n, d); });
  });
}

Q<Kern::Lazy<ConstructorInfo>> reifyRecord(Name n) {
  return Q<Kern::Lazy<ConstructorInfo>>([n = std::move(n)](Quasi& q) {
    DatatypeInfo d = reifyDatatype(n).run(q);
    return Kern::Lazy<ConstructorInfo>::defer([n, d = std::move(d)] { return lookupByRecordName(n, d); });
  });
}

ConstructorInfo lookupByConstructorName(const Name& n, const DatatypeInfo& d) {
  for (const auto& c : d.datatypeCons)
    if (c.constructorName == n) return c;
  Kern::error("Datatype " + Kern::toUtf8(S::nameBase(d.datatypeName)) + " does not have a constructor named " +
              Kern::toUtf8(S::nameBase(n)));
}

// Several constructors may share a field; the first in declaration order is returned. If both A
// and B have field x, looking up x gives A. No match is an error, as in the lookup above.
ConstructorInfo lookupByRecordName(const Name& n, const DatatypeInfo& d) {
  for (const auto& c : d.datatypeCons) {
    const auto& fs = c.constructorVariant.fieldNames;
    if (c.constructorVariant.kind == ConstructorVariant::Kind::RecordConstructor &&
        std::find(fs.begin(), fs.end(), n) != fs.end())
      return c;
  }
  Kern::error("Datatype " + Kern::toUtf8(S::nameBase(d.datatypeName)) +
              " does not have any constructors with a record selector named " + Kern::toUtf8(S::nameBase(n)));
}

// Applies the type's name to its arguments from left to right, dropping an outer kind signature
// from an argument: [a :: *, Int] gives T a Int. Signatures deeper inside an argument stay.
Type datatypeType(const DatatypeInfo& d) {
  Type t = S::ConT{d.datatypeName};
  for (const Type& a : d.datatypeInstTypes) {
    const auto* s = a.get_if<S::SigT>();
    t = S::AppT{std::move(t), s ? s->type : a};
  }
  return t;
}

}  // namespace Language::Lumen::TH::Datatype
