// Quotation contexts: where quoted code is built. A context type M is one
// when Quote<M>::newName(m, base) makes a fresh name in it; every Quasi is
// one. A computation in M, QuoteM<M, T>, is run with the context; typed code,
// Code<M, T>, is such a computation of a typed expression.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <Kern/PtrEq.hpp>
#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

namespace Language::Lumen::TH::Syntax {

template <class M>
struct Quote;
template <>
struct Quote<Quasi> {
  static Name newName(Quasi& q, const String& base) { return q.qNewName(base); }
};
template <class M>
concept IsQuote = requires(M& m, const String& s) {
  { Quote<M>::newName(m, s) } -> std::same_as<Name>;
};

// A computation in the context M. Copies share the computation.
template <class M, class T>
class QuoteM {
 public:
  using value_type = T;
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, QuoteM> && std::is_invocable_r_v<T, F&, M&>) QuoteM(F f)
      : f_(std::make_shared<const std::function<T(M&)>>(std::move(f))) {}

  T run(M& m) const { return (*f_)(m); }

  static QuoteM pure(T x) {
    return QuoteM([x = std::move(x)](M&) { return x; });
  }
  template <class F>
  auto map(F f) const {
    using U = std::decay_t<std::invoke_result_t<F&, T>>;
    return QuoteM<M, U>([c = *this, f = std::move(f)](M& m) mutable { return f(c.run(m)); });
  }
  // This computation, then the one f makes of its result.
  template <class F>
  auto bind(F f) const {
    using R = std::decay_t<std::invoke_result_t<F&, T>>;
    return R([c = *this, f = std::move(f)](M& m) mutable { return f(c.run(m)).run(m); });
  }

 private:
  friend struct Kern::PtrEq<QuoteM>;
  std::shared_ptr<const std::function<T(M&)>> f_;
};

// A fresh name in any context.
template <IsQuote M>
QuoteM<M, Name> newNameIn(String base) {
  return QuoteM<M, Name>([base = std::move(base)](M& m) { return Quote<M>::newName(m, base); });
}

// Typed code: a computation of a typed expression.
template <class M, class T>
struct Code {
  QuoteM<M, TExp<T>> examineCode;
};

template <class M, class T>
Code<M, T> liftCode(QuoteM<M, TExp<T>> m) {
  return {std::move(m)};
}
template <class M, class T>
const QuoteM<M, TExp<T>>& examineCode(const Code<M, T>& c) noexcept {
  return c.examineCode;
}
// The computation of the untyped expression.
template <class M, class T>
QuoteM<M, Exp> unTypeCode(const Code<M, T>& c) {
  return c.examineCode.map([](TExp<T> e) { return std::move(e).unType(); });
}
template <class M, class T>
QuoteM<M, Exp> unTypeQ(const QuoteM<M, TExp<T>>& m) {
  return m.map([](TExp<T> e) { return std::move(e).unType(); });
}
// The expression labelled with T, unchecked.
template <class T, class M>
QuoteM<M, TExp<T>> unsafeTExpCoerce(const QuoteM<M, Exp>& m) {
  return m.map([](Exp e) { return TExp<T>(std::move(e)); });
}
// m, then the code f makes of its result.
template <class M, class A, class F>
auto bindCode(const QuoteM<M, A>& m, F f) {
  using C = std::decay_t<std::invoke_result_t<F&, A>>;
  return C{m.bind([f = std::move(f)](A a) mutable { return f(std::move(a)).examineCode; })};
}
template <class M, class A, class T>
Code<M, T> bindCode_(const QuoteM<M, A>& m, Code<M, T> c) {
  return {m.bind([c = std::move(c)](const A&) { return c.examineCode; })};
}
template <class M, class T>
Code<M, T> joinCode(const QuoteM<M, Code<M, T>>& m) {
  return {m.bind([](Code<M, T> c) { return c.examineCode; })};
}
// The string literal expression.
inline Exp liftString(const String& s) { return Lift<String>::lift(s); }

}  // namespace Language::Lumen::TH::Syntax

template <class M, class T>
struct Kern::PtrEq<Language::Lumen::TH::Syntax::QuoteM<M, T>> {
  static bool same(const Language::Lumen::TH::Syntax::QuoteM<M, T>& a,
                   const Language::Lumen::TH::Syntax::QuoteM<M, T>& b) noexcept {
    return a.f_ == b.f_;
  }
};
template <class M, class T>
struct Kern::PtrEq<Language::Lumen::TH::Syntax::Code<M, T>> {
  static bool same(const Language::Lumen::TH::Syntax::Code<M, T>& a,
                   const Language::Lumen::TH::Syntax::Code<M, T>& b) noexcept {
    return Kern::ptrEq(a.examineCode, b.examineCode);
  }
};
