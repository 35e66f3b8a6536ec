// Deciding whether two run-time type representations name one type.
//
// Two representations are the same when they have the same structure:
// constructors with equal package, module and name (and equal kind
// arguments), applications of the same parts. Fingerprints only speed this
// up: unequal fingerprints answer at once, equal ones are checked, because
// a fingerprint is a hash and two types may share one.
#pragma once

#include <functional>

#include <Kern/Either.hpp>
#include <Kern/TypeRep.hpp>
#include <Kern/Void.hpp>

namespace Type::Reflection::Compat {

[[nodiscard]] bool sameTypeRep(const Kern::Type::TypeRep& a, const Kern::Type::TypeRep& b);

// Evidence that two representations name one type. decTypeRep gives one only
// for equal representations; a refutation applied to one raises.
struct RepEquality {
  Kern::Type::TypeRep left, right;
};
using RepRefutation = std::function<Kern::Void(const RepEquality&)>;

// Right the evidence when sameTypeRep holds, else Left a refutation that, if
// ever given a purported proof, raises "decTypeRep: Impossible equality
// proof a :~: b" with both representations' text forms.
[[nodiscard]] Kern::Either<RepRefutation, RepEquality> decTypeRep(const Kern::Type::TypeRep& a,
                                                                   const Kern::Type::TypeRep& b);

namespace detail {
// Raises the refutation's failure for a purported proof of a :~: b.
[[noreturn]] void impossibleProof(const Kern::Type::TypeRep& a, const Kern::Type::TypeRep& b);
}  // namespace detail

}  // namespace Type::Reflection::Compat
