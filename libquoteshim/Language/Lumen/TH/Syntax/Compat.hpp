// One vocabulary over the forms of quoted code: typed code of any quotation
// context (IsCode), compile-time computations run in any context that makes
// fresh names (QuoteToQuasi, unsafeQToQuote), lifting, and functions over
// typed code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Alternative.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Language/Lumen/TH/Quasi.hpp>
#include <Language/Lumen/TH/Quote.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

namespace Language::Lumen::TH::Syntax::Compat {

// ---- conversions between the forms of typed code ---------------------------------------

// IsCode<Q, A, C>: toCode(c) gives Code<Q, A>, fromCode(code) the form C again.
template <class Q, class A, class C>
struct IsCode;
// Code is already the common form, so both directions hand it through unchanged, in whatever
// context M it belongs to.
template <class M, class A>
struct IsCode<M, A, Code<M, A>> {
  static Code<M, A> toCode(Code<M, A> c) { return c; }
  static Code<M, A> fromCode(Code<M, A> c) { return c; }
};
// A Q computation of a typed expression is typed code of the context Quasi.
template <class A>
struct IsCode<Quasi, A, Q<TExp<A>>> {
  // Nothing runs here: q is stored in a closure that passes on the Quasi it is later run with.
  static Code<Quasi, A> toCode(Q<TExp<A>> q) {
    return {QuoteM<Quasi, TExp<A>>([q = std::move(q)](Quasi& c) { return q.run(c); })};
  }
  // The reverse wrapping, also deferred. A round trip adds closures around the computation but
  // runs the same one.
  static Q<TExp<A>> fromCode(Code<Quasi, A> c) {
    return Q<TExp<A>>([m = std::move(c.examineCode)](Quasi& q) { return m.run(q); });
  }
};

// With this overload and the next, the argument's type picks the IsCode case, so callers name no
// template arguments.
template <class M, class A>
Code<M, A> toCode(Code<M, A> c) {
  return IsCode<M, A, Code<M, A>>::toCode(std::move(c));
}
template <class A>
Code<Quasi, A> toCode(Q<TExp<A>> q) {
  return IsCode<Quasi, A, Q<TExp<A>>>::toCode(std::move(q));
}
// fromCode<C>(code): the form C of the code.
template <class C, class M, class A>
C fromCode(Code<M, A> c) {
  // C appears in no parameter, so the caller must name it. Asking for Q<TExp<A>> works only for
  // code of the context Quasi, as that is the one context with such a case.
  return IsCode<M, A, C>::fromCode(std::move(c));
}

// ---- QuoteToQuasi ---------------------------------------------------------------------------

// The message of every refused operation: this prefix and the operation's name.
inline constexpr std::string_view refusalPrefix = "`unsafeQToQuote` does not support code that uses ";
// Being noreturn, it lets functions with a result type end in this call without a return
// statement.
[[noreturn]] void refuse(std::string_view operation);

// A computation of M seen as one of the full compile-time context.
template <class M, class A>
struct QuoteToQuasi {
  // The wrapped computation itself. The wrapper adds no state; it gives the computation a type of
  // its own, to which the Functor, Applicative, Monad and MonadFail instances below are attached.
  QuoteM<M, A> unQTQ;
};
template <class M, class A>
QuoteToQuasi<M, A> QTQ(QuoteM<M, A> m) {
  return {std::move(m)};
}
// Returns a reference into x, so it must not be kept once x is gone; a temporary argument lasts
// only to the end of the full expression.
template <class M, class A>
const QuoteM<M, A>& unQTQ(const QuoteToQuasi<M, A>& x) noexcept {
  return x.unQTQ;
}

// The type constructor with its result type left open. Kern::TyCon maps QuoteToQuasi<M, A> to it,
// and the instances at the end are chosen by it.
template <class M>
struct QuoteToQuasiF {
  template <class A>
  using apply = QuoteToQuasi<M, A>;
};

// The context's operations over QuoteToQuasi<M, _>, in the interface's
// order: fresh names are M's; an operation that takes arguments is refused
// when called, one that takes none (qLocation, ...) when its computation runs.
template <IsQuote M>
struct QuasiQTQ {
  template <class A>
  using In = QuoteToQuasi<M, A>;
  // The throw sits inside the computation, so building and combining it succeeds and only running
  // it fails. The closure keeps just a view of the name, so the name must outlive it; the callers
  // here pass string literals.
  template <class A>
  static In<A> refusedWhenRun(std::string_view name) {
    return {QuoteM<M, A>([name](M&) -> A { refuse(name); })};
  }

  // Refused before the action is looked at, so it never runs. A cannot be deduced from the
  // argument and has to be named by the caller.
  template <class A, class F>
  [[noreturn]] static In<A> liftIO(F&&) {
    refuse("liftIO");
  }
  // The message given is dropped, and the refusal carries the same operation name as the MonadFail
  // instance below.
  template <class A>
  [[noreturn]] static In<A> fail(const std::string&) {
    refuse("MonadFail.fail");
  }
  // The one operation here that does real work: it makes a computation in M that yields a fresh
  // name.
  static In<Name> qNewName(String base) { return {newNameIn<M>(std::move(base))}; }
  [[noreturn]] static In<std::monostate> qReport(bool, const std::string&) { refuse("qReport"); }
  // Refused before either computation is examined, so a Q computation cannot use this to recover
  // from an earlier refusal.
  template <class A>
  [[noreturn]] static In<A> qRecover(const In<A>&, const In<A>&) {
    refuse("qRecover");
  }
  [[noreturn]] static In<std::optional<Name>> qLookupName(bool, const std::string&) { refuse("qLookupName"); }
  [[noreturn]] static In<Info> qReify(const Name&) { refuse("qReify"); }
  [[noreturn]] static In<std::optional<Fixity>> qReifyFixity(const Name&) { refuse("qReifyFixity"); }
  [[noreturn]] static In<Type> qReifyType(const Name&) { refuse("qReifyType"); }
  [[noreturn]] static In<std::vector<Dec>> qReifyInstances(const Name&, const std::vector<Type>&) {
    refuse("qReifyInstances");
  }
  [[noreturn]] static In<std::vector<Role>> qReifyRoles(const Name&) { refuse("qReifyRoles"); }
  template <class A>
  [[noreturn]] static In<std::vector<A>> qReifyAnnotations(const AnnLookup&) {
    refuse("qReifyAnnotations");
  }
  [[noreturn]] static In<ModuleInfo> qReifyModule(const Module&) { refuse("qReifyModule"); }
  [[noreturn]] static In<std::vector<DecidedStrictness>> qReifyConStrictness(const Name&) {
    refuse("qReifyConStrictness");
  }
  // The call itself returns normally; running the result throws the message ending in "uses
  // qLocation".
  static In<Loc> qLocation() { return refusedWhenRun<Loc>("qLocation"); }
  template <class A, class F>
  [[noreturn]] static In<A> qRunIO(F&&) {
    refuse("qRunIO");
  }
  static In<std::string> qGetPackageRoot() { return refusedWhenRun<std::string>("qGetPackageRoot"); }
  [[noreturn]] static In<std::monostate> qAddDependentFile(const std::string&) { refuse("qAddDependentFile"); }
  [[noreturn]] static In<std::string> qAddTempFile(const std::string&) { refuse("qAddTempFile"); }
  [[noreturn]] static In<std::monostate> qAddTopDecls(const std::vector<Dec>&) { refuse("qAddTopDecls"); }
  [[noreturn]] static In<std::monostate> qAddForeignFilePath(ForeignSrcLang, const std::string&) {
    refuse("qAddForeignFilePath");
  }
  [[noreturn]] static In<std::monostate> qAddModFinalizer(const Q<std::monostate>&) { refuse("qAddModFinalizer"); }
  [[noreturn]] static In<std::monostate> qAddCorePlugin(const std::string&) { refuse("qAddCorePlugin"); }
  // Refuses at the call, although its only argument is the type A, so merely building this
  // computation already throws.
  template <class A>
  [[noreturn]] static In<std::optional<A>> qGetQ() {
    refuse("qGetQ");
  }
  template <class A>
  [[noreturn]] static In<std::monostate> qPutQ(const A&) {
    refuse("qPutQ");
  }
  [[noreturn]] static In<bool> qIsExtEnabled(const Extension&) { refuse("qIsExtEnabled"); }
  static In<std::vector<Extension>> qExtsEnabled() { return refusedWhenRun<std::vector<Extension>>("qExtsEnabled"); }
  [[noreturn]] static In<std::monostate> qPutDoc(const DocLoc&, const std::string&) { refuse("qPutDoc"); }
  [[noreturn]] static In<std::optional<std::string>> qGetDoc(const DocLoc&) { refuse("qGetDoc"); }
};

namespace detail {
// The Quasi that a Q computation is run against inside M: each operation is
// QuasiQTQ<M>'s, run in m.
template <IsQuote M>
class QuasiOver final : public Quasi {
 public:
  // Keeps a reference to m and does not own it, so m must outlive this object.
  explicit QuasiOver(M& m) noexcept : m_(m) {}
  using O = QuasiQTQ<M>;
  // The interface returns nothing, so std::monostate fills in the result type that O's template
  // needs. The call throws before f could run.
  void liftIO(const std::function<void()>& f) override { O::template liftIO<std::monostate>(f); }
  [[noreturn]] void fail(const std::string& msg) override { O::template fail<std::monostate>(msg); }
  // Builds M's computation and runs it at once in m_, so these names come from the same context as
  // those the surrounding M computation makes.
  Name qNewName(const String& base) override { return O::qNewName(base).unQTQ.run(m_); }
  void qReport(bool e, const std::string& s) override { O::qReport(e, s); }
  // The interface passes callbacks over Quasi, not the In values that O::qRecover takes, so this
  // refuses directly under the same name.
  void qRecover(const std::function<void(Quasi&)>&, const std::function<void(Quasi&)>&) override {
    refuse("qRecover");
  }
  // The override needs no return statement because O's function never returns; the same holds for
  // the other noreturn overrides.
  [[noreturn]] std::optional<Name> qLookupName(bool t, const std::string& s) override { O::qLookupName(t, s); }
  [[noreturn]] Info qReify(const Name& n) override { O::qReify(n); }
  [[noreturn]] std::optional<Fixity> qReifyFixity(const Name& n) override { O::qReifyFixity(n); }
  [[noreturn]] Type qReifyType(const Name& n) override { O::qReifyType(n); }
  [[noreturn]] std::vector<Dec> qReifyInstances(const Name& n, const std::vector<Type>& ts) override {
    O::qReifyInstances(n, ts);
  }
  [[noreturn]] std::vector<Role> qReifyRoles(const Name& n) override { O::qReifyRoles(n); }
  // The interface is type-erased here: the type_info goes unused, and std::any stands in for the
  // annotation type.
  [[noreturn]] std::vector<std::any> qReifyAnnotations(const std::type_info&, const AnnLookup& a) override {
    O::template qReifyAnnotations<std::any>(a);
  }
  [[noreturn]] ModuleInfo qReifyModule(const Module& m) override { O::qReifyModule(m); }
  // O's call throws by itself, so the run after it is not reached.
  std::vector<DecidedStrictness> qReifyConStrictness(const Name& n) override { return O::qReifyConStrictness(n).unQTQ.run(m_); }
  // Here building succeeds and the run throws. Since both steps happen in this one call, a Q
  // computation sees no difference between the two kinds of refusal.
  Loc qLocation() override { return O::qLocation().unQTQ.run(m_); }
  void qRunIO(const std::function<void()>& f) override { O::template qRunIO<std::monostate>(f); }
  std::string qGetPackageRoot() override { return O::qGetPackageRoot().unQTQ.run(m_); }
  void qAddDependentFile(const std::string& s) override { O::qAddDependentFile(s); }
  [[noreturn]] std::string qAddTempFile(const std::string& s) override { O::qAddTempFile(s); }
  void qAddTopDecls(const std::vector<Dec>& ds) override { O::qAddTopDecls(ds); }
  void qAddForeignFilePath(ForeignSrcLang l, const std::string& s) override { O::qAddForeignFilePath(l, s); }
  // Takes a callback rather than the Q computation that O's version expects, so it too refuses
  // directly.
  void qAddModFinalizer(const std::function<void(Quasi&)>&) override { refuse("qAddModFinalizer"); }
  void qAddCorePlugin(const std::string& s) override { O::qAddCorePlugin(s); }
  [[noreturn]] std::optional<std::any> qGetQ(const std::type_info&) override { O::template qGetQ<std::any>(); }
  void qPutQ(std::any v) override { O::qPutQ(v); }
  [[noreturn]] bool qIsExtEnabled(const Extension& e) override { O::qIsExtEnabled(e); }
  std::vector<Extension> qExtsEnabled() override { return O::qExtsEnabled().unQTQ.run(m_); }
  void qPutDoc(const DocLoc& d, const std::string& s) override { O::qPutDoc(d, s); }
  [[noreturn]] std::optional<std::string> qGetDoc(const DocLoc& d) override { O::qGetDoc(d); }

 private:
  M& m_;
};
}  // namespace detail

// The Q computation run in M: fresh names are M's; the first other
// operation of the context it uses fails with its name.
template <IsQuote M, class T>
QuoteM<M, T> unsafeQToQuote(Q<T> q) {
  // Nothing of q runs until the result is run, and each run gets its own QuasiOver. A q that makes
  // two fresh names and then calls qReify gets both names, then throws the message ending in "uses
  // qReify".
  return QuoteM<M, T>([q = std::move(q)](M& m) {
    detail::QuasiOver<M> over(m);
    // The adapter lives only for this call, so q must not keep a reference to it past its run.
    return q.run(over);
  });
}

// ---- lifting ---------------------------------------------------------------------------------

template <IsQuote M, Liftable T>
QuoteM<M, Exp> liftQuote(const T& x) {
  // The lifting happens now, during this call; the computation returned only hands over the
  // finished expression, so an exception from lift surfaces here and not at the run.
  return QuoteM<M, Exp>::pure(lift(x));
}
template <IsQuote M, Liftable T>
Code<M, T> liftTypedQuote(const T& x) {
  // As in liftQuote, the lifting is done at once; the braces then wrap the computation as Code.
  return {QuoteM<M, TExp<T>>::pure(liftTyped(x))};
}
template <IsQuote M>
QuoteM<M, Exp> liftStringQuote(const String& s) {
  return QuoteM<M, Exp>::pure(liftString(s));
}
template <IsQuote M, class T>
QuoteM<M, Exp> unTypeQQuote(const QuoteM<M, TExp<T>>& m) {
  return unTypeQ(m);
}
// T comes first so that it can be named while M is deduced from m. It appears in no argument, so
// nothing here ties it to the expression: the caller vouches that the expression has type T.
template <class T, IsQuote M>
QuoteM<M, TExp<T>> unsafeTExpCoerceQuote(const QuoteM<M, Exp>& m) {
  return unsafeTExpCoerce<T>(m);
}

// ---- typed code --------------------------------------------------------------------------------

template <class M, class T>
Code<M, T> liftSplice(QuoteM<M, TExp<T>> m) {
  // Wraps the computation as Code; examineSplice takes it out again.
  return liftCode(std::move(m));
}
template <class M, class T>
QuoteM<M, TExp<T>> examineSplice(const Code<M, T>& c) {
  return examineCode(c);
}
// The computation m runs first and its result goes to f, which chooses the code to continue with.
template <class M, class A, class F>
auto bindSplice(const QuoteM<M, A>& m, F f) {
  return bindCode(m, std::move(f));
}
// Runs m for its effects only, drops its result and goes on with c.
template <class M, class A, class T>
Code<M, T> bindSplice_(const QuoteM<M, A>& m, Code<M, T> c) {
  return bindCode_(m, std::move(c));
}
// Flattens a computation that yields code into code, so the outer steps run before those of the
// code it gives.
template <class M, class T>
Code<M, T> joinSplice(const QuoteM<M, Code<M, T>>& m) {
  return joinCode(m);
}
namespace detail {
// Left undefined for other types, so an f given to hoistSplice that returns something other than a
// QuoteM fails to compile.
template <class R>
struct ContextOf;
template <class N, class U>
struct ContextOf<QuoteM<N, U>> {
  using type = N;
};
}  // namespace detail
// The code of N that f makes of the computation: f(QuoteM<M, TExp<T>>) -> QuoteM<N, TExp<T>>.
template <class M, class T, class F>
auto hoistSplice(F f, const Code<M, T>& c) {
  using R = std::decay_t<std::invoke_result_t<F&, const QuoteM<M, TExp<T>>&>>;
  // f is called now, on the computation inside c. The context may change from M to whatever f
  // returns, while T is carried over; the decay above strips references and const so that
  // ContextOf matches.
  return Code<typename detail::ContextOf<R>::type, T>{f(c.examineCode)};
}
template <IsQuote M, class T>
Code<M, T> expToSplice(TExp<T> e) {
  // The expression is already typed, so no coercion is needed, and running the result has no
  // effects in M.
  return {QuoteM<M, TExp<T>>::pure(std::move(e))};
}
template <class T, IsQuote M>
Code<M, T> unsafeSpliceCoerce(const QuoteM<M, Exp>& m) {
  // As with unsafeTExpCoerceQuote, T is the caller's claim about the expression.
  return {unsafeTExpCoerce<T>(m)};
}
template <IsQuote M, class T>
QuoteM<M, Exp> unTypeSplice(const Code<M, T>& c) {
  return unTypeCode(c);
}
// lift of x, then its expression returned as typed code.
template <IsQuote M, Liftable T>
Code<M, T> liftTypedFromUntypedSplice(const T& x) {
  // The lift is done at the call, while the rewrapping as TExp<T> happens when the code is run. T
  // is the type of x itself, so the claimed type rests on lift giving an expression of that type.
  return {liftQuote<M>(x).bind([](Exp e) { return QuoteM<M, TExp<T>>::pure(TExp<T>(std::move(e))); })};
}

}  // namespace Language::Lumen::TH::Syntax::Compat

// Functor, Applicative, Monad and MonadFail of QuoteToQuasi<M, _>: those of
// M's computations; fail is refused when called, its message unused.
template <class M, class A>
struct Kern::TyCon<Language::Lumen::TH::Syntax::Compat::QuoteToQuasi<M, A>> {
  using type = Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>;
  using arg = A;
};
template <class M>
struct Kern::Functor<Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>>
    : Kern::FunctorBase<Kern::Functor<Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>>> {
  template <class Fn, class A>
  static auto fmap(Fn f, const Language::Lumen::TH::Syntax::Compat::QuoteToQuasi<M, A>& x) {
    // Unwraps, maps and wraps again. x is left as it was, and f is applied when the result runs.
    return Language::Lumen::TH::Syntax::Compat::QTQ(x.unQTQ.map(std::move(f)));
  }
};
template <class M>
struct Kern::Applicative<Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>>
    : Kern::ApplicativeBase<Kern::Applicative<Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>>> {
  template <class A>
  static auto pure(A&& a) {
    // For an lvalue, A is deduced as a reference: pure(n) with an int n has A = int&, and the
    // decay makes the result a QuoteM<M, int> that holds a value.
    return Language::Lumen::TH::Syntax::Compat::QTQ(
        Language::Lumen::TH::Syntax::QuoteM<M, std::decay_t<A>>::pure(std::forward<A>(a)));
  }
  // The operand is made now; its computation runs after fa's.
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    auto fb = std::invoke(mkb).unQTQ;
    // f and fb are captured by copy because the closure outlives this call. If fa yields 2, fb
    // yields 3 and f adds, the result is 5, with fa's effects before fb's.
    return Language::Lumen::TH::Syntax::Compat::QTQ(fa.unQTQ.bind([f, fb](auto a) {
      return fb.map([f, a](auto b) { return f(a, std::move(b)); });
    }));
  }
};
template <class M>
struct Kern::Monad<Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>> {
  template <class MA, class Fn>
  static auto bind(const MA& ma, Fn f) {
    // f returns a QuoteToQuasi, so its wrapper is taken off for M's own bind and put back around
    // the whole. f is called only when the result runs, so an operation that refuses at its call
    // throws at that point if it is used inside f.
    return Language::Lumen::TH::Syntax::Compat::QTQ(
        ma.unQTQ.bind([f = std::move(f)](auto a) mutable { return f(std::move(a)).unQTQ; }));
  }
};
template <class M>
struct Kern::MonadFail<Language::Lumen::TH::Syntax::Compat::QuoteToQuasiF<M>> {
  template <class A>
  [[noreturn]] static Language::Lumen::TH::Syntax::Compat::QuoteToQuasi<M, A> fail(const Kern::String&) {
    // Throws instead of returning a failed computation; inside a function given to bind, that
    // happens when the bound computation runs.
    Language::Lumen::TH::Syntax::Compat::refuse("MonadFail.fail");
  }
};
