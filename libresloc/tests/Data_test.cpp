// Generic data and the nested-pair representation of the records.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Network/URI/Data.hpp>

#include <type_traits>

namespace {

namespace D = ::Data::Data;
using namespace Network::URI;
using URITest::auth;
using URITest::uri;

// The texts all differ, so a swapped or dropped field shows in a comparison. The delimiters belong
// to the field texts: the scheme keeps its colon, the user info its at sign and the port its
// leading colon.
const URI u = uri("s:", auth("u@", "h", ":1"), "/p", "?q", "#f");

// The visitors below take const auto&, so decltype(x) is a const reference. Without the decay the
// comparison with Kern::String would be false for a string field too.
template <class X>
constexpr bool isString = std::is_same_v<std::decay_t<X>, Kern::String>;

TEST(Data, DescriptorsAndFields) {
  const D::Constr& c = D::Data<URI>::toConstr(u);
  EXPECT_EQ(D::showConstr(c), "URI");
  // Constructor indexes count from 1, unlike the field indexes of gmapQi further down, which count
  // from 0.
  EXPECT_EQ(D::constrIndex(c), 1);
  EXPECT_EQ(D::constrFields(c),
            (std::vector<std::string>{"uriScheme", "uriAuthority", "uriPath", "uriQuery", "uriFragment"}));
  EXPECT_EQ(D::dataTypeName(D::Data<URI>::dataTypeOf(u)), "Network.URI.URI");
  const URIAuth& a = *u.uriAuthority;
  EXPECT_EQ(D::dataTypeName(D::Data<URIAuth>::dataTypeOf(a)), "Network.URI.URIAuth");
  EXPECT_EQ(D::constrFields(D::Data<URIAuth>::toConstr(a)),
            (std::vector<std::string>{"uriUserInfo", "uriRegName", "uriPort"}));
  // A visitor that takes just Kern::String compiles here because the three fields of URIAuth are
  // strings. The results come back in field order.
  const auto texts = D::Data<URIAuth>::gmapQ<Kern::String>([](const Kern::String& s) { return s; }, a);
  EXPECT_EQ(texts, (std::vector<Kern::String>{U"u@", U"h", U":1"}));
  // The authority is an optional, so this visitor is instantiated for two types. The if constexpr
  // discards x.size() for the optional, which has no such member, and -1 marks its place among the
  // lengths.
  const auto sizes = D::Data<URI>::gmapQ<int>(
      [](const auto& x) {
        if constexpr (isString<decltype(x)>)
          return int(x.size());
        else
          return -1;
      },
      u);
  EXPECT_EQ(sizes, (std::vector<int>{2, -1, 2, 2, 2}));
}

// Both records are constructors of Network.URI; the fields are seen as
// strings and an optional URIAuth.
TEST(Data, TypeRepresentations) {
  namespace KT = Kern::Type;
  const KT::TypeRep r = KT::typeOf(u);
  // A failed ASSERT ends the test here, before tyCon() is read from a representation of the wrong
  // shape.
  ASSERT_FALSE(r.isApp());
  EXPECT_EQ(KernTest::utf8(r.tyCon().package), "libresloc");
  EXPECT_EQ(KernTest::utf8(r.tyCon().module), "Network.URI");
  EXPECT_EQ(KernTest::utf8(r.tyCon().name), "URI");
  EXPECT_TRUE(KT::typeRepKind(r) == KT::ordinaryKind());
  EXPECT_EQ(KernTest::utf8(KT::typeRep<URIAuth>().tyCon().name), "URIAuth");
  EXPECT_EQ(KernTest::utf8(KT::typeRep<URIAuth>().tyCon().module), "Network.URI");
  EXPECT_FALSE(KT::typeRep<URI>() == KT::typeRep<URIAuth>());

  const auto fieldType = [](const auto& x) { return KT::typeOf(x); };
  const auto fields = D::Data<URI>::gmapQ<KT::TypeRep>(fieldType, u);
  std::vector<std::string> shown;
  for (const KT::TypeRep& t : fields) shown.push_back(KernTest::utf8(KT::showTypeable(t)));
  EXPECT_EQ(shown, (std::vector<std::string>{"[Char]", "Maybe URIAuth", "[Char]", "[Char]", "[Char]"}));
  // Compares the representation itself; the texts above would also match for a different type
  // shown the same way.
  EXPECT_TRUE(fields[1] == KT::typeRep<std::optional<URIAuth>>());
  const auto authFields = D::Data<URIAuth>::gmapQ<KT::TypeRep>(fieldType, *u.uriAuthority);
  EXPECT_EQ(authFields, (std::vector<KT::TypeRep>(3, KT::typeRep<Kern::String>())));
}

TEST(Data, MapsAndIndexes) {
  // gmapT puts the results back into a URI, so the visitor has to return the type it was given.
  // The authority goes through unchanged, and its inner strings get no mark because the mapping
  // does not descend into it.
  const auto shout = [](const auto& x) {
    if constexpr (isString<decltype(x)>)
      return x + U"!";
    else
      return x;
  };
  EXPECT_EQ(D::Data<URI>::gmapT(shout, u), uri("s:!", auth("u@", "h", ":1"), "/p!", "?q!", "#f!"));
  const auto len = [](const auto& x) {
    if constexpr (isString<decltype(x)>)
      return int(x.size());
    else
      return 100;
  };
  // Index 1 is the authority, which is no string and gives 100. Index 4 is the fragment, "#f", of
  // length 2.
  EXPECT_EQ(D::Data<URI>::gmapQi<int>(1, len, u), 100);
  EXPECT_EQ(D::Data<URI>::gmapQi<int>(4, len, u), 2);
  // With five fields the valid indexes are 0 to 4, so 5 is the first one past the end.
  for (int bad : {5, -1})
    EXPECT_EQ(KernTest::errorText([&] { (void)D::Data<URI>::gmapQi<int>(bad, len, u); }), "Maybe.fromJust: Nothing")
        << bad;
  EXPECT_EQ(KernTest::errorText([&] { (void)D::Data<URIAuth>::gmapQi<int>(3, len, *u.uriAuthority); }),
            "Maybe.fromJust: Nothing");
  // Succeeding everywhere, gmapMo changes the first field only.
  const auto some = [&](const auto& x) { return std::optional<std::decay_t<decltype(x)>>(shout(x)); };
  EXPECT_EQ(D::Data<URI>::gmapMo<Kern::MaybeF>(some, u), std::optional<URI>(uri("s:!", auth("u@", "h", ":1"), "/p", "?q", "#f")));
  // gmapMp keeps each field's success instead of stopping at the first, so with a function that
  // cannot fail it equals gmapT.
  EXPECT_EQ(D::Data<URI>::gmapMp<Kern::MaybeF>(some, u), std::optional<URI>(D::Data<URI>::gmapT(shout, u)));
  // gunfold fills the fields in order.
  int next = 0;
  // The first callback gets the partly applied constructor and a tag for the next field's type,
  // and returns the constructor applied to one more value. The counter moves on for strings alone,
  // so the authority uses up no letter and the texts are a, b, c and d. The second callback passes
  // the bare constructor through as the start.
  const URI built = D::Data<URI>::gunfold(
      [&](auto c, auto tag) {
        using X = typename decltype(tag)::type;
        if constexpr (isString<X>)
          return c(Kern::String(1, Kern::Char(U'a' + next++)));
        else
          return c(X{});
      },
      [](auto con) { return con; }, D::Data<URI>::toConstr(u));
  EXPECT_EQ(built, uri("a", std::nullopt, "b", "c", "d"));
}

TEST(Generic, NestedPairs) {
  // Five fields split into two and three, and the three into one and two. The left half holds
  // scheme and authority, the right half the path and then the pair of query and fragment.
  const auto r = Kern::Generic<URI>::from(u);
  EXPECT_EQ(r.left.left.unK1, U"s:");
  EXPECT_EQ(r.left.right.unK1, u.uriAuthority);
  EXPECT_EQ(r.right.left.unK1, U"/p");
  EXPECT_EQ(r.right.right.left.unK1, U"?q");
  EXPECT_EQ(r.right.right.right.unK1, U"#f");
  EXPECT_EQ(Kern::Generic<URI>::to(r), u);
  // Three fields split into one and two, so the port sits at right.right.
  const auto a = Kern::Generic<URIAuth>::from(*u.uriAuthority);
  EXPECT_EQ(a.left.unK1, U"u@");
  EXPECT_EQ(a.right.right.unK1, U":1");
  EXPECT_EQ(Kern::Generic<URIAuth>::to(a), *u.uriAuthority);
}

}  // namespace
