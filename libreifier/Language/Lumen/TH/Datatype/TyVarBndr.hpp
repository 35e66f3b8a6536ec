// One set of operations over type-variable binders for any flag type:
// building with a flag, taking apart, reading the parts, mapping and
// traversing name, flag and kind separately.
#pragma once

#include <type_traits>
#include <utility>

#include <Kern/Monad.hpp>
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

// ---- traversals ------------------------------------------------------------
// The context is the applicative or monad of the functions' results (its
// tag deduced from them, Kern/Applicative.hpp and Kern/Monad.hpp). Effects
// come in the order name, flag, kind; a binder without a kind never calls
// fk. Applicative combinations defer their second operand, so a context
// that stops (an absent optional, a Left) calls nothing after the stop.

template <class Flag, class FN, class FF, class FK>
[[nodiscard]] auto traverseTV(FN&& fn, FF&& ff, FK&& fk, const TyVarBndr_<Flag>& b) {
  using Flag2 = Kern::TyConArg<std::remove_cvref_t<std::invoke_result_t<FF&, const Flag&>>>;
  auto nameFlag = Kern::liftA2Lazy([](Name n, Flag2 f) { return std::pair<Name, Flag2>(std::move(n), std::move(f)); },
                                   fn(b.name), [&] { return ff(b.flag); });
  if (!b.kind)
    return Kern::fmap([](std::pair<Name, Flag2> p) { return TyVarBndr_<Flag2>{std::move(p.first), std::move(p.second), std::nullopt}; },
                      std::move(nameFlag));
  return Kern::liftA2Lazy([](std::pair<Name, Flag2> p, Kind k) {
                            return TyVarBndr_<Flag2>{std::move(p.first), std::move(p.second), std::move(k)};
                          },
                          std::move(nameFlag), [&] { return fk(*b.kind); });
}
template <class Flag, class FN>
[[nodiscard]] auto traverseTVName(FN&& fn, const TyVarBndr_<Flag>& b) {
  return Kern::fmap([&b](Name n) { return TyVarBndr_<Flag>{std::move(n), b.flag, b.kind}; }, fn(b.name));
}
template <class Flag, class FF>
[[nodiscard]] auto traverseTVFlag(FF&& ff, const TyVarBndr_<Flag>& b) {
  using Flag2 = Kern::TyConArg<std::remove_cvref_t<std::invoke_result_t<FF&, const Flag&>>>;
  return Kern::fmap([&b](Flag2 f) { return TyVarBndr_<Flag2>{b.name, std::move(f), b.kind}; }, ff(b.flag));
}
// A binder without a kind is given back through pure, fk not called.
template <class Flag, class FK>
[[nodiscard]] auto traverseTVKind(FK&& fk, const TyVarBndr_<Flag>& b) {
  using FKind = std::remove_cvref_t<std::invoke_result_t<FK&, const Kind&>>;
  if (!b.kind) return Kern::pure<Kern::TyConOf<FKind>>(b);
  return Kern::fmap([&b](Kind k) { return TyVarBndr_<Flag>{b.name, b.flag, std::move(k)}; }, fk(*b.kind));
}

template <class Flag, class FN, class FF, class FK>
[[nodiscard]] auto mapMTV(FN&& fn, FF&& ff, FK&& fk, const TyVarBndr_<Flag>& b) {
  using M = Kern::TyConOf<std::remove_cvref_t<std::invoke_result_t<FN&, const Name&>>>;
  using Flag2 = Kern::TyConArg<std::remove_cvref_t<std::invoke_result_t<FF&, const Flag&>>>;
  return Kern::bind(fn(b.name), [&](Name n) {
    return Kern::bind(ff(b.flag), [&](Flag2 f) {
      using R = decltype(Kern::returnM<M>(TyVarBndr_<Flag2>{n, f, std::nullopt}));
      if (!b.kind) return R(Kern::returnM<M>(TyVarBndr_<Flag2>{n, std::move(f), std::nullopt}));
      return R(Kern::bind(fk(*b.kind), [&](Kind k) { return Kern::returnM<M>(TyVarBndr_<Flag2>{n, f, std::move(k)}); }));
    });
  });
}
template <class Flag, class FN>
[[nodiscard]] auto mapMTVName(FN&& fn, const TyVarBndr_<Flag>& b) {
  using M = Kern::TyConOf<std::remove_cvref_t<std::invoke_result_t<FN&, const Name&>>>;
  return Kern::bind(fn(b.name), [&b](Name n) { return Kern::returnM<M>(TyVarBndr_<Flag>{std::move(n), b.flag, b.kind}); });
}
template <class Flag, class FF>
[[nodiscard]] auto mapMTVFlag(FF&& ff, const TyVarBndr_<Flag>& b) {
  using FFlag = std::remove_cvref_t<std::invoke_result_t<FF&, const Flag&>>;
  using Flag2 = Kern::TyConArg<FFlag>;
  return Kern::bind(ff(b.flag), [&b](Flag2 f) {
    return Kern::returnM<Kern::TyConOf<FFlag>>(TyVarBndr_<Flag2>{b.name, std::move(f), b.kind});
  });
}
// A binder without a kind is returned as it is, fk not called.
template <class Flag, class FK>
[[nodiscard]] auto mapMTVKind(FK&& fk, const TyVarBndr_<Flag>& b) {
  using M = Kern::TyConOf<std::remove_cvref_t<std::invoke_result_t<FK&, const Kind&>>>;
  using R = decltype(Kern::returnM<M>(b));
  if (!b.kind) return R(Kern::returnM<M>(b));
  return R(Kern::bind(fk(*b.kind), [&b](Kind k) { return Kern::returnM<M>(TyVarBndr_<Flag>{b.name, b.flag, std::move(k)}); }));
}

}  // namespace Language::Lumen::TH::Datatype::TyVarBndr
