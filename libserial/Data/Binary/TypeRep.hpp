// The Binary interface of fingerprints, type representations and the pieces
// of kinds: tag enumerations, runtime representations, kind descriptions
// and type constructors (Kern/TypeRep.hpp).
//
// A representation is 00 (the kind of ordinary types), 01 and a constructor
// with its kind arguments, or 02 and the two parts of an application. The
// reader rebuilds applications only when they are well-kinded. Out-of-range
// VecCount and VecElem bytes are refused while decoding. Nesting is limited.
#pragma once

#include <Data/Binary/Class.hpp>
#include <Kern/TypeRep.hpp>

namespace Data::Binary {

namespace KT = Kern::Type;

// A representation that must be the one of T.
template <class T>
struct TypedRep {
  KT::TypeRep rep = KT::typeRep<T>();
  friend bool operator==(const TypedRep&, const TypedRep&) = default;
};

template <>
struct Binary<KT::Fingerprint> {
  static void write(BuildState& b, const KT::Fingerprint& f) {
    std::uint8_t* p = b.ensure(16);
    detail::storeBE(p, f.high);
    detail::storeBE(p + 8, f.low);
    b.advance(16);
  }
  static bool read(Cursor& c, KT::Fingerprint& out);
};

template <>
struct Binary<KT::TypeLitSort> {
  static void write(BuildState& b, KT::TypeLitSort s) { detail::writeBE(b, static_cast<std::uint8_t>(s)); }
  static bool read(Cursor& c, KT::TypeLitSort& out);
};
template <>
struct Binary<KT::VecCount> {
  static void write(BuildState& b, KT::VecCount s) { detail::writeBE(b, static_cast<std::uint8_t>(s)); }
  static bool read(Cursor& c, KT::VecCount& out);
};
template <>
struct Binary<KT::VecElem> {
  static void write(BuildState& b, KT::VecElem s) { detail::writeBE(b, static_cast<std::uint8_t>(s)); }
  static bool read(Cursor& c, KT::VecElem& out);
};
template <>
struct Binary<KT::RuntimeRep> {
  static void write(BuildState& b, const KT::RuntimeRep& r);
  static bool read(Cursor& c, KT::RuntimeRep& out);
};
template <>
struct Binary<KT::KindRep> {
  static void write(BuildState& b, const KT::KindRep& k);
  static bool read(Cursor& c, KT::KindRep& out);
};
// Package, module, name, the number of kind arguments, the kind; the
// fingerprint is computed again by mkTyCon.
template <>
struct Binary<KT::TyCon> {
  static void write(BuildState& b, const KT::TyCon& t);
  static bool read(Cursor& c, KT::TyCon& out);
};
template <>
struct Binary<KT::TypeRep> {
  static void write(BuildState& b, const KT::TypeRep& t);
  static bool read(Cursor& c, KT::TypeRep& out);
};

namespace detail {
std::string typeMismatch(const KT::TypeRep& got, const KT::TypeRep& want);
}

template <class T>
struct Binary<TypedRep<T>> {
  static void write(BuildState& b, const TypedRep<T>& t) { Binary<KT::TypeRep>::write(b, t.rep); }
  static bool read(Cursor& c, TypedRep<T>& out) {
    return detail::readThen<KT::TypeRep>(c, out, [](Cursor& c2, KT::TypeRep&& r, TypedRep<T>& o, bool) {
      const KT::TypeRep want = KT::typeRep<T>();
      if (!(r == want)) return c2.fail(detail::typeMismatch(r, want));
      o.rep = std::move(r);
      return true;
    });
  }
};

// The writer of representations, as a Put.
[[nodiscard]] inline Put putTypeRep(const KT::TypeRep& t) { return put(t); }

}  // namespace Data::Binary
