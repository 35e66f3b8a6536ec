// Quotation of sets as syntax trees.
#pragma once

#include <variant>

#include <Language/Lumen/TH/Syntax.hpp>

#include <Data/HashMap/Lift.hpp>
#include <Data/HashSet/Internal.hpp>

// The unit quotes as the unit; a set as HashSet applied to its map's
// quotation.
template <>
struct Language::Lumen::TH::Syntax::Lift<Data::HashSet::Internal::Unit> {
  [[nodiscard]] static Exp lift(Data::HashSet::Internal::Unit) { return Lift<std::monostate>::lift(std::monostate{}); }
};
template <class A, class H>
requires Language::Lumen::TH::Syntax::Liftable<A>
struct Language::Lumen::TH::Syntax::Lift<Data::HashSet::Internal::HashSet<A, H>> {
  [[nodiscard]] static Exp lift(const Data::HashSet::Internal::HashSet<A, H>& s) {
    Exp con = ConE{mkNameG_d("libtriemap", "Data.HashSet.Internal", "HashSet")};
    return AppE{std::move(con),
                Lift<Data::HashMap::Internal::HashMap<A, Data::HashSet::Internal::Unit, H>>::lift(s.asMap())};
  }
};
