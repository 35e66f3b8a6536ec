// Quantified types rebuilt with a rewrite of every part, in the order the
// parts are written: binder kinds, context, body.
#pragma once

#include <Language/Lumen/TH/Datatype/TyVarBndr.hpp>

namespace Language::Lumen::TH::Datatype::detail {

template <class Flag, class F>
std::vector<Syntax::TyVarBndr<Flag>> binderKindsWith(F& f, const std::vector<Syntax::TyVarBndr<Flag>>& bs) {
  std::vector<Syntax::TyVarBndr<Flag>> out;
  out.reserve(bs.size());
  for (const auto& b : bs) out.push_back(TyVarBndr::mapTVKind(f, b));
  return out;
}

template <class F>
Syntax::Type forallWith(F&& f, const Syntax::ForallT& n) {
  auto bs = binderKindsWith(f, n.binders);
  Syntax::Cxt ctx;
  ctx.reserve(n.context.size());
  for (const auto& p : n.context) ctx.push_back(f(p));
  Syntax::Type body = f(n.body);
  return Syntax::ForallT{std::move(bs), std::move(ctx), std::move(body)};
}

template <class F>
Syntax::Type forallWith(F&& f, const Syntax::ForallVisT& n) {
  auto bs = binderKindsWith(f, n.binders);
  Syntax::Type body = f(n.body);
  return Syntax::ForallVisT{std::move(bs), std::move(body)};
}

}  // namespace Language::Lumen::TH::Datatype::detail
