/*
 * Turns infix operator chains in a type into nested prefix applications, grouped by operator
 * fixity. resolve walks a type from the top; at an unresolved chain it flattens the tree into
 * links, regroups them with a stack, and resolves the result again so that the operands are
 * handled too. Fixities are looked up through the Quasi passed along, with a default where none is
 * found. Operators that cannot share a chain end in a reported failure.
 */
#include <Kern/Unicode.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/detail/Forall.hpp>

namespace Language::Lumen::TH::Datatype {

namespace S = Syntax;

namespace {

// In-order walk that ignores how the chain was nested: (a + b) * c and a + (b * c) both give links
// (a, +), (b, *) and last c. A ParensT counts as a leaf, which keeps its contents out of the
// regrouping.
void flattenInto(const Type& t, InfixList& out) {
  const Type* l = nullptr;
  const Type* r = nullptr;
  const Name* op = nullptr;
  bool promoted = false;
  if (const auto* u = t.get_if<S::UInfixT>()) {
    l = &u->left, r = &u->right, op = &u->op;
  } else if (const auto* p = t.get_if<S::PromotedUInfixT>()) {
    l = &p->left, r = &p->right, op = &p->op, promoted = true;
  } else {
    out.last = t;
    return;
  }
  flattenInto(*l, out);
  // Must sit between the two calls: out.last is now the rightmost leaf of the left side, and the
  // next call overwrites it.
  out.links.push_back({out.last, *op, promoted});
  flattenInto(*r, out);
}

Type operatorType(const Name& op, bool promoted) {
  if (promoted) return S::PromotedT{op};
  return S::ConT{op};
}

Type applyOp(const Name& op, bool promoted, Type l, Type r) {
  return S::AppT{S::AppT{operatorType(op, promoted), std::move(l)}, std::move(r)};
}

enum class Step { Reduce, Push, Clash };

// Whether the operator on the stack (top) takes the operand before the
// incoming one.
Step compareFixity(const Fixity& top, const Fixity& in) {
  using enum FixityDirection;
  // Equal precedence reduces here, so a - b - c groups as (a - b) - c; the right-associative case
  // below pushes instead.
  if (top.direction == InfixL && in.direction == InfixL)
    return top.precedence >= in.precedence ? Step::Reduce : Step::Push;
  if (top.direction == InfixR && in.direction == InfixR)
    return top.precedence > in.precedence ? Step::Reduce : Step::Push;
  // Reached for mixed directions or two non-associative operators, where equal precedence gives no
  // grouping.
  if (top.precedence == in.precedence) return Step::Clash;
  return top.precedence > in.precedence ? Step::Reduce : Step::Push;
}

std::string clashMessage(const Name& o1, const Fixity& f1, const Name& o, const Fixity& f) {
  return "Precedence parsing error: cannot mix \u2018" + Kern::toUtf8(S::nameBase(o1)) + "\u2019 [" +
         Kern::toUtf8(showFixity(f1)) + "] and \u2018" + Kern::toUtf8(S::nameBase(o)) + "\u2019 [" +
         Kern::toUtf8(showFixity(f)) + "] in the same infix type expression";
}

// An operator still waiting for its right operand; left is already complete.
struct Entry {
  Type left;
  Name op;
  bool promoted;
  Fixity fixity;
};

// reifyFixityCompat yields an empty result when the lookup fails, so the default is needed here as
// well.
Fixity fixityOf(Quasi& q, const Name& n) {
  return reifyFixityCompat(n).run(q).value_or(S::defaultFixity);
}

// Operator precedence over the chain: an operator leaves the stack while the
// one on top binds at least as tight (reduce), every popped entry compared.
Type reassociate(Quasi& q, const InfixList& chain) {
  // With + at infixl 6 and * at infixl 7, a + b * c pushes both operators; unwinding from the top
  // builds b * c first, then a + (b * c).
  std::vector<Entry> stack;
  for (const auto& link : chain.links) {
    Fixity f = fixityOf(q, link.op);
    Type operand = link.operand;
    while (!stack.empty()) {
      Entry& top = stack.back();
      Step step = compareFixity(top.fixity, f);
      if (step == Step::Clash) S::reportFail(clashMessage(top.op, top.fixity, link.op, f));
      if (step == Step::Push) break;
      operand = applyOp(top.op, top.promoted, std::move(top.left), std::move(operand));
      stack.pop_back();
    }
    stack.push_back({std::move(operand), link.op, link.promoted, f});
  }
  Type acc = chain.last;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) acc = applyOp(it->op, it->promoted, it->left, acc);
  return acc;
}

Type resolve(Quasi& q, const Type& t) {
  return std::visit(
      [&](const auto& n) -> Type {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, S::ForallT> || std::is_same_v<N, S::ForallVisT>) {
          return detail::forallWith([&](const Type& x) { return resolve(q, x); }, n);
        } else if constexpr (std::is_same_v<N, S::AppT>) {
          Type f = resolve(q, n.fun);
          return S::AppT{std::move(f), resolve(q, n.arg)};
        } else if constexpr (std::is_same_v<N, S::AppKindT>) {
          Type f = resolve(q, n.type);
          return S::AppKindT{std::move(f), resolve(q, n.kind)};
        } else if constexpr (std::is_same_v<N, S::SigT>) {
          Type f = resolve(q, n.type);
          return S::SigT{std::move(f), resolve(q, n.kind)};
        } else if constexpr (std::is_same_v<N, S::InfixT> || std::is_same_v<N, S::PromotedInfixT>) {
          // Named locals fix the order of effects in q, since function arguments have no set
          // evaluation order.
          Type l = resolve(q, n.left);
          Type r = resolve(q, n.right);
          return applyOp(n.op, std::is_same_v<N, S::PromotedInfixT>, std::move(l), std::move(r));
        } else if constexpr (std::is_same_v<N, S::UInfixT> || std::is_same_v<N, S::PromotedUInfixT>) {
          // The regrouped tree consists of applications, so this second pass descends into the
          // operands and does not meet the same chain again.
          return resolve(q, reassociate(q, flattenInfixChain(t)));
        } else if constexpr (std::is_same_v<N, S::ParensT>) {
          // Parentheses can go, as the application tree now carries the grouping.
          return resolve(q, n.type);
        } else if constexpr (std::is_same_v<N, S::ImplicitParamT>) {
          return S::ImplicitParamT{n.name, resolve(q, n.type)};
        } else {
          return t;
        }
      },
      t.node());
}

}  // namespace

InfixList flattenInfixChain(const Type& t) {
  InfixList out{{}, t};
  flattenInto(t, out);
  return out;
}

Q<Type> resolveInfixT(Type t) {
  return Q<Type>([t = std::move(t)](Quasi& q) { return resolve(q, t); });
}

Q<std::optional<Fixity>> reifyFixityCompat(Name n) {
  return Q<std::optional<Fixity>>([n = std::move(n)](Quasi& q) {
    return S::qRecover(q, S::pureQ(std::optional<Fixity>()),
                       Q<std::optional<Fixity>>([&n](Quasi& q2) -> std::optional<Fixity> {
                         return q2.qReifyFixity(n).value_or(S::defaultFixity);
                       }));
  });
}

Kern::String showFixityDirection(FixityDirection d) {
  switch (d) {
    case FixityDirection::InfixL:
      return U"infixl";
    case FixityDirection::InfixR:
      return U"infixr";
    case FixityDirection::InfixN:
      break;
  }
  return U"infix";
}

Kern::String showFixity(const Fixity& f) {
  Kern::String out = showFixityDirection(f.direction);
  out.push_back(U' ');
  out += Kern::fromUtf8(std::to_string(f.precedence));
  return out;
}

}  // namespace Language::Lumen::TH::Datatype
