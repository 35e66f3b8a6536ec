// Equality, ordering, text forms and readers of a type from its generic
// representation: the plain forms over Kern::Generic<T> (or the one-argument
// view with the element's own operations), the lifted forms over
// Kern::Generic1<F> with the caller's element operations, and
// FunctorClassesDefault, which gives a wrapped value all of them.
//
// One walk per side serves both views: a representation value is classified
// by detail::Form, and the walk recurses on it at compile time. The element
// operations travel down in an argument record (NonV4...Args for the lifted
// forms, detail::Own for the element's own operations).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Lifted.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Show.hpp>
#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

namespace Data::Functor::Classes::Generic::Internal {

namespace GR = Kern::GenericRep;
using Kern::Ordering;
using Kern::String;

// ---- options, version tags, argument records ------------------------------------

struct Options {
  // Unboxed machine fields carry their "#" or "##" suffix.
  bool kern8ShowBehavior = true;
  friend constexpr bool operator==(const Options&, const Options&) = default;
};
// Both constants turn the suffixes on, so they compare equal.
inline constexpr Options defaultOptions{true};
inline constexpr Options latestKernOptions{true};

// Tags for the V parameter of GEq1 and its siblings. They hold nothing, and the walks give the
// same result for either.
struct V4 {};
struct NonV4 {};

// V4 records name the element type whose own operation is meant; no walk
// takes them apart. NonV4 records carry the caller's element operations.
template <class A>
struct V4Eq1Args {};
template <class Eq>
struct NonV4Eq1Args {
  // Called with an element of the left value first and one of the right value second; the two may
  // have different types.
  Eq eq;
};
template <class A>
struct V4Ord1Args {};
template <class Cmp>
struct NonV4Ord1Args {
  // Must return Ordering, also when the walk as a whole yields a std::partial_ordering.
  Cmp cmp;
};
template <class A>
struct V4Read1Args {};
template <class A>
struct NonV4Read1Args {
  Kern::ReadPrec<A> readPrec;
  // Handed on, together with the element reader, where a field is itself a container of elements.
  Kern::ReadPrec<std::vector<A>> readListPrec;
};
template <class A>
struct V4Show1Args {};
template <class SP, class SL>
struct NonV4Show1Args {
  // Called as showsPrec(d, a, out) and appends to out.
  SP showsPrec;
  // Called as showList(as, out) for a whole list, so the caller decides how a list of elements
  // looks.
  SL showList;
};

// ---- constructor classification ---------------------------------------------------

struct ConType {
  // The kind decides what stands between two fields and around all of them, for writing and for
  // reading alike: commas in braces, commas in parentheses, spaces, or the operator.
  enum class Kind : std::uint8_t { Rec, Tup, Pref, Inf };
  Kind kind = Kind::Pref;
  // The constructor's name, for Inf.
  std::string_view name;
  friend constexpr bool operator==(const ConType&, const ConType&) = default;
};
inline constexpr ConType Rec{ConType::Kind::Rec, {}};
inline constexpr ConType Tup{ConType::Kind::Tup, {}};
inline constexpr ConType Pref{ConType::Kind::Pref, {}};
// Only the view is kept, so the characters of name must outlive the ConType.
[[nodiscard]] constexpr ConType Inf(std::string_view name) noexcept { return {ConType::Kind::Inf, name}; }

[[nodiscard]] constexpr bool isTupleName(std::string_view name) noexcept {
  // "(,)" and "(,,)" qualify. "()" does not, as its second character is no comma, so it is treated
  // as an ordinary prefix name. The size test keeps both index accesses in range.
  return name.size() >= 2 && name[0] == '(' && name[1] == ',';
}
// A record first, then a tuple name, then the fixity.
template <class Meta>
[[nodiscard]] constexpr ConType conType() noexcept {
  // The order matters: an infix constructor declared as a record is classified as Rec and never
  // reaches the fixity test.
  if constexpr (Meta::conIsRecord) return Rec;
  if (isTupleName(Meta::conName)) return Tup;
  if (!Meta::conFixity.infix) return Pref;
  return Inf(Meta::conName);
}

// The name of an operator: its first character is one of the operator
// characters, or a symbol beyond ASCII.
[[nodiscard]] bool isSymVar(Kern::StringView name) noexcept;
[[nodiscard]] bool isSymVar(std::string_view name) noexcept;

// ---- the classification of representation values ----------------------------------

namespace detail {

constexpr bool asciiOperator(char c) noexcept {
  // The colon is not in this list, so constructor operators such as ":+:" are recognised by a
  // separate test for a leading colon.
  return std::string_view("!#$%&*+./<=>?@\\^|~-").find(c) != std::string_view::npos;
}

// The walks below select their branch by kind. The equality, ordering and show walks treat what is
// left over as Unboxed, so a new kind needs a branch of its own before that last else in each of
// them.
enum class Kind : std::uint8_t { V1, U1, Sum, Prod, M1, Field, Par1, Rec1, Comp, Unboxed };

// Left undefined on purpose of the dispatch: a type that is no representation piece matches no
// specialization and stops the compilation.
template <class X>
struct Form;
template <>
struct Form<GR::V1> {
  static constexpr Kind kind = Kind::V1;
};
template <class A>
struct Form<GR::V1of<A>> {
  static constexpr Kind kind = Kind::V1;
};
template <>
struct Form<GR::U1> {
  static constexpr Kind kind = Kind::U1;
};
template <class A>
struct Form<GR::U1of<A>> {
  static constexpr Kind kind = Kind::U1;
};
// A sum or a product: its two sides.
template <Kind K, class Left, class Right>
struct TwoSided {
  // Plain and one-argument sums and products share these names, so the reader does not need to
  // know which view it is in.
  static constexpr Kind kind = K;
  using L = Left;
  using R = Right;
};
template <class F, class G>
struct Form<GR::Sum<F, G>> : TwoSided<Kind::Sum, F, G> {};
// The sides are stored unapplied as P and Q; applying A here gives the types of the values that
// the walk meets next.
template <class P, class Q, class A>
struct Form<GR::Sum1<P, Q, A>>
    : TwoSided<Kind::Sum, typename P::template apply<A>, typename Q::template apply<A>> {};
template <class F, class G>
struct Form<GR::Prod<F, G>> : TwoSided<Kind::Prod, F, G> {};
template <class P, class Q, class A>
struct Form<GR::Prod1<P, Q, A>>
    : TwoSided<Kind::Prod, typename P::template apply<A>, typename Q::template apply<A>> {};
template <class F, class M>
struct Form<GR::M1<F, M>> {
  static constexpr Kind kind = Kind::M1;
  using Meta = M;
  using Inner = F;
};
template <class P, class M, class A>
struct Form<GR::M1of<P, M, A>> {
  // The metadata is kept as Meta, which metaLevel uses to tell datatypes, constructors and fields
  // apart.
  static constexpr Kind kind = Kind::M1;
  using Meta = M;
  using Inner = typename P::template apply<A>;
};
// A constant field: its type has nothing to do with the element, so the walks use the type's own
// operations even in the lifted forms.
template <class C>
struct Form<GR::K1<C>> {
  static constexpr Kind kind = Kind::Field;
  using Type = C;
};
template <class C, class A>
struct Form<GR::K1of<C, A>> {
  static constexpr Kind kind = Kind::Field;
  using Type = C;
};
template <class A>
struct Form<GR::Par1<A>> {
  static constexpr Kind kind = Kind::Par1;
  using Elem = A;
};
// Tag names the container and is the key for the lifted operations Eq1, Ord1, Show1 and Read1;
// Elem is what it contains.
template <class G, class A>
struct Form<GR::Rec1<G, A>> {
  static constexpr Kind kind = Kind::Rec1;
  using Tag = G;
  using Elem = A;
};
// A container whose elements are themselves representations. Inner is the type of one such
// element, and the walk goes on inside it through a callback.
template <class G, class P, class A>
struct Form<GR::Comp1<G, P, A>> {
  static constexpr Kind kind = Kind::Comp;
  using Tag = G;
  using Inner = typename P::template apply<A>;
};
// The constraint keeps this partial specialization to the six unboxed leaves; without it, it would
// match every type.
template <class U>
requires(std::is_same_v<U, GR::UChar> || std::is_same_v<U, GR::UDouble> || std::is_same_v<U, GR::UFloat> ||
         std::is_same_v<U, GR::UInt> || std::is_same_v<U, GR::UWord> || std::is_same_v<U, GR::UAddr>) struct Form<U> {
  static constexpr Kind kind = Kind::Unboxed;
  using Leaf = U;
};
// In the one-argument view a leaf comes wrapped together with the element type. Leaf is the bare
// type in both views.
template <class U, class A>
struct Form<GR::URec1<U, A>> {
  static constexpr Kind kind = Kind::Unboxed;
  using Leaf = U;
};

template <class X>
inline constexpr Kind kindOf = Form<X>::kind;

// Takes the wrapper off a one-argument leaf, or returns a bare leaf as it is. The result refers
// into x, so it is good only while x lives.
template <class X>
const auto& leafOf(const X& x) {
  // Whether the member exists is decided at compile time, so the branch not taken need not be
  // valid for X.
  if constexpr (requires { x.unURec; })
    return x.unURec;
  else
    return x;
}
template <class U, class X>
X makeUnboxed(U u) {
  // The inverse of leafOf: gives the bare leaf back, or wraps it when X is the one-argument form.
  if constexpr (std::is_same_v<X, U>)
    return u;
  else
    return X{u};
}

// A constructor without fields.
template <class X>
constexpr bool nullaryFields() {
  // Looks through metadata only. M1 around U1 is true; a field, a product or a sum is false, even
  // a sum whose constructors all lack fields.
  if constexpr (kindOf<X> == Kind::U1)
    return true;
  else if constexpr (kindOf<X> == Kind::M1)
    return nullaryFields<typename Form<X>::Inner>();
  else
    return false;
}
// A type without constructors.
template <class X>
constexpr bool nullaryDataType() {
  // Works as nullaryFields does, with V1 as the end of the search.
  if constexpr (kindOf<X> == Kind::V1)
    return true;
  else if constexpr (kindOf<X> == Kind::M1)
    return nullaryDataType<typename Form<X>::Inner>();
  else
    return false;
}

// The element's own operations.
struct Own {};

// What an M1 describes: 1 a datatype, 2 a constructor, 3 a field, 0
// nothing; -1 for every other form.
template <class X>
constexpr int metaLevel() {
  // Answering -1 for the other forms lets a walk test metaLevel on any X, although only M1 has a
  // Meta to look at.
  if constexpr (kindOf<X> == Kind::M1) {
    using M = typename Form<X>::Meta;
    if constexpr (GR::IsMetaData<M>) return 1;
    if constexpr (GR::IsMetaCons<M>) return 2;
    if constexpr (GR::IsMetaSel<M>) return 3;
    // Metadata of none of the three sorts. The walks then pass straight through to the content.
    return 0;
  } else {
    return -1;
  }
}

}  // namespace detail

// The pointer is there only so that X can be deduced from an argument; it is never read, so null
// is fine.
template <class X>
[[nodiscard]] constexpr bool isNullaryCon(const X* = nullptr) noexcept {
  return detail::nullaryFields<X>();
}
template <class X>
[[nodiscard]] constexpr bool isNullaryDataType(const X* = nullptr) noexcept {
  return detail::nullaryDataType<X>();
}

// ---- unboxed fields -----------------------------------------------------------------

[[nodiscard]] constexpr bool eqUWord(GR::UWord a, GR::UWord b) noexcept { return a.uWord == b.uWord; }
[[nodiscard]] constexpr bool eqUInt(GR::UInt a, GR::UInt b) noexcept { return a.uInt == b.uInt; }
[[nodiscard]] constexpr bool eqUChar(GR::UChar a, GR::UChar b) noexcept { return a.uChar == b.uChar; }
// Compares the addresses themselves, not the bytes they point to.
[[nodiscard]] inline bool eqUAddr(GR::UAddr a, GR::UAddr b) noexcept { return a.uAddr == b.uAddr; }
// Floating-point equality: a NaN differs from itself, and 0.0 equals -0.0.
[[nodiscard]] constexpr bool eqUFloat(GR::UFloat a, GR::UFloat b) noexcept { return a.uFloat == b.uFloat; }
[[nodiscard]] constexpr bool eqUDouble(GR::UDouble a, GR::UDouble b) noexcept { return a.uDouble == b.uDouble; }

namespace detail {
// EQ when equal, LT when less, GT otherwise: GT whenever a NaN is involved.
template <class T>
constexpr Ordering orderFloat(T a, T b) noexcept {
  // With a NaN on either side both tests are false and the result is GT, so compare(a, b) and
  // compare(b, a) can both be GT. Zeros of different sign are EQ.
  return a == b ? Ordering::EQ : a < b ? Ordering::LT : Ordering::GT;
}
}  // namespace detail
[[nodiscard]] constexpr Ordering compareUWord(GR::UWord a, GR::UWord b) noexcept {
  return Kern::compare(a.uWord, b.uWord);
}
[[nodiscard]] constexpr Ordering compareUInt(GR::UInt a, GR::UInt b) noexcept { return Kern::compare(a.uInt, b.uInt); }
[[nodiscard]] constexpr Ordering compareUChar(GR::UChar a, GR::UChar b) noexcept {
  return Kern::compare(a.uChar, b.uChar);
}
[[nodiscard]] inline Ordering compareUAddr(GR::UAddr a, GR::UAddr b) noexcept {
  // The built-in < on pointers into unrelated objects has no specified result; as integers they
  // always have an order.
  return Kern::compare(reinterpret_cast<std::uintptr_t>(a.uAddr), reinterpret_cast<std::uintptr_t>(b.uAddr));
}
[[nodiscard]] constexpr Ordering compareUFloat(GR::UFloat a, GR::UFloat b) noexcept {
  return detail::orderFloat(a.uFloat, b.uFloat);
}
[[nodiscard]] constexpr Ordering compareUDouble(GR::UDouble a, GR::UDouble b) noexcept {
  return detail::orderFloat(a.uDouble, b.uDouble);
}

namespace detail {
// One overloaded name for all leaves lets the walks pick the operation by the type of the leaf.
inline bool eqLeaf(GR::UWord a, GR::UWord b) { return eqUWord(a, b); }
inline bool eqLeaf(GR::UInt a, GR::UInt b) { return eqUInt(a, b); }
inline bool eqLeaf(GR::UChar a, GR::UChar b) { return eqUChar(a, b); }
inline bool eqLeaf(GR::UAddr a, GR::UAddr b) { return eqUAddr(a, b); }
inline bool eqLeaf(GR::UFloat a, GR::UFloat b) { return eqUFloat(a, b); }
inline bool eqLeaf(GR::UDouble a, GR::UDouble b) { return eqUDouble(a, b); }
inline Ordering compareLeaf(GR::UWord a, GR::UWord b) { return compareUWord(a, b); }
inline Ordering compareLeaf(GR::UInt a, GR::UInt b) { return compareUInt(a, b); }
inline Ordering compareLeaf(GR::UChar a, GR::UChar b) { return compareUChar(a, b); }
inline Ordering compareLeaf(GR::UAddr a, GR::UAddr b) { return compareUAddr(a, b); }
inline Ordering compareLeaf(GR::UFloat a, GR::UFloat b) { return compareUFloat(a, b); }
inline Ordering compareLeaf(GR::UDouble a, GR::UDouble b) { return compareUDouble(a, b); }
// The C++ order: a NaN is unordered with everything.
template <class U>
std::partial_ordering partialLeaf(U a, U b) {
  // Only the two floating-point leaves can be unordered. The others take the total order and
  // convert it.
  if constexpr (std::is_same_v<U, GR::UFloat>)
    return a.uFloat <=> b.uFloat;
  else if constexpr (std::is_same_v<U, GR::UDouble>)
    return a.uDouble <=> b.uDouble;
  else
    return Kern::toStd(compareLeaf(a, b));
}
}  // namespace detail

// ---- equality and ordering walks --------------------------------------------------

namespace detail {

// Returns a reference to the caller's function inside args, so nothing is copied at each element;
// args must outlive its use.
template <class Eq>
auto elementEq(const NonV4Eq1Args<Eq>& args) -> const Eq& {
  return args.eq;
}
// Returned by value, since there is no stored function to refer to.
inline auto elementEq(const Own&) {
  return [](const auto& a, const auto& b) -> bool { return a == b; };
}
template <class Cmp>
auto elementCompare(const NonV4Ord1Args<Cmp>& args) -> const Cmp& {
  return args.cmp;
}
inline auto elementCompare(const Own&) {
  return [](const auto& a, const auto& b) -> Ordering { return Kern::compare(a, b); };
}

// X and Y have the same shape but may differ in the element type. The shape is therefore taken
// from X alone, and args travels down unchanged to wherever an element is met.
template <class Args, class X, class Y>
bool geqWalk(const Args& args, const X& x, const Y& y) {
  constexpr Kind k = kindOf<X>;
  if constexpr (k == Kind::V1 || k == Kind::U1) {
    // There is nothing to compare: U1 has no content and V1 has no values.
    return true;
  } else if constexpr (k == Kind::Sum) {
    // Values of different constructors part at some level of the nested sums. This test also makes
    // sure that l1() or r1() is called only on a side both values have.
    if (x.isL1() != y.isL1()) return false;
    return x.isL1() ? geqWalk(args, x.l1(), y.l1()) : geqWalk(args, x.r1(), y.r1());
  } else if constexpr (k == Kind::Prod) {
    // The left side goes first, and the right is not looked at once a difference is found.
    return geqWalk(args, x.left, y.left) && geqWalk(args, x.right, y.right);
  } else if constexpr (k == Kind::M1) {
    return geqWalk(args, x.unM1, y.unM1);
  } else if constexpr (k == Kind::Field) {
    return x.unK1 == y.unK1;
  } else if constexpr (k == Kind::Par1) {
    return elementEq(args)(x.unPar1, y.unPar1);
  } else if constexpr (k == Kind::Rec1) {
    // The container compares its own structure and calls the element operation for each pair of
    // elements.
    return Kern::Eq1<typename Form<X>::Tag>::liftEq(elementEq(args), x.unRec1, y.unRec1);
  } else if constexpr (k == Kind::Comp) {
    // The callback continues this same walk inside each element. It captures args by reference,
    // which holds because it is used only during this call.
    return Kern::Eq1<typename Form<X>::Tag>::liftEq(
        [&args](const auto& a, const auto& b) { return geqWalk(args, a, b); }, x.unComp1, y.unComp1);
  } else {
    return eqLeaf(leafOf(x), leafOf(y));
  }
}

// Res is Ordering (the order of compare) or std::partial_ordering (that of
// <=>, where a NaN leaf is unordered).
template <class Res, class Args, class X, class Y>
Res gcompareWalk(const Args& args, const X& x, const Y& y) {
  constexpr Kind k = kindOf<X>;
  constexpr bool partial = std::is_same_v<Res, std::partial_ordering>;
  // Brings an Ordering into the result type, so that the branches below can be written once for
  // both orders.
  const auto result = [](Ordering o) -> Res {
    if constexpr (partial)
      return Kern::toStd(o);
    else
      return o;
  };
  if constexpr (k == Kind::V1 || k == Kind::U1) {
    return result(Ordering::EQ);
  } else if constexpr (k == Kind::Sum) {
    // Constructors are ordered by position: a value on the left side of a sum is less than one on
    // the right, whatever the fields hold. In a sum of A and (B or C), A against C is LT at the
    // outermost level.
    if (x.isL1() != y.isL1()) return result(x.isL1() ? Ordering::LT : Ordering::GT);
    return x.isL1() ? gcompareWalk<Res>(args, x.l1(), y.l1()) : gcompareWalk<Res>(args, x.r1(), y.r1());
  } else if constexpr (k == Kind::Prod) {
    const Res l = gcompareWalk<Res>(args, x.left, y.left);
    // The first side that is not equal decides. For the partial order an unordered left side also
    // differs from equal, so it is returned and the right side is skipped.
    if (l != result(Ordering::EQ)) return l;
    return gcompareWalk<Res>(args, x.right, y.right);
  } else if constexpr (k == Kind::M1) {
    return gcompareWalk<Res>(args, x.unM1, y.unM1);
  } else if constexpr (k == Kind::Field) {
    if constexpr (partial)
      return std::compare_partial_order_fallback(x.unK1, y.unK1);
    else
      return Kern::compare(x.unK1, y.unK1);
  } else if constexpr (k == Kind::Par1) {
    // The element's function answers in Ordering, which is then converted for the partial order.
    return result(elementCompare(args)(x.unPar1, y.unPar1));
  } else if constexpr (k == Kind::Rec1) {
    return result(Kern::Ord1<typename Form<X>::Tag>::liftCompare(elementCompare(args), x.unRec1, y.unRec1));
  } else if constexpr (k == Kind::Comp) {
    // The inner walk runs in Ordering because that is what the callback of liftCompare returns;
    // result converts the answer of the whole container.
    return result(Kern::Ord1<typename Form<X>::Tag>::liftCompare(
        [&args](const auto& a, const auto& b) { return gcompareWalk<Ordering>(args, a, b); }, x.unComp1,
        y.unComp1));
  } else {
    if constexpr (partial)
      return partialLeaf(leafOf(x), leafOf(y));
    else
      return compareLeaf(leafOf(x), leafOf(y));
  }
}

}  // namespace detail

// ---- showing --------------------------------------------------------------------------

inline constexpr std::string_view emptyTypeLocation = "generics/Data/Functor/Classes/Generic/Internal:1045:22-33|case";

// A value of a type without constructors: the pattern-match failure.
template <class X>
[[noreturn]] void v1ShowsPrec(int, const X&) {
  // Reached only if a value of an empty type is shown. It throws and never returns, so out is left
  // as it was.
  throw Kern::PatternMatchFail(std::string(emptyTypeLocation));
}

void uIntShowsPrec(const Options& o, int p, GR::UInt x, String& out);
void uWordShowsPrec(const Options& o, int p, GR::UWord x, String& out);
void uFloatShowsPrec(const Options& o, int p, GR::UFloat x, String& out);
void uDoubleShowsPrec(const Options& o, int p, GR::UDouble x, String& out);
void uCharShowsPrec(const Options& o, int p, GR::UChar x, String& out);

namespace detail {
// As with eqLeaf, the type of the leaf selects the overload that the walk calls.
inline void showLeaf(const Options& o, int p, GR::UInt x, String& out) { uIntShowsPrec(o, p, x, out); }
inline void showLeaf(const Options& o, int p, GR::UWord x, String& out) { uWordShowsPrec(o, p, x, out); }
inline void showLeaf(const Options& o, int p, GR::UFloat x, String& out) { uFloatShowsPrec(o, p, x, out); }
inline void showLeaf(const Options& o, int p, GR::UDouble x, String& out) { uDoubleShowsPrec(o, p, x, out); }
inline void showLeaf(const Options& o, int p, GR::UChar x, String& out) { uCharShowsPrec(o, p, x, out); }
void showLeaf(const Options&, int, GR::UAddr, String&) = delete;  // an address has no text form

// The operator between two infix fields: a ":" name as it is, any other in backquotes.
void showInfixOperator(std::string_view name, String& out);
// A constructor's name in prefix position: a ":" name in parentheses.
void showPrefixName(std::string_view name, String& out);
}  // namespace detail

// One constructor at precedence p. fields(t, p, out) writes its fields.
template <class Meta, class Fields>
void c1ShowsPrec(bool nullary, const Fields& fields, int p, String& out) {
  constexpr ConType t = conType<Meta>();
  // An infix constructor is parenthesised when the surroundings bind tighter than it does. Its
  // operands are written at n + 1, so the same operator nested on either side gets parentheses.
  // For precedence 5 the fields are written at 6, and 6 > 5 puts a nested one in parentheses.
  if constexpr (Meta::conFixity.infix) {
    constexpr int n = Meta::conFixity.precedence;
    Kern::showParen(p > n, out, [&] { fields(t, n + 1, out); });
  } else {
    constexpr bool tuple = isTupleName(Meta::conName);
    const auto body = [&] {
      // A tuple's name is never written; its parentheses and commas already say what it is.
      if (!tuple) detail::showPrefixName(Meta::conName, out);
      // The space stands between name and fields, and also before the brace of a record, as in "T
      // {a = 1}".
      if (!nullary && !tuple) out.push_back(U' ');
      if constexpr (t.kind == ConType::Kind::Rec) {
        out.push_back(U'{');
        fields(t, 11, out);
        out.push_back(U'}');
      } else if constexpr (t.kind == ConType::Kind::Tup) {
        out.push_back(U'(');
        fields(t, 11, out);
        out.push_back(U')');
      } else {
        // For a constructor without fields this writes nothing, leaving just the name.
        fields(t, 11, out);
      }
    };
    // Precedence 11 marks the place of an argument, so there a constructor with fields is
    // parenthesised, records included. A name alone is one token and a tuple has its own
    // parentheses, so neither needs more.
    Kern::showParen(p > 10 && !nullary && !tuple, out, body);
  }
}

// One field at precedence p. field(p, out) writes its value.
template <class Meta, class Field>
void s1ShowsPrec(const Field& field, int p, String& out) {
  constexpr std::string_view name = Meta::selName;
  // A field without a name takes over the precedence of its place: 11 after a prefix constructor,
  // which puts a nested constructor in parentheses.
  if constexpr (name.empty()) {
    field(p, out);
  } else {
    // Gives the same answer as isSymVar, but settles an ASCII name inline. The unsigned cast keeps
    // bytes from 0x80 up out of the ASCII branch where char is signed.
    const bool op = static_cast<unsigned char>(name[0]) < 0x80 ? detail::asciiOperator(name[0]) : isSymVar(name);
    if (op) out.push_back(U'(');
    Kern::showString(name, out);
    if (op) out.push_back(U')');
    out.append(U" = ");
    // Nothing can bind to the value after " = ", so it starts again at precedence 0.
    field(0, out);
  }
}

// Two adjacent groups of fields; left(p, out) and right(p, out) write them.
template <class Left, class Right>
void productShowsPrec(const Left& left, const Right& right, const ConType& t, int p, String& out) {
  switch (t.kind) {
    case ConType::Kind::Rec:
      // The separators delimit the fields, so both sides start at 0. The incoming precedence does
      // not matter here.
      left(0, out);
      out.append(U", ");
      right(0, out);
      return;
    case ConType::Kind::Tup:
      left(0, out);
      // Tuples are written without a space after the comma, unlike records.
      out.push_back(U',');
      right(0, out);
      return;
    case ConType::Kind::Pref:
      // The precedence goes on unchanged to both sides, so a product of products comes out as one
      // flat row of fields, each treated as an argument.
      left(p, out);
      out.push_back(U' ');
      right(p, out);
      return;
    case ConType::Kind::Inf:
      left(p, out);
      out.push_back(U' ');
      // The operator's name comes from t, which c1ShowsPrec set from the constructor's metadata.
      detail::showInfixOperator(t.name, out);
      out.push_back(U' ');
      right(p, out);
      return;
  }
}

namespace detail {

// Refers into args, as elementEq does, so the caller's function is not copied for each element.
template <class SP, class SL>
const SP& elementShower(const NonV4Show1Args<SP, SL>& args) {
  return args.showsPrec;
}
template <class SP, class SL>
const SL& listShower(const NonV4Show1Args<SP, SL>& args) {
  return args.showList;
}
inline auto elementShower(const Own&) {
  return [](int d, const auto& a, String& out) { Kern::Show<std::remove_cvref_t<decltype(a)>>::showsPrec(d, a, out); };
}
inline auto listShower(const Own&) {
  // A list goes through showList of its element type, not through the element shower, so a type
  // with its own list form keeps it.
  return [](const auto& as, String& out) {
    using A = typename std::remove_cvref_t<decltype(as)>::value_type;
    Kern::Show<A>::showList(as, out);
  };
}

// The type of x drives the recursion, while t and p carry the context. t is the kind of the
// enclosing constructor, which products need for their separators, and p is the precedence of the
// place being written.
template <class Args, class X>
void gshowWalk(const Options& o, const Args& args, const ConType& t, int p, const X& x, String& out) {
  constexpr Kind k = kindOf<X>;
  if constexpr (k == Kind::V1) {
    v1ShowsPrec(p, x);
  } else if constexpr (k == Kind::Sum) {
    // Sums write nothing themselves; they only lead to the constructor that the value holds.
    if (x.isL1())
      gshowWalk(o, args, t, p, x.l1(), out);
    else
      gshowWalk(o, args, t, p, x.r1(), out);
  } else if constexpr (metaLevel<X>() == 2) {
    using Inner = typename Form<X>::Inner;
    // From here on ct, the kind of this constructor, replaces t for everything inside it.
    // c1ShowsPrec writes the name and brackets and calls back for the fields at the precedence it
    // chooses.
    c1ShowsPrec<typename Form<X>::Meta>(
        nullaryFields<Inner>(),
        [&](const ConType& ct, int q, String& o2) { gshowWalk(o, args, ct, q, x.unM1, o2); }, p, out);
  } else if constexpr (metaLevel<X>() == 3) {
    // The callback gets its precedence from s1ShowsPrec: 0 after a field name, p otherwise.
    s1ShowsPrec<typename Form<X>::Meta>([&](int q, String& o2) { gshowWalk(o, args, t, q, x.unM1, o2); }, p, out);
  } else if constexpr (k == Kind::M1) {
    // Constructors and fields are M1 too and were taken by the branches above, so this one must
    // come after them. What is left, such as the datatype level, adds no text.
    gshowWalk(o, args, t, p, x.unM1, out);
  } else if constexpr (k == Kind::Prod) {
    productShowsPrec([&](int q, String& o2) { gshowWalk(o, args, t, q, x.left, o2); },
                     [&](int q, String& o2) { gshowWalk(o, args, t, q, x.right, o2); }, t, p, out);
  } else if constexpr (k == Kind::U1) {
  } else if constexpr (k == Kind::Field) {
    // A constant field is shown by its own type's Show, whether the walk is plain or lifted.
    Kern::Show<typename Form<X>::Type>::showsPrec(p, x.unK1, out);
  } else if constexpr (k == Kind::Par1) {
    elementShower(args)(p, x.unPar1, out);
  } else if constexpr (k == Kind::Rec1) {
    // Both the element and the list function go along, as the container may hold single elements
    // or lists of them.
    Kern::Show1<typename Form<X>::Tag>::liftShowsPrec(elementShower(args), listShower(args), p, x.unRec1, out);
  } else if constexpr (k == Kind::Comp) {
    using Inner = typename Form<X>::Inner;
    // Elements of a composition are representations, so showing one means going on with this walk.
    const auto sp = [&](int q, const Inner& v, String& o2) { gshowWalk(o, args, t, q, v, o2); };
    // List items stand between brackets and commas, so each one is written at precedence 0.
    const auto sl = [&](const std::vector<Inner>& vs, String& o2) {
      Kern::showListWith([&](const Inner& v, String& o3) { sp(0, v, o3); }, vs, o2);
    };
    Kern::Show1<typename Form<X>::Tag>::liftShowsPrec(sp, sl, p, x.unComp1, out);
  } else {
    // An address picks the deleted overload, so showing a type with such a field does not compile.
    showLeaf(o, p, leafOf(x), out);
  }
}

}  // namespace detail

// ---- reading ------------------------------------------------------------------------------

namespace detail {

Kern::ReadPrec<std::monostate> punc(Kern::StringView s);
// A constructor or field name: the identifier, or the identifier without
// its final "#" and the symbol "#".
Kern::ReadPrec<std::monostate> identName(std::string_view name);
// A prefix constructor's name part.
Kern::ReadPrec<std::monostate> prefixName(std::string_view name);
// The operator between two infix fields.
Kern::ReadPrec<std::monostate> infixOperator(std::string_view name);
// A record field's name, then "=".
Kern::ReadPrec<std::monostate> fieldName(std::string_view name);
// What separates two groups of fields.
Kern::ReadPrec<std::monostate> fieldSeparator(const ConType& t);

template <class A>
Kern::ReadPrec<A> elementReader(const NonV4Read1Args<A>& args) {
  // Returned by value: the parser under construction keeps its own copy and does not depend on
  // args afterwards.
  return args.readPrec;
}
template <class A>
Kern::ReadPrec<std::vector<A>> listReader(const NonV4Read1Args<A>& args) {
  return args.readListPrec;
}
template <class A>
Kern::ReadPrec<A> elementReader(const Own&) {
  // The delay puts off asking for the element's reader until it is used, so a type that contains
  // itself can build its reader.
  return Kern::delayP([] { return Kern::readPrec<A>(); });
}
template <class A>
Kern::ReadPrec<std::vector<A>> listReader(const Own&) {
  return Kern::delayP([] { return Kern::readListPrec<A>(); });
}
template <class A, class Args>
Kern::ReadPrec<A> elementReaderOf(const Args& args) {
  // For Own the element type cannot be deduced from the argument and has to be named; the caller's
  // record already carries it.
  if constexpr (std::is_same_v<Args, Own>)
    return elementReader<A>(args);
  else
    return elementReader(args);
}
template <class A, class Args>
Kern::ReadPrec<std::vector<A>> listReaderOf(const Args& args) {
  if constexpr (std::is_same_v<Args, Own>)
    return listReader<A>(args);
  else
    return listReader(args);
}

// A field's reader. One that may contain the type being read is made on
// first use, so recursive types can be read, and counts towards kern's
// nesting bound; numbers and text cannot.
template <class C>
Kern::ReadPrec<C> fieldReader() {
  // bool counts as arithmetic here, so its reader is made at once as well.
  if constexpr (std::is_arithmetic_v<C> || std::is_same_v<C, Kern::String>)
    return Kern::readPrec<C>();
  else
    return Kern::delayP([] { return Kern::readPrec<C>(); });
}

template <class X, class Args>
Kern::ReadPrec<X> greadWalk(const Args& args, const ConType& t) {
  // Nothing is parsed here: the walk over the type X puts together a parser, each branch wrapping
  // the result of its inner parser back into X. As in the show walk, t is the kind of the
  // enclosing constructor.
  constexpr Kind k = kindOf<X>;
  using Fm = Form<X>;
  if constexpr (k == Kind::V1) {
    return {};
  } else if constexpr (k == Kind::Sum) {
    // Each side is parsed as its own type and then injected, so a nested sum ends up as one
    // alternative per constructor.
    auto l = greadWalk<typename Fm::L>(args, t).map([](typename Fm::L v) { return X::L1(std::move(v)); });
    auto r = greadWalk<typename Fm::R>(args, t).map([](typename Fm::R v) { return X::R1(std::move(v)); });
    return Kern::alt(std::move(l), std::move(r));
  } else if constexpr (metaLevel<X>() == 1) {
    auto inner = greadWalk<typename Fm::Inner>(args, t).map([](typename Fm::Inner v) { return X{std::move(v)}; });
    // Only a type with constructors gets the wrapper for surrounding parentheses.
    if constexpr (nullaryDataType<typename Fm::Inner>())
      return inner;
    else
      return Kern::parens(std::move(inner));
  } else if constexpr (metaLevel<X>() == 2) {
    using Meta = typename Fm::Meta;
    using Inner = typename Fm::Inner;
    // The constructor's own kind replaces t for its fields, as in gshowWalk.
    constexpr ConType ct = conType<Meta>();
    auto fields = greadWalk<Inner>(args, ct).map([](Inner v) { return X{std::move(v)}; });
    // The operator stands between the operands, so no name is read first; the product asks
    // fieldSeparator for it.
    if constexpr (Meta::conFixity.infix) {
      return Kern::prec(Meta::conFixity.precedence, std::move(fields));
    } else {
      Kern::ReadPrec<X> part;
      if constexpr (ct.kind == ConType::Kind::Rec)
        part = punc(U"{").then(std::move(fields)).followedBy(punc(U"}"));
      else if constexpr (ct.kind == ConType::Kind::Tup)
        part = Kern::paren(std::move(fields));
      else
        part = std::move(fields);
      // The name comes before braces and fields. A tuple has none to read, matching what
      // c1ShowsPrec writes.
      if constexpr (!isTupleName(Meta::conName)) part = prefixName(Meta::conName).then(std::move(part));
      // A bare name has no precedence bound, so it reads in argument position as well. With fields
      // the bound is 11 for a record and 10 otherwise.
      if constexpr (nullaryFields<Inner>())
        return part;
      else
        return Kern::prec(Meta::conIsRecord ? 11 : 10, std::move(part));
    }
  } else if constexpr (metaLevel<X>() == 3) {
    constexpr std::string_view name = Fm::Meta::selName;
    using Inner = typename Fm::Inner;
    Kern::ReadPrec<X> r;
    // A constant field directly below its selector is read as a C and wrapped twice in one map,
    // which saves a pass through the walk.
    if constexpr (kindOf<Inner> == Kind::Field) {
      using C = typename Form<Inner>::Type;
      r = fieldReader<C>().map([](C c) { return X{Inner{std::move(c)}}; });
    } else {
      r = greadWalk<Inner>(args, t).map([](Inner v) { return X{std::move(v)}; });
    }
    // An unnamed field is read one precedence step up, as an argument. A named one follows its
    // name and "=", and its precedence starts afresh, matching the 0 in s1ShowsPrec.
    if constexpr (name.empty())
      return Kern::step(std::move(r));
    else
      return fieldName(name).then(Kern::reset(std::move(r)));
  } else if constexpr (k == Kind::M1) {
    return greadWalk<typename Fm::Inner>(args, t).map([](typename Fm::Inner v) { return X{std::move(v)}; });
  } else if constexpr (k == Kind::Prod) {
    // Built once outside the bind and captured, so that the walk is not repeated for each parse of
    // the left side.
    auto right = greadWalk<typename Fm::R>(args, t);
    return greadWalk<typename Fm::L>(args, t)
        .followedBy(fieldSeparator(t))
        .bind([right](typename Fm::L l) {
          // The left value is copied and not moved, because one left parse may be combined with
          // several parses of the right side.
          return right.map([l = std::move(l)](typename Fm::R r) { return X{l, std::move(r)}; });
        });
  } else if constexpr (k == Kind::U1) {
    // Succeeds without reading; the constructor's name was the whole text.
    return Kern::purePrec(X{});
  } else if constexpr (k == Kind::Field) {
    using C = typename Fm::Type;
    // For a constant field that is not directly below a selector, such as a piece given to GRead
    // on its own.
    return fieldReader<C>().map([](C c) { return X{std::move(c)}; });
  } else if constexpr (k == Kind::Par1) {
    using A = typename Fm::Elem;
    return elementReaderOf<A>(args).map([](A a) { return X{std::move(a)}; });
  } else if constexpr (k == Kind::Rec1) {
    using A = typename Fm::Elem;
    return Kern::Read1<typename Fm::Tag>::liftReadPrec(elementReaderOf<A>(args), listReaderOf<A>(args))
        .map([](auto g) { return X{std::move(g)}; });
  } else if constexpr (k == Kind::Comp) {
    using Inner = typename Fm::Inner;
    // One parser serves twice: for single elements and, inside list, for lists of them.
    auto inner = greadWalk<Inner>(args, t);
    return Kern::Read1<typename Fm::Tag>::liftReadPrec(inner, Kern::reset(Kern::list(inner)))
        .map([](auto g) { return X{std::move(g)}; });
  } else {
    // The condition depends on X, so it fails only when a type with an unboxed field is actually
    // read, not when the header is included.
    static_assert(k != Kind::Unboxed, "an unboxed field has no reader");
  }
}

}  // namespace detail

// ---- the representation a value is walked in ---------------------------------------------

namespace detail {
// The plain representation of T: its own, or its one-argument view.
template <class T, class F = void>
auto plainRep(const T& x) {
  // With F left out, T's own representation is used; naming F picks the one-argument view. Both
  // return the representation by value.
  if constexpr (std::is_void_v<F>)
    return Kern::Generic<T>::from(x);
  else
    return Kern::Generic1<F>::from1(x);
}
template <class F, class A>
using Rep1Of = typename Kern::Generic1<F>::Rep1::template apply<A>;
template <class X>
using ArgOf = typename GR::RepArg<X>::type;
}  // namespace detail

// ---- the public defaults -----------------------------------------------------------------

// The plain forms over T's own representation (Kern::Generic<T>).
template <Kern::HasGeneric T>
[[nodiscard]] bool eqDefault(const T& x, const T& y) {
  // Both representations are temporaries that live until the walk has returned, so the references
  // inside it stay good.
  return detail::geqWalk(detail::Own{}, Kern::Generic<T>::from(x), Kern::Generic<T>::from(y));
}
template <Kern::HasGeneric T>
[[nodiscard]] Ordering compareDefault(const T& x, const T& y) {
  return detail::gcompareWalk<Ordering>(detail::Own{}, Kern::Generic<T>::from(x), Kern::Generic<T>::from(y));
}
// The C++ order of the same walk: a NaN unboxed field is unordered.
template <Kern::HasGeneric T>
[[nodiscard]] std::partial_ordering partialCompareDefault(const T& x, const T& y) {
  return detail::gcompareWalk<std::partial_ordering>(detail::Own{}, Kern::Generic<T>::from(x),
                                                     Kern::Generic<T>::from(y));
}
template <Kern::HasGeneric T>
void showsPrecOptions(const Options& o, int p, const T& x, String& out) {
  // Pref is only a start value: the first constructor the walk enters replaces it with its own
  // kind.
  detail::gshowWalk(o, detail::Own{}, Pref, p, Kern::Generic<T>::from(x), out);
}
template <Kern::HasGeneric T>
void showsPrecDefault(int p, const T& x, String& out) {
  showsPrecOptions(defaultOptions, p, x, out);
}
// The reader of T, built once.
template <Kern::HasGeneric T>
[[nodiscard]] const Kern::ReadPrec<T>& readPrecDefault() {
  using Rep = typename Kern::Generic<T>::Rep;
  // One slot for each T, set up at compile time, so no dynamic initialisation comes before it.
  // fieldReader delays the readers of class types, so a T with a field of type T does not enter
  // get again while its own reader is being built.
  static constinit Kern::Once<const Kern::ReadPrec<T>> p;
  return p.get(
      [] { return detail::greadWalk<Rep>(detail::Own{}, Pref).map([](Rep r) { return Kern::Generic<T>::to(r); }); });
}
// Every parse at precedence d, each with the rest of the text.
template <Kern::HasGeneric T>
[[nodiscard]] std::vector<std::pair<T, String>> readsPrecDefault(int d, Kern::StringArg s) {
  return Kern::readPrec_to_S(readPrecDefault<T>(), d, s);
}

// The lifted forms over Kern::Generic1<F>, F named: liftEqDefault<F>(eq, x, y).
template <class F, class Eq, class X, class Y>
[[nodiscard]] bool liftEqDefault(Eq eq, const X& x, const Y& y) {
  // x and y may hold different element types, as eq takes one of each. The record made here owns
  // eq and lives as long as the walk.
  return detail::geqWalk(NonV4Eq1Args<Eq>{std::move(eq)}, Kern::Generic1<F>::from1(x), Kern::Generic1<F>::from1(y));
}
// The options are not looked at.
template <class F, class O, class Eq, class X, class Y>
[[nodiscard]] bool liftEqOptions(const O&, Eq eq, const X& x, const Y& y) {
  return liftEqDefault<F>(std::move(eq), x, y);
}
template <class F, class Cmp, class X, class Y>
[[nodiscard]] Ordering liftCompareDefault(Cmp cmp, const X& x, const Y& y) {
  // Always runs in Ordering, the type that cmp returns, so there is no lifted form of the partial
  // order.
  return detail::gcompareWalk<Ordering>(NonV4Ord1Args<Cmp>{std::move(cmp)}, Kern::Generic1<F>::from1(x),
                                        Kern::Generic1<F>::from1(y));
}
template <class F, class O, class Cmp, class X, class Y>
[[nodiscard]] Ordering liftCompareOptions(const O&, Cmp cmp, const X& x, const Y& y) {
  return liftCompareDefault<F>(std::move(cmp), x, y);
}
// sp(d, a, out), sl(as, out).
template <class F, class SP, class SL, class X>
void liftShowsPrecOptions(const Options& o, SP sp, SL sl, int p, const X& x, String& out) {
  // The two functions are moved into the record, and the walk then only refers to them there.
  detail::gshowWalk(o, NonV4Show1Args<SP, SL>{std::move(sp), std::move(sl)}, Pref, p, Kern::Generic1<F>::from1(x),
                    out);
}
template <class F, class SP, class SL, class X>
void liftShowsPrecDefault(SP sp, SL sl, int p, const X& x, String& out) {
  liftShowsPrecOptions<F>(defaultOptions, std::move(sp), std::move(sl), p, x, out);
}
// The reader of F<A> from the element reader and list reader.
template <class F, class A>
[[nodiscard]] auto liftReadPrecDefault(Kern::ReadPrec<A> rp, Kern::ReadPrec<std::vector<A>> rl) {
  using Rep = detail::Rep1Of<F, A>;
  // The record is gone when this function returns. That is fine because the walk copies the
  // readers out of it into the parser.
  return detail::greadWalk<Rep>(NonV4Read1Args<A>{std::move(rp), std::move(rl)}, Pref).map([](Rep r) {
    return Kern::Generic1<F>::to1(r);
  });
}
// Over list-of-successes readers: rp(d, s) and rl(s) give every parse with its rest.
template <class F, class RP, class RL>
[[nodiscard]] auto liftReadsPrecDefault(RP rp, RL rl, int d, Kern::StringArg s) {
  // The element type is taken from the reader that results, so the caller names F only.
  auto erp = Kern::readS_to_Prec(std::move(rp));
  using A = typename decltype(erp)::value_type;
  // rl takes just the text, so the precedence is dropped on the way to it.
  Kern::ReadPrec<std::vector<A>> lrp =
      Kern::readS_to_Prec([rl = std::move(rl)](int, const String& t) { return rl(t); });
  return Kern::readPrec_to_S(liftReadPrecDefault<F, A>(std::move(erp), std::move(lrp)), d, s);
}
template <class F, class O, class RP, class RL>
[[nodiscard]] auto liftReadsPrecOptions(const O&, RP rp, RL rl, int d, Kern::StringArg s) {
  return liftReadsPrecDefault<F>(std::move(rp), std::move(rl), d, s);
}

// ---- the internal interfaces, slot by slot --------------------------------------------------

template <class T>
struct GEq {
  // x and y are representations here, not the values they were made from; eqDefault does the
  // conversion first.
  static bool geq(const T& x, const T& y) { return detail::geqWalk(detail::Own{}, x, y); }
};
template <class T>
struct GOrd {
  using Eq = GEq<T>;
  static Ordering gcompare(const T& x, const T& y) { return detail::gcompareWalk<Ordering>(detail::Own{}, x, y); }
};
// Over a Generic1 piece R: the plain interface at A, then the lifted walk.
template <class V, class R>
struct GEq1 {
  template <class A>
  using plain = GEq<typename R::template apply<A>>;
  // A and B appear only inside apply, where they cannot be deduced, so a caller has to name them,
  // and Eq before them.
  template <class Eq, class A, class B>
  static bool gliftEq(const NonV4Eq1Args<Eq>& args, const typename R::template apply<A>& x,
                      const typename R::template apply<B>& y) {
    return detail::geqWalk(args, x, y);
  }
};
template <class V, class R>
struct GOrd1 {
  using Eq1 = GEq1<V, R>;
  template <class A>
  using plain = GOrd<typename R::template apply<A>>;
  // The element types have to be named here too, as for gliftEq.
  template <class Cmp, class A, class B>
  static Ordering gliftCompare(const NonV4Ord1Args<Cmp>& args, const typename R::template apply<A>& x,
                               const typename R::template apply<B>& y) {
    return detail::gcompareWalk<Ordering>(args, x, y);
  }
};
template <class T>
struct GRead {
  static Kern::ReadPrec<T> greadPrec() { return detail::greadWalk<T>(detail::Own{}, Pref); }
};
template <class T>
struct GReadCon {
  // For a piece inside a constructor: t says which separator its products expect, and starting
  // from Pref would lose that.
  static Kern::ReadPrec<T> greadPrecCon(const ConType& t) { return detail::greadWalk<T>(detail::Own{}, t); }
};
template <class V, class R>
struct GRead1 {
  template <class A>
  using plain = GRead<typename R::template apply<A>>;
  // Here A is deduced from the record of readers, unlike in gliftEq.
  template <class A>
  static Kern::ReadPrec<typename R::template apply<A>> gliftReadPrec(const NonV4Read1Args<A>& args) {
    return detail::greadWalk<typename R::template apply<A>>(args, Pref);
  }
};
template <class V, class R>
struct GRead1Con {
  template <class A>
  using plain = GReadCon<typename R::template apply<A>>;
  template <class A>
  static Kern::ReadPrec<typename R::template apply<A>> gliftReadPrecCon(const ConType& t,
                                                                        const NonV4Read1Args<A>& args) {
    return detail::greadWalk<typename R::template apply<A>>(args, t);
  }
};
template <class T>
struct GShow {
  static void gshowsPrec(const Options& o, int p, const T& x, String& out) {
    detail::gshowWalk(o, detail::Own{}, Pref, p, x, out);
  }
};
template <class T>
struct GShowCon {
  // As with greadPrecCon, the caller supplies the kind of the constructor that the piece belongs
  // to.
  static void gshowsPrecCon(const Options& o, const ConType& t, int p, const T& x, String& out) {
    detail::gshowWalk(o, detail::Own{}, t, p, x, out);
  }
};
template <class V, class R>
struct GShow1 {
  template <class A>
  using plain = GShow<typename R::template apply<A>>;
  // X is deduced from the value itself, so no element type has to be named.
  template <class SP, class SL, class X>
  static void gliftShowsPrec(const Options& o, const NonV4Show1Args<SP, SL>& args, int p, const X& x, String& out) {
    detail::gshowWalk(o, args, Pref, p, x, out);
  }
};
template <class V, class R>
struct GShow1Con {
  template <class A>
  using plain = GShowCon<typename R::template apply<A>>;
  template <class SP, class SL, class X>
  static void gliftShowsPrecCon(const Options& o, const ConType& t, const NonV4Show1Args<SP, SL>& args, int p,
                                const X& x, String& out) {
    detail::gshowWalk(o, args, t, p, x, out);
  }
};

// ---- FunctorClassesDefault ------------------------------------------------------------------

// A value of F<A> that compares, orders, prints and reads through the
// defaults. Its <=> is the C++ order of the walk: where compare answers GT
// both ways for a NaN unboxed field, <=> answers unordered.
template <class F, class A>
struct FunctorClassesDefault {
  using Wrapped = typename F::template apply<A>;
  Wrapped getFunctorClassesDefault;

  // Needed besides <=>, because a <=> that is not defaulted does not bring an == with it.
  friend bool operator==(const FunctorClassesDefault& v, const FunctorClassesDefault& w) {
    return eqDefault(v.getFunctorClassesDefault, w.getFunctorClassesDefault);
  }
  friend std::partial_ordering operator<=>(const FunctorClassesDefault& v, const FunctorClassesDefault& w) {
    return partialCompareDefault(v.getFunctorClassesDefault, w.getFunctorClassesDefault);
  }
  [[nodiscard]] friend Ordering compare(const FunctorClassesDefault& v, const FunctorClassesDefault& w) {
    return compareDefault(v.getFunctorClassesDefault, w.getFunctorClassesDefault);
  }
  // v when compare(v, w) is GT, else w; min the other way round.
  [[nodiscard]] friend const FunctorClassesDefault& max(const FunctorClassesDefault& v, const FunctorClassesDefault& w) {
    // Returns a reference to one of the arguments, so a result taken from temporaries must not be
    // kept. On a tie max gives w and min gives v, so together they return both arguments.
    return compare(v, w) == Ordering::GT ? v : w;
  }
  [[nodiscard]] friend const FunctorClassesDefault& min(const FunctorClassesDefault& v, const FunctorClassesDefault& w) {
    return compare(v, w) == Ordering::GT ? w : v;
  }
  friend std::ostream& operator<<(std::ostream& os, const FunctorClassesDefault& x) { return Kern::showTo(os, x); }
  friend std::istream& operator>>(std::istream& is, FunctorClassesDefault& x) { return Kern::readFrom(is, x); }
};

template <class F>
struct FunctorClassesDefaultF {
  // Makes the wrapper usable as a container tag, both in other representations and as the key of
  // the lifted classes below.
  template <class A>
  using apply = FunctorClassesDefault<F, A>;
};

}  // namespace Data::Functor::Classes::Generic::Internal

namespace Kern {

template <class F, class A>
struct Show<Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>>
    : ShowDefaults<Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>> {
  static void showsPrec(int p, const Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>& v,
                        String& out) {
    // The wrapper leaves no trace in the text: the wrapped value is written at the precedence
    // given.
    Data::Functor::Classes::Generic::Internal::showsPrecDefault(p, v.getFunctorClassesDefault, out);
  }
};
template <class F, class A>
struct Read<Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>>
    : ReadDefaults<Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>> {
  using W = Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>;
  static ReadPrec<W> readPrec() {
    // Starts from the shared reader of the wrapped type and only adds the wrapper, so text written
    // by the Show above is read without a wrapper name.
    return Data::Functor::Classes::Generic::Internal::readPrecDefault<typename W::Wrapped>().map(
        [](typename W::Wrapped x) { return W{std::move(x)}; });
  }
};

template <class F>
struct Eq1<Data::Functor::Classes::Generic::Internal::FunctorClassesDefaultF<F>> {
  // A and B are deduced from the two wrappers, so one comparison can span two element types.
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>& x,
                     const Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, B>& y) {
    // Only the wrapped values are passed on; F tells liftEqDefault which one-argument view to
    // take.
    return Data::Functor::Classes::Generic::Internal::liftEqDefault<F>(eq, x.getFunctorClassesDefault,
                                                                        y.getFunctorClassesDefault);
  }
};
template <class F>
struct Ord1<Data::Functor::Classes::Generic::Internal::FunctorClassesDefaultF<F>> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp,
                              const Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>& x,
                              const Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, B>& y) {
    // cmp is passed by name and so copied into the walk's record; the caller's object stays
    // usable.
    return Data::Functor::Classes::Generic::Internal::liftCompareDefault<F>(cmp, x.getFunctorClassesDefault,
                                                                             y.getFunctorClassesDefault);
  }
};
template <class F>
struct Show1<Data::Functor::Classes::Generic::Internal::FunctorClassesDefaultF<F>> {
  template <class SP, class SL, class A>
  static void liftShowsPrec(SP&& sp, SL&& sl, int d,
                            const Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>& x,
                            String& out) {
    // Uses the default options, so unboxed fields inside the wrapped value carry their suffixes.
    Data::Functor::Classes::Generic::Internal::liftShowsPrecDefault<F>(sp, sl, d, x.getFunctorClassesDefault, out);
  }
};
template <class F>
struct Read1<Data::Functor::Classes::Generic::Internal::FunctorClassesDefaultF<F>> {
  template <class A>
  static auto liftReadPrec(ReadPrec<A> rp, ReadPrec<std::vector<A>> rl) {
    using W = Data::Functor::Classes::Generic::Internal::FunctorClassesDefault<F, A>;
    // Reads the wrapped F<A> with the caller's readers, then puts the wrapper around each result.
    return Data::Functor::Classes::Generic::Internal::liftReadPrecDefault<F, A>(std::move(rp), std::move(rl))
        .map([](typename W::Wrapped x) { return W{std::move(x)}; });
  }
};

}  // namespace Kern
