/*
 * Expands type synonyms inside types, and unifies types by finding a substitution that makes them
 * match. Expansion takes an application apart into head and arguments, looks the head up and,
 * given enough arguments, substitutes them into the synonym's right-hand side and resolves the
 * outcome again. Before that, the right-hand side is searched for a way back to the synonym, and
 * names that pass are remembered for the rest of the run. Unifying a list resolves all its types
 * first, so that a synonym does not hide matching structure.
 */
#include <algorithm>
#include <set>

#include <Kern/Unicode.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/detail/Forall.hpp>

namespace Language::Lumen::TH::Datatype {

namespace S = Syntax;

std::vector<Type> filterTANormals(const std::vector<TypeArg>& args) {
  std::vector<Type> out;
  for (const auto& a : args)
    if (a.kind == TypeArg::Kind::TANormal) out.push_back(a.type);
  return out;
}

// Arguments are met outermost first and reversed at the end: for T a @k b the loop collects b, @k,
// a and returns a, @k, b. Parentheses around the head or around a partial application are dropped.
std::pair<Type, std::vector<TypeArg>> splitTypeApplication(const Type& t) {
  std::vector<TypeArg> args;
  const Type* h = &t;
  for (;;) {
    if (const auto* a = h->get_if<S::AppT>()) {
      args.push_back(TANormal(a->arg));
      h = &a->fun;
    } else if (const auto* k = h->get_if<S::AppKindT>()) {
      args.push_back(TyArg(k->kind));
      h = &k->type;
    } else if (const auto* p = h->get_if<S::ParensT>()) {
      h = &p->type;
    } else {
      break;
    }
  }
  std::reverse(args.begin(), args.end());
  return {*h, std::move(args)};
}

// Undoes splitTypeApplication, apart from the parentheses dropped there.
Type applyTypeArgs(Type head, const std::vector<TypeArg>& args) {
  for (const auto& a : args) {
    if (a.kind == TypeArg::Kind::TANormal)
      head = S::AppT{std::move(head), a.type};
    else
      head = S::AppKindT{std::move(head), a.type};
  }
  return head;
}

namespace {

// The synonyms an expansion has found free of cycles so far.
using Checked = std::set<Name>;

Type resolve(Quasi& q, Checked& ok, const Type& t);

// Resolves ordinary and kind arguments alike but uses the head as given, so a caller whose head
// has parts to expand must resolve them first.
Type argumentCase(Quasi& q, Checked& ok, Type head, const std::vector<TypeArg>& xs) {
  std::vector<TypeArg> resolved;
  for (const auto& a : xs) resolved.push_back({a.kind, resolve(q, ok, a.type)});
  return applyTypeArgs(std::move(head), resolved);
}

// The synonym's declaration, when n names one.
std::optional<S::TySynD> synonym(Quasi& q, const Name& n) {
  // A failed lookup is recovered to an empty result, so a name that cannot be reified counts as no
  // synonym and does not abort the expansion.
  std::optional<S::Info> info = S::qRecover(q, S::pureQ(std::optional<S::Info>()),
                                            Q<std::optional<S::Info>>([&n](Quasi& q2) -> std::optional<S::Info> {
                                              return q2.qReify(n);
                                            }));
  if (!info) return std::nullopt;
  if (const auto* tc = std::get_if<S::TyConI>(&*info))
    if (const auto* d = tc->dec.get_if<S::TySynD>()) return *d;
  return std::nullopt;
}

// The names a type's constructors and operators use (an explicit stack:
// declarations may be deep too).
void namesIn(const Type& t, std::vector<Name>& out) {
  // A name may land in out more than once and in no particular order; checkAcyclic copes with that
  // through its seen set.
  std::vector<const Type*> todo{&t};
  auto push = [&todo](const Type& x) { todo.push_back(&x); };
  while (!todo.empty()) {
    const Type& x = *todo.back();
    todo.pop_back();
    std::visit(
        [&](const auto& n) {
          using N = std::decay_t<decltype(n)>;
          if constexpr (std::is_same_v<N, S::ConT>) {
            out.push_back(n.name);
          } else if constexpr (std::is_same_v<N, S::AppT>) {
            push(n.fun);
            push(n.arg);
          } else if constexpr (std::is_same_v<N, S::AppKindT> || std::is_same_v<N, S::SigT>) {
            push(n.type);
            push(n.kind);
          } else if constexpr (std::is_same_v<N, S::InfixT> || std::is_same_v<N, S::UInfixT> ||
                               std::is_same_v<N, S::PromotedInfixT> || std::is_same_v<N, S::PromotedUInfixT>) {
            // A promoted operator is a data constructor, never a synonym.
            if constexpr (std::is_same_v<N, S::InfixT> || std::is_same_v<N, S::UInfixT>) out.push_back(n.op);
            push(n.left);
            push(n.right);
          } else if constexpr (std::is_same_v<N, S::ParensT> || std::is_same_v<N, S::ImplicitParamT>) {
            push(n.type);
          } else if constexpr (std::is_same_v<N, S::ForallT> || std::is_same_v<N, S::ForallVisT>) {
            for (const auto& b : n.binders)
              if (b.kind) push(*b.kind);
            if constexpr (std::is_same_v<N, S::ForallT>)
              for (const auto& c : n.context) push(c);
            push(n.body);
          }
        },
        x.node());
  }
}

// Refuses a synonym whose right-hand side leads back to it, directly or
// through other synonyms: its expansion would never end.
void checkAcyclic(Quasi& q, Checked& ok, const Name& n, const S::TySynD& d) {
  if (ok.count(n) != 0) return;
  std::vector<Name> todo;
  namesIn(d.rhs, todo);
  std::set<Name> seen;
  while (!todo.empty()) {
    const Name m = todo.back();
    todo.pop_back();
    // With A defined as B and B as A, checking A visits B, then meets A again and stops here.
    if (m == n)
      S::reportFail("Language.Lumen.TH.Datatype.resolveTypeSynonyms: the type synonym " +
                    Kern::toUtf8(S::showName(n)) + " refers to itself");
    // A name in ok can be skipped: its own search followed every synonym it leads to without
    // coming back, so it cannot lead to n if n leads to it. The seen set ends the search on a
    // cycle that n reaches but is not part of; that one is reported when one of its own members is
    // checked.
    if (ok.count(m) != 0 || !seen.insert(m).second) continue;
    if (std::optional<S::TySynD> e = synonym(q, m)) namesIn(e->rhs, todo);
  }
  ok.insert(n);
}

Type synonymCase(Quasi& q, Checked& ok, const Name& n, Type fallback, const std::vector<TypeArg>& xs) {
  std::optional<S::TySynD> syn = synonym(q, n);
  std::vector<Type> normals = filterTANormals(xs);
  // With too few arguments the synonym stays in place and only its arguments are resolved. Kind
  // arguments do not count towards the total.
  if (!syn || normals.size() < syn->binders.size()) return argumentCase(q, ok, std::move(fallback), xs);
  checkAcyclic(q, ok, n, *syn);
  Substitution s;
  for (std::size_t i = 0; i < syn->binders.size(); ++i) s.insert_or_assign(syn->binders[i].name, normals[i]);
  Type e = applySubstitution(s, syn->rhs);
  // Surplus arguments are applied to the expansion: a synonym with one binder, given x and y,
  // becomes its right-hand side for x, applied to y.
  for (std::size_t i = syn->binders.size(); i < normals.size(); ++i) e = S::AppT{std::move(e), normals[i]};
  // The arguments went in unresolved, so this pass expands them along with any synonyms in the
  // right-hand side.
  return resolve(q, ok, e);
}

template <class Node>
Type infixHead(Quasi& q, Checked& ok, const Node& n, const std::vector<TypeArg>& xs) {
  // Operands are resolved here because argumentCase does not look inside the head it is given.
  Type l = resolve(q, ok, n.left);
  Type r = resolve(q, ok, n.right);
  return synonymCase(q, ok, n.op, Node{std::move(l), n.op, std::move(r)}, xs);
}

Type resolve(Quasi& q, Checked& ok, const Type& t) {
  const S::Nesting level("Language.Lumen.TH.Datatype.resolveTypeSynonyms", true);
  auto [h, xs] = splitTypeApplication(t);
  // The lambda names h and xs in its capture list because structured bindings cannot portably be
  // captured by default.
  return std::visit(
      [&, &h = h, &xs = xs](const auto& n) -> Type {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, S::ForallT> || std::is_same_v<N, S::ForallVisT>) {
          return detail::forallWith([&](const Type& x) { return resolve(q, ok, x); }, n);
        } else if constexpr (std::is_same_v<N, S::SigT>) {
          Type a = resolve(q, ok, n.type);
          Type k = resolve(q, ok, n.kind);
          return argumentCase(q, ok, S::SigT{std::move(a), std::move(k)}, xs);
        } else if constexpr (std::is_same_v<N, S::ConT>) {
          return synonymCase(q, ok, n.name, h, xs);
        } else if constexpr (std::is_same_v<N, S::InfixT> || std::is_same_v<N, S::UInfixT>) {
          return infixHead(q, ok, n, xs);
        } else if constexpr (std::is_same_v<N, S::PromotedInfixT> || std::is_same_v<N, S::PromotedUInfixT>) {
          Type l = resolve(q, ok, n.left);
          return N{std::move(l), n.op, resolve(q, ok, n.right)};
        } else if constexpr (std::is_same_v<N, S::ImplicitParamT>) {
          return S::ImplicitParamT{n.name, resolve(q, ok, n.type)};
        } else {
          return argumentCase(q, ok, h, xs);
        }
      },
      h.node());
}

std::string shownAt11(const Type& t) {
  Kern::String out;
  // Precedence 11 binds tighter than application, so compound types appear in parentheses in the
  // message.
  Kern::Show<Type>::showsPrec(11, t, out);
  return Kern::toUtf8(out);
}

bool occurs(const Name& n, const Type& t) {
  auto fv = freeVariables(t);
  return std::find(fv.begin(), fv.end(), n) != fv.end();
}

}  // namespace

Q<Type> resolveTypeSynonyms(Type t) {
  return Q<Type>([t = std::move(t)](Quasi& q) {
    Checked ok;
    return resolve(q, ok, t);
  });
}

// The right side holds the bindings that make the types match, the left side the first pair that
// could not be matched. Variables of either type may be bound.
Kern::Either<std::pair<Type, Type>, Substitution> unify(const Type& t, const Type& u) {
  const S::Nesting level("Language.Lumen.TH.Datatype.unify");
  using R = Kern::Either<std::pair<Type, Type>, Substitution>;
  if (const auto* v = t.get_if<S::VarT>()) {
    if (const auto* w = u.get_if<S::VarT>(); w && w->name == v->name) return R::right({});
    // Binding a variable to a larger type that contains it, such as a to T a, has no finite
    // solution.
    if (occurs(v->name, u)) return R::left({t, u});
    return R::right({{v->name, u}});
  }
  if (const auto* w = u.get_if<S::VarT>()) {
    if (occurs(w->name, t)) return R::left({u, t});
    return R::right({{w->name, t}});
  }
  const auto* a1 = t.get_if<S::AppT>();
  const auto* a2 = u.get_if<S::AppT>();
  if (a1 && a2) {
    R r1 = unify(a1->fun, a2->fun);
    if (r1.isLeft()) return r1;
    const Substitution& s1 = r1.fromRight();
    // Bindings from the function halves must reach the arguments before these are compared. For T
    // a a against T C b, the functions give {a := C}, the arguments become C and b, and the
    // combined result is {a := C, b := C}.
    R r2 = unify(applySubstitution(s1, a1->arg), applySubstitution(s1, a2->arg));
    if (r2.isLeft()) return r2;
    return R::right(combineSubstitutions(s1, r2.fromRight()));
  }
  // A signature's kind takes no part in the match, but a variable handled above is bound to the
  // whole signature, kind included.
  if (const auto* s = t.get_if<S::SigT>()) return unify(s->type, u);
  if (const auto* s = u.get_if<S::SigT>()) return unify(t, s->type);
  // Other nodes, foralls and infix applications among them, match only when equal as a whole;
  // variables inside them are not bound.
  if (t == u) return R::right({});
  return R::left({t, u});
}

Q<Substitution> unifyTypes(std::vector<Type> ts) {
  return Q<Substitution>([ts = std::move(ts)](Quasi& q) {
    if (ts.empty()) return Substitution{};
    std::vector<Type> rs;
    Checked ok;
    // Sharing one set means that a synonym used by several of the types is searched for cycles
    // once.
    for (const Type& t : ts) rs.push_back(resolve(q, ok, t));
    Substitution s;
    for (std::size_t i = 1; i < rs.size(); ++i) {
      // Each type is matched with the first under the bindings so far. For a, b and C, round one
      // gives {a := b}, round two matches b with C, and the result is {a := C, b := C}.
      auto r = unify(applySubstitution(s, rs[0]), applySubstitution(s, rs[i]));
      if (r.isLeft())
        S::reportFail("Unable to unify types " + shownAt11(r.fromLeft().first) + " and " +
                      shownAt11(r.fromLeft().second));
      s = combineSubstitutions(s, r.fromRight());
    }
    return s;
  });
}

}  // namespace Language::Lumen::TH::Datatype
