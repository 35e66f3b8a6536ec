// One set of operations over type-variable binders for any flag type:
// building with a flag, taking apart, reading the parts, mapping and
// traversing name, flag and kind separately.
#pragma once

#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Language::Lumen::TH::Datatype::TyVarBndr {

using Syntax::InferredSpec;
using Syntax::Kind;
using Syntax::Name;
using Syntax::Specificity;
using Syntax::SpecifiedSpec;
using Syntax::Type;
using Syntax::Unit;
template <class Flag>
using TyVarBndr_ = Syntax::TyVarBndr<Flag>;
using TyVarBndrUnit = Syntax::TyVarBndr<Unit>;
using TyVarBndrSpec = Syntax::TyVarBndr<Specificity>;

// The visibility flag of a binder is the unit: bndrReq and bndrInvis are
// both the unit value, and so only BndrReq can be recognised.
inline constexpr Unit bndrReq{};
inline constexpr Unit bndrInvis{};
inline constexpr Unit BndrReq{};
[[nodiscard]] inline bool isBndrReq(Unit) noexcept { return true; }
[[nodiscard]] inline bool isBndrInvis(Unit) noexcept { return false; }

// The flag binders get by default.
template <class Flag>
struct DefaultBndrFlag;
template <>
struct DefaultBndrFlag<Unit> {
  static Unit defaultBndrFlag() { return {}; }
};
template <>
struct DefaultBndrFlag<Specificity> {
  static Specificity defaultBndrFlag() { return SpecifiedSpec; }
};
template <class Flag>
[[nodiscard]] Flag defaultBndrFlag() {
  return DefaultBndrFlag<Flag>::defaultBndrFlag();
}

// ---- builders --------------------------------------------------------------

template <class Flag>
[[nodiscard]] TyVarBndr_<Flag> plainTVFlag(Name n, Flag f) {
  return Syntax::PlainTV(std::move(n), std::move(f));
}
[[nodiscard]] inline TyVarBndrSpec plainTVInferred(Name n) { return Syntax::PlainTV(std::move(n), InferredSpec); }
[[nodiscard]] inline TyVarBndrSpec plainTVSpecified(Name n) { return Syntax::PlainTV(std::move(n), SpecifiedSpec); }
[[nodiscard]] inline TyVarBndrUnit plainTVInvis(Name n) { return Syntax::PlainTV(std::move(n), Unit{}); }
[[nodiscard]] inline TyVarBndrUnit plainTVReq(Name n) { return plainTVInvis(std::move(n)); }
template <class Flag>
[[nodiscard]] TyVarBndr_<Flag> kindedTVFlag(Name n, Flag f, Kind k) {
  return Syntax::KindedTV(std::move(n), std::move(f), std::move(k));
}
[[nodiscard]] inline TyVarBndrSpec kindedTVInferred(Name n, Kind k) {
  return Syntax::KindedTV(std::move(n), InferredSpec, std::move(k));
}
[[nodiscard]] inline TyVarBndrSpec kindedTVSpecified(Name n, Kind k) {
  return Syntax::KindedTV(std::move(n), SpecifiedSpec, std::move(k));
}
[[nodiscard]] inline TyVarBndrUnit kindedTVInvis(Name n, Kind k) {
  return Syntax::KindedTV(std::move(n), Unit{}, std::move(k));
}
[[nodiscard]] inline TyVarBndrUnit kindedTVReq(Name n, Kind k) { return kindedTVInvis(std::move(n), std::move(k)); }

// ---- eliminators and accessors ---------------------------------------------

template <class Flag, class P, class K>
decltype(auto) elimTV(P&& plain, K&& kinded, const TyVarBndr_<Flag>& b) {
  if (b.kind) return kinded(b.name, *b.kind);
  return plain(b.name);
}
template <class Flag, class P, class K>
decltype(auto) elimTVFlag(P&& plain, K&& kinded, const TyVarBndr_<Flag>& b) {
  if (b.kind) return kinded(b.name, b.flag, *b.kind);
  return plain(b.name, b.flag);
}
template <class Flag>
[[nodiscard]] const Name& tvName(const TyVarBndr_<Flag>& b) noexcept {
  return b.name;
}
// The written kind, StarT for a binder without one.
template <class Flag>
[[nodiscard]] Kind tvKind(const TyVarBndr_<Flag>& b) {
  return b.kind ? *b.kind : Type(Syntax::StarT{});
}
template <class Flag>
[[nodiscard]] const Flag& tvFlag(const TyVarBndr_<Flag>& b) noexcept {
  return b.flag;
}

// ---- maps ------------------------------------------------------------------

template <class Flag, class FN, class FF, class FK>
[[nodiscard]] auto mapTV(FN&& fn, FF&& ff, FK&& fk, const TyVarBndr_<Flag>& b)
    -> TyVarBndr_<std::decay_t<decltype(ff(b.flag))>> {
  return {fn(b.name), ff(b.flag), b.kind ? std::optional<Kind>(fk(*b.kind)) : std::nullopt};
}
template <class Flag, class FN>
[[nodiscard]] TyVarBndr_<Flag> mapTVName(FN&& fn, const TyVarBndr_<Flag>& b) {
  return {fn(b.name), b.flag, b.kind};
}
// A binder without a kind is returned unchanged; fk is not called.
template <class Flag, class FK>
[[nodiscard]] TyVarBndr_<Flag> mapTVKind(FK&& fk, const TyVarBndr_<Flag>& b) {
  if (!b.kind) return b;
  return {b.name, b.flag, fk(*b.kind)};
}
template <class Flag, class FF>
[[nodiscard]] auto mapTVFlag(FF&& ff, const TyVarBndr_<Flag>& b) {
  return Syntax::fmapFlag(ff, b);
}
template <class Flag2, class Flag>
[[nodiscard]] std::vector<TyVarBndr_<Flag2>> changeTVFlags(const Flag2& f, const std::vector<TyVarBndr_<Flag>>& bs) {
  std::vector<TyVarBndr_<Flag2>> out;
  out.reserve(bs.size());
  for (const auto& b : bs) out.push_back({b.name, f, b.kind});
  return out;
}

// ---- effectful maps --------------------------------------------------------
// In C++ the effect of a traversal is the calls themselves: the functions
// run in the order name, flag, kind, and a binder without a kind returns
// without calling fk.

template <class Flag, class FN, class FF, class FK>
[[nodiscard]] auto mapMTV(FN&& fn, FF&& ff, FK&& fk, const TyVarBndr_<Flag>& b)
    -> TyVarBndr_<std::decay_t<decltype(ff(b.flag))>> {
  Name n = fn(b.name);
  auto f = ff(b.flag);
  if (!b.kind) return {std::move(n), std::move(f), std::nullopt};
  Kind k = fk(*b.kind);
  return {std::move(n), std::move(f), std::move(k)};
}
template <class Flag, class FN>
[[nodiscard]] TyVarBndr_<Flag> mapMTVName(FN&& fn, const TyVarBndr_<Flag>& b) {
  return mapTVName(fn, b);
}
template <class Flag, class FF>
[[nodiscard]] auto mapMTVFlag(FF&& ff, const TyVarBndr_<Flag>& b) {
  return mapTVFlag(ff, b);
}
template <class Flag, class FK>
[[nodiscard]] TyVarBndr_<Flag> mapMTVKind(FK&& fk, const TyVarBndr_<Flag>& b) {
  return mapTVKind(fk, b);
}

}  // namespace Language::Lumen::TH::Datatype::TyVarBndr
