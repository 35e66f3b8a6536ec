// Quotation of Scientific: the constructor applied to two integer literals.
#pragma once

#include <Data/Scientific.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

namespace Data::Scientific::detail {
[[nodiscard]] Language::Lumen::TH::Syntax::Exp liftScientific(const Scientific& s);
}  // namespace Data::Scientific::detail

namespace Language::Lumen::TH::Syntax {

template <>
struct Lift<::Data::Scientific::Scientific> {
  static Exp lift(const ::Data::Scientific::Scientific& s) { return ::Data::Scientific::detail::liftScientific(s); }
};

}  // namespace Language::Lumen::TH::Syntax
