/*
 * Carries out capture-avoiding substitution on type syntax trees and computes the free variables
 * it depends on. Substituting under a quantifier walks the binders left to right, dropping the
 * keys they shadow and renaming binders that would capture a name in an inserted type; the
 * substitution left by that walk is then applied to the quantifier's scope. Free names come out in
 * order of first occurrence and without duplicates, and generated quantifiers build on that order.
 * Kind signatures written on variables are gathered separately, so that a quantifier can place a
 * kind's variables ahead of the variables that have that kind.
 */
#include <algorithm>
#include <set>

#include <Language/Lumen/TH/Datatype.hpp>

namespace Language::Lumen::TH::Datatype {

namespace S = Syntax;

namespace {

bool contains(const std::vector<Name>& xs, const Name& n) { return std::find(xs.begin(), xs.end(), n) != xs.end(); }

// xs followed by the names of ys not yet in it.
void unionInto(std::vector<Name>& xs, const std::vector<Name>& ys) {
  for (const Name& y : ys)
    if (!contains(xs, y)) xs.push_back(y);
}

// Erases at most one entry per binder, which is enough because the lists passed in are built with
// unionInto and hold no name twice.
template <class Flag>
void minusBinders(std::vector<Name>& xs, const std::vector<S::TyVarBndr<Flag>>& bs) {
  for (const auto& b : bs) {
    auto it = std::find(xs.begin(), xs.end(), b.name);
    if (it != xs.end()) xs.erase(it);
  }
}

// A binder's own name can be in the result when another binder's kind mentions it, so callers that
// want free names remove the binders afterwards.
template <class Flag>
std::vector<Name> kindVariables(const std::vector<S::TyVarBndr<Flag>>& bs) {
  std::vector<Name> out;
  for (const auto& b : bs) unionInto(out, freeVariables(tvKind(b)));
  return out;
}

// The free variables of every type the substitution inserts.
std::vector<Name> rangeVariables(const Substitution& s) {
  std::vector<Name> out;
  for (const auto& [k, v] : s) unionInto(out, freeVariables(v));
  return out;
}

// Every name a renamed binder must not take: the free names of the scope
// (binders not removed) and the binders' own names.
template <class Flag>
std::vector<Name> scopeNames(const std::vector<S::TyVarBndr<Flag>>& bs, const std::vector<Type>& scope) {
  std::vector<Name> out = kindVariables(bs);
  unionInto(out, freeVariables(scope));
  for (const auto& b : bs)
    if (!contains(out, b.name)) out.push_back(b.name);
  return out;
}

// Puts an f in front of the name until it clashes with neither list. The starting name is exempt
// from the scope test because scopeNames lists the binders themselves, n included. With n = x, a
// range of {x} and a scope of {x, fx}, the loop passes over fx, which the scope holds, and returns
// ffx.
Name freshAgainst(const Name& n, const std::vector<Name>& range, const std::vector<Name>& scope) {
  Name c = n;
  while (contains(range, c) || (!(c == n) && contains(scope, c))) {
    Kern::String text = U"f";
    text += S::nameBase(c);
    c = S::mkName(Kern::StringView(text));
  }
  return c;
}

// Substitutes the binders left to right; c ends as the substitution for the
// binders' scope.
template <class Flag>
std::vector<S::TyVarBndr<Flag>> binderWalk(Substitution& c, const std::vector<S::TyVarBndr<Flag>>& bs,
                                           const std::vector<Type>& scope) {
  std::vector<S::TyVarBndr<Flag>> out;
  out.reserve(bs.size());
  // Collecting these names walks the whole scope, so it waits for the first clash and is then
  // reused for the remaining binders.
  std::optional<std::vector<Name>> avoid;
  for (const auto& b : bs) {
    std::optional<Type> k;
    // The kind is rewritten before this binder's key is erased: the binder is not in scope in its
    // own kind, while renames of earlier binders already apply there.
    if (b.kind) k = applySubstitution(c, *b.kind);
    // A binder that shadows a key still must not capture the other keys' types.
    c.erase(b.name);
    // Recomputed for each binder, because the erase above and earlier renames change what c
    // inserts.
    std::vector<Name> range = rangeVariables(c);
    if (!contains(range, b.name)) {
      out.push_back({b.name, b.flag, std::move(k)});
      continue;
    }
    if (!avoid) avoid = scopeNames(bs, scope);
    Name fresh = freshAgainst(b.name, range, *avoid);
    // Reserved so that a later binder in need of a new name cannot be given the same one.
    avoid->push_back(fresh);
    // From here on the old name leads to the new one in later kinds and in the scope. For {a := b}
    // applied to forall b. a b, the binder b clashes with the inserted b and becomes fb, c ends as
    // {a := b, b := fb}, and the body becomes b fb.
    c.insert_or_assign(b.name, Type(S::VarT{fresh}));
    out.push_back({std::move(fresh), b.flag, std::move(k)});
  }
  return out;
}

template <class Node>
Type infixAgain(const Substitution& s, const Node& n) {
  return Node{applySubstitution(s, n.left), n.op, applySubstitution(s, n.right)};
}

// ---- kinds before their users ----------------------------------------------

using Sigs = std::map<Name, Type>;

// An existing key is left alone by emplace, so on a conflict the signature already in the target
// wins.
void unionLeft(Sigs& into, const Sigs& from) {
  for (const auto& [k, v] : from) into.emplace(k, v);
}

// Finds the kinds written directly on variables, as in (a :: k), which gives a the kind k. Between
// siblings the one visited first wins, which for a forall means its context before its body.
Sigs kindSigs(const Type& t) {
  const S::Nesting level("Language.Lumen.TH.Datatype.freeVariablesWellScoped");
  Sigs out;
  if (const auto* f = t.get_if<S::ForallT>()) {
    for (const auto& c : f->context) unionLeft(out, kindSigs(c));
    unionLeft(out, kindSigs(f->body));
    // Erased only after context and body are merged, since a signature on a bound variable says
    // nothing about a free variable of the same name.
    for (const auto& b : f->binders) out.erase(b.name);
  } else if (const auto* f = t.get_if<S::ForallVisT>()) {
    out = kindSigs(f->body);
    for (const auto& b : f->binders) out.erase(b.name);
  } else if (const auto* a = t.get_if<S::AppT>()) {
    out = kindSigs(a->fun);
    unionLeft(out, kindSigs(a->arg));
  } else if (const auto* a = t.get_if<S::AppKindT>()) {
    out = kindSigs(a->type);
    unionLeft(out, kindSigs(a->kind));
  } else if (const auto* sg = t.get_if<S::SigT>()) {
    if (const auto* v = sg->type.get_if<S::VarT>()) {
      out = kindSigs(sg->kind);
      // Overwrites, unlike the merges, so a signature for the same variable inside its own kind
      // gives way to this outer one.
      out.insert_or_assign(v->name, sg->kind);
    } else {
      out = kindSigs(sg->type);
      unionLeft(out, kindSigs(sg->kind));
    }
  } else if (const auto* p = t.get_if<S::ImplicitParamT>()) {
    out = kindSigs(p->type);
  }
  return out;
}

}  // namespace

Type applySubstitution(const Substitution& s, const Type& t) {
  if (s.empty()) return t;
  const S::Nesting level("Language.Lumen.TH.Datatype.applySubstitution");
  return std::visit(
      [&](const auto& n) -> Type {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, S::VarT>) {
          // An inserted type is not substituted again, so all keys act at once: {a := b, b := a}
          // turns a b into b a.
          auto it = s.find(n.name);
          return it == s.end() ? t : it->second;
        } else if constexpr (std::is_same_v<N, S::AppT>) {
          return S::AppT{applySubstitution(s, n.fun), applySubstitution(s, n.arg)};
        } else if constexpr (std::is_same_v<N, S::AppKindT>) {
          return S::AppKindT{applySubstitution(s, n.type), applySubstitution(s, n.kind)};
        } else if constexpr (std::is_same_v<N, S::SigT>) {
          return S::SigT{applySubstitution(s, n.type), applySubstitution(s, n.kind)};
        } else if constexpr (std::is_same_v<N, S::InfixT> || std::is_same_v<N, S::UInfixT> ||
                             std::is_same_v<N, S::PromotedInfixT> || std::is_same_v<N, S::PromotedUInfixT>) {
          return infixAgain(s, n);
        } else if constexpr (std::is_same_v<N, S::ParensT>) {
          return S::ParensT{applySubstitution(s, n.type)};
        } else if constexpr (std::is_same_v<N, S::ImplicitParamT>) {
          return S::ImplicitParamT{n.name, applySubstitution(s, n.type)};
        } else if constexpr (std::is_same_v<N, S::ForallT>) {
          // Shadowing and renames hold only inside this quantifier, so they are made on a copy and
          // s stays intact for the sibling nodes.
          Substitution c = s;
          // The context lies in the binders' scope too, so a fresh name has to avoid its names as
          // well as those of the body.
          std::vector<Type> scope = n.context;
          scope.push_back(n.body);
          auto bs = binderWalk(c, n.binders, scope);
          return S::ForallT{std::move(bs), applySubstitution(c, n.context), applySubstitution(c, n.body)};
        } else if constexpr (std::is_same_v<N, S::ForallVisT>) {
          Substitution c = s;
          auto bs = binderWalk(c, n.binders, {n.body});
          return S::ForallVisT{std::move(bs), applySubstitution(c, n.body)};
        } else {
          return t;
        }
      },
      t.node());
}

ConstructorInfo applySubstitution(const Substitution& s, const ConstructorInfo& c) {
  // All the constructor's variables are dropped as keys up front, so, unlike in binderWalk, even
  // an early binder's kind sees no outer replacement for a name that a later one binds.
  Substitution inner = s;
  for (const auto& v : c.constructorVars) inner.erase(v.name);
  ConstructorInfo out = c;
  if (inner.empty()) return out;
  // One computation serves the whole loop. Later additions to inner insert only fresh names, and
  // since avoid holds all the binder names, a fresh name cannot equal a binder still to come.
  std::vector<Name> range = rangeVariables(inner);
  std::optional<std::vector<Name>> avoid;
  out.constructorVars.clear();
  for (const auto& v : c.constructorVars) {
    std::optional<Type> k;
    if (v.kind) k = applySubstitution(inner, *v.kind);
    if (!contains(range, v.name)) {
      out.constructorVars.push_back({v.name, v.flag, std::move(k)});
      continue;
    }
    if (!avoid) {
      std::vector<Type> scope = c.constructorContext;
      scope.insert(scope.end(), c.constructorFields.begin(), c.constructorFields.end());
      avoid = scopeNames(c.constructorVars, scope);
    }
    Name fresh = freshAgainst(v.name, range, *avoid);
    avoid->push_back(fresh);
    inner.insert_or_assign(v.name, Type(S::VarT{fresh}));
    out.constructorVars.push_back({std::move(fresh), v.flag, std::move(k)});
  }
  // Context and fields wait until after the loop, because only then does inner hold every rename.
  out.constructorContext = applySubstitution(inner, c.constructorContext);
  out.constructorFields = applySubstitution(inner, c.constructorFields);
  return out;
}

std::vector<Name> freeVariables(const Type& t) {
  const S::Nesting level("Language.Lumen.TH.Datatype.freeVariables");
  return std::visit(
      [&](const auto& n) -> std::vector<Name> {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, S::VarT>) {
          return {n.name};
        } else if constexpr (std::is_same_v<N, S::AppT>) {
          auto out = freeVariables(n.fun);
          unionInto(out, freeVariables(n.arg));
          return out;
        } else if constexpr (std::is_same_v<N, S::AppKindT> || std::is_same_v<N, S::SigT>) {
          auto out = freeVariables(n.type);
          unionInto(out, freeVariables(n.kind));
          return out;
        } else if constexpr (std::is_same_v<N, S::InfixT> || std::is_same_v<N, S::UInfixT> ||
                             std::is_same_v<N, S::PromotedInfixT> || std::is_same_v<N, S::PromotedUInfixT>) {
          auto out = freeVariables(n.left);
          unionInto(out, freeVariables(n.right));
          return out;
        } else if constexpr (std::is_same_v<N, S::ParensT> || std::is_same_v<N, S::ImplicitParamT>) {
          return freeVariables(n.type);
        } else if constexpr (std::is_same_v<N, S::ForallT>) {
          auto out = kindVariables(n.binders);
          auto rest = freeVariables(n.context);
          unionInto(rest, freeVariables(n.body));
          unionInto(out, rest);
          // Removing the binders last means that a kind variable counts as bound when it shares a
          // name with any binder of this quantifier, whatever their order.
          minusBinders(out, n.binders);
          return out;
        } else if constexpr (std::is_same_v<N, S::ForallVisT>) {
          auto out = kindVariables(n.binders);
          unionInto(out, freeVariables(n.body));
          minusBinders(out, n.binders);
          return out;
        } else {
          return {};
        }
      },
      t.node());
}

std::vector<Name> freeVariables(const std::vector<Type>& ts) {
  std::vector<Name> out;
  for (const Type& t : ts) unionInto(out, freeVariables(t));
  return out;
}

std::vector<Name> freeVariables(const ConstructorInfo& c) {
  // Mirrors the forall case, with the constructor's variables as binders and its context and
  // fields as their scope.
  std::vector<Name> out = kindVariables(c.constructorVars);
  unionInto(out, freeVariables(c.constructorContext));
  unionInto(out, freeVariables(c.constructorFields));
  minusBinders(out, c.constructorVars);
  return out;
}

std::vector<Name> freeVariables(const std::vector<ConstructorInfo>& cs) {
  std::vector<Name> out;
  for (const auto& c : cs) unionInto(out, freeVariables(c));
  return out;
}

Substitution combineSubstitutions(const Substitution& s1, const Substitution& s2) {
  Substitution out;
  // The result acts like s1 followed by s2. Values of s1 are rewritten by s2 and, entering first,
  // win a shared key: s1 = {a := b} and s2 = {a := c, b := d} give {a := d, b := d}.
  for (const auto& [k, v] : s1) out.emplace(k, applySubstitution(s2, v));
  for (const auto& [k, v] : s2) out.emplace(k, v);
  return out;
}

Q<Type> freshenFreeVariables(Type t) {
  return Q<Type>([t = std::move(t)](Quasi& q) {
    // New names are requested in the set's order, not in order of occurrence, and once per
    // distinct name, so repeated uses of a variable still agree afterwards.
    std::set<Name> names;
    for (const Name& n : freeVariables(t)) names.insert(n);
    Substitution s;
    for (const Name& n : names) s.emplace(n, Type(S::VarT{q.qNewName(S::nameBase(n))}));
    return applySubstitution(s, t);
  });
}

std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& ts) {
  std::vector<Name> vars = freeVariables(ts);
  Sigs sigs;
  // The first type in ts that gives a variable a signature decides its kind.
  for (const Type& t : ts) unionLeft(sigs, kindSigs(t));
  auto kindVars = [&](const Name& n) {
    auto it = sigs.find(n);
    return it == sigs.end() ? std::vector<Name>{} : freeVariables(it->second);
  };
  // A name goes before the first placed name whose kind (or an earlier
  // placed name's kind) mentions it; placed names never move otherwise.
  std::vector<Name> placed;
  // For the single type (a :: k), vars is [a, k]. First a is placed, then k is found in a's kind
  // and goes in at index 0, which gives k followed by (a :: k).
  for (const Name& v : vars) {
    std::vector<Name> seen;
    std::size_t at = placed.size();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      unionInto(seen, kindVars(placed[i]));
      if (contains(seen, v)) {
        at = i;
        break;
      }
    }
    placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at), v);
  }
  std::vector<TyVarBndrUnit> out;
  out.reserve(placed.size());
  for (const Name& n : placed) {
    auto it = sigs.find(n);
    if (it == sigs.end())
      out.push_back(S::PlainTV(n, Unit{}));
    else
      out.push_back(S::KindedTV(n, Unit{}, it->second));
  }
  return out;
}

Type quantifyType(const Type& t) {
  std::vector<S::TyVarBndr<S::Specificity>> bs;
  for (const auto& b : freeVariablesWellScoped({t})) bs.push_back(specifiedBinder(b));
  // A type without free variables is returned as it is and gains no empty forall.
  if (bs.empty()) return t;
  if (const auto* f = t.get_if<S::ForallT>()) {
    // An outer forall is extended, not nested: forall b. a b becomes forall a b. a b. The new
    // binders go first because the existing binders' kinds may mention them, and they cannot
    // repeat an existing binder, since free names exclude those.
    bs.insert(bs.end(), f->binders.begin(), f->binders.end());
    return S::ForallT{std::move(bs), f->context, f->body};
  }
  return S::ForallT{std::move(bs), {}, t};
}

}  // namespace Language::Lumen::TH::Datatype
