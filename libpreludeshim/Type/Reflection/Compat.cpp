/*
 * Compares two type representations by walking both structures in step, and turns the answer into
 * evidence or a refutation. sameTypeRep keeps the pairs still to be compared on its own stack and
 * stops at the first difference; decTypeRep builds on it. A refutation holds copies of both
 * representations, so it can name them whenever it is applied.
 */
#include <Type/Reflection/Compat.hpp>

#include <string>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Exception.hpp>

namespace Type::Reflection::Compat {

namespace {

bool sameTyCon(const Kern::Type::TyCon& a, const Kern::Type::TyCon& b) {
  return a.package == b.package && a.module == b.module && a.name == b.name && a.kindArgs == b.kindArgs &&
         a.kind == b.kind;
}

}  // namespace

bool sameTypeRep(const Kern::Type::TypeRep& a, const Kern::Type::TypeRep& b) {
  // An explicit stack: a long chain of applications must not exhaust the call stack.
  std::vector<std::pair<Kern::Type::TypeRep, Kern::Type::TypeRep>> todo{{a, b}};
  while (!todo.empty()) {
    // Moved out before the pop, which destroys the stack's own pair.
    auto [x, y] = std::move(todo.back());
    todo.pop_back();
    if (x.fingerprint() != y.fingerprint()) return false;
    // One shared node means equal subtrees, so nothing below it is pushed.
    if (x.node().get() == y.node().get()) continue;
    if (x.isApp() != y.isApp()) return false;
    if (x.isApp()) {
      todo.emplace_back(x.fun(), y.fun());
      todo.emplace_back(x.arg(), y.arg());
      continue;
    }
    // The sizes must agree before the loop below, which indexes both lists with one counter.
    if (!sameTyCon(x.tyCon(), y.tyCon()) || x.kindArgs().size() != y.kindArgs().size()) return false;
    for (std::size_t i = 0; i < x.kindArgs().size(); ++i) todo.emplace_back(x.kindArgs()[i], y.kindArgs()[i]);
  }
  return true;
}

Kern::Either<RepRefutation, RepEquality> decTypeRep(const Kern::Type::TypeRep& a, const Kern::Type::TypeRep& b) {
  using R = Kern::Either<RepRefutation, RepEquality>;
  if (::Type::Reflection::Compat::sameTypeRep(a, b)) return R::right(RepEquality{a, b});
  return R::left([a, b](const RepEquality&) -> Kern::Void { detail::impossibleProof(a, b); });
}

void detail::impossibleProof(const Kern::Type::TypeRep& a, const Kern::Type::TypeRep& b) {
  std::string message = "decTypeRep: Impossible equality proof ";
  message += Kern::toUtf8(Kern::Type::showTypeable(a));
  message += " :~: ";
  message += Kern::toUtf8(Kern::Type::showTypeable(b));
  Kern::errorWithoutStackTrace(std::move(message));
}

}  // namespace Type::Reflection::Compat
