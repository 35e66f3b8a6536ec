/*
 * Keeps tables of what is known about declared names and answers reification queries from them.
 * DecEnv::add splits a declaration into an entry for the type, family or class and, through
 * addCons, entries for its constructors and record fields; fixities, kinds and roles have tables
 * of their own. Queries go through lookup and findIn, which let a plain or qualified name stand
 * for a global one, so a name has to be registered before it is asked for. Quasi's own operations
 * run an action in place, or throw QFailure where they have no answer, and qRecover catches that
 * exception.
 */
#include <Language/Lumen/TH/Quasi.hpp>

#include <Kern/Unicode.hpp>

namespace Language::Lumen::TH::Syntax {

namespace {

std::string quoted(const Name& n) { return "\u2018" + Kern::toUtf8(showName(n)) + "\u2019"; }

// The type of a data constructor or selector: forall binders. fields -> result.
Type resultOf(const Name& tyName, const std::vector<TyVarBndr<Unit>>& bs) {
  // Applies the type to its binders from left to right: T with binders a and b becomes
  // AppT{AppT{T, a}, b}, that is T a b.
  Type t = ConT{tyName};
  for (const auto& b : bs) t = AppT{t, VarT{b.name}};
  return t;
}

// ForallT wants binders that carry a specificity, so each unit flag is replaced by SpecifiedSpec.
// Without binders the body comes back as it is, which spares a type without parameters an empty
// forall.
Type quantified(const std::vector<TyVarBndr<Unit>>& bs, Type body) {
  if (bs.empty()) return body;
  std::vector<TyVarBndr<Specificity>> sbs;
  for (const auto& b : bs) sbs.push_back(fmapFlag([](Unit) { return SpecifiedSpec; }, b));
  return ForallT{std::move(sbs), {}, std::move(body)};
}

// Enters a constructor and its field selectors in the value table. The result argument is the type
// that the constructor builds, parent the type or family it belongs to. A name entered again
// replaces its earlier entry, so a field shared by several constructors of one type ends up with a
// single entry.
void addCons(std::map<Name, Info>& values, const Name& parent, const Type& result,
             const std::vector<TyVarBndr<Unit>>& bs, const Con& c) {
  auto fieldsTo = [&](const std::vector<Type>& fs) {
    Type t = result;
    // Goes from the last field to the first so that the arrows nest to the right: fields A and B
    // with result R give B -> R, then A -> (B -> R). Without fields the result itself remains.
    for (auto it = fs.rbegin(); it != fs.rend(); ++it) t = arrowTo(*it, t);
    return quantified(bs, t);
  };
  if (const auto* n = c.get_if<NormalC>()) {
    std::vector<Type> fs;
    for (const auto& f : n->fields) fs.push_back(f.type);
    values.insert_or_assign(n->name, DataConI{n->name, fieldsTo(fs), parent});
  } else if (const auto* r = c.get_if<RecC>()) {
    std::vector<Type> fs;
    for (const auto& f : r->fields) fs.push_back(f.type);
    values.insert_or_assign(r->name, DataConI{r->name, fieldsTo(fs), parent});
    // A selector goes from the whole record to the field: field x of type Int in P a gets forall
    // a. P a -> Int.
    for (const auto& f : r->fields)
      values.insert_or_assign(f.name, VarI{f.name, quantified(bs, arrowTo(result, f.type)), std::nullopt});
  } else if (const auto* i = c.get_if<InfixC>()) {
    values.insert_or_assign(i->name, DataConI{i->name, fieldsTo({i->left.type, i->right.type}), parent});
  } else if (const auto* f = c.get_if<ForallC>()) {
    addCons(values, parent, result, bs, f->con);
  } else if (const auto* g = c.get_if<GadtC>()) {
    for (const auto& n : g->names) values.insert_or_assign(n, DataConI{n, g->result, parent});
  } else if (const auto* g = c.get_if<RecGadtC>()) {
    for (const auto& n : g->names) values.insert_or_assign(n, DataConI{n, g->result, parent});
    for (const auto& f : g->fields)
      values.insert_or_assign(f.name, VarI{f.name, arrowTo(g->result, f.type), std::nullopt});
  }
}

// The entry that n denotes in one name space's table: n itself; else, for a
// plain name, the one global name of its text, and for a qualified one, of
// its text and module. Two of them fail the lookup at the given operation.
template <class V>
const V* findIn(const std::map<Name, V>& table, const Name& n, const char* at) {
  // An exact entry wins at once, so a plain name registered as such is found without a look at
  // global names of the same text.
  if (auto it = table.find(n); it != table.end()) return &it->second;
  const Name::Flavour f = n.flavour();
  // Names of other flavours are not searched by text; they have to match exactly.
  if (f != Name::Flavour::NameS && f != Name::Flavour::NameQ) return nullptr;
  const std::pair<const Name, V>* found = nullptr;
  // Global names order after all others, so they are the table's tail.
  for (auto it = table.lower_bound(Name::G(NameSpace::VarName, {}, {}, {})); it != table.end(); ++it) {
    const Name& k = it->first;
    // A plain f accepts f from any module, M.f only the one from module M. Packages are not
    // compared, so the same module and text in two packages count as two matches.
    if (k.occName() != n.occName() || (f == Name::Flavour::NameQ && k.modName() != n.modName())) continue;
    if (found) reportFail(quoted(n) + " is ambiguous at a " + at + ": " + quoted(found->first) + " or " + quoted(k));
    // The scan goes on after a hit, since only a full pass shows that there is no second one.
    found = &*it;
  }
  return found ? &found->second : nullptr;
}

// A global name's own space; both spaces for any other name, in the order
// that its text suggests (a constructor-like text names a type first).
template <class V>
const V* lookup(const std::map<Name, V>& types, const std::map<Name, V>& values, const Name& n, const char* at) {
  // There is no fallback to the other table here: a global data constructor Foo does not find a
  // type Foo.
  if (const std::optional<NameSpace> ns = n.nameSpace())
    return findIn(*ns == NameSpace::TcClsName ? types : values, n, at);
  const String& text = nameBase(n);
  // With Foo entered both as a type and as a constructor, a plain Foo gives the type; the
  // constructor is found only if no type matches. An ambiguity in the first table fails before the
  // second is tried.
  const bool typeFirst = !text.empty() && (text.front() == U':' || Kern::isUpper(text.front()));
  if (const V* v = findIn(typeFirst ? types : values, n, at)) return v;
  return findIn(typeFirst ? values : types, n, at);
}

// The family named by an instance head.
std::optional<Name> headName(const Type& t) {
  // Walks down the function side, through kind applications and parentheses: (F Int) Bool leads to
  // F Int and then to F. A type that ends in something other than a constructor, such as a
  // variable, names no family.
  const Type* h = &t;
  for (;;) {
    if (const auto* a = h->get_if<AppT>())
      h = &a->fun;
    else if (const auto* k = h->get_if<AppKindT>())
      h = &k->type;
    else if (const auto* p = h->get_if<ParensT>())
      h = &p->type;
    else
      break;
  }
  if (const auto* c = h->get_if<ConT>()) return c->name;
  return std::nullopt;
}

// Whether the variable occurs free in the type.
bool mentions(const Name& v, const Type& t) {
  const Nesting level("Language.Lumen.TH.Syntax.reifyRoles", true);
  // Has three answers: true if a binder's kind mentions the variable, false if a binder rebinds it
  // and so hides it in the body, and empty if the search has to go on. Kinds come first because
  // they can still refer to the outer variable: in forall (a :: k). a the answer is true for k and
  // false for a.
  auto bound = [&](const auto& bs) {
    for (const auto& b : bs)
      if (b.kind && mentions(v, *b.kind)) return std::optional<bool>(true);
    for (const auto& b : bs)
      if (b.name == v) return std::optional<bool>(false);
    return std::optional<bool>();
  };
  return std::visit(
      [&](const auto& n) -> bool {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, VarT>) {
          return n.name == v;
        } else if constexpr (std::is_same_v<N, ForallT>) {
          if (auto r = bound(n.binders)) return *r;
          for (const auto& p : n.context)
            if (mentions(v, p)) return true;
          return mentions(v, n.body);
        } else if constexpr (std::is_same_v<N, ForallVisT>) {
          if (auto r = bound(n.binders)) return *r;
          return mentions(v, n.body);
        } else if constexpr (std::is_same_v<N, AppT>) {
          return mentions(v, n.fun) || mentions(v, n.arg);
        } else if constexpr (std::is_same_v<N, AppKindT> || std::is_same_v<N, SigT>) {
          return mentions(v, n.type) || mentions(v, n.kind);
        } else if constexpr (std::is_same_v<N, InfixT> || std::is_same_v<N, UInfixT> ||
                             std::is_same_v<N, PromotedInfixT> || std::is_same_v<N, PromotedUInfixT>) {
          return mentions(v, n.left) || mentions(v, n.right);
        } else if constexpr (std::is_same_v<N, ParensT> || std::is_same_v<N, ImplicitParamT>) {
          return mentions(v, n.type);
        } else {
          // Node types without a branch above count as not mentioning the variable. A new node
          // that contains types needs its own branch, since inferredRoles takes a parameter that
          // is mentioned nowhere for phantom.
          return false;
        }
      },
      t.node());
}

bool conMentions(const Name& v, const Con& c) {
  auto any = [&](const auto& fs) {
    for (const auto& f : fs)
      if (mentions(v, f.type)) return true;
    return false;
  };
  if (const auto* n = c.get_if<NormalC>()) return any(n->fields);
  if (const auto* r = c.get_if<RecC>()) return any(r->fields);
  if (const auto* i = c.get_if<InfixC>()) return mentions(v, i->left.type) || mentions(v, i->right.type);
  if (const auto* f = c.get_if<ForallC>()) {
    // A variable bound by the constructor's own forall is a different one from the type's
    // parameter of that name, so its uses inside do not count for the parameter.
    for (const auto& b : f->binders)
      if (b.name == v) return false;
    for (const auto& p : f->context)
      if (mentions(v, p)) return true;
    return conMentions(v, f->con);
  }
  if (const auto* g = c.get_if<GadtC>()) return any(g->fields) || mentions(v, g->result);
  if (const auto* g = c.get_if<RecGadtC>()) return any(g->fields) || mentions(v, g->result);
  return false;
}

// Gives one role per binder, in binder order: representational if some constructor mentions the
// variable, phantom otherwise. T a b with the single constructor MkT a gives representational,
// phantom; a type without constructors gives phantom throughout.
std::vector<Role> inferredRoles(const std::vector<TyVarBndr<Unit>>& bs, const std::vector<Con>& cons) {
  std::vector<Role> rs;
  for (const auto& b : bs) {
    bool used = false;
    for (const auto& c : cons) used = used || conMentions(b.name, c);
    rs.push_back(used ? Role::RepresentationalR : Role::PhantomR);
  }
  return rs;
}

}  // namespace

// A type, family or class declared again under the same name replaces its earlier entry. A
// declaration that fits no branch leaves the tables unchanged. The returned reference allows calls
// to be chained.
DecEnv& DecEnv::add(const Dec& d) {
  // An instance gets no type entry of its own. Its constructors have the family as parent and the
  // instance head as result, without a forall: constructor A with a Bool field in the instance F
  // Int gets Bool -> F Int.
  auto instance = [&](const Type& head, const std::vector<Con>& cons) {
    std::optional<Name> fam = headName(head);
    if (!fam) return;
    // The instance is listed only under a family that is already registered, so the family has to
    // be added first. Adding the family again later starts it with an empty instance list.
    auto it = info_.types.find(*fam);
    if (it != info_.types.end())
      if (auto* f = std::get_if<FamilyI>(&it->second)) f->instances.push_back(d);
    for (const auto& c : cons) addCons(info_.values, *fam, head, {}, c);
  };
  if (const auto* x = d.get_if<DataD>()) {
    info_.types.insert_or_assign(x->name, TyConI{d});
    for (const auto& c : x->cons) addCons(info_.values, x->name, resultOf(x->name, x->binders), x->binders, c);
  } else if (const auto* x = d.get_if<NewtypeD>()) {
    info_.types.insert_or_assign(x->name, TyConI{d});
    addCons(info_.values, x->name, resultOf(x->name, x->binders), x->binders, x->con);
  } else if (const auto* x = d.get_if<TypeDataD>()) {
    info_.types.insert_or_assign(x->name, TyConI{d});
    for (const auto& c : x->cons) addCons(info_.values, x->name, resultOf(x->name, x->binders), x->binders, c);
  } else if (const auto* x = d.get_if<DataInstD>()) {
    instance(x->head, x->cons);
  } else if (const auto* x = d.get_if<NewtypeInstD>()) {
    instance(x->head, {x->con});
  } else if (const auto* x = d.get_if<DataFamilyD>()) {
    info_.types.insert_or_assign(x->name, FamilyI{d, {}});
  } else if (const auto* x = d.get_if<OpenTypeFamilyD>()) {
    info_.types.insert_or_assign(x->name, FamilyI{d, {}});
  } else if (const auto* x = d.get_if<TySynD>()) {
    info_.types.insert_or_assign(x->name, TyConI{d});
  } else if (const auto* x = d.get_if<ClassD>()) {
    info_.types.insert_or_assign(x->name, ClassI{d, {}});
  }
  return *this;
}

DecEnv& DecEnv::addInfo(const Name& n, Info i) {
  // The alternative held by the Info picks the table, not the name's own space. It is read into a
  // variable first because i is moved from below.
  const bool type = std::holds_alternative<ClassI>(i) || std::holds_alternative<TyConI>(i) ||
                    std::holds_alternative<FamilyI>(i) || std::holds_alternative<PrimTyConI>(i) ||
                    std::holds_alternative<TyVarI>(i);
  (type ? info_.types : info_.values).insert_or_assign(n, std::move(i));
  return *this;
}
DecEnv& DecEnv::addFixity(const Name& n, Fixity f) {
  const std::optional<NameSpace> ns = n.nameSpace();
  // A name without a name space may mean a type operator or a value, so it goes into both tables;
  // a global name goes into just one.
  if (!ns || *ns == NameSpace::TcClsName) fixity_.types.insert_or_assign(n, f);
  if (!ns || *ns != NameSpace::TcClsName) fixity_.values.insert_or_assign(n, f);
  return *this;
}
DecEnv& DecEnv::addKind(const Name& n, Type k) {
  // Unlike in addFixity, a name without a name space goes only into the type table, so the type of
  // a function or constructor has to be entered under a global name.
  const std::optional<NameSpace> ns = n.nameSpace();
  (!ns || *ns == NameSpace::TcClsName ? kinds_.types : kinds_.values).insert_or_assign(n, std::move(k));
  return *this;
}

Info DecEnv::qReify(const Name& n) {
  const Info* i = lookup(info_.types, info_.values, n, "reify");
  // The return below reads through i, so this relies on reportFail not returning.
  if (!i) reportFail(quoted(n) + " is not in scope at a reify");
  return *i;
}

std::optional<Fixity> DecEnv::qReifyFixity(const Name& n) {
  // A name without a recorded fixity is no error and gives an empty result, but an ambiguous one
  // still fails inside findIn.
  if (const Fixity* f = lookup(fixity_.types, fixity_.values, n, "reifyFixity")) return *f;
  return std::nullopt;
}

Type DecEnv::qReifyType(const Name& n) {
  const Type* k = lookup(kinds_.types, kinds_.values, n, "reifyType");
  if (!k) reportFail(quoted(n) + " has no kind known here");
  return *k;
}

namespace {
// The noreturn mark lets the operations below that have a result type end in this call without a
// return statement. For qLocation the message is "Language.Lumen.TH.Syntax.qLocation: not
// available in this context".
[[noreturn]] void unavailable(const char* op) {
  throw QFailure(std::string("Language.Lumen.TH.Syntax.") + op + ": not available in this context");
}
}  // namespace

void Quasi::liftIO(const std::function<void()>& action) { action(); }
void Quasi::fail(const std::string& message) { throw QFailure(message); }
// An error ends the computation; a warning has nowhere to go.
void Quasi::qReport(bool isError, const std::string& message) {
  if (isError) throw QFailure(message);
}
void Quasi::qRecover(const std::function<void(Quasi&)>& handler, const std::function<void(Quasi&)>& main) {
  // Only QFailure leads to the handler; other exceptions pass through, as does a QFailure thrown
  // by the handler itself. The handler runs on the same object and nothing is rolled back, so
  // changes that main made before it failed stay in place.
  try {
    main(*this);
  } catch (const QFailure&) {
    handler(*this);
  }
}
std::optional<Name> Quasi::qLookupName(bool, const std::string&) { unavailable("qLookupName"); }
std::vector<Dec> Quasi::qReifyInstances(const Name&, const std::vector<Type>&) { unavailable("qReifyInstances"); }
std::vector<std::any> Quasi::qReifyAnnotations(const std::type_info&, const AnnLookup&) {
  unavailable("qReifyAnnotations");
}
ModuleInfo Quasi::qReifyModule(const Module&) { unavailable("qReifyModule"); }
std::vector<DecidedStrictness> Quasi::qReifyConStrictness(const Name&) { unavailable("qReifyConStrictness"); }
Loc Quasi::qLocation() { unavailable("qLocation"); }
void Quasi::qRunIO(const std::function<void()>& action) { action(); }
std::string Quasi::qGetPackageRoot() { unavailable("qGetPackageRoot"); }
void Quasi::qAddDependentFile(const std::string&) { unavailable("qAddDependentFile"); }
std::string Quasi::qAddTempFile(const std::string&) { unavailable("qAddTempFile"); }
void Quasi::qAddTopDecls(const std::vector<Dec>&) { unavailable("qAddTopDecls"); }
void Quasi::qAddForeignFilePath(ForeignSrcLang, const std::string&) { unavailable("qAddForeignFilePath"); }
void Quasi::qAddModFinalizer(const std::function<void(Quasi&)>&) { unavailable("qAddModFinalizer"); }
void Quasi::qAddCorePlugin(const std::string&) { unavailable("qAddCorePlugin"); }
std::optional<std::any> Quasi::qGetQ(const std::type_info&) { unavailable("qGetQ"); }
void Quasi::qPutQ(std::any) { unavailable("qPutQ"); }
bool Quasi::qIsExtEnabled(const Extension&) { unavailable("qIsExtEnabled"); }
std::vector<Extension> Quasi::qExtsEnabled() { unavailable("qExtsEnabled"); }
void Quasi::qPutDoc(const DocLoc&, const std::string&) { unavailable("qPutDoc"); }
std::optional<std::string> Quasi::qGetDoc(const DocLoc&) { unavailable("qGetDoc"); }

DecEnv& DecEnv::addRoles(const Name& n, std::vector<Role> roles) {
  // The roles are kept as given and qReifyRoles returns them ahead of any inference, so the list
  // has to follow the order of the type's binders.
  roles_.insert_or_assign(n, std::move(roles));
  return *this;
}

std::vector<Role> DecEnv::qReifyRoles(const Name& n) {
  // Roles have a single table, so findIn is called directly instead of lookup.
  if (const std::vector<Role>* r = findIn(roles_, n, "reifyRoles")) return *r;
  const Info* i = lookup(info_.types, info_.values, n, "reifyRoles");
  if (!i) reportFail(quoted(n) + " is not in scope at a reifyRoles");
  // A type synonym is a TyConI as well, but it matches none of these three and goes on to the
  // failure at the end.
  if (const auto* t = std::get_if<TyConI>(i)) {
    if (const auto* x = t->dec.get_if<DataD>()) return inferredRoles(x->binders, x->cons);
    if (const auto* x = t->dec.get_if<NewtypeD>()) return inferredRoles(x->binders, {x->con});
    if (const auto* x = t->dec.get_if<TypeDataD>()) return inferredRoles(x->binders, x->cons);
  }
  // Instances of a data family are chosen by the exact type, and two types with the same
  // representation can have unrelated instances, so each parameter is nominal.
  if (const auto* f = std::get_if<FamilyI>(i))
    if (const auto* x = f->dec.get_if<DataFamilyD>()) return std::vector<Role>(x->binders.size(), Role::NominalR);
  // Classes, open type families, synonyms, constructors and functions end here. No return follows,
  // so this call must not come back.
  reportFail("No roles associated with " + quoted(n));
}

// The counter moves on before each use, so two calls with the same base text give names that look
// alike but differ in their number.
Name DecEnv::qNewName(const String& base) { return Name::U(OccName(base), ++counter_); }

}  // namespace Language::Lumen::TH::Syntax
