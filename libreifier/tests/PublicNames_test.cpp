// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Data.hpp>
#include <Language/Lumen/TH/Datatype/Generic.hpp>
#include <Language/Lumen/TH/Datatype/Internal.hpp>
#include <Language/Lumen/TH/Datatype/Read.hpp>
#include <Language/Lumen/TH/Datatype/TyVarBndr.hpp>

#include "KernTest.hpp"

namespace face {
using Language::Lumen::TH::Datatype::applySubstitution;
using Language::Lumen::TH::Datatype::arrowKCompat;
using Language::Lumen::TH::Datatype::asClassPred;
using Language::Lumen::TH::Datatype::asEqualPred;
using Language::Lumen::TH::Datatype::classPred;
using Language::Lumen::TH::Datatype::dataDCompat;
using Language::Lumen::TH::Datatype::equalPred;
using Language::Lumen::TH::Datatype::newtypeDCompat;
using Language::Lumen::TH::Datatype::pragLineDCompat;
using Language::Lumen::TH::Datatype::tySynInstDCompat;
using Language::Lumen::TH::Datatype::Internal::eqTypeName;
using Language::Lumen::TH::Datatype::Internal::starKindName;
using Language::Lumen::TH::Datatype::bangToFieldStrictness;
using Language::Lumen::TH::Datatype::datatypeType;
using Language::Lumen::TH::Datatype::gadtConstructorVariant;
using Language::Lumen::TH::Datatype::lookupByConstructorName;
using Language::Lumen::TH::Datatype::lookupByRecordName;
using Language::Lumen::TH::Datatype::mergeTypeArgs;
using Language::Lumen::TH::Datatype::normalizeCon;
using Language::Lumen::TH::Datatype::normalizeConFor;
using Language::Lumen::TH::Datatype::normalizeDec;
using Language::Lumen::TH::Datatype::normalizeDecFor;
using Language::Lumen::TH::Datatype::normalizeInfo;
using Language::Lumen::TH::Datatype::normalizeInfoFor;
using Language::Lumen::TH::Datatype::reifyConstructor;
using Language::Lumen::TH::Datatype::reifyDatatype;
using Language::Lumen::TH::Datatype::reifyRecord;
using Language::Lumen::TH::Datatype::bindAnonFunArgs;
using Language::Lumen::TH::Datatype::FAAnon;
using Language::Lumen::TH::Datatype::FACxt;
using Language::Lumen::TH::Datatype::FAForalls;
using Language::Lumen::TH::Datatype::filterVisFunArgsUpTo;
using Language::Lumen::TH::Datatype::ForallInvis;
using Language::Lumen::TH::Datatype::ForallVis;
using Language::Lumen::TH::Datatype::FunArgs;
using Language::Lumen::TH::Datatype::funArgsAsTypes;
using Language::Lumen::TH::Datatype::joinFunArgs;
using Language::Lumen::TH::Datatype::splitFunArgs;
using Language::Lumen::TH::Datatype::VisFADep;
using Language::Lumen::TH::Datatype::VisFAAnon;
using Language::Lumen::TH::Datatype::VisFunArg;
using Language::Lumen::TH::Datatype::combineSubstitutions;
using Language::Lumen::TH::Datatype::ConstructorInfo;
using Language::Lumen::TH::Datatype::ConstructorVariant;
using Language::Lumen::TH::Datatype::DatatypeInfo;
using Language::Lumen::TH::Datatype::DatatypeVariant;
using Language::Lumen::TH::Datatype::FieldStrictness;
using Language::Lumen::TH::Datatype::flattenInfixChain;
using Language::Lumen::TH::Datatype::freeVariables;
using Language::Lumen::TH::Datatype::freeVariablesWellScoped;
using Language::Lumen::TH::Datatype::freshenFreeVariables;
using Language::Lumen::TH::Datatype::InfixConstructor;
using Language::Lumen::TH::Datatype::InfixList;
using Language::Lumen::TH::Datatype::isStrictAnnot;
using Language::Lumen::TH::Datatype::NormalConstructor;
using Language::Lumen::TH::Datatype::notStrictAnnot;
using Language::Lumen::TH::Datatype::quantifyType;
using Language::Lumen::TH::Datatype::RecordConstructor;
using Language::Lumen::TH::Datatype::reifyFixityCompat;
using Language::Lumen::TH::Datatype::resolveInfixT;
using Language::Lumen::TH::Datatype::resolveKindSynonyms;
using Language::Lumen::TH::Datatype::resolvePredSynonyms;
using Language::Lumen::TH::Datatype::resolveTypeSynonyms;
using Language::Lumen::TH::Datatype::splitTypeApplication;
using Language::Lumen::TH::Datatype::TypeArg;
using Language::Lumen::TH::Datatype::unify;
using Language::Lumen::TH::Datatype::unifyTypes;
using Language::Lumen::TH::Datatype::showFixity;
using Language::Lumen::TH::Datatype::showFixityDirection;
using Language::Lumen::TH::Datatype::Strictness;
using Language::Lumen::TH::Datatype::Substitution;
using Language::Lumen::TH::Datatype::unpackedAnnot;
using Language::Lumen::TH::Datatype::Unpackedness;
using Language::Lumen::TH::Datatype::TyVarBndr::changeTVFlags;
using Language::Lumen::TH::Datatype::TyVarBndr::elimTV;
using Language::Lumen::TH::Datatype::TyVarBndr::kindedTVSpecified;
using Language::Lumen::TH::Datatype::TyVarBndr::mapMTV;
using Language::Lumen::TH::Datatype::TyVarBndr::mapTV;
using Language::Lumen::TH::Datatype::TyVarBndr::plainTVReq;
using Language::Lumen::TH::Datatype::TyVarBndr::tvKind;
using Language::Lumen::TH::Datatype::TyVarBndr::traverseTV;
using Language::Lumen::TH::Datatype::TyVarBndr::tvName;
}  // namespace face

namespace {

namespace D = Language::Lumen::TH::Datatype;
namespace S = Language::Lumen::TH::Syntax;

// The using-declarations above are settled at compile time and run nothing. These checks call a
// few of the exported functions and instances, so the test also needs them to link and to give the
// right values.
TEST(PublicNames, DescriptionsThroughThePublicModules) {
  // This variant carries the selector names, so its description holds a list after the constructor
  // name. Names inside are shown bare, without quotes: the single selector x gives [x].
  EXPECT_EQ(KernTest::shown(D::RecordConstructor({S::mkName("x")})), "RecordConstructor [x]");
  // The reader takes a value in parentheses as well as a bare one. The type has to be given
  // explicitly, since the text alone does not tell which type is wanted.
  EXPECT_EQ(Kern::read<D::DatatypeVariant>(U"(Newtype)"), D::DatatypeVariant::Newtype);
  // The application a b has two different variables and no binder, so both are free. The size is
  // enough here, because the order of free variables is checked by the substitution tests.
  EXPECT_EQ(D::freeVariables(S::appT(S::varT(S::mkName("a")), S::varT(S::mkName("b")))).size(), 2u);
  // The binder is built with the flag for a required variable. tvName reads the name whatever the
  // flag type is, and the name comes back equal to the one put in.
  EXPECT_EQ(D::TyVarBndr::tvName(D::TyVarBndr::plainTVReq(S::mkName("a"))), S::mkName("a"));
  // from turns the value into its generic representation and to rebuilds it. Going there and back
  // has to give the same alternative; a mismatch between the two directions would come out as
  // another variant.
  EXPECT_EQ(Kern::Generic<D::DatatypeVariant>::to(Kern::Generic<D::DatatypeVariant>::from(D::DatatypeVariant::TypeData)),
            D::DatatypeVariant::TypeData);
  // The second argument is a different variant from the one in the text, so the expected answer
  // can only come from reading the text. A result of Datatype would mean that the argument came
  // back unchanged.
  EXPECT_EQ(KernTest::streamRead("TypeData", D::DatatypeVariant::Datatype), "TypeData");
  // toConstr gives the description of the constructor that built the value, and showConstr gives
  // its name. Strictness::Lazy takes no fields, so the name is all there is to show, and it has to
  // match the spelling of the enumerator.
  EXPECT_EQ(Data::Data::showConstr(Data::Data::toConstr(D::Strictness::Lazy)), "Lazy");
}

}  // namespace
