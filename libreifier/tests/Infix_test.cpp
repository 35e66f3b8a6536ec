// Infix chains associated by fixity, the clash message, fixity texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include <Language/Lumen/TH/Datatype.hpp>

#include "KernTest.hpp"
#include "ReifierTest.hpp"

namespace {

using namespace Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;
using namespace ReifierTest;
namespace P = Language::Lumen::TH::Ppr;
using KernTest::errorText;
using KernTest::utf8;


// A Quasi whose fixity lookup of "!" fails.
class Env : public S::DecEnv {
 public:
  // The table gives + and - the same precedence with opposite directions, and * and % likewise, so
  // a chain that brings such a pair side by side cannot be grouped. == alone is non-associative. ?
  // has no entry and so stands for an operator without a declared fixity.
  Env() {
    using enum FixityDirection;
    addFixity(n("+"), {6, InfixL}).addFixity(n("*"), {7, InfixL}).addFixity(n("^"), {8, InfixR});
    addFixity(n("-"), {6, InfixR}).addFixity(n("=="), {4, InfixN}).addFixity(n("%"), {7, InfixR});
  }
  // ! fails inside the lookup, while every other name goes to the base class. This keeps "the
  // lookup failed" apart from "nothing is declared", which the tests below check separately.
  std::optional<Fixity> qReifyFixity(const Name& x) override {
    if (x == n("!")) S::reportFail("no fixity here");
    return DecEnv::qReifyFixity(x);
  }
};

// The chain "a o1 b o2 c ..." from its text, unassociated.
Type chain(const std::string& text) {
  std::vector<std::string> w;
  std::string cur;
  // The added space flushes the last word, and the emptiness check keeps repeated spaces from
  // producing empty words.
  for (char ch : text + " ") {
    if (ch == ' ') {
      if (!cur.empty()) w.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  // The text must hold at least one word. Operands sit at even positions and operators at odd
  // ones.
  Type t = v(w[0].c_str());
  // Nesting is to the left whatever the fixities: "a + b * c" becomes UInfixT{UInfixT{a, +, b}, *,
  // c}. The grouping asserted later therefore has to come from resolveInfixT.
  for (std::size_t i = 1; i + 1 < w.size(); i += 2) t = S::UInfixT{t, n(w[i].c_str()), v(w[i + 1].c_str())};
  return t;
}

// The resolved type written back with every application parenthesised.
std::string written(const Type& t) {
  // A resolved operator is a curried application, AppT{AppT{op, left}, right}, so the outer node
  // holds the right operand and the inner one the left.
  if (const auto* a = t.get_if<S::AppT>())
    if (const auto* f = a->fun.get_if<S::AppT>()) {
      std::string op;
      if (const auto* c = f->fun.get_if<S::ConT>()) op = utf8(S::nameBase(c->name));
      // The tick keeps a promoted operator distinct in the expected text, as in (b ': c).
      if (const auto* p = f->fun.get_if<S::PromotedT>()) op = "'" + utf8(S::nameBase(p->name));
      return "(" + written(f->arg) + " " + op + " " + written(a->arg) + ")";
    }
  // Anything that is not a two-argument application is printed as it stands, which ends the
  // recursion at the operands.
  return utf8(P::pprint(t));
}

TEST(Infix, ChainsAssociateByFixity) {
  struct Row {
    const char* in;
    const char* out;
  };
  // In a + b % c the directions differ, but 7 against 6 already decides the grouping, so there is
  // no clash.
  const std::vector<Row> rows = {
      {"a + b * c", "(a + (b * c))"},
      {"a * b + c", "((a * b) + c)"},
      {"a + b + c", "((a + b) + c)"},
      {"a ^ b ^ c", "(a ^ (b ^ c))"},
      {"a * b + c * d", "((a * b) + (c * d))"},
      // Mended: every stacked operator is compared, not only the top one.
      {"a + b * c + d", "((a + (b * c)) + d)"},
      {"a + b % c", "(a + (b % c))"},
      // Without a declared fixity, or with a failing lookup: infixl 9.
      {"a + b ? c", "(a + (b ? c))"},
      {"a ! b * c", "((a ! b) * c)"},
  };
  Env env;
  for (const Row& r : rows) EXPECT_EQ(written(S::runQ(env, resolveInfixT(chain(r.in)))), r.out) << r.in;
}

TEST(Infix, OperatorsThatCannotMix) {
  struct Row {
    const char* in;
    const char* message;
  };
  // The message names the left operator first. In a + b ^ c - d the 8 of ^ groups b ^ c first;
  // that leaves + and - as neighbours, both at 6 but infixl against infixr.
  const std::vector<Row> rows = {
      {"a == b == c",
       "Precedence parsing error: cannot mix \u2018==\u2019 [infix 4] and \u2018==\u2019 [infix 4] in the same "
       "infix type expression"},
      {"a + b - c",
       "Precedence parsing error: cannot mix \u2018+\u2019 [infixl 6] and \u2018-\u2019 [infixr 6] in the same "
       "infix type expression"},
      // Mended: + and - meet once ^ has been reduced.
      {"a + b ^ c - d",
       "Precedence parsing error: cannot mix \u2018+\u2019 [infixl 6] and \u2018-\u2019 [infixr 6] in the same "
       "infix type expression"},
  };
  Env env;
  for (const Row& r : rows) EXPECT_EQ(errorText([&] { (void)S::runQ(env, resolveInfixT(chain(r.in))); }), r.message);
}

TEST(Infix, OtherNodes) {
  Env env;
  auto resolved = [&](Type t) { return S::runQ(env, resolveInfixT(std::move(t))); };
  // The prefix form that every infix node resolves to: the operator as a ConT applied to its two
  // operands.
  const Type ab = S::AppT{S::AppT{S::ConT{n("+")}, v("a")}, v("b")};
  // Both ParensT layers vanish, leaving no trace in the result.
  EXPECT_EQ(resolved(S::ParensT{S::ParensT{S::InfixT{v("a"), n("+"), v("b")}}}), ab);
  // An InfixT is taken as associated: no clash for its own operator.
  EXPECT_EQ(resolved(S::InfixT{S::UInfixT{v("a"), n("=="), v("b")}, n("=="), v("c")}),
            Type(S::AppT{S::AppT{S::ConT{n("==")}, S::AppT{S::AppT{S::ConT{n("==")}, v("a")}, v("b")}}, v("c")}));
  // A parenthesised chain is one operand, associated on its own.
  EXPECT_EQ(written(resolved(S::UInfixT{S::ParensT{chain("a + b")}, n("*"), v("c")})), "((a + b) * c)");
  // Promoted and ordinary operators mixed.
  EXPECT_EQ(written(resolved(S::PromotedUInfixT{S::UInfixT{v("a"), n("+"), v("b")}, n(":"), v("c")})),
            "(a + (b ': c))");
  // One chain sits in the binder's kind and one in the body, to show that both places are visited.
  const Type forall = S::ForallT{{S::KindedTV(n("k"), S::SpecifiedSpec, chain("x + y"))}, {}, chain("a * b")};
  // get_if points into the temporary that resolved returns. That temporary lives until the end of
  // the full expression, so the pointer must not be stored for a later statement.
  EXPECT_EQ(written(resolved(forall).get_if<S::ForallT>()->body), "(a * b)");
  EXPECT_EQ(written(*resolved(forall).get_if<S::ForallT>()->binders[0].kind), "(x + y)");
}

TEST(Infix, FixityTextsAndLookup) {
  using enum FixityDirection;
  EXPECT_EQ(showFixity({9, InfixL}), U"infixl 9");
  EXPECT_EQ(showFixity({0, InfixN}), U"infix 0");
  // The precedence is printed as given, with no range check.
  EXPECT_EQ(showFixity({-1, InfixR}), U"infixr -1");
  EXPECT_EQ(showFixityDirection(InfixR), U"infixr");
  Env env;
  // A failing lookup becomes nullopt instead of an error, whereas a missing declaration gives the
  // default fixity. Chains treat the two alike.
  EXPECT_EQ(S::runQ(env, reifyFixityCompat(n("!"))), std::nullopt);
  EXPECT_EQ(S::runQ(env, reifyFixityCompat(n("?"))), S::defaultFixity);
  EXPECT_EQ(S::runQ(env, reifyFixityCompat(n("^"))), (Fixity{8, InfixR}));
}

// A reference from the grammar's view: the loosest operators of a chain
// split it (the last of them for infixl, the first for infixr); they clash
// unless they all associate the same way, and two infix ones always clash.
struct Ref {
  // Every operator handed to parse needs an entry, since at throws on a missing key.
  std::map<std::string, Fixity> fx;
  // Set at any depth of the recursion and not reset, so one Ref serves one chain.
  bool clash = false;

  // args must be one longer than ops. For a0 + a1 * a2 + a3 the lowest precedence is 6, at
  // positions 0 and 2; infixl picks 2, giving ((a0 + (a1 * a2)) + a3).
  std::string parse(const std::vector<std::string>& args, const std::vector<std::string>& ops) {
    if (ops.empty()) return args[0];
    int low = fx.at(ops[0]).precedence;
    for (const auto& o : ops) low = std::min(low, fx.at(o).precedence);
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < ops.size(); ++i)
      if (fx.at(ops[i]).precedence == low) at.push_back(i);
    FixityDirection d = fx.at(ops[at[0]]).direction;
    // Parsing goes on after a clash, so the returned text means something only while clash is
    // false.
    for (std::size_t i : at)
      if (fx.at(ops[i]).direction != d || (d == FixityDirection::InfixN && at.size() > 1)) clash = true;
    std::size_t k = d == FixityDirection::InfixR ? at.front() : at.back();
    // The left half takes operands 0 to k and the right half the rest, while ops[k] goes to
    // neither. Both halves keep one more operand than operators, and the recursion ends.
    std::vector<std::string> la(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    std::vector<std::string> ra(args.begin() + static_cast<std::ptrdiff_t>(k) + 1, args.end());
    std::vector<std::string> lo(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(k));
    std::vector<std::string> ro(ops.begin() + static_cast<std::ptrdiff_t>(k) + 1, ops.end());
    return "(" + parse(la, lo) + " " + ops[k] + " " + parse(ra, ro) + ")";
  }
};

TEST(Infix, AgreesWithAReferenceParser) {
  Env env;
  // This repeats the table in Env and has to change together with it, or the two parsers would
  // disagree for no fault of the resolver.
  const std::map<std::string, Fixity> fx = {{"+", {6, FixityDirection::InfixL}}, {"*", {7, FixityDirection::InfixL}},
                                            {"^", {8, FixityDirection::InfixR}}, {"-", {6, FixityDirection::InfixR}},
                                            {"==", {4, FixityDirection::InfixN}}, {"%", {7, FixityDirection::InfixR}}};
  const std::vector<std::string> names = {"+", "*", "^", "-", "==", "%"};
  // The fixed seed makes runs repeatable with one standard library; the distributions may draw
  // differently in another.
  std::mt19937 g(109);
  int agreed = 0;
  for (int i = 0; i < 400; ++i) {
    Ref ref{fx};
    std::vector<std::string> ops, args{"a0"};
    std::string text = "a0";
    int len = std::uniform_int_distribution<int>(1, 6)(g);
    for (int j = 1; j <= len; ++j) {
      ops.push_back(names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(g)]);
      args.push_back("a" + std::to_string(j));
      text += " " + ops.back() + " " + args.back();
    }
    std::string want = ref.parse(args, ops);
    std::string got;
    bool failed = false;
    // Only QFailure counts as a refusal. Another exception escapes and fails the test.
    try {
      got = written(S::runQ(env, resolveInfixT(chain(text))));
    } catch (const S::QFailure&) {
      failed = true;
    }
    if (ref.clash) {
      EXPECT_TRUE(failed) << text;
    } else {
      EXPECT_FALSE(failed) << text;
      EXPECT_EQ(got, want) << text;
      ++agreed;
    }
  }
  // Guards against a run in which every chain clashed and no grouping was compared.
  EXPECT_GT(agreed, 0);
}

}  // namespace
