// Run-time type representations: type constructor records, applications of
// one representation to another, and a 128-bit fingerprint by which two
// representations are equal.
//
// A `TyCon` names a type constructor (package, module, name), says how many
// kind arguments it takes and describes its kind (`KindRep`); `mkTyCon`
// computes its fingerprint from these five fields. A `TypeRep` is an
// immutable shared node: a constructor applied to its kind arguments
// (`mkTrCon`), an application (`mkTrApp`), or a function type
// (`mkTrFun`, which is the application of the function constructor to the
// argument and the result). Representations are equal when their
// fingerprints are (`sameTypeRep`, `==`). `typeRepKind` gives the kind, itself
// a representation: for a constructor its kind description instantiated
// with the kind arguments, for an application the result of the applied
// part's function kind. `ordinaryKind()` is the kind of ordinary types,
// TYPE ('BoxedRep 'Lifted), shown "*".
//
// `TypeRepOf<T>::get()` gives the representation of a C++ type that has one:
// the machine numbers, bool, Char, String, lists (std::vector), optional,
// Either and pairs; `Typeable<T>` says that T has one, `typeOf(x)` gives
// the one of x's type. The tags of Kern/TyCon.hpp for lists and optionals
// (VectorF, MaybeF) give the unapplied constructors, for the types over a
// type constructor. A library names its own constructors with
// `mkOrdinaryTyCon` and applies them with `mkTrConApp`.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Ref.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/Once.hpp>

namespace Kern::Type {

struct Fingerprint {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
  friend std::strong_ordering operator<=>(const Fingerprint&, const Fingerprint&) = default;
};
// The fingerprint of bytes, and of a list of fingerprints.
[[nodiscard]] Fingerprint fingerprintBytes(std::span<const std::uint8_t> bytes) noexcept;
[[nodiscard]] Fingerprint fingerprintFingerprints(std::span<const Fingerprint> fs) noexcept;
[[nodiscard]] Fingerprint fingerprintString(const String& s) noexcept;
// 32 hexadecimal digits.
[[nodiscard]] std::string showFingerprint(const Fingerprint& f);

enum class TypeLitSort : std::uint8_t { TypeLitSymbol, TypeLitNat, TypeLitChar };
enum class VecCount : std::uint8_t { Vec2, Vec4, Vec8, Vec16, Vec32, Vec64 };
enum class VecElem : std::uint8_t {
  Int8ElemRep, Int16ElemRep, Int32ElemRep, Int64ElemRep, Word8ElemRep,
  Word16ElemRep, Word32ElemRep, Word64ElemRep, FloatElemRep, DoubleElemRep
};
inline constexpr int vecCountSize = 6;
inline constexpr int vecElemSize = 10;
enum class Levity : std::uint8_t { Lifted, Unlifted };

// The representation of values at run time.
struct RuntimeRep {
  enum class Kind : std::uint8_t {
    VecRep, TupleRep, SumRep, BoxedRep, IntRep, Int8Rep, Int16Rep, Int32Rep, Int64Rep,
    WordRep, Word8Rep, Word16Rep, Word32Rep, Word64Rep, AddrRep, FloatRep, DoubleRep
  };
  Kind kind = Kind::BoxedRep;
  VecCount count = VecCount::Vec2;  // VecRep
  VecElem elem = VecElem::Int8ElemRep;
  std::vector<RuntimeRep> reps;  // TupleRep, SumRep
  Levity levity = Levity::Lifted;  // BoxedRep
  friend bool operator==(const RuntimeRep&, const RuntimeRep&) = default;
};

struct TyCon;

// The description of a kind.
struct KindRep {
  enum class Kind : std::uint8_t { TyConApp, Var, App, Fun, TYPE, TypeLit };
  Kind kind = Kind::TYPE;
  std::shared_ptr<const TyCon> tyCon;  // TyConApp
  std::vector<KindRep> args;           // TyConApp arguments; App and Fun: the two parts
  std::int64_t var = 0;                // Var
  RuntimeRep rep;                      // TYPE
  TypeLitSort sort = TypeLitSort::TypeLitSymbol;  // TypeLit
  String text;                                    // TypeLit

  [[nodiscard]] static KindRep tyConApp(TyCon tc, std::vector<KindRep> args);
  [[nodiscard]] static KindRep varRep(std::int64_t i);
  [[nodiscard]] static KindRep app(KindRep a, KindRep b);
  [[nodiscard]] static KindRep fun(KindRep a, KindRep b);
  [[nodiscard]] static KindRep type(RuntimeRep r);
  [[nodiscard]] static KindRep typeLit(TypeLitSort s, String t);
  // TYPE ('BoxedRep 'Lifted): the kind of ordinary types.
  [[nodiscard]] static KindRep star();
  friend bool operator==(const KindRep& a, const KindRep& b);
};

struct TyCon {
  String package, module, name;
  std::int64_t kindArgs = 0;
  KindRep kind;
  Fingerprint fingerprint;
  friend bool operator==(const TyCon& a, const TyCon& b) { return a.fingerprint == b.fingerprint; }
};
// The record with its fingerprint computed from the five fields.
[[nodiscard]] TyCon mkTyCon(String package, String module, String name, std::int64_t kindArgs, KindRep kind);

class TypeRep;

namespace detail {
struct TypeRepNode : RefCounted {
  enum class Kind : std::uint8_t { Con, App } kind = Kind::Con;
  TyCon tyCon;                        // Con
  std::vector<TypeRep> args;          // Con: the kind arguments
  Kern::Ref<const TypeRepNode> f, x;  // App
  Fingerprint fingerprint;
  TypeRepNode();
  ~TypeRepNode();
};
}  // namespace detail

class TypeRep {
 public:
  // The kind of ordinary types.
  TypeRep();
  explicit TypeRep(Kern::Ref<const detail::TypeRepNode> n) noexcept : n_(std::move(n)) {}

  [[nodiscard]] const Fingerprint& fingerprint() const noexcept { return n_->fingerprint; }
  [[nodiscard]] bool isApp() const noexcept { return n_->kind == detail::TypeRepNode::Kind::App; }
  // A constructor application: its constructor and kind arguments.
  [[nodiscard]] const TyCon& tyCon() const noexcept { return n_->tyCon; }
  [[nodiscard]] const std::vector<TypeRep>& kindArgs() const noexcept { return n_->args; }
  // An application: its two parts.
  [[nodiscard]] TypeRep fun() const { return TypeRep(n_->f); }
  [[nodiscard]] TypeRep arg() const { return TypeRep(n_->x); }

  friend bool operator==(const TypeRep& a, const TypeRep& b) noexcept { return a.fingerprint() == b.fingerprint(); }
  [[nodiscard]] const Kern::Ref<const detail::TypeRepNode>& node() const noexcept { return n_; }

 private:
  Kern::Ref<const detail::TypeRepNode> n_;
};
using SomeTypeRep = TypeRep;

[[nodiscard]] const TypeRep& ordinaryKind();
[[nodiscard]] inline bool sameTypeRep(const TypeRep& a, const TypeRep& b) noexcept { return a == b; }
[[nodiscard]] TypeRep mkTrCon(const TyCon& tc, std::vector<TypeRep> kindArgs);
[[nodiscard]] TypeRep mkTrApp(const TypeRep& f, const TypeRep& x);
// The function type arg -> res (the function constructor applied to both).
[[nodiscard]] TypeRep mkTrFun(const TypeRep& arg, const TypeRep& res);
// A function type's argument and result, when t is one.
[[nodiscard]] std::optional<std::pair<TypeRep, TypeRep>> splitFun(const TypeRep& t);
// The multiplicity of ordinary functions.
[[nodiscard]] const TypeRep& manyRep();
[[nodiscard]] TypeRep typeRepKind(const TypeRep& t);
// The text form ("Maybe Int", "[Char]", "Int -> Bool", "*").
[[nodiscard]] String showTypeable(const TypeRep& t);

// The constructors the encodings and the instances below name.
[[nodiscard]] const TyCon& funTyCon();
[[nodiscard]] TyCon primTyCon(const char* module, const char* name, std::int64_t kindArgs, KindRep kind);

template <class T, class = void>
struct TypeRepOf;
// A C++ type that has a representation (the applied forms below have one
// when their arguments do).
template <class T>
concept Typeable = requires {
  { TypeRepOf<T>::get() } -> std::convertible_to<TypeRep>;
};

namespace detail {
[[nodiscard]] TypeRep conRep(const char* module, const char* name, int arity);
}

#define KERN_TYPE_REP_OF(T, module, name)                                    \
  template <>                                                                \
  struct TypeRepOf<T> {                                                      \
    static TypeRep get() {                                                   \
      static constinit Kern::Once<const TypeRep> r;                          \
      return r.get([] { return TypeRep(detail::conRep(module, name, 0)); }); \
    }                                                                        \
  };
KERN_TYPE_REP_OF(bool, "Kern.Types", "Bool")
KERN_TYPE_REP_OF(char32_t, "Kern.Types", "Char")
KERN_TYPE_REP_OF(std::int8_t, "Kern.Int", "Int8")
KERN_TYPE_REP_OF(std::int16_t, "Kern.Int", "Int16")
KERN_TYPE_REP_OF(std::int32_t, "Kern.Int", "Int32")
KERN_TYPE_REP_OF(std::int64_t, "Kern.Types", "Int")
KERN_TYPE_REP_OF(std::uint8_t, "Kern.Word", "Word8")
KERN_TYPE_REP_OF(std::uint16_t, "Kern.Word", "Word16")
KERN_TYPE_REP_OF(std::uint32_t, "Kern.Word", "Word32")
KERN_TYPE_REP_OF(std::uint64_t, "Kern.Types", "Word")
KERN_TYPE_REP_OF(double, "Kern.Types", "Double")
KERN_TYPE_REP_OF(float, "Kern.Types", "Float")
KERN_TYPE_REP_OF(std::monostate, "Kern.Tuple", "()")
#undef KERN_TYPE_REP_OF

template <>
struct TypeRepOf<VectorF> {
  static TypeRep get() { return detail::conRep("Kern.Types", "[]", 1); }
};
template <>
struct TypeRepOf<MaybeF> {
  static TypeRep get() { return detail::conRep("Kern.Maybe", "Maybe", 1); }
};
template <Typeable T>
struct TypeRepOf<std::vector<T>> {
  static TypeRep get() { return mkTrApp(TypeRepOf<VectorF>::get(), TypeRepOf<T>::get()); }
};
template <>
struct TypeRepOf<String> {
  static TypeRep get() { return TypeRepOf<std::vector<char32_t>>::get(); }
};
template <Typeable T>
struct TypeRepOf<std::optional<T>> {
  static TypeRep get() { return mkTrApp(TypeRepOf<MaybeF>::get(), TypeRepOf<T>::get()); }
};
template <Typeable L, Typeable R>
struct TypeRepOf<Either<L, R>> {
  static TypeRep get() {
    return mkTrApp(mkTrApp(detail::conRep("Data.Either", "Either", 2), TypeRepOf<L>::get()), TypeRepOf<R>::get());
  }
};
template <Typeable A, Typeable B>
struct TypeRepOf<std::pair<A, B>> {
  static TypeRep get() {
    return mkTrApp(mkTrApp(detail::conRep("Kern.Tuple", "(,)", 2), TypeRepOf<A>::get()), TypeRepOf<B>::get());
  }
};

template <class T>
[[nodiscard]] TypeRep typeRep() {
  return TypeRepOf<T>::get();
}

// The representation of a value's type.
template <Typeable T>
[[nodiscard]] TypeRep typeOf(const T&) {
  return TypeRepOf<T>::get();
}

// A library's type constructor of `arity` ordinary type arguments (its kind
// * -> ... -> *, no kind arguments), and one applied to representations of
// its arguments in order.
[[nodiscard]] TyCon mkOrdinaryTyCon(String package, String module, String name, int arity);
[[nodiscard]] TypeRep mkTrConApp(const TyCon& tc, std::initializer_list<TypeRep> args);

}  // namespace Kern::Type
