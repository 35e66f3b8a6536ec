/*
 * Writes expressions, patterns, literals and names as text by recursive descent, with every call
 * appending to one string passed down by reference. A parent hands each child the precedence of
 * its position, and the child decides from it whether to put itself in parentheses. Names are
 * sorted by shapeOf into plain, operator and special ones, which settles how they look in prefix
 * and infix position. The pprint functions start an empty string at noPrec and return the result.
 */
#include <Language/Lumen/TH/Ppr.hpp>

#include <Kern/Unicode.hpp>

namespace Language::Lumen::TH::Ppr {

namespace S = Syntax;

namespace {

enum class NameShape { Ident, Operator, Special };

// Judges by the first character of the unqualified text: "()" and "[]" are Special, "div" and "_x"
// are Ident, "$!" and ":|" are Operator. Operator is what remains after the other tests, so a new
// shape must be tested before the last line. The check for empty text comes first because front()
// needs a character.
NameShape shapeOf(const Name& n) {
  const String& occ = n.occName().string();
  if (occ.empty()) return NameShape::Ident;
  const Char c = occ.front();
  if (c == U'(' || c == U'[') return NameShape::Special;
  if (Kern::isAlpha(c) || c == U'_' || Kern::isDigit(c)) return NameShape::Ident;
  return NameShape::Operator;
}

void qualifiedText(const Name& n, String& out) { Kern::Show<Name>::showsPrec(0, n, out); }

// The operator of an infix application.
void pprInfixOp(const Exp& op, String& out) {
  const Name* n = nullptr;
  if (auto v = op.get_if<S::VarE>())
    n = &v->name;
  else if (auto c = op.get_if<S::ConE>())
    n = &c->name;
  if (n) {
    switch (shapeOf(*n)) {
      case NameShape::Operator:
        qualifiedText(*n, out);
        return;
      case NameShape::Special:
        out.append(n->occName().string());
        return;
      case NameShape::Ident:
        break;
    }
  }
  // Reached by identifiers and by operators that are no plain name, such as an application, which
  // is written whole between the backquotes.
  out.push_back(U'`');
  pprExp(noPrec, op, out);
  out.push_back(U'`');
}

// Operands are written at opPrec, so a nested infix application always gets parentheses, as in a +
// (b * c), and no fixity has to be known. A missing operand writes nothing.
void pprOperand(const std::optional<Exp>& e, String& out) {
  if (e) pprExp(opPrec, *e, out);
}

}  // namespace

void pprName(const Name& n, String& out) {
  switch (shapeOf(n)) {
    case NameShape::Ident:
      qualifiedText(n, out);
      break;
    case NameShape::Operator:
      out.push_back(U'(');
      qualifiedText(n, out);
      out.push_back(U')');
      break;
    case NameShape::Special:
      out.append(n.occName().string());
      break;
  }
}

void pprLit(int prec, const Lit& l, String& out) {
  switch (l.kind()) {
    case Lit::Kind::CharL:
      Kern::Show<Kern::Char>::showsPrec(0, l.get_if<S::CharL>()->value, out);
      break;
    case Lit::Kind::StringL:
      out.push_back(U'"');
      Kern::showLitString(l.get_if<S::StringL>()->value, out);
      out.push_back(U'"');
      break;
    case Lit::Kind::IntegerL: {
      const S::IntegerL& i = *l.get_if<S::IntegerL>();
      // Without the parentheses, f applied to -5 would read as the subtraction f - 5; it comes out
      // as f (-5), while 5 stays bare.
      Kern::showParen(prec > noPrec && i.negative(), out, [&] { Kern::showString(i.decimal(), out); });
      break;
    }
    case Lit::Kind::StringPrimL: {
      const auto& bytes = l.get_if<S::StringPrimL>()->bytes;
      // Each byte becomes one character of its own; the bytes are not decoded as UTF-8.
      String chars(bytes.begin(), bytes.end());
      out.push_back(U'"');
      Kern::showLitString(chars, out);
      out.append(U"\"#");
      break;
    }
  }
}

void pprExp(int prec, const Exp& e, String& out) {
  switch (e.kind()) {
    case Exp::Kind::VarE:
      pprName(e.get_if<S::VarE>()->name, out);
      break;
    case Exp::Kind::ConE:
      pprName(e.get_if<S::ConE>()->name, out);
      break;
    case Exp::Kind::LitE:
      pprLit(prec, e.get_if<S::LitE>()->lit, out);
      break;
    case Exp::Kind::AppE: {
      const S::AppE& a = *e.get_if<S::AppE>();
      // The function is written at opPrec, below appPrec, so a chain stays flat, and the argument
      // at appPrec: f applied to x and then to g y gives f x (g y).
      Kern::showParen(prec >= appPrec, out, [&] {
        pprExp(opPrec, a.fun, out);
        out.push_back(U' ');
        pprExp(appPrec, a.arg, out);
      });
      break;
    }
    case Exp::Kind::InfixE: {
      const S::InfixE& a = *e.get_if<S::InfixE>();
      // A section needs its parentheses even at the top. With + as operator, a missing left
      // operand gives (+ 1), a missing right one (1 +), and with both missing (+) remains.
      const bool section = !a.left || !a.right;
      Kern::showParen(section || prec >= opPrec, out, [&] {
        pprOperand(a.left, out);
        if (a.left) out.push_back(U' ');
        pprInfixOp(a.op, out);
        if (a.right) out.push_back(U' ');
        pprOperand(a.right, out);
      });
      break;
    }
    case Exp::Kind::ListE: {
      out.push_back(U'[');
      bool first = true;
      for (const Exp& x : e.get_if<S::ListE>()->elems) {
        if (!first) out.append(U", ");
        first = false;
        pprExp(noPrec, x, out);
      }
      out.push_back(U']');
      break;
    }
    case Exp::Kind::LamE: {
      const S::LamE& l = *e.get_if<S::LamE>();
      // The body reaches as far right as it can, so the parentheses mark its end when something
      // may follow. Parameters are written at appPrec, which gives \(Just x) y -> e.
      Kern::showParen(prec > noPrec, out, [&] {
        out.push_back(U'\\');
        for (std::size_t i = 0; i < l.pats.size(); ++i) {
          if (i) out.push_back(U' ');
          pprPat(appPrec, l.pats[i], out);
        }
        out.append(U" -> ");
        pprExp(noPrec, l.body, out);
      });
      break;
    }
    case Exp::Kind::CaseE: {
      const S::CaseE& c = *e.get_if<S::CaseE>();
      Kern::showParen(prec > noPrec, out, [&] {
        out.append(U"case ");
        pprExp(noPrec, c.scrutinee, out);
        // Braces and semicolons stand in for layout, so a nested case cannot take over the
        // alternatives of the outer one.
        out.append(U" of {");
        for (std::size_t i = 0; i < c.matches.size(); ++i) {
          if (i) out.append(U"; ");
          pprMatch(c.matches[i], out);
        }
        out.push_back(U'}');
      });
      break;
    }
    case Exp::Kind::TupE: {
      out.push_back(U'(');
      bool first = true;
      for (const auto& x : e.get_if<S::TupE>()->elems) {
        if (!first) out.push_back(U',');
        // An absent element leaves its place empty but keeps its comma: absent then x gives (, x),
        // x then absent gives (x,), and two present ones give (x, y).
        if (x) {
          if (!first) out.push_back(U' ');
          pprExp(noPrec, *x, out);
        }
        first = false;
      }
      out.push_back(U')');
      break;
    }
  }
}

void pprPat(int prec, const Pat& p, String& out) {
  switch (p.kind()) {
    case Pat::Kind::VarP:
      pprName(p.get_if<S::VarP>()->name, out);
      break;
    case Pat::Kind::ConP: {
      const S::ConP& c = *p.get_if<S::ConP>();
      // A constructor without arguments is a single word and stays bare: Nothing, but (Just x) as
      // an argument.
      Kern::showParen(prec >= appPrec && !c.args.empty(), out, [&] {
        pprName(c.name, out);
        for (const Pat& a : c.args) {
          out.push_back(U' ');
          pprPat(appPrec, a, out);
        }
      });
      break;
    }
    case Pat::Kind::LitP:
      pprLit(prec, p.get_if<S::LitP>()->lit, out);
      break;
    case Pat::Kind::TupP: {
      out.push_back(U'(');
      const auto& es = p.get_if<S::TupP>()->elems;
      for (std::size_t i = 0; i < es.size(); ++i) {
        if (i) out.append(U", ");
        pprPat(noPrec, es[i], out);
      }
      out.push_back(U')');
      break;
    }
  }
}

void pprMatch(const Syntax::Match& m, String& out) {
  pprPat(noPrec, m.pat, out);
  out.append(U" -> ");
  pprExp(noPrec, m.body.body, out);
}

String pprint(const Pat& p) {
  String out;
  pprPat(noPrec, p, out);
  return out;
}

String pprint(const Exp& e) {
  String out;
  pprExp(noPrec, e, out);
  return out;
}
String pprint(const Lit& l) {
  String out;
  pprLit(noPrec, l, out);
  return out;
}
String pprint(const Name& n) {
  String out;
  pprName(n, out);
  return out;
}
std::string pprintUtf8(const Exp& e) { return Kern::toUtf8(pprint(e)); }

}  // namespace Language::Lumen::TH::Ppr
