/*
 * Takes a function type apart into a flat list of quantifiers, contexts and arguments plus a
 * result, and builds such a type up again. The list keeps the order of the type, and each
 * invisible forall adds a quantifier entry directly followed by a context entry, a pairing that
 * rebuilding uses to restore a single forall. Further passes flatten a list to plain types or give
 * names to its anonymous arguments.
 */
#include <Kern/Exception.hpp>
#include <Language/Lumen/TH/Datatype.hpp>

namespace Language::Lumen::TH::Datatype {

namespace S = Syntax;

namespace detail {
void tooFewFunArgs() { Kern::error("filterVisFunArgsUpTo.go_fun_args: Too few FunArgs"); }
}  // namespace detail

std::pair<FunArgs, Type> splitFunArgs(const Type& t) {
  FunArgs args;
  const Type* cur = &t;
  for (;;) {
    if (const auto* f = cur->get_if<S::ForallT>()) {
      args.push_back(FAForalls{ForallInvis{f->binders}});
      // Added even when the context is empty. For forall a. C a => a -> T the list becomes the
      // quantifier a, the context C a and the argument a, with T as the result.
      args.push_back(FACxt{f->context});
      cur = &f->body;
    } else if (const auto* f = cur->get_if<S::ForallVisT>()) {
      args.push_back(FAForalls{ForallVis{f->binders}});
      cur = &f->body;
    } else if (const auto* a = cur->get_if<S::AppT>(); a && a->fun.get_if<S::AppT>() &&
                                                       a->fun.get_if<S::AppT>()->fun.get_if<S::ArrowT>()) {
      // Only the arrow constructor applied to two types counts as an argument; anything else ends
      // the walk and becomes the result.
      args.push_back(FAAnon{a->fun.get_if<S::AppT>()->arg});
      cur = &a->arg;
    } else {
      return {std::move(args), *cur};
    }
  }
}

Type joinFunArgs(const FunArgs& args, Type res) {
  // Built from the result outwards; an invisible quantifier takes the
  // context that follows it into the same forall.
  Type acc = std::move(res);
  // The body sees indices from size - 1 down to 0, and an empty list returns res unchanged.
  for (std::size_t i = args.size(); i-- > 0;) {
    const FunArg& a = args[i];
    if (const auto* anon = std::get_if<FAAnon>(&a)) {
      acc = S::arrowTo(anon->arg, std::move(acc));
    } else if (const auto* c = std::get_if<FACxt>(&a)) {
      const auto* prev = i > 0 ? std::get_if<FAForalls>(&args[i - 1]) : nullptr;
      if (prev && std::holds_alternative<ForallInvis>(prev->telescope)) {
        acc = S::ForallT{std::get<ForallInvis>(prev->telescope).binders, c->context, std::move(acc)};
        // The quantifier before this context has just been used, so it is skipped; otherwise it
        // would wrap the type a second time.
        --i;
      } else {
        acc = S::ForallT{{}, c->context, std::move(acc)};
      }
    } else {
      const auto& tele = std::get<FAForalls>(a).telescope;
      if (const auto* vis = std::get_if<ForallVis>(&tele))
        acc = S::ForallVisT{vis->binders, std::move(acc)};
      else
        acc = S::ForallT{std::get<ForallInvis>(tele).binders, {}, std::move(acc)};
    }
  }
  return acc;
}

std::vector<Type> funArgsAsTypes(const FunArgs& args) {
  std::vector<Type> out;
  for (const FunArg& a : args) {
    if (const auto* anon = std::get_if<FAAnon>(&a)) {
      out.push_back(anon->arg);
    } else if (const auto* c = std::get_if<FACxt>(&a)) {
      out.insert(out.end(), c->context.begin(), c->context.end());
    } else {
      std::visit([&](const auto& tele) {
        for (const auto& b : tele.binders) out.push_back(S::bndrAsType(b));
      }, std::get<FAForalls>(a).telescope);
    }
  }
  return out;
}

Q<std::pair<std::vector<TyVarBndrUnit>, FunArgs>> bindAnonFunArgs(FunArgs args) {
  return Q<std::pair<std::vector<TyVarBndrUnit>, FunArgs>>([args = std::move(args)](Quasi& q) {
    std::vector<TyVarBndrUnit> binders;
    FunArgs out;
    out.reserve(args.size());
    for (const FunArg& a : args) {
      if (const auto* anon = std::get_if<FAAnon>(&a)) {
        // The argument's type becomes the kind of a newly named variable, which turns an arrow
        // into a visible quantifier at the same position.
        TyVarBndrUnit b = S::KindedTV(q.qNewName(U"x"), Unit{}, anon->arg);
        // Copied here before the move below, so that both results hold the same name.
        binders.push_back(b);
        out.push_back(FAForalls{ForallVis{{std::move(b)}}});
      } else {
        out.push_back(a);
      }
    }
    return std::pair{std::move(binders), std::move(out)};
  });
}

}  // namespace Language::Lumen::TH::Datatype
