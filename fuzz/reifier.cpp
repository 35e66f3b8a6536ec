// The DatatypeVariant reader, and resolveInfixT over operator chains. The
// first byte picks the test. For the reader, the rest is UTF-8 text: a
// value it reads must survive show then read. For chains, each further
// byte is an operator of six fixities (ordinary or promoted) or a
// parenthesised group; resolution must end with a type free of infix nodes
// or the clash message, never anything else.
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Read.hpp>

#include <cstdint>
#include <cstdlib>

#include "RoundTrip.hpp"

namespace {

namespace S = Language::Lumen::TH::Syntax;
namespace D = Language::Lumen::TH::Datatype;

bool infixFree(const S::Type& t) {
  switch (t.kind()) {
    case S::Type::Kind::InfixT:
    case S::Type::Kind::UInfixT:
    case S::Type::Kind::PromotedInfixT:
    case S::Type::Kind::PromotedUInfixT:
    case S::Type::Kind::ParensT:
      return false;
    case S::Type::Kind::AppT:
      return infixFree(t.get_if<S::AppT>()->fun) && infixFree(t.get_if<S::AppT>()->arg);
    default:
      return true;
  }
}

// Builds a chain from the bytes; a byte of 0xF0 or more opens a group, read to
// the end of the input or to the next byte 0xEF.
S::Type chain(const std::uint8_t*& p, const std::uint8_t* end, int depth) {
  static const char* ops[] = {"+", "*", "^", "-", "==", "%"};
  S::Type t = S::varT(S::mkName("a"));
  while (p < end) {
    std::uint8_t b = *p++;
    if (b == 0xEF && depth > 0) return S::ParensT{t};
    S::Type operand = S::varT(S::mkName("b"));
    if (b >= 0xF0 && depth < 50) operand = chain(p, end, depth + 1);
    const S::Name op = S::mkName(ops[b % 6]);
    if (b & 0x40)
      t = S::PromotedUInfixT{t, op, operand};
    else
      t = S::UInfixT{t, op, operand};
  }
  return depth > 0 ? S::Type(S::ParensT{t}) : t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    fuzz::checkReadOfPickedType<D::DatatypeVariant>(data, size);
    return 0;
  }
  static S::DecEnv env = [] {
    S::DecEnv e;
    using enum S::FixityDirection;
    e.addFixity(S::mkName("+"), {6, InfixL}).addFixity(S::mkName("*"), {7, InfixL}).addFixity(S::mkName("^"), {8, InfixR});
    e.addFixity(S::mkName("-"), {6, InfixR}).addFixity(S::mkName("=="), {4, InfixN}).addFixity(S::mkName("%"), {7, InfixR});
    return e;
  }();
  const std::uint8_t* p = data + 1;
  const S::Type t = chain(p, data + size, 0);
  try {
    if (!infixFree(S::runQ(env, D::resolveInfixT(t)))) std::abort();
  } catch (const S::QFailure& e) {
    if (std::string_view(e.what()).rfind("Precedence parsing error: cannot mix ", 0) != 0) std::abort();
  }
  return 0;
}
