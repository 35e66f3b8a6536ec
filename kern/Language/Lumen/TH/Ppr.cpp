#include <Language/Lumen/TH/Ppr.hpp>

#include <Kern/Unicode.hpp>

namespace Language::Lumen::TH::Ppr {

namespace S = Syntax;

namespace {

enum class NameShape { Ident, Operator, Special };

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
  out.push_back(U'`');
  pprExp(noPrec, op, out);
  out.push_back(U'`');
}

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
      Kern::showParen(prec > noPrec && i.negative(), out, [&] { Kern::showString(i.decimal(), out); });
      break;
    }
    case Lit::Kind::StringPrimL: {
      const auto& bytes = l.get_if<S::StringPrimL>()->bytes;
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
      Kern::showParen(prec >= appPrec, out, [&] {
        pprExp(opPrec, a.fun, out);
        out.push_back(U' ');
        pprExp(appPrec, a.arg, out);
      });
      break;
    }
    case Exp::Kind::InfixE: {
      const S::InfixE& a = *e.get_if<S::InfixE>();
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
    case Exp::Kind::TupE: {
      out.push_back(U'(');
      bool first = true;
      for (const auto& x : e.get_if<S::TupE>()->elems) {
        if (!first) out.push_back(U',');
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
