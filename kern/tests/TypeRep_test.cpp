// Run-time type representations: equality by fingerprint, kinds, text.
#include <Kern/TypeRep.hpp>

namespace KT = Kern::Type;

// KT::typeRep builds a representation on each call, so these comparisons are between separate
// results and rest on the content of the type.
TEST(TypeRep, EqualByFingerprint) {
  EXPECT_TRUE(KT::typeRep<std::vector<bool>>() == KT::typeRep<std::vector<bool>>());
  EXPECT_FALSE(KT::typeRep<std::vector<bool>>() == KT::typeRep<std::vector<char32_t>>());
  // Kern::String shares the representation of a vector of char32_t, so code that dispatches on
  // representations can't tell the two apart.
  EXPECT_TRUE(KT::typeRep<Kern::String>() == KT::typeRep<std::vector<char32_t>>());
  EXPECT_EQ(&KT::ordinaryKind(), &KT::ordinaryKind());
  // A default-constructed TypeRep is already the ordinary kind, not an empty state to be filled
  // in.
  EXPECT_TRUE(KT::TypeRep() == KT::ordinaryKind());
  // Two constructors differing in one field differ.
  const KT::TyCon a = KT::mkTyCon(U"p", U"M", U"T", 0, KT::KindRep::star());
  const KT::TyCon b = KT::mkTyCon(U"p", U"M", U"T", 1, KT::KindRep::star());
  EXPECT_NE(a.fingerprint, b.fingerprint);
  EXPECT_EQ(a.fingerprint, KT::mkTyCon(U"p", U"M", U"T", 0, KT::KindRep::star()).fingerprint);
  // Each half is padded to 16 hex digits, first half first: 1 ends the left block and 255 gives
  // the ff of the right one.
  EXPECT_EQ(KT::showFingerprint({1, 255}), "000000000000000100000000000000ff");
}

TEST(TypeRep, Kinds) {
  // fun() strips the last argument: Maybe Bool becomes Maybe, which still awaits one type.
  const KT::TypeRep maybe = KT::typeRep<std::optional<bool>>().fun();
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRepKind(maybe))), "* -> *");
  EXPECT_TRUE(KT::typeRepKind(KT::typeRep<std::optional<bool>>()) == KT::ordinaryKind());
  // The ordinary kind is its own kind, so asking repeatedly stays at a fixed point.
  EXPECT_TRUE(KT::typeRepKind(KT::ordinaryKind()) == KT::ordinaryKind());
  // splitFun undoes mkTrFun, argument first, and gives an empty result for a type that is no
  // function.
  const auto f = KT::splitFun(KT::mkTrFun(KT::typeRep<bool>(), KT::typeRep<std::int64_t>()));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->first == KT::typeRep<bool>());
  EXPECT_FALSE(KT::splitFun(KT::typeRep<bool>()));
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRep<std::optional<std::optional<bool>>>())), "Maybe (Maybe Bool)");
}

// A library's own constructor of ordinary arguments, applied in order.
TEST(TypeRep, LibraryConstructorsApplied) {
  const KT::TyCon pair = KT::mkOrdinaryTyCon(U"lib", U"Lib.Pair", U"P", 2);
  EXPECT_EQ(pair.kindArgs, 0);
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRepKind(KT::mkTrCon(pair, {})))), "* -> * -> *");
  const KT::TypeRep full = KT::mkTrConApp(pair, {KT::typeRep<bool>(), KT::typeRep<std::int64_t>()});
  // Arguments are applied from the left, as (P Bool) Int, so swapping them gives another type.
  EXPECT_TRUE(full == KT::mkTrApp(KT::mkTrApp(KT::mkTrCon(pair, {}), KT::typeRep<bool>()), KT::typeRep<std::int64_t>()));
  EXPECT_FALSE(full == KT::mkTrConApp(pair, {KT::typeRep<std::int64_t>(), KT::typeRep<bool>()}));
  EXPECT_TRUE(KT::typeRepKind(full) == KT::ordinaryKind());
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(full)), "P Bool Int");
  // The package is part of the constructor's identity.
  EXPECT_NE(pair.fingerprint, KT::mkOrdinaryTyCon(U"other", U"Lib.Pair", U"P", 2).fingerprint);
  EXPECT_TRUE(KT::mkTrConApp(pair, {}) == KT::mkTrCon(pair, {}));

  struct NoRep {};
  static_assert(KT::Typeable<std::optional<bool>>);
  static_assert(!KT::Typeable<NoRep>);
  // The constraint looks through the element type and answers false instead of failing to compile.
  static_assert(!KT::Typeable<std::vector<NoRep>>);
  EXPECT_TRUE(KT::typeOf(std::vector<bool>{}) == KT::typeRep<std::vector<bool>>());
}
