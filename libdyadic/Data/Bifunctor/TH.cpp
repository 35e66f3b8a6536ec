/*
 * Generates syntax trees for Bifunctor, Bifoldable and Bitraversable instances of a named
 * datatype, and for the single functions on their own. Both routes reify the datatype, pass it
 * through buildInstanceHead, which rejects unsuitable types, and let makeBiFunForCons write each
 * function body; the instance route also keeps the context and head. Folds and traversals that are
 * not generated directly are assembled around the generated bifoldMap and bitraverse. The work is
 * wrapped in Q actions, so nothing is reified or reported until one is run with a Quasi, which is
 * passed down to the inner actions. The end of the file holds the text forms of the options and
 * tags.
 */
#include <Data/Bifunctor/TH.hpp>

#include <ostream>

#include <Data/Bifunctor/TH/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Unicode.hpp>
#include <Language/Lumen/TH/Ppr.hpp>

namespace Data::Bifunctor::TH {

using namespace Internal;

// ---- options and tags ----------------------------------------------------------

BiClass methodClass(BiFun f) {
  // The last case leaves the switch so that the final return covers every path. A new enumerator
  // without a case would end up there too and count as Bitraversable, so extend this switch and
  // its siblings below together.
  switch (f) {
    case BiFun::Bimap:
      return BiClass::Bifunctor;
    case BiFun::Bifoldr:
    case BiFun::BifoldMap:
      return BiClass::Bifoldable;
    case BiFun::Bitraverse:
      break;
  }
  return BiClass::Bitraversable;
}

const Name& methodGlobalName(BiFun f) {
  switch (f) {
    case BiFun::Bimap:
      return bimapValName();
    case BiFun::Bifoldr:
      return bifoldrValName();
    case BiFun::BifoldMap:
      return bifoldMapValName();
    case BiFun::Bitraverse:
      break;
  }
  return bitraverseValName();
}

// Must stay the inverse of methodClass: each method is listed under the class that methodClass
// gives for it. The order here is the order of the methods in the generated instance.
std::vector<BiFun> classMethods(BiClass c) {
  switch (c) {
    case BiClass::Bifunctor:
      return {BiFun::Bimap};
    case BiClass::Bifoldable:
      return {BiFun::Bifoldr, BiFun::BifoldMap};
    case BiClass::Bitraversable:
      break;
  }
  return {BiFun::Bitraverse};
}

const Name& classGlobalName(BiClass c) {
  switch (c) {
    case BiClass::Bifunctor:
      return bifunctorTypeName();
    case BiClass::Bifoldable:
      return bifoldableTypeName();
    case BiClass::Bitraversable:
      break;
  }
  return bitraversableTypeName();
}

std::ostream& operator<<(std::ostream& os, const Options& o) { return Kern::showTo(os, o); }
std::ostream& operator<<(std::ostream& os, BiClass c) { return Kern::showTo(os, c); }
std::ostream& operator<<(std::ostream& os, BiFun f) { return Kern::showTo(os, f); }
std::istream& operator>>(std::istream& is, Options& o) { return Kern::readFrom(is, o); }

// ---- checks, instance context and head ------------------------------------------------

namespace {

std::string base(const Name& n) { return Kern::toUtf8(S::nameBase(n)); }

const Name& unaryClassName(BiClass c) {
  switch (c) {
    case BiClass::Bifunctor:
      return functorTypeName();
    case BiClass::Bifoldable:
      return foldableTypeName();
    case BiClass::Bitraversable:
      break;
  }
  return traversableTypeName();
}

}  // namespace

std::pair<std::optional<S::Pred>, std::vector<Name>> constraintForArgument(BiClass c, const Type& t) {
  if (!isTyVar(t)) return {std::nullopt, {}};
  // A variable taking one argument needs the unary class and one taking two needs the class
  // itself. For Bifunctor and a type T f p c a b, f of kind * -> * gives Functor f, p of kind * ->
  // * -> * gives Bifunctor p, and c of kind * gives nothing. The names returned are kind variables
  // that the caller must turn into *.
  if (auto ns = hasKindVarChain(1, t)) return {applyClass(unaryClassName(c), varTToName(t)), std::move(*ns)};
  if (auto ns = hasKindVarChain(2, t)) return {applyClass(classGlobalName(c), varTToName(t)), std::move(*ns)};
  return {std::nullopt, {}};
}

Q<std::pair<Cxt, Type>> buildInstanceHead(BiClass cls, Name tyCon, Cxt context, std::vector<Type> instTypes,
                                          D::DatatypeVariant variant) {
  return Q<std::pair<Cxt, Type>>([=](S::Quasi& q) -> std::pair<Cxt, Type> {
    const std::string c = base(classGlobalName(cls));
    const std::string t = base(tyCon);
    // The steps below count on reportFail not returning: with a negative keptCount, the iterator
    // arithmetic after the check would start before the vector.
    auto kindFail = [&]() {
      S::reportFail("Cannot derive well-kinded instance of form \u2018" + c + " (" + t + " ...)\u2018\n\tClass " + c +
                    " expects an argument of kind * -> * -> *");
    };

    // Synonyms are expanded first so that the kind and variable checks see the real types. The
    // unexpanded instTypes are still used for the head.
    std::vector<Type> expanded;
    for (const Type& it : instTypes) expanded.push_back(D::resolveTypeSynonyms(it).run(q));

    // Signed on purpose: one argument gives -1 and fails the check, where an unsigned difference
    // would wrap to a huge count. Three arguments give 1, the number that stays in the head.
    const std::ptrdiff_t keptCount = static_cast<std::ptrdiff_t>(expanded.size()) - 2;
    if (keptCount < 0) kindFail();
    std::vector<StarKindStatus> statuses;
    for (auto it = expanded.begin() + keptCount; it != expanded.end(); ++it) statuses.push_back(canRealizeKindStar(*it));
    for (const auto& s : statuses)
      if (s.tag() == StarKindStatus::Tag::NotKindStar) kindFail();

    // A kind variable of the last two arguments has to become *, and it may occur in the kept ones
    // too, so the substitution runs over all of them. For T (a :: k) (b :: k), k becomes *.
    const std::vector<Name> droppedKindVars = catKindVarNames(statuses);
    std::vector<Type> keptSubst, droppedSubst;
    for (std::size_t i = 0; i < expanded.size(); ++i)
      (static_cast<std::ptrdiff_t>(i) < keptCount ? keptSubst : droppedSubst)
          .push_back(substNamesWithKindStar(droppedKindVars, expanded[i]));

    if (!std::all_of(droppedSubst.begin(), droppedSubst.end(), hasKindStar)) kindFail();

    if (variant == D::DatatypeVariant::TypeData)
      S::reportFail("Cannot derive instance for \u2018" + t + "\u2018, which is a \u2018type data\u2018 declaration");
    const bool family =
        variant == D::DatatypeVariant::DataInstance || variant == D::DatatypeVariant::NewtypeInstance;

    Cxt instanceCxt;
    std::vector<Name> constraintKindVars;
    for (const Type& k : keptSubst) {
      auto [pred, ns] = constraintForArgument(cls, k);
      if (pred) instanceCxt.push_back(std::move(*pred));
      constraintKindVars.insert(constraintKindVars.end(), ns.begin(), ns.end());
    }

    std::vector<Name> starred = droppedKindVars;
    starred.insert(starred.end(), constraintKindVars.begin(), constraintKindVars.end());
    std::vector<Type> headArgs;
    for (std::ptrdiff_t i = 0; i < keptCount; ++i) {
      // Kind variables from both sources, the dropped arguments and the constraints, become *
      // here, so that the head agrees with the context. Only family instances keep the kind
      // signatures on their arguments.
      Type a = substNamesWithKindStar(starred, instTypes[static_cast<std::size_t>(i)]);
      headArgs.push_back(family ? a : unSigT(a));
    }
    // The last two arguments are left out: a type T c a b gives the head Bifunctor (T c).
    const Type head = S::AppT{S::ConT{classGlobalName(cls)}, applyTyCon(tyCon, headArgs)};
    const std::string h = Kern::toUtf8(Language::Lumen::TH::Ppr::pprint(head));

    // The head no longer names the last two arguments, so a datatype context such as Ord a on a
    // dropped a could not be expressed in the instance.
    const std::vector<Name> droppedVars = D::freeVariables(droppedSubst);
    for (const auto& p : context)
      if (predMentionsName(p, droppedVars))
        S::reportFail("Can't make a derived instance of \u2018" + h + "\u2018:\n\tData type \u2018" + t +
                      "\u2018 must not have a class context involving the last type argument(s)");

    std::vector<Type> keptFinal;
    for (const Type& k : keptSubst) keptFinal.push_back(substNamesWithKindStar(constraintKindVars, k));
    // Dropping the last two arguments needs them to be distinct variables that the kept types do
    // not mention: F [a] a b cannot be shortened to F [a].
    if (!canEtaReduce(keptFinal, droppedSubst))
      S::reportFail("Cannot eta-reduce to an instance of form \n\tinstance (...) => " + h);

    return {std::move(instanceCxt), head};
  });
}

// ---- entry points --------------------------------------------------------------------

Q<std::vector<Dec>> deriveBiClassInstance(BiClass c, Options o, Name n) {
  return Q<std::vector<Dec>>([=](S::Quasi& q) {
    const D::DatatypeInfo info = D::reifyDatatype(n).run(q);
    auto [context, head] =
        buildInstanceHead(c, info.datatypeName, info.datatypeContext, info.datatypeInstTypes, info.datatypeVariant)
            .run(q);
    std::vector<Dec> methods;
    for (BiFun m : classMethods(c)) {
      Exp body = makeBiFunForCons(m, o, info.datatypeName, info.datatypeInstTypes, info.datatypeCons).run(q);
      // The clause has no patterns because the body is itself a function expression, so the method
      // is defined as equal to it.
      methods.push_back(S::funD(methodGlobalName(m), {S::clause({}, S::normalB(std::move(body)), {})}));
    }
    return std::vector<Dec>{S::instanceD(std::move(context), std::move(head), std::move(methods))};
  });
}

Q<std::vector<Dec>> deriveBifunctor(Name n) { return deriveBiClassInstance(BiClass::Bifunctor, defaultOptions, n); }
Q<std::vector<Dec>> deriveBifunctorOptions(Options o, Name n) {
  return deriveBiClassInstance(BiClass::Bifunctor, o, n);
}
Q<std::vector<Dec>> deriveBifoldable(Name n) { return deriveBiClassInstance(BiClass::Bifoldable, defaultOptions, n); }
Q<std::vector<Dec>> deriveBifoldableOptions(Options o, Name n) {
  return deriveBiClassInstance(BiClass::Bifoldable, o, n);
}
Q<std::vector<Dec>> deriveBitraversable(Name n) {
  return deriveBiClassInstance(BiClass::Bitraversable, defaultOptions, n);
}
Q<std::vector<Dec>> deriveBitraversableOptions(Options o, Name n) {
  return deriveBiClassInstance(BiClass::Bitraversable, o, n);
}

Q<Exp> makeBiFunExpression(BiFun f, Options o, Name n) {
  return Q<Exp>([=](S::Quasi& q) {
    // The head built next is thrown away, but building it runs the same checks as deriving an
    // instance, so an unsuitable type is reported before any body is generated.
    const D::DatatypeInfo info = D::reifyDatatype(n).run(q);
    (void)buildInstanceHead(methodClass(f), info.datatypeName, info.datatypeContext, info.datatypeInstTypes,
                            info.datatypeVariant)
        .run(q);
    return makeBiFunForCons(f, o, info.datatypeName, info.datatypeInstTypes, info.datatypeCons).run(q);
  });
}

Q<Exp> makeBimap(Name n) { return makeBimapOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBimapOptions(Options o, Name n) { return makeBiFunExpression(BiFun::Bimap, o, std::move(n)); }
Q<Exp> makeBifoldr(Name n) { return makeBifoldrOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBifoldrOptions(Options o, Name n) { return makeBiFunExpression(BiFun::Bifoldr, o, std::move(n)); }
Q<Exp> makeBifoldMap(Name n) { return makeBifoldMapOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBifoldMapOptions(Options o, Name n) { return makeBiFunExpression(BiFun::BifoldMap, o, std::move(n)); }
Q<Exp> makeBitraverse(Name n) { return makeBitraverseOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBitraverseOptions(Options o, Name n) { return makeBiFunExpression(BiFun::Bitraverse, o, std::move(n)); }

namespace {
// The inner expression applied to id, then to id again.
Q<Exp> appliedToIdTwice(Q<Exp> inner) {
  return Q<Exp>([inner = std::move(inner)](S::Quasi& q) {
    return S::appsE({inner.run(q), S::varE(idValName()), S::varE(idValName())});
  });
}
Exp compose(Exp l, Exp r) { return S::infixApp(std::move(l), S::varE(composeValName()), std::move(r)); }
}  // namespace

Q<Exp> makeBifold(Name n) { return makeBifoldOptions(defaultOptions, std::move(n)); }
// With id for both functions, bifoldMap joins the held values themselves, which must then be of
// one monoid.
Q<Exp> makeBifoldOptions(Options o, Name n) { return appliedToIdTwice(makeBifoldMapOptions(o, std::move(n))); }
Q<Exp> makeBisequenceA(Name n) { return makeBisequenceAOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBisequenceAOptions(Options o, Name n) { return appliedToIdTwice(makeBitraverseOptions(o, std::move(n))); }
Q<Exp> makeBisequence(Name n) { return makeBisequenceOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBisequenceOptions(Options o, Name n) { return appliedToIdTwice(makeBimapMOptions(o, std::move(n))); }

Q<Exp> makeBifoldl(Name n) { return makeBifoldlOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBifoldlOptions(Options o, Name n) {
  return Q<Exp>([=](S::Quasi& q) {
    const Name f = q.qNewName(U"f"), g = q.qNewName(U"g"), z = q.qNewName(U"z"), t = q.qNewName(U"t");
    // Builds Dual . Endo . flip v, which turns each element into a step on the accumulator. Dual
    // reverses the composition, so the leftmost step runs first: for elements 1 and 2, handled by
    // f and g, the result is g (f z 1) 2.
    auto dualEndo = [](const Name& v) {
      return compose(S::conE(dualDataName()),
                     compose(S::conE(endoDataName()), S::appE(S::varE(flipValName()), S::varE(v))));
    };
    Exp folded = S::appsE({makeBifoldMapOptions(o, n).run(q), dualEndo(f), dualEndo(g), S::varE(t)});
    Exp body = S::appE(S::appE(S::varE(appEndoValName()), S::appE(S::varE(getDualValName()), std::move(folded))),
                       S::varE(z));
    return S::lamE({S::varP(f), S::varP(g), S::varP(z), S::varP(t)}, std::move(body));
  });
}

Q<Exp> makeBimapM(Name n) { return makeBimapMOptions(defaultOptions, std::move(n)); }
Q<Exp> makeBimapMOptions(Options o, Name n) {
  return Q<Exp>([=](S::Quasi& q) {
    const Name f = q.qNewName(U"f"), g = q.qNewName(U"g");
    // bitraverse asks for an Applicative; WrapMonad supplies one from a Monad, and unwrapMonad
    // takes the wrapper off the final result.
    auto wrap = [](const Name& v) { return compose(S::conE(wrapMonadDataName()), S::varE(v)); };
    Exp traversed = S::appsE({makeBitraverseOptions(o, n).run(q), wrap(f), wrap(g)});
    return S::lamE({S::varP(f), S::varP(g)}, compose(S::varE(unwrapMonadValName()), std::move(traversed)));
  });
}

}  // namespace Data::Bifunctor::TH

// ---- text forms ------------------------------------------------------------------------

void Kern::Show<Data::Bifunctor::TH::Options>::showsPrec(int d, const Data::Bifunctor::TH::Options& o,
                                                         Kern::String& out) {
  // Precedence 11 is that of a constructor's argument, so the record is in parentheses there and
  // bare at 10 or below.
  Kern::showParen(d >= 11, out, [&] {
    out.append(U"Options {emptyCaseBehavior = ");
    out.append(o.emptyCaseBehavior ? U"True}" : U"False}");
  });
}

void Kern::Show<Data::Bifunctor::TH::BiClass>::showsPrec(int, const Data::Bifunctor::TH::BiClass& c,
                                                         Kern::String& out) {
  // Indexed by the enumerator's value, so the names must follow the enum's declaration order. The
  // precedence is ignored because a bare constructor name needs no parentheses.
  static constexpr std::u32string_view names[] = {U"Bifunctor", U"Bifoldable", U"Bitraversable"};
  out.append(names[static_cast<int>(c)]);
}

void Kern::Show<Data::Bifunctor::TH::BiFun>::showsPrec(int, const Data::Bifunctor::TH::BiFun& f, Kern::String& out) {
  static constexpr std::u32string_view names[] = {U"Bimap", U"Bifoldr", U"BifoldMap", U"Bitraverse"};
  out.append(names[static_cast<int>(f)]);
}

Kern::ReadPrec<Data::Bifunctor::TH::Options> Kern::Read<Data::Bifunctor::TH::Options>::readPrec() {
  // The constructor and field names must match the text showsPrec writes, or shown options could
  // not be read back.
  return Kern::parens(Kern::readRecord(
      U"Options", [](bool b) { return Data::Bifunctor::TH::Options{b}; },
      Kern::readField(U"emptyCaseBehavior", Kern::readPrec<bool>())));
}
