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

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Language/Lumen/TH/Syntax/Dec.hpp>

namespace Language::Lumen::TH::Syntax {

// The failure of a computation, with its message exactly.
class QFailure : public Kern::SomeException {
 public:
  explicit QFailure(std::string message) : SomeException(std::move(message)) {}
};

class Quasi {
 public:
  virtual ~Quasi() = default;
  // The information of a name; fails for a name that is not in scope.
  virtual Info qReify(const Name& n) = 0;
  // The declared fixity of a name, nothing when none is declared.
  virtual std::optional<Fixity> qReifyFixity(const Name& n) = 0;
  // The kind of a type constructor.
  virtual Type qReifyType(const Name& n) = 0;
  // The roles of a type constructor's parameters, in order.
  virtual std::vector<Role> qReifyRoles(const Name& n) = 0;
  // A name distinct from all others, with the given base text.
  virtual Name qNewName(const String& base) = 0;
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
  try {
    return main.run(q);
  } catch (const QFailure&) {
    return handler.run(q);
  }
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
  std::map<Name, Info> info_;
  std::map<Name, Fixity> fixity_;
  std::map<Name, Type> kinds_;
  std::map<Name, std::vector<Role>> roles_;
  std::uint64_t counter_ = 0;
};

}  // namespace Language::Lumen::TH::Syntax
