// Source text of syntax trees: what a programmer would write for them.
//
// Global and qualified names are written qualified ("Kern.Base.pure"), so
// the text means the same thing wherever it is read. An operator in prefix
// position is parenthesised ("(Kern.Base.$!)"), a named function in infix
// position is in backquotes ("a `M.div` b"); special names such as "()" are
// written as they are. Applications are parenthesised as arguments, infix
// applications as operands and functions, negative literals everywhere but
// at the top and inside brackets. Lists and tuples separate their elements
// with ", ". A lambda is "\p1 p2 -> e" and a case expression is written on
// one line with its alternatives in braces, "case e of {p1 -> e1; p2 -> e2}"
// ("case e of {}" without alternatives); both are parenthesised everywhere
// but at the top and inside brackets, as are constructor patterns with
// arguments in argument position.
#pragma once

#include <string>

#include <Language/Lumen/TH/Syntax.hpp>

namespace Language::Lumen::TH::Ppr {

using Kern::Char;
using Kern::String;
using Syntax::Exp;
using Syntax::Lit;
using Syntax::Name;
using Syntax::Pat;

// Precedences of the context a tree is written in.
inline constexpr int noPrec = 0;   // top level, list and tuple elements
inline constexpr int opPrec = 1;   // operand of an infix application, function of an application
inline constexpr int appPrec = 3;  // argument of an application

void pprExp(int prec, const Exp& e, String& out);
void pprLit(int prec, const Lit& l, String& out);
void pprPat(int prec, const Pat& p, String& out);
// "p -> e".
void pprMatch(const Syntax::Match& m, String& out);
// A name in prefix position.
void pprName(const Name& n, String& out);

String pprint(const Exp& e);
String pprint(const Lit& l);
String pprint(const Pat& p);
String pprint(const Name& n);
std::string pprintUtf8(const Exp& e);

}  // namespace Language::Lumen::TH::Ppr
