/*
 * Turns the syntax tree of types, constructors, declarations and reified info into text in two
 * separate ways. The Show specialisations in Kern write the constructor form, where a precedence
 * above 10 calls for parentheses, while the Ppr half writes source text with its own scale from 0
 * to 2. Both walk the tree by visiting a node's alternatives and append to one String passed down
 * by reference, so the order of the calls is the order of the text. Type printing recurses, and
 * each entry into it holds a Nesting object whose per-thread state also decides which exception a
 * refusal raises. The stream operators hand over to Kern::showTo, and pprint is the entry to the
 * source form.
 */
#include <Language/Lumen/TH/Syntax/Dec.hpp>

#include <algorithm>
#include <functional>
#include <ostream>

#include <Kern/Unicode.hpp>
#include <Kern/Exception.hpp>
#include <Language/Lumen/TH/Ppr.hpp>
#include <Language/Lumen/TH/Quasi.hpp>

namespace S = Language::Lumen::TH::Syntax;

namespace Kern {

namespace {

// Inherits from the lambdas it is given and pulls their call operators into one overload set, so
// std::visit picks a branch by the alternative's type. The visitors here have no catch-all branch,
// so an alternative added to a variant stops the build until each visitor of it has a branch.
template <class... Ts>
struct Overload : Ts... {
  using Ts::operator()...;
};
// Lets Overload{...} deduce its bases from the lambdas, whose types cannot be written out.
template <class... Ts>
Overload(Ts...) -> Overload<Ts...>;

// Fixes the order left, operator, right for the four infix type forms, so the operator's name
// stands between its operands even though the constructor's own name comes first.
void showInfixForm(int d, std::string_view con, const S::Type& l, const S::Name& op, const S::Type& r, String& out) {
  showConstructor(d, con, out, l, op, r);
}

}  // namespace

void Show<S::Specificity>::showsPrec(int, const S::Specificity& s, String& out) {
  // A two-way choice: whatever is not SpecifiedSpec prints as InferredSpec, so a third enumerator
  // would need its own branch here.
  out.append(s == S::Specificity::SpecifiedSpec ? U"SpecifiedSpec" : U"InferredSpec");
}

void Show<S::Type>::showsPrec(int d, const S::Type& t, String& out) {
  // Must stay a named local: it lives until the visit below has returned, and so covers the
  // recursion into subtypes. An unnamed temporary would be destroyed at the end of this statement.
  const S::Nesting level("Language.Lumen.TH.Syntax.showsPrec");
  std::visit(Overload{
                 [&](const S::ForallT& f) { showConstructor(d, "ForallT", out, f.binders, f.context, f.body); },
                 [&](const S::ForallVisT& f) { showConstructor(d, "ForallVisT", out, f.binders, f.body); },
                 [&](const S::AppT& a) { showConstructor(d, "AppT", out, a.fun, a.arg); },
                 [&](const S::AppKindT& a) { showConstructor(d, "AppKindT", out, a.type, a.kind); },
                 [&](const S::SigT& a) { showConstructor(d, "SigT", out, a.type, a.kind); },
                 [&](const S::VarT& v) { showConstructor(d, "VarT", out, v.name); },
                 [&](const S::ConT& v) { showConstructor(d, "ConT", out, v.name); },
                 [&](const S::PromotedT& v) { showConstructor(d, "PromotedT", out, v.name); },
                 [&](const S::InfixT& i) { showInfixForm(d, "InfixT", i.left, i.op, i.right, out); },
                 [&](const S::UInfixT& i) { showInfixForm(d, "UInfixT", i.left, i.op, i.right, out); },
                 [&](const S::PromotedInfixT& i) { showInfixForm(d, "PromotedInfixT", i.left, i.op, i.right, out); },
                 [&](const S::PromotedUInfixT& i) {
                   // The U forms keep their own constructor names here, whereas pprType writes
                   // them exactly like the resolved infix forms. Only the Show text tells the two
                   // apart.
                   showInfixForm(d, "PromotedUInfixT", i.left, i.op, i.right, out);
                 },
                 [&](const S::ParensT& p) { showConstructor(d, "ParensT", out, p.type); },
                 [&](const S::ArrowT&) { out.append(U"ArrowT"); },
                 [&](const S::EqualityT&) { out.append(U"EqualityT"); },
                 [&](const S::StarT&) { out.append(U"StarT"); },
                 [&](const S::ImplicitParamT& p) { showConstructor(d, "ImplicitParamT", out, p.name, p.type); },
             },
             t.node());
}

void Show<S::Bang>::showsPrec(int d, const S::Bang& b, String& out) {
  // Both tables are indexed by the enum's numeric value, so their order has to follow the order of
  // the enumerators. The cast has no range check.
  static constexpr std::u32string_view us[] = {U"NoSourceUnpackedness", U"SourceNoUnpack", U"SourceUnpack"};
  static constexpr std::u32string_view ss[] = {U"NoSourceStrictness", U"SourceLazy", U"SourceStrict"};
  // Constructor application binds at 10. At d = 11, as an argument, the text becomes (Bang
  // NoSourceUnpackedness SourceStrict); at d = 0 the same value has no parentheses.
  showParen(d > 10, out, [&] {
    out.append(U"Bang ");
    out.append(us[static_cast<int>(b.unpackedness)]);
    out.push_back(U' ');
    out.append(ss[static_cast<int>(b.strictness)]);
  });
}

// Written as a pair, whose own parentheses and comma delimit the parts. That is why the incoming
// precedence is ignored and both parts are shown at 0, which keeps Bang from adding a second pair
// of parentheses.
void Show<S::BangType>::showsPrec(int, const S::BangType& b, String& out) {
  out.push_back(U'(');
  Show<S::Bang>::showsPrec(0, b.bang, out);
  out.push_back(U',');
  Show<S::Type>::showsPrec(0, b.type, out);
  out.push_back(U')');
}

// The same tuple layout with the field name in front, three parts in all, each shown at 0 because
// the commas already separate them.
void Show<S::VarBangType>::showsPrec(int, const S::VarBangType& b, String& out) {
  out.push_back(U'(');
  Show<S::Name>::showsPrec(0, b.name, out);
  out.push_back(U',');
  Show<S::Bang>::showsPrec(0, b.bang, out);
  out.push_back(U',');
  Show<S::Type>::showsPrec(0, b.type, out);
  out.push_back(U')');
}

// The fields go to showConstructor in the order in which they are to appear. For InfixC this puts
// the left operand before the constructor's name, unlike the other forms, which begin with the
// name or names, or with the binders.
void Show<S::Con>::showsPrec(int d, const S::Con& c, String& out) {
  std::visit(Overload{
                 [&](const S::NormalC& n) { showConstructor(d, "NormalC", out, n.name, n.fields); },
                 [&](const S::RecC& n) { showConstructor(d, "RecC", out, n.name, n.fields); },
                 [&](const S::InfixC& n) { showConstructor(d, "InfixC", out, n.left, n.name, n.right); },
                 [&](const S::ForallC& n) { showConstructor(d, "ForallC", out, n.binders, n.context, n.con); },
                 [&](const S::GadtC& n) { showConstructor(d, "GadtC", out, n.names, n.fields, n.result); },
                 [&](const S::RecGadtC& n) { showConstructor(d, "RecGadtC", out, n.names, n.fields, n.result); },
             },
             c.node());
}

void Show<S::DerivClause>::showsPrec(int d, const S::DerivClause& c, String& out) {
  showParen(d > 10, out, [&] {
    out.append(U"DerivClause ");
    // The optional strategy is spelled out by hand as Nothing or a parenthesised Just, since it
    // stands in argument position. With the stock strategy the text starts DerivClause (Just
    // StockStrategy), followed by a space and the predicates.
    if (!c.strategy) {
      out.append(U"Nothing");
    } else {
      // Indexed by the strategy's numeric value. The table called words in deriving relies on the
      // same order, so a change to the enum affects both.
      static constexpr std::u32string_view names[] = {U"StockStrategy", U"AnyclassStrategy", U"NewtypeStrategy"};
      out.append(U"(Just ");
      out.append(names[static_cast<int>(*c.strategy)]);
      out.push_back(U')');
    }
    out.push_back(U' ');
    // Shown at 11 because the predicates are an argument of DerivClause.
    Show<S::Cxt>::showsPrec(11, c.preds, out);
  });
}

// The argument order in each branch is the order of the printed fields, and it differs between
// forms: DataD puts the name before the binders, while DataInstD has binders and then a head type.
// Reordering arguments changes the text without any compile error.
void Show<S::Dec>::showsPrec(int d, const S::Dec& x, String& out) {
  std::visit(
      Overload{
          [&](const S::DataD& n) {
            showConstructor(d, "DataD", out, n.context, n.name, n.binders, n.kind, n.cons, n.deriving);
          },
          [&](const S::NewtypeD& n) {
            showConstructor(d, "NewtypeD", out, n.context, n.name, n.binders, n.kind, n.con, n.deriving);
          },
          [&](const S::TypeDataD& n) { showConstructor(d, "TypeDataD", out, n.name, n.binders, n.kind, n.cons); },
          [&](const S::DataInstD& n) {
            showConstructor(d, "DataInstD", out, n.context, n.binders, n.head, n.kind, n.cons, n.deriving);
          },
          [&](const S::NewtypeInstD& n) {
            showConstructor(d, "NewtypeInstD", out, n.context, n.binders, n.head, n.kind, n.con, n.deriving);
          },
          [&](const S::DataFamilyD& n) { showConstructor(d, "DataFamilyD", out, n.name, n.binders, n.kind); },
          [&](const S::OpenTypeFamilyD& n) {
            showConstructor(d, "OpenTypeFamilyD", out, n.name, n.binders, n.kind);
          },
          [&](const S::TySynD& n) { showConstructor(d, "TySynD", out, n.name, n.binders, n.rhs); },
          [&](const S::TySynInstD& n) {
            // TySynInstD wraps a nested equation, so the text is built by hand. The outer
            // parentheses depend on d, but those around TySynEqn are always written because it is
            // an argument. Its three parts are shown at 11 for the same reason.
            showParen(d > 10, out, [&] {
              out.append(U"TySynInstD (TySynEqn ");
              Show<decltype(n.eqn.binders)>::showsPrec(11, n.eqn.binders, out);
              out.push_back(U' ');
              Show<S::Type>::showsPrec(11, n.eqn.lhs, out);
              out.push_back(U' ');
              Show<S::Type>::showsPrec(11, n.eqn.rhs, out);
              out.push_back(U')');
            });
          },
          [&](const S::ClassD& n) { showConstructor(d, "ClassD", out, n.context, n.name, n.binders, n.decs); },
          [&](const S::InstanceD& n) {
            showConstructor(d, "InstanceD", out, n.overlap, n.context, n.head, n.decs);
          },
          [&](const S::FunD& n) { showConstructor(d, "FunD", out, n.name, n.clauses); },
          [&](const S::PragmaD& n) {
            showParen(d > 10, out, [&] {
              out.append(U"PragmaD (LineP ");
              Show<int>::showsPrec(11, n.pragma.line, out);
              out.push_back(U' ');
              Show<String>::showsPrec(11, n.pragma.file, out);
              out.push_back(U')');
            });
          },
      },
      x.node());
}

// Info is handed to std::visit directly, whereas types, constructors and declarations are reached
// through node().
void Show<S::Info>::showsPrec(int d, const S::Info& i, String& out) {
  std::visit(Overload{
                 [&](const S::ClassI& n) { showConstructor(d, "ClassI", out, n.dec, n.instances); },
                 [&](const S::ClassOpI& n) { showConstructor(d, "ClassOpI", out, n.name, n.type, n.parent); },
                 [&](const S::TyConI& n) { showConstructor(d, "TyConI", out, n.dec); },
                 [&](const S::FamilyI& n) { showConstructor(d, "FamilyI", out, n.dec, n.instances); },
                 [&](const S::PrimTyConI& n) {
                   showConstructor(d, "PrimTyConI", out, n.name, n.arity, n.unlifted);
                 },
                 [&](const S::DataConI& n) { showConstructor(d, "DataConI", out, n.name, n.type, n.parent); },
                 [&](const S::PatSynI& n) { showConstructor(d, "PatSynI", out, n.name, n.type); },
                 [&](const S::VarI& n) { showConstructor(d, "VarI", out, n.name, n.type, n.dec); },
                 [&](const S::TyVarI& n) { showConstructor(d, "TyVarI", out, n.name, n.type); },
             },
             i);
}

void Show<S::FixityDirection>::showsPrec(int, const S::FixityDirection& f, String& out) {
  // The position in the table is the enumerator's value, so both must keep the same order.
  static constexpr std::u32string_view names[] = {U"InfixL", U"InfixR", U"InfixN"};
  out.append(names[static_cast<int>(f)]);
}

void Show<S::Fixity>::showsPrec(int d, const S::Fixity& f, String& out) {
  showConstructor(d, "Fixity", out, f.precedence, f.direction);
}

void Show<S::Overlap>::showsPrec(int, const S::Overlap& o, String& out) {
  static constexpr std::u32string_view names[] = {U"Overlappable", U"Overlapping", U"Overlaps", U"Incoherent"};
  out.append(names[static_cast<int>(o)]);
}

void Show<S::Clause>::showsPrec(int d, const S::Clause& c, String& out) {
  showConstructor(d, "Clause", out, c.pats, c.body, c.decs);
}

void Show<S::Role>::showsPrec(int, const S::Role& r, String& out) {
  // Indexed by the role's numeric value; a new role needs an entry here at the matching position,
  // or the lookup runs past the end.
  static constexpr std::u32string_view names[] = {U"NominalR", U"RepresentationalR", U"PhantomR", U"InferR"};
  out.append(names[static_cast<int>(r)]);
}

}  // namespace Kern

namespace Language::Lumen::TH::Syntax {
// The state is thread_local, so each thread counts its own depth and a deep type on one thread
// cannot cause a refusal on another. It is created on a thread's first call, and callers get a
// reference they may change.
Nesting::State& Nesting::state() noexcept {
  thread_local State s;
  return s;
}
// Does not return: both paths throw. The message is built from the label held in the state, then a
// limit in levels, so the text names the printer that was running.
void Nesting::refuse() {
  State& s = state();
  // Takes one level back before throwing. C++ runs no destructor for an object whose constructor
  // threw, so a level counted there would otherwise stay on the thread's count after the exception
  // is caught.
  --s.depth;
  std::string message = std::string(s.who) + ": a type nested deeper than " + std::to_string(maxNesting) + " levels";
  // The inQ flag in the state picks the exception type: QFailure when it is set, ErrorCall
  // otherwise. The message is the same for both, and it is moved into whichever is thrown.
  if (s.inQ) throw QFailure(std::move(message));
  throw Kern::ErrorCall(std::move(message));
}

// These operators give the form made by showTo, not source text; for that, call pprint.
std::ostream& operator<<(std::ostream& os, const Type& t) { return Kern::showTo(os, t); }
std::ostream& operator<<(std::ostream& os, const Con& c) { return Kern::showTo(os, c); }
std::ostream& operator<<(std::ostream& os, const Dec& d) { return Kern::showTo(os, d); }
std::ostream& operator<<(std::ostream& os, const Info& i) { return Kern::showTo(os, i); }
std::ostream& operator<<(std::ostream& os, const Fixity& f) { return Kern::showTo(os, f); }
std::ostream& operator<<(std::ostream& os, Role r) { return Kern::showTo(os, r); }
}  // namespace Language::Lumen::TH::Syntax

// ---- source text -----------------------------------------------------------

namespace Language::Lumen::TH::Ppr {

namespace {

using Kern::Overload;

// Precedences of types: top (forall, arrows), operand of an arrow or infix
// operator, argument of an application.
constexpr int tyTop = 0;
// At this level foralls and arrows get parentheses but applications do not. The left side of an
// arrow uses it: (a -> b) -> c keeps its parentheses, while Maybe a -> c needs none.
constexpr int tyFun = 1;
// The tightest level: applications and infix types get parentheses as well, as in Maybe (Maybe a).
constexpr int tyArg = 2;

// Judges by the first character of the occurrence name alone. "+" and ":|" count as operators;
// "map", "_x", "(,)" and "[]" do not. An empty name is not an operator, and testing for it first
// keeps front() from being called on an empty string.
bool isOperatorName(const Syntax::Name& n) {
  const String& occ = n.occName().string();
  if (occ.empty()) return false;
  Char c = occ.front();
  return !(Kern::isAlpha(c) || c == U'_' || c == U'(' || c == U'[' || Kern::isDigit(c));
}

void name(const Syntax::Name& n, String& out) { Kern::Show<Syntax::Name>::showsPrec(0, n, out); }

// An operator name in infix position; a named function in backquotes.
void infixName(const Syntax::Name& n, String& out) {
  if (isOperatorName(n)) {
    name(n, out);
  } else {
    out.push_back(U'`');
    name(n, out);
    out.push_back(U'`');
  }
}

template <class Flag>
void binder(const Syntax::TyVarBndr<Flag>& b, String& out) {
  // The comparison with InferredSpec makes sense only for specificity flags, so the branch is
  // chosen at compile time and the other one is discarded for this Flag.
  if constexpr (std::is_same_v<Flag, Syntax::Specificity>) {
    bool inferred = b.flag == Syntax::InferredSpec;
    // Inferred variables always take braces, specified ones take parentheses only when a kind
    // follows: {a}, {a :: k}, (a :: k) or plain a. The closing test further down must stay the
    // same as this one, or the brackets no longer pair up.
    if (inferred || b.kind) out.push_back(inferred ? U'{' : U'(');
    name(b.name, out);
    if (b.kind) {
      out.append(U" :: ");
      pprType(tyTop, *b.kind, out);
    }
    if (inferred || b.kind) out.push_back(inferred ? U'}' : U')');
  } else {
    // Without a specificity only the kind calls for parentheses; the closing one is written in the
    // kind branch below.
    if (b.kind) out.push_back(U'(');
    name(b.name, out);
    if (b.kind) {
      out.append(U" :: ");
      pprType(tyTop, *b.kind, out);
      out.push_back(U')');
    }
  }
}

template <class Flag>
void binders(const std::vector<Syntax::TyVarBndr<Flag>>& bs, String& out) {
  for (const auto& b : bs) {
    // The space goes in front of each binder, so callers write "forall" or the head's name with no
    // trailing space. An empty list adds nothing.
    out.push_back(U' ');
    binder(b, out);
  }
}

void context(const Syntax::Cxt& ctx, String& out) {
  // A single constraint stands without the tuple parentheses and is printed at tyFun, so Eq a =>
  // and a ~ b => come out bare while a forall inside is wrapped. Several are joined as (Eq a, Show
  // a) =>. An empty list would give () =>, which is why each caller tests for emptiness first.
  if (ctx.size() == 1) {
    pprType(tyFun, ctx.front(), out);
  } else {
    out.push_back(U'(');
    for (std::size_t i = 0; i < ctx.size(); ++i) {
      if (i) out.append(U", ");
      pprType(tyTop, ctx[i], out);
    }
    out.push_back(U')');
  }
  out.append(U" => ");
}

void infixType(int prec, const Syntax::Type& l, const Syntax::Name& op, bool promoted, const Syntax::Type& r,
               String& out) {
  // Operands are printed at tyArg, so a nested infix type always gets parentheses and the text
  // never depends on operator fixity: (a + b) + c. The whole is wrapped only at tyArg, so it stays
  // bare on either side of an arrow.
  Kern::showParen(prec > tyFun, out, [&] {
    pprType(tyArg, l, out);
    out.push_back(U' ');
    // The promotion tick goes straight before the operator, giving a ': b.
    if (promoted) out.push_back(U'\'');
    infixName(op, out);
    out.push_back(U' ');
    pprType(tyArg, r, out);
  });
}

void bangPrefix(const Syntax::Bang& b, String& out) {
  if (b.unpackedness == Syntax::SourceUnpackedness::SourceUnpack) out.append(U"{-# UNPACK #-} ");
  if (b.unpackedness == Syntax::SourceUnpackedness::SourceNoUnpack) out.append(U"{-# NOUNPACK #-} ");
  if (b.strictness == Syntax::SourceStrictness::SourceStrict) out.push_back(U'!');
  if (b.strictness == Syntax::SourceStrictness::SourceLazy) out.push_back(U'~');
}

void bangType(int prec, const Syntax::BangType& b, String& out) {
  bangPrefix(b.bang, out);
  // A mark such as ! applies to a single atom, so any bang that differs from a default-built one
  // forces tyArg: a strict Maybe a becomes !(Maybe a). Without a mark the caller's precedence
  // stands.
  pprType(b.bang == Syntax::Bang{} ? prec : tyArg, b.type, out);
}

void recFields(const std::vector<Syntax::VarBangType>& fs, String& out) {
  out.append(U"{");
  for (std::size_t i = 0; i < fs.size(); ++i) {
    // The first field is preceded by a space and later ones by a comma, and the closing brace gets
    // its space only if there were fields. Two fields give { x :: Int, y :: !Bool }, none gives
    // {}.
    out.append(i ? U", " : U" ");
    name(fs[i].name, out);
    out.append(U" :: ");
    bangType(tyTop, Syntax::BangType{fs[i].bang, fs[i].type}, out);
  }
  out.append(fs.empty() ? U"}" : U" }");
}

// Joins with commas, since one GADT signature can introduce several constructors: A, B :: T.
void names(const std::vector<Syntax::Name>& ns, String& out) {
  for (std::size_t i = 0; i < ns.size(); ++i) {
    if (i) out.append(U", ");
    name(ns[i], out);
  }
}

void con(const Syntax::Con& c, String& out) {
  std::visit(Overload{
                 [&](const Syntax::NormalC& n) {
                   name(n.name, out);
                   for (const auto& f : n.fields) {
                     out.push_back(U' ');
                     // Fields stand side by side as arguments, so a compound type needs
                     // parentheses: MkT (Maybe a) Int.
                     bangType(tyArg, f, out);
                   }
                 },
                 [&](const Syntax::RecC& n) {
                   name(n.name, out);
                   out.push_back(U' ');
                   recFields(n.fields, out);
                 },
                 [&](const Syntax::InfixC& n) {
                   bangType(tyArg, n.left, out);
                   out.push_back(U' ');
                   infixName(n.name, out);
                   out.push_back(U' ');
                   bangType(tyArg, n.right, out);
                 },
                 [&](const Syntax::ForallC& n) {
                   out.append(U"forall");
                   binders(n.binders, out);
                   out.append(U" . ");
                   if (!n.context.empty()) context(n.context, out);
                   // Recurses for the wrapped constructor, so the quantifier and context come out
                   // as a prefix to whatever form it has.
                   con(n.con, out);
                 },
                 [&](const Syntax::GadtC& n) {
                   names(n.names, out);
                   out.append(U" :: ");
                   for (const auto& f : n.fields) {
                     // Each field is the left side of an arrow and so uses tyFun: a function field
                     // becomes (a -> b) -> T, while Maybe a -> T stays bare. The result comes last
                     // and can use tyTop.
                     bangType(tyFun, f, out);
                     out.append(U" -> ");
                   }
                   pprType(tyTop, n.result, out);
                 },
                 [&](const Syntax::RecGadtC& n) {
                   names(n.names, out);
                   out.append(U" :: ");
                   recFields(n.fields, out);
                   out.append(U" -> ");
                   pprType(tyTop, n.result, out);
                 },
             },
             c.node());
}

// Writes nothing when there is no kind, so callers need not test for it.
void optKind(const std::optional<Syntax::Kind>& k, String& out) {
  if (k) {
    out.append(U" :: ");
    pprType(tyTop, *k, out);
  }
}

void deriving(const std::vector<Syntax::DerivClause>& ds, String& out) {
  // Each clause gets its own keyword, so two of them read deriving stock (Eq, Show) deriving
  // newtype (Num). The predicates are always parenthesised, even a single one, which lets them be
  // printed at tyTop.
  for (const auto& d : ds) {
    out.append(U" deriving ");
    if (d.strategy) {
      // The words carry their trailing space, so a clause without a strategy leaves no double
      // space behind.
      static constexpr std::u32string_view words[] = {U"stock ", U"anyclass ", U"newtype "};
      out.append(words[static_cast<int>(*d.strategy)]);
    }
    out.push_back(U'(');
    for (std::size_t i = 0; i < d.preds.size(); ++i) {
      if (i) out.append(U", ");
      pprType(tyTop, d.preds[i], out);
    }
    out.push_back(U')');
  }
}

// "data Cxt => head [:: k] = C1 | C2", GADT constructors after "where".
void dataBody(std::u32string_view keyword, const Syntax::Cxt& ctx, const std::function<void()>& head,
              const std::optional<Syntax::Kind>& k, const std::vector<Syntax::Con>& cs,
              const std::vector<Syntax::DerivClause>& ds, String& out) {
  out.append(keyword);
  out.push_back(U' ');
  if (!ctx.empty()) context(ctx, out);
  // The head is a callback because it has to be written between the context and the kind, and its
  // shape differs between plain and instance declarations. It is called exactly once.
  head();
  optKind(k, out);
  // The emptiness test must come first, since front() on an empty vector is undefined. With no
  // constructors neither " where" nor " = " is written, and the declaration ends after its head
  // and kind, apart from any deriving clauses.
  bool gadt = !cs.empty() && (cs.front().kind() == Syntax::Con::Kind::GadtC ||
                              cs.front().kind() == Syntax::Con::Kind::RecGadtC);
  if (gadt) {
    out.append(U" where");
    for (const auto& c : cs) {
      out.append(U"\n    ");
      con(c, out);
    }
  } else {
    for (std::size_t i = 0; i < cs.size(); ++i) {
      out.append(i ? U" | " : U" = ");
      con(cs[i], out);
    }
  }
  deriving(ds, out);
}

// Declared ahead because funClauses and dec call each other. The default for indent may be given
// only once, so the definition below leaves it out.
void dec(const Syntax::Dec& d, String& out, std::u32string_view indent = U"");

// "f p1 p2 = e", one line per clause; local declarations follow in braces.
void funClauses(const Syntax::FunD& f, String& out, std::u32string_view indent) {
  for (std::size_t i = 0; i < f.clauses.size(); ++i) {
    const Syntax::Clause& c = f.clauses[i];
    // The caller has already placed the first clause at its column, so only later ones start a new
    // line and repeat the indent. Inside a class body the indent is four spaces, and the second
    // clause lines up with the first.
    if (i) {
      out.push_back(U'\n');
      out.append(indent);
    }
    // The function's name is repeated for each clause. Patterns are printed at appPrec because
    // they stand as arguments, the right-hand side at noPrec because nothing follows it on the
    // same level. A function with no clauses writes nothing.
    pprName(f.name, out);
    for (const auto& p : c.pats) {
      out.push_back(U' ');
      pprPat(appPrec, p, out);
    }
    out.append(U" = ");
    pprExp(noPrec, c.body.body, out);
    if (!c.decs.empty()) {
      out.append(U" where {");
      for (std::size_t j = 0; j < c.decs.size(); ++j) {
        if (j) out.append(U"; ");
        dec(c.decs[j], out, indent);
      }
      out.push_back(U'}');
    }
  }
}

void dec(const Syntax::Dec& d, String& out, std::u32string_view indent) {
  // Returns a closure that writes the name and binders when called. It holds references into the
  // declaration and to out, so it must not outlive them; the uses here call it at once or pass it
  // to dataBody, which runs it before returning.
  auto plainHead = [&](const Syntax::Name& n, const std::vector<Syntax::TyVarBndr<Syntax::Unit>>& bs) {
    return [&out, &n, &bs] {
      name(n, out);
      binders(bs, out);
    };
  };
  // Member declarations of a class or instance, one a line, indented by four more.
  auto members = [&](const std::vector<Syntax::Dec>& ds) {
    // An empty body leaves out " where" entirely, giving just class C a.
    if (ds.empty()) return;
    out.append(U" where");
    // Kept in a local string because dec receives only a view of it; it has to stay alive while
    // the members are printed. Members nested one level deeper get eight spaces, since each level
    // adds four to the indent it was given.
    const std::u32string inner = std::u32string(indent) + U"    ";
    for (const auto& m : ds) {
      out.push_back(U'\n');
      out.append(inner);
      dec(m, out, inner);
    }
  };
  auto instHead = [&](const Syntax::Type& h) {
    return [&out, &h] {
      out.append(U"instance ");
      pprType(tyTop, h, out);
    };
  };
  std::visit(Overload{
                 [&](const Syntax::DataD& n) {
                   dataBody(U"data", n.context, plainHead(n.name, n.binders), n.kind, n.cons, n.deriving, out);
                 },
                 [&](const Syntax::NewtypeD& n) {
                   // The braces build a one-element vector from the single constructor, so a
                   // newtype can share dataBody with data. The temporary lives until the call
                   // returns.
                   dataBody(U"newtype", n.context, plainHead(n.name, n.binders), n.kind, {n.con}, n.deriving, out);
                 },
                 [&](const Syntax::TypeDataD& n) {
                   // This form passes an empty context and no deriving clauses, and dataBody
                   // writes nothing for either.
                   dataBody(U"type data", {}, plainHead(n.name, n.binders), n.kind, n.cons, {}, out);
                 },
                 [&](const Syntax::DataInstD& n) {
                   dataBody(U"data", n.context, instHead(n.head), n.kind, n.cons, n.deriving, out);
                 },
                 [&](const Syntax::NewtypeInstD& n) {
                   dataBody(U"newtype", n.context, instHead(n.head), n.kind, {n.con}, n.deriving, out);
                 },
                 [&](const Syntax::DataFamilyD& n) {
                   out.append(U"data family ");
                   plainHead(n.name, n.binders)();
                   optKind(n.kind, out);
                 },
                 [&](const Syntax::OpenTypeFamilyD& n) {
                   out.append(U"type family ");
                   plainHead(n.name, n.binders)();
                   optKind(n.kind, out);
                 },
                 [&](const Syntax::TySynD& n) {
                   out.append(U"type ");
                   plainHead(n.name, n.binders)();
                   out.append(U" = ");
                   pprType(tyTop, n.rhs, out);
                 },
                 [&](const Syntax::TySynInstD& n) {
                   out.append(U"type instance ");
                   // Tests whether the optional holds a list at all; without one the equation
                   // starts directly with its left side.
                   if (n.eqn.binders) {
                     out.append(U"forall");
                     binders(*n.eqn.binders, out);
                     out.append(U" . ");
                   }
                   pprType(tyTop, n.eqn.lhs, out);
                   out.append(U" = ");
                   pprType(tyTop, n.eqn.rhs, out);
                 },
                 [&](const Syntax::ClassD& n) {
                   out.append(U"class ");
                   if (!n.context.empty()) context(n.context, out);
                   plainHead(n.name, n.binders)();
                   members(n.decs);
                 },
                 [&](const Syntax::InstanceD& n) {
                   out.append(U"instance ");
                   if (n.overlap) {
                     static constexpr std::u32string_view words[] = {U"{-# OVERLAPPABLE #-} ", U"{-# OVERLAPPING #-} ",
                                                                     U"{-# OVERLAPS #-} ", U"{-# INCOHERENT #-} "};
                     out.append(words[static_cast<int>(*n.overlap)]);
                   }
                   if (!n.context.empty()) context(n.context, out);
                   pprType(tyTop, n.head, out);
                   members(n.decs);
                 },
                 [&](const Syntax::FunD& n) { funClauses(n, out, indent); },
                 [&](const Syntax::PragmaD& n) {
                   out.append(U"{-# LINE ");
                   // to_string yields narrow characters, so the number is converted before it can
                   // be appended to the wide output.
                   out.append(Kern::fromUtf8(std::to_string(n.pragma.line)));
                   out.push_back(U' ');
                   Kern::Show<String>::showsPrec(0, n.pragma.file, out);
                   out.append(U" #-}");
                 },
             },
             d.node());
}

// The head and arguments of an application spine.
const Syntax::Type& spine(const Syntax::Type& t, std::vector<const Syntax::Type*>& args) {
  const Syntax::Type* h = &t;
  while (const auto* a = h->get_if<Syntax::AppT>()) {
    args.push_back(&a->arg);
    h = &a->fun;
  }
  return *h;
}

}  // namespace

// The precedence says how tightly the surroundings bind, and each form adds parentheses when it
// binds more loosely. It calls itself for subtypes, and binder, context and the constructor
// printers lead back here too.
void pprType(int prec, const Syntax::Type& t, String& out) {
  // One object for each call, held until the visit is done. A whole application spine is handled
  // in one call, so f with many arguments does not go one call deeper for each of them.
  const Syntax::Nesting level("Language.Lumen.TH.Ppr.pprType");
  std::visit(
      Overload{
          [&](const Syntax::ForallT& f) {
            // A forall reaches as far right as it can, so it needs parentheses anywhere but at the
            // top, and its body is printed at tyTop. With no binders only the context appears, as
            // in Eq a => a.
            Kern::showParen(prec > tyTop, out, [&] {
              if (!f.binders.empty()) {
                out.append(U"forall");
                binders(f.binders, out);
                out.append(U" . ");
              }
              if (!f.context.empty()) context(f.context, out);
              pprType(tyTop, f.body, out);
            });
          },
          [&](const Syntax::ForallVisT& f) {
            Kern::showParen(prec > tyTop, out, [&] {
              out.append(U"forall");
              binders(f.binders, out);
              out.append(U" -> ");
              pprType(tyTop, f.body, out);
            });
          },
          [&](const Syntax::AppT&) {
            std::vector<const Syntax::Type*> args;
            const Syntax::Type& h = spine(t, args);
            // Puts the arguments back into source order, so args[0] is the left operand for the
            // binary forms below.
            std::reverse(args.begin(), args.end());
            // "a -> b" and "a ~ b": the operator's own precedence and its operands'.
            auto binary = [&](int own, int lp, std::u32string_view op, int rp) {
              Kern::showParen(prec > own, out, [&] {
                pprType(lp, *args[0], out);
                out.append(op);
                pprType(rp, *args[1], out);
              });
            };
            // Only exactly two arguments give the infix form. An arrow applied to one argument
            // falls through to the prefix form, (->) a.
            if (h.kind() == Syntax::Type::Kind::ArrowT && args.size() == 2) return binary(tyTop, tyFun, U" -> ", tyTop);
            if (h.kind() == Syntax::Type::Kind::EqualityT && args.size() == 2) return binary(tyFun, tyArg, U" ~ ", tyArg);
            Kern::showParen(prec >= tyArg, out, [&] {
              // The head is never itself an application of this kind, because spine stops only at
              // something else, so this call cannot come back with the same node.
              pprType(tyArg, h, out);
              for (const auto* a : args) {
                out.push_back(U' ');
                pprType(tyArg, *a, out);
              }
            });
          },
          [&](const Syntax::AppKindT& a) {
            Kern::showParen(prec >= tyArg, out, [&] {
              // Printed at tyFun rather than tyArg so that an application on the left is not
              // wrapped: f a @k.
              pprType(tyFun, a.type, out);
              out.append(U" @");
              pprType(tyArg, a.kind, out);
            });
          },
          [&](const Syntax::SigT& s) {
            // A signature carries its parentheses at every precedence, so both of its parts can be
            // printed at tyTop.
            out.push_back(U'(');
            pprType(tyTop, s.type, out);
            out.append(U" :: ");
            pprType(tyTop, s.kind, out);
            out.push_back(U')');
          },
          [&](const Syntax::VarT& v) { name(v.name, out); },
          [&](const Syntax::ConT& v) {
            // Tuple, unit and list constructors are written as they are, like in expressions.
            const String& occ = v.name.occName().string();
            // The occurrence string already holds its brackets, as in (,) or [], so it is written
            // directly and without the name printer. The emptiness test guards front().
            if (!occ.empty() && (occ.front() == U'(' || occ.front() == U'[')) {
              out.append(occ);
              return;
            }
            // Outside infix position an operator needs parentheses: a constructor named + is
            // written (+).
            bool op = isOperatorName(v.name);
            if (op) out.push_back(U'(');
            name(v.name, out);
            if (op) out.push_back(U')');
          },
          [&](const Syntax::PromotedT& v) {
            out.push_back(U'\'');
            name(v.name, out);
          },
          [&](const Syntax::InfixT& i) { infixType(prec, i.left, i.op, false, i.right, out); },
          [&](const Syntax::UInfixT& i) { infixType(prec, i.left, i.op, false, i.right, out); },
          [&](const Syntax::PromotedInfixT& i) { infixType(prec, i.left, i.op, true, i.right, out); },
          [&](const Syntax::PromotedUInfixT& i) { infixType(prec, i.left, i.op, true, i.right, out); },
          [&](const Syntax::ParensT& p) {
            // Parentheses kept in the tree are written as they stand. The inner type is printed at
            // tyTop, so none are added a second time.
            out.push_back(U'(');
            pprType(tyTop, p.type, out);
            out.push_back(U')');
          },
          [&](const Syntax::ArrowT&) { out.append(U"(->)"); },
          [&](const Syntax::EqualityT&) { out.append(U"(~)"); },
          [&](const Syntax::StarT&) { out.push_back(U'*'); },
          [&](const Syntax::ImplicitParamT& p) {
            Kern::showParen(prec > tyTop, out, [&] {
              out.push_back(U'?');
              out.append(p.name);
              out.append(U" :: ");
              pprType(tyTop, p.type, out);
            });
          },
      },
      t.node());
}

// Starts at tyTop, so the outermost type gets no parentheses unless its form always has them, as a
// signature does.
String pprint(const Syntax::Type& t) {
  String out;
  pprType(tyTop, t, out);
  return out;
}
String pprint(const Syntax::Con& c) {
  String out;
  con(c, out);
  return out;
}
String pprint(const Syntax::Dec& d) {
  String out;
  // Uses the default empty indent, so the declaration starts in the first column and class members
  // are indented by four.
  dec(d, out);
  return out;
}

}  // namespace Language::Lumen::TH::Ppr
