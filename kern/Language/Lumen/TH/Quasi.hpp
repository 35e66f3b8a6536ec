// The compile-time computation context: a Q<T> is a function of a Quasi,
// the interface through which a computation reifies declarations, looks up
// fixities and kinds and makes fresh names. C++ has no compile-time
// reflection, so reification reads the declarations that an implementation
// of Quasi holds; DecEnv is one, over registered declaration trees.
//
// A computation fails by throwing QFailure (reportFail, "fail" of the
// context); recover runs a handler instead. Sequencing is the order in
// which the computation's code calls run().
#pragma once

#include <any>
#include <cstdint>
#include <typeinfo>
#include <variant>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Language::Lumen::TH::Syntax {

// The failure of a computation, with its message exactly.
class QFailure : public Kern::SomeException {
 public:
  explicit QFailure(std::string message) : SomeException(std::move(message)) {}
};

// What the context's other operations speak of: a source location,
// modules, annotations' targets, the decided strictness of fields, foreign
// source languages, language extensions by name and the places
// documentation attaches to.
struct Loc {
  std::string filename, package, module;
  std::pair<int, int> start{0, 0}, end{0, 0};
  friend bool operator==(const Loc&, const Loc&) = default;
};
struct Module {
  std::string package, name;
  friend bool operator==(const Module&, const Module&) = default;
};
struct ModuleInfo {
  std::vector<Module> imports;
};
using AnnLookup = std::variant<Module, Name>;
enum class DecidedStrictness : std::uint8_t { DecidedLazy, DecidedStrict, DecidedUnpack };
enum class ForeignSrcLang : std::uint8_t { LangC, LangCxx, LangObjc, LangObjcxx, LangAsm, LangJs, RawObject };
struct Extension {
  std::string name;
  friend bool operator==(const Extension&, const Extension&) = default;
};
struct DocLoc {
  enum class Kind : std::uint8_t { ModuleDoc, DeclDoc, ArgDoc, InstDoc };
  Kind kind = Kind::ModuleDoc;
  std::optional<Name> name;
  int argument = 0;
};

// The operations in the order of the interface: the two of the monad
// beneath (running an action, failing), fresh names, then reports, recovery,
// lookups and reification, the location, actions, added files and
// declarations, state and extensions, documentation. Fresh names and the
// three reifications are for an implementation to give; the others do what
// a context without a compiler behind it can (run the action, throw
// QFailure for fail and report, recover from a QFailure) or throw QFailure
// naming themselves.
class Quasi {
 public:
  virtual ~Quasi() = default;
  virtual void liftIO(const std::function<void()>& action);
  [[noreturn]] virtual void fail(const std::string& message);
  // A name distinct from all others, with the given base text.
  virtual Name qNewName(const String& base) = 0;
  virtual void qReport(bool isError, const std::string& message);
  // main, or handler when main fails.
  virtual void qRecover(const std::function<void(Quasi&)>& handler, const std::function<void(Quasi&)>& main);
  virtual std::optional<Name> qLookupName(bool isType, const std::string& name);
  // The information of a name; fails for a name that is not in scope.
  virtual Info qReify(const Name& n) = 0;
  // The declared fixity of a name, nothing when none is declared.
  virtual std::optional<Fixity> qReifyFixity(const Name& n) = 0;
  // The kind of a type constructor.
  virtual Type qReifyType(const Name& n) = 0;
  virtual std::vector<Dec> qReifyInstances(const Name& cls, const std::vector<Type>& args);
  // The roles of a type constructor's parameters, in order.
  virtual std::vector<Role> qReifyRoles(const Name& n) = 0;
  // The annotations of the given type on the target.
  virtual std::vector<std::any> qReifyAnnotations(const std::type_info& type, const AnnLookup& target);
  virtual ModuleInfo qReifyModule(const Module& m);
  virtual std::vector<DecidedStrictness> qReifyConStrictness(const Name& n);
  virtual Loc qLocation();
  virtual void qRunIO(const std::function<void()>& action);
  virtual std::string qGetPackageRoot();
  virtual void qAddDependentFile(const std::string& path);
  virtual std::string qAddTempFile(const std::string& suffix);
  virtual void qAddTopDecls(const std::vector<Dec>& decs);
  virtual void qAddForeignFilePath(ForeignSrcLang lang, const std::string& path);
  virtual void qAddModFinalizer(const std::function<void(Quasi&)>& finalizer);
  virtual void qAddCorePlugin(const std::string& plugin);
  // The state value of the given type, if one was put.
  virtual std::optional<std::any> qGetQ(const std::type_info& type);
  virtual void qPutQ(std::any value);
  virtual bool qIsExtEnabled(const Extension& e);
  virtual std::vector<Extension> qExtsEnabled();
  virtual void qPutDoc(const DocLoc& at, const std::string& doc);
  virtual std::optional<std::string> qGetDoc(const DocLoc& at);
};

template <class T>
class Q {
 public:
  using value_type = T;
  template <class F>
  requires std::is_invocable_r_v<T, F&, Quasi&>
  Q(F f) : f_(std::move(f)) {}

  T run(Quasi& q) const { return f_(q); }

 private:
  std::function<T(Quasi&)> f_;
};

// Q's tag, and its fmap: the computation, then f on its value.
struct QF {
  template <class T>
  using apply = Q<T>;
};

template <class T>
T runQ(Quasi& q, const Q<T>& m) {
  return m.run(q);
}

template <class T>
Q<T> pureQ(T x) {
  return Q<T>([x = std::move(x)](Quasi&) { return x; });
}

// Ends the computation with the message.
[[noreturn]] inline void reportFail(std::string message) { throw QFailure(std::move(message)); }
template <class T>
Q<T> failQ(std::string message) {
  return Q<T>([message = std::move(message)](Quasi&) -> T { reportFail(message); });
}

// The main computation; the handler if it fails.
template <class T>
T qRecover(Quasi& q, const Q<T>& handler, const Q<T>& main) {
  std::optional<T> result;
  q.qRecover([&](Quasi& h) { result.emplace(handler.run(h)); }, [&](Quasi& m) { result.emplace(main.run(m)); });
  return std::move(*result);
}

inline Q<Info> reify(Name n) {
  return Q<Info>([n = std::move(n)](Quasi& q) { return q.qReify(n); });
}
inline Q<std::vector<Role>> reifyRoles(Name n) {
  return Q<std::vector<Role>>([n = std::move(n)](Quasi& q) { return q.qReifyRoles(n); });
}
inline Q<Name> newName(String base) {
  return Q<Name>([base = std::move(base)](Quasi& q) { return q.qNewName(base); });
}

// A Quasi over registered declarations, for tests and for declarations
// described in C++ (KERN_DESCRIBE, addDescribed). Registering a data or newtype
// declaration makes its type, its constructors (DataConI) and its record
// selectors (VarI) reifiable; a data family registers FamilyI and each
// instance joins it; a synonym or class reifies as TyConI or ClassI. Any
// other information is registered by name with addInfo. Fresh names count
// from 1 per environment.
//
// Types (type constructors, classes, families, type variables) and values
// (data constructors, selectors, functions) are two name spaces, so a type
// and its constructor may share a name. A global name is looked up in its own
// space only. Any other name is looked up in both, types first when its text
// begins with an upper-case letter or ':' and values first otherwise; in each
// space the name itself is found, else a plain name finds the one global
// name of its text (a qualified one, of its text and module), so mkName("Box")
// finds a type registered as main:Main.Box. Two such global names make the
// plain name ambiguous, and the lookup fails. A fixity registered under a
// name that is not global applies in both spaces.
//
// Roles: those given with addRoles; else, for a registered data or newtype
// declaration, a parameter that no constructor mentions (in its fields,
// context or result) is phantom and the others are representational; the
// parameters of a data family are nominal. Any other name has no roles.
class DecEnv : public Quasi {
 public:
  // Registers the declaration and what it defines. Returns *this.
  DecEnv& add(const Dec& d);
  DecEnv& addInfo(const Name& n, Info i);
  DecEnv& addFixity(const Name& n, Fixity f);
  DecEnv& addKind(const Name& n, Type k);
  DecEnv& addRoles(const Name& n, std::vector<Role> roles);

  Info qReify(const Name& n) override;
  std::optional<Fixity> qReifyFixity(const Name& n) override;
  Type qReifyType(const Name& n) override;
  std::vector<Role> qReifyRoles(const Name& n) override;
  Name qNewName(const String& base) override;

 private:
  // Entries of one kind, per name space.
  template <class V>
  struct Spaces {
    std::map<Name, V> types, values;
  };
  Spaces<Info> info_;
  Spaces<Fixity> fixity_;
  Spaces<Type> kinds_;
  std::map<Name, std::vector<Role>> roles_;
  std::uint64_t counter_ = 0;
};

}  // namespace Language::Lumen::TH::Syntax

namespace Kern {
template <class T>
struct TyCon<::Language::Lumen::TH::Syntax::Q<T>> {
  using type = ::Language::Lumen::TH::Syntax::QF;
  using arg = T;
};
template <>
struct Functor<::Language::Lumen::TH::Syntax::QF> : FunctorBase<Functor<::Language::Lumen::TH::Syntax::QF>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& m) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return ::Language::Lumen::TH::Syntax::Q<B>(
        [f = std::move(f), m](::Language::Lumen::TH::Syntax::Quasi& q) -> B { return std::invoke(f, m.run(q)); });
  }
};
}  // namespace Kern
