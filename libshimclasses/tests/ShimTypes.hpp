// Small described types: one of each constructor form the walks meet.
#pragma once

#include <Data/Functor/Classes/Generic/Internal.hpp>
#include <Kern/Describe.hpp>
#include <Kern/Describe1.hpp>
#include <Kern/Lazy.hpp>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace shim {
// First alternative of Pre, so a default-constructed Pre holds it, and first in the description,
// so it orders below P.
struct N {};
// The description lists c before n, so c is compared, shown and read first.
struct P {
  Kern::Char c;
  long n;
};
// N | P Char Int
struct Pre : std::variant<N, P> {
  using variant::variant;
};
// R {rx :: Int, (<+>) :: Int}
struct R {
  long rx;
  // C++ cannot name a member <+>, so that name is given as text in the description.
  long op;
};
// the tuple constructor (,)
struct T2 {
  long a;
  Kern::Char b;
};
// (:!) declared prefix
struct Bang {
  long a;
  long b;
};
// infixl 7 :%
struct Ratio {
  long n;
  long d;
};
// infixr 9 `Foo`
struct Foo {
  long a;
  long b;
};
// W Int# Word# Float# Double# Char#
struct W {
  std::int64_t i;
  std::uint64_t w;
  float f;
  double d;
  Kern::Char c;
};
// MkH# {f# :: Int}
struct H {
  long f;
};
// Op {(∘) :: Int, é :: Int}
struct Op {
  long ring;
  long letter;
};
// ()
struct Unit {};
// no constructors
struct Empty {};
// A | B with deferred fields
struct LA {
  // Deferred fields can hold a computation that throws, which lets a test see which fields a walk
  // forces.
  Kern::Lazy<long> x;
  Kern::Lazy<long> y;
};
struct LB {
  Kern::Lazy<long> x;
};
// LA comes first in the variant and in the description, so a value holding LA orders below one
// holding LB without a look at the fields.
struct Lz : std::variant<LA, LB> {
  using variant::variant;
};
// unboxed words and addresses
struct UW {
  // The unsigned and signed words order differently once the top bit is set, so both are kept.
  std::uint64_t w;
  std::int64_t i;
  // Compared by address, not by the int behind it. The array is not owned and must outlive the
  // value.
  const int* a;
};

// Box a = Box a [a] Int; Opt a = None | Some a [Maybe a]
template <class A>
struct Box {
  A x;
  std::vector<A> xs;
  long n;
};
// Stands for Box without its argument, so that it can be passed as a type: apply<int> is Box<int>.
struct BoxF {
  template <class A>
  using apply = Box<A>;
};
struct None {};
template <class A>
struct Some {
  A v;
  std::vector<std::optional<A>> ms;
};
// The base is spelled out in the using-declaration because it depends on A; the short form in Pre
// would not find the name here.
template <class A>
struct Opt : std::variant<None, Some<A>> {
  using std::variant<None, Some<A>>::variant;
};
struct OptF {
  template <class A>
  using apply = Opt<A>;
};
}  // namespace shim

namespace D = Kern::Describe;
// The descriptions stand after the types because they take member pointers, which need complete
// types. Each Con gives the struct, the name in the text, the fixity and the fields in walking
// order, and the order of the Cons is the order of comparison: N before P.
template <>
KERN_DESCRIBE(shim::Pre, D::Data<"Pre", "Main">, D::Con<shim::N, "N", D::Prefix>,
              D::Con<shim::P, "P", D::Prefix, D::Field<&shim::P::c>, D::Field<&shim::P::n>>);
// Giving the fields names is what leads to the record form with braces.
template <>
KERN_DESCRIBE(shim::R, D::Data<"R", "Main">,
              D::Con<shim::R, "R", D::Prefix, D::Field<&shim::R::rx, "rx">, D::Field<&shim::R::op, "<+>">>);
// The name is only the opening parenthesis and the comma, and the value is shown as (1,'x').
template <>
KERN_DESCRIBE(shim::T2, D::Data<"T2", "Main">,
              D::Con<shim::T2, "(,", D::Prefix, D::Field<&shim::T2::a>, D::Field<&shim::T2::b>>);
// The fixity decides the form, not the symbol: with Prefix this shows as (:!) 1 2.
template <>
KERN_DESCRIBE(shim::Bang, D::Data<"Bang", "Main">,
              D::Con<shim::Bang, ":!", D::Prefix, D::Field<&shim::Bang::a>, D::Field<&shim::Bang::b>>);
template <>
KERN_DESCRIBE(shim::Ratio, D::Data<"Ratio", "Main">,
              D::Con<shim::Ratio, ":%", D::Infix(D::Associativity::LeftAssociative, 7), D::Field<&shim::Ratio::n>,
                     D::Field<&shim::Ratio::d>>);
// A name made of letters with an infix fixity is written in backquotes, as in 1 `Foo` 2.
template <>
KERN_DESCRIBE(shim::Foo, D::Data<"Foo", "Main">,
              D::Con<shim::Foo, "Foo", D::Infix(D::Associativity::RightAssociative, 9), D::Field<&shim::Foo::a>,
                     D::Field<&shim::Foo::b>>);
// UnboxedField rather than Field is what gives the values their hash marks when shown, such as -5#
// for i and 7## for w.
template <>
KERN_DESCRIBE(shim::W, D::Data<"W", "Main">,
              D::Con<shim::W, "W", D::Prefix, D::UnboxedField<&shim::W::i>, D::UnboxedField<&shim::W::w>,
                     D::UnboxedField<&shim::W::f>, D::UnboxedField<&shim::W::d>, D::UnboxedField<&shim::W::c>>);
template <>
KERN_DESCRIBE(shim::H, D::Data<"H", "Main">, D::Con<shim::H, "MkH#", D::Prefix, D::Field<&shim::H::f, "f#">>);
// The first name is a symbol and is written in parentheses; the second is a letter and is not.
template <>
KERN_DESCRIBE(shim::Op, D::Data<"Op", "Main">,
              D::Con<shim::Op, "Op", D::Prefix, D::Field<&shim::Op::ring, "\u2218">,
                     D::Field<&shim::Op::letter, "\u00e9">>);
template <>
KERN_DESCRIBE(shim::Unit, D::Data<"Unit", "Main">, D::Con<shim::Unit, "()", D::Prefix>);
// With no Con there is nothing to walk: two values compare equal, reading has no parse and showing
// throws PatternMatchFail.
template <>
KERN_DESCRIBE(shim::Empty, D::Data<"Empty", "Main">);
template <>
KERN_DESCRIBE(shim::Lz, D::Data<"Lz", "Main">, D::Con<shim::LA, "LA", D::Prefix, D::Field<&shim::LA::x>, D::Field<&shim::LA::y>>,
              D::Con<shim::LB, "LB", D::Prefix, D::Field<&shim::LB::x>>);
template <>
KERN_DESCRIBE(shim::UW, D::Data<"UW", "Main">,
              D::Con<shim::UW, "UW", D::Prefix, D::UnboxedField<&shim::UW::w>, D::UnboxedField<&shim::UW::i>,
                     D::UnboxedField<&shim::UW::a>>);
template <class A>
KERN_DESCRIBE((shim::Box<A>), D::Data<"Box", "Main", D::Param<A, "a">>,
              D::Con<shim::Box<A>, "Box", D::Prefix, D::Field<&shim::Box<A>::x>, D::Field<&shim::Box<A>::xs>,
                     D::Field<&shim::Box<A>::n>>);
// The vector of optionals in ms is what makes the one-argument view need a composition.
template <class A>
KERN_DESCRIBE((shim::Opt<A>), D::Data<"Opt", "Main", D::Param<A, "a">>, D::Con<shim::None, "None", D::Prefix>,
              D::Con<shim::Some<A>, "Some", D::Prefix, D::Field<&shim::Some<A>::v>, D::Field<&shim::Some<A>::ms>>);
