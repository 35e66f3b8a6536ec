#include <Data/Bifunctor/TH/Internal.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>
#include <Kern/Unicode.hpp>

namespace Data::Bifunctor::TH::Internal {

namespace D = Language::Lumen::TH::Datatype;

namespace {
Name value(const char* pkg, const char* mod, const char* occ) { return S::mkNameG_v(pkg, mod, occ); }
Name data(const char* mod, const char* occ) { return S::mkNameG_d("base", mod, occ); }
Name tycon(const char* mod, const char* occ) { return S::mkNameG_tc("base", mod, occ); }
}  // namespace

#define DYADIC_NAME(fn, make)                  \
  const Name& fn() {                           \
    static constinit Kern::Once<const Name> n; \
    return n.get([] { return make; });         \
  }
DYADIC_NAME(bimapConstValName, value(dyadicPackage, "Data.Bifunctor.TH.Internal", "bimapConst"))
DYADIC_NAME(bifoldrConstValName, value(dyadicPackage, "Data.Bifunctor.TH.Internal", "bifoldrConst"))
DYADIC_NAME(bifoldMapConstValName, value(dyadicPackage, "Data.Bifunctor.TH.Internal", "bifoldMapConst"))
DYADIC_NAME(bitraverseConstValName, value(dyadicPackage, "Data.Bifunctor.TH.Internal", "bitraverseConst"))
DYADIC_NAME(coerceValName, value("kern-prim", "Kern.Prim", "coerce"))
DYADIC_NAME(seqValName, value("kern-prim", "Kern.Prim", "seq"))
DYADIC_NAME(composeValName, value("base", "Kern.Base", "."))
DYADIC_NAME(idValName, value("base", "Kern.Base", "id"))
DYADIC_NAME(flipValName, value("base", "Kern.Base", "flip"))
DYADIC_NAME(fmapValName, value("base", "Kern.Base", "fmap"))
DYADIC_NAME(pureValName, value("base", "Kern.Base", "pure"))
DYADIC_NAME(apValName, value("base", "Kern.Base", "<*>"))
DYADIC_NAME(liftA2ValName, value("base", "Kern.Base", "liftA2"))
DYADIC_NAME(mappendValName, value("base", "Kern.Base", "mappend"))
DYADIC_NAME(memptyValName, value("base", "Kern.Base", "mempty"))
DYADIC_NAME(errorValName, value("base", "Kern.Err", "error"))
DYADIC_NAME(foldrValName, value("base", "Data.Foldable", "foldr"))
DYADIC_NAME(foldMapValName, value("base", "Data.Foldable", "foldMap"))
DYADIC_NAME(traverseValName, value("base", "Data.Traversable", "traverse"))
DYADIC_NAME(bimapValName, value("base", "Data.Bifunctor", "bimap"))
DYADIC_NAME(bifoldrValName, value("base", "Data.Bifoldable", "bifoldr"))
DYADIC_NAME(bifoldMapValName, value("base", "Data.Bifoldable", "bifoldMap"))
DYADIC_NAME(bitraverseValName, value("base", "Data.Bitraversable", "bitraverse"))
DYADIC_NAME(appEndoValName, value("base", "Data.Semigroup.Internal", "appEndo"))
DYADIC_NAME(getDualValName, value("base", "Data.Semigroup.Internal", "getDual"))
DYADIC_NAME(unwrapMonadValName, value("base", "Control.Applicative", "unwrapMonad"))
DYADIC_NAME(endoDataName, data("Data.Semigroup.Internal", "Endo"))
DYADIC_NAME(dualDataName, data("Data.Semigroup.Internal", "Dual"))
DYADIC_NAME(wrapMonadDataName, data("Control.Applicative", "WrapMonad"))
DYADIC_NAME(functorTypeName, tycon("Kern.Base", "Functor"))
DYADIC_NAME(foldableTypeName, tycon("Data.Foldable", "Foldable"))
DYADIC_NAME(traversableTypeName, tycon("Data.Traversable", "Traversable"))
DYADIC_NAME(bifunctorTypeName, tycon("Data.Bifunctor", "Bifunctor"))
DYADIC_NAME(bifoldableTypeName, tycon("Data.Bifoldable", "Bifoldable"))
DYADIC_NAME(bitraversableTypeName, tycon("Data.Bitraversable", "Bitraversable"))
#undef DYADIC_NAME

// ---- kinds -------------------------------------------------------------------

StarKindStatus canRealizeKindStar(const Type& t) {
  if (t.get_if<S::VarT>()) return StarKindStatus::KindStar();
  if (const auto* s = t.get_if<S::SigT>()) {
    if (s->kind.get_if<S::StarT>()) return StarKindStatus::KindStar();
    if (const auto* k = s->kind.get_if<S::VarT>()) return StarKindStatus::IsKindVar(k->name);
  }
  return StarKindStatus::NotKindStar();
}

std::optional<Name> starKindStatusToName(const StarKindStatus& s) { return s.kindVar(); }

std::vector<Name> catKindVarNames(const std::vector<StarKindStatus>& ss) {
  std::vector<Name> out;
  for (const auto& s : ss)
    if (auto n = starKindStatusToName(s)) out.push_back(*n);
  return out;
}

bool hasKindStar(const Type& t) {
  if (t.get_if<S::VarT>()) return true;
  const auto* s = t.get_if<S::SigT>();
  return s && s->kind.get_if<S::StarT>();
}

bool isStarOrVar(const Kind& k) { return k.get_if<S::StarT>() || k.get_if<S::VarT>(); }

Kind tyKind(const Type& t) {
  if (const auto* s = t.get_if<S::SigT>()) return s->kind;
  return S::StarT{};
}

std::optional<std::vector<Name>> hasKindVarChain(int n, const Type& t) {
  const std::vector<Kind> parts = uncurryKind(tyKind(t));
  if (n < 0 || parts.size() != static_cast<std::size_t>(n) + 1) return std::nullopt;
  if (!std::all_of(parts.begin(), parts.end(), isStarOrVar)) return std::nullopt;
  return D::freeVariables(parts);
}

// ---- type variables and applications ---------------------------------------------

std::optional<Name> varTToName_maybe(const Type& t) {
  const Type* p = &t;
  while (const auto* s = p->get_if<S::SigT>()) p = &s->type;
  if (const auto* v = p->get_if<S::VarT>()) return v->name;
  return std::nullopt;
}

Name varTToName(const Type& t) {
  if (auto n = varTToName_maybe(t)) return *n;
  const Kern::SrcLoc loc{dyadicPackage, "Data.Bifunctor.TH.Internal", "src/Data/Bifunctor/TH/Internal", __LINE__, 35,
                         __LINE__, 40};
  throw Kern::ErrorCall("Not a type variable!", Kern::CallStack{Kern::CallSite{"error", loc}});
}

bool isTyVar(const Type& t) { return varTToName_maybe(t).has_value(); }

Type unSigT(const Type& t) {
  if (const auto* s = t.get_if<S::SigT>()) return s->type;
  return t;
}

Type applyTy(Type t, const std::vector<Type>& args) {
  for (const Type& a : args) t = S::AppT{std::move(t), a};
  return t;
}

Type applyTyCon(const Name& n, const std::vector<Type>& args) { return applyTy(S::ConT{n}, args); }

Type applyClass(const Name& cls, const Name& var) { return S::AppT{S::ConT{cls}, S::VarT{var}}; }

std::pair<Type, std::vector<Type>> unapplyTy(const Type& t) {
  Type head = t;
  std::vector<Type> rev;  // arguments, last first
  const Type* p = &t;
  for (;;) {
    if (const auto* a = p->get_if<S::AppT>()) {
      rev.push_back(a->arg);
      head = a->fun;
      p = &a->fun;
    } else if (const auto* s = p->get_if<S::SigT>()) {
      p = &s->type;
    } else if (const auto* q = p->get_if<S::ParensT>()) {
      p = &q->type;
    } else if (const auto* i = p->get_if<S::InfixT>()) {
      rev.push_back(i->right);
      rev.push_back(i->left);
      head = S::ConT{i->op};
      break;
    } else if (const auto* u = p->get_if<S::UInfixT>()) {
      rev.push_back(u->right);
      rev.push_back(u->left);
      head = S::ConT{u->op};
      break;
    } else {
      break;
    }
  }
  return {head, std::vector<Type>(rev.rbegin(), rev.rend())};
}

std::pair<Cxt, std::vector<Type>> uncurryTy(const Type& t) {
  Cxt ctx;
  std::vector<Type> parts;
  const Type* p = &t;
  for (;;) {
    if (const auto* a = p->get_if<S::AppT>()) {
      if (const auto* f = a->fun.get_if<S::AppT>(); f && f->fun.get_if<S::ArrowT>()) {
        parts.push_back(f->arg);
        p = &a->arg;
        continue;
      }
    } else if (const auto* s = p->get_if<S::SigT>()) {
      p = &s->type;
      continue;
    } else if (const auto* fa = p->get_if<S::ForallT>()) {
      ctx.insert(ctx.end(), fa->context.begin(), fa->context.end());
      p = &fa->body;
      continue;
    }
    parts.push_back(*p);
    return {std::move(ctx), std::move(parts)};
  }
}

std::vector<Kind> uncurryKind(const Kind& k) { return uncurryTy(k).second; }

Type applySubstitutionKind(const std::map<Name, Kind>& s, const Type& t) { return D::applySubstitution(s, t); }

Type substNameWithKind(const Name& n, const Kind& k, const Type& t) { return applySubstitutionKind({{n, k}}, t); }

Type substNamesWithKindStar(const std::vector<Name>& ns, const Type& t) {
  Type r = t;
  for (auto it = ns.rbegin(); it != ns.rend(); ++it) r = substNameWithKind(*it, S::StarT{}, r);
  return r;
}

bool mentionsName(const Type& t, const std::vector<Name>& ns) {
  if (const auto* v = t.get_if<S::VarT>()) return std::find(ns.begin(), ns.end(), v->name) != ns.end();
  if (const auto* a = t.get_if<S::AppT>()) return mentionsName(a->fun, ns) || mentionsName(a->arg, ns);
  if (const auto* s = t.get_if<S::SigT>()) return mentionsName(s->type, ns) || mentionsName(s->kind, ns);
  return false;
}

bool canEtaReduce(const std::vector<Type>& remaining, const std::vector<Type>& dropped) {
  if (!std::all_of(dropped.begin(), dropped.end(), isTyVar)) return false;
  std::vector<Name> names;
  for (const Type& d : dropped) names.push_back(varTToName(d));
  if (!allDistinct(names)) return false;
  return std::none_of(remaining.begin(), remaining.end(), [&](const Type& r) { return mentionsName(r, names); });
}

// ---- in the declaration context ----------------------------------------------------

Q<std::vector<Name>> newNameList(Kern::String prefix, int n) {
  return Q<std::vector<Name>>([prefix = std::move(prefix), n](Quasi& q) {
    std::vector<Name> out;
    for (int i = 1; i <= n; ++i) out.push_back(q.qNewName(prefix + Kern::fromUtf8(std::to_string(i))));
    return out;
  });
}

Q<bool> isInTypeFamilyApp(std::vector<Name> names, Type fun, std::vector<Type> args) {
  return Q<bool>([names = std::move(names), fun = std::move(fun), args = std::move(args)](Quasi& q) {
    const auto* c = fun.get_if<S::ConT>();
    if (!c) return false;
    const S::Info info = q.qReify(c->name);
    const auto* fam = std::get_if<S::FamilyI>(&info);
    if (!fam) return false;
    const auto* open = fam->dec.get_if<S::OpenTypeFamilyD>();
    if (!open) return false;
    const std::size_t m = std::min(open->binders.size(), args.size());
    const std::vector<Name> fvs = D::freeVariables(std::vector<Type>(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(m)));
    return std::any_of(names.begin(), names.end(),
                       [&](const Name& n) { return std::find(fvs.begin(), fvs.end(), n) != fvs.end(); });
  });
}

}  // namespace Data::Bifunctor::TH::Internal
