// These's combinators, reader, binary encoding, generic representation and
// data description.
#include <Data/Binary.hpp>
#include <Data/These.hpp>
#include <Data/These/Binary.hpp>
#include <Data/These/Combinators.hpp>
#include <Data/These/Data.hpp>
#include <Data/These/Read.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KernTest.hpp"

using namespace Data::These;
using Kern::Lazy;
using I = std::int64_t;
using C = Kern::Char;
using T = These<I, C>;
using W8 = std::uint8_t;
using B8 = These<W8, W8>;

namespace {

// Joins the chunks into one vector, so the expected bytes do not depend on how the encoder split
// its output.
std::vector<std::uint8_t> bytesOf(const Data::ByteString::Lazy::ByteString& s) {
  std::vector<std::uint8_t> out;
  for (const auto& chunk : Data::ByteString::Lazy::toChunks(s))
    for (std::size_t i = 0; i < chunk.size(); ++i) out.push_back(chunk.data()[i]);
  return out;
}
// Gives the decoder its input from one strict string; input in several chunks is built by hand
// where a test needs it.
Data::ByteString::Lazy::ByteString lazyOf(const std::vector<std::uint8_t>& b) {
  return Data::ByteString::Lazy::fromStrict(Data::ByteString::ByteString(std::span<const std::uint8_t>(b)));
}

}  // namespace

TEST(TheseCombinators, SelectorsPredicatesAndFilters) {
  using namespace Data::These::Combinators;
  const T b(1, U'x');
  EXPECT_EQ(justHere(b), std::optional<I>(1));
  EXPECT_EQ(justThere(b), std::optional<C>(U'x'));
  // justThis wants a This and nothing else. b has a left side, which justHere finds, but it has a
  // right side too.
  EXPECT_EQ(justThis(b), std::nullopt);
  EXPECT_EQ(justThat(T(That(U'y'))), std::optional<C>(U'y'));
  EXPECT_EQ(justThese(b), (std::optional<std::pair<I, C>>(std::pair<I, C>(1, U'x'))));
  EXPECT_TRUE(hasHere(b) && hasThere(b) && isThese(b) && !isThis(b) && !isThat(b));
  // One value of each constructor. catHere and catThere also take the sides of the These, while
  // catThis, catThat and catThese look at a single constructor.
  const std::vector<T> xs{This(I{1}), That(U'a'), T(2, U'b')};
  EXPECT_EQ(catThere(xs), (std::vector<C>{U'a', U'b'}));
  EXPECT_EQ(catThese(xs), (std::vector<std::pair<I, C>>{{2, U'b'}}));
  EXPECT_EQ(catHere(xs), (std::vector<I>{1, 2}));
  EXPECT_EQ(catThis(xs), (std::vector<I>{1}));
  EXPECT_EQ(catThat(xs), (std::vector<C>{U'a'}));
}

TEST(TheseCombinators, OneConstructorMaps) {
  using namespace Data::These::Combinators;
  const auto inc = [](I x) { return x + 1; };
  // mapThis leaves a These as it is, even though it has a left side. mapHere, further down, does
  // change it.
  EXPECT_EQ(mapThis(inc, T(1, U'x')), T(1, U'x'));
  EXPECT_EQ(mapThis(inc, T(This(I{1}))), T(This(I{2})));
  EXPECT_EQ(mapThat([](C) { return U'z'; }, T(That(U'a'))), T(That(U'z')));
  // The value is not a These, so the function is not applied and the This comes back unchanged.
  EXPECT_EQ(mapThese([](std::pair<I, C>) { return std::pair<I, C>(0, U'z'); }, T(This(I{1}))), T(This(I{1})));
  EXPECT_EQ(mapThese([](std::pair<I, C>) { return std::pair<I, C>(0, U'z'); }, T(1, U'x')), T(0, U'z'));
  // With Lazy sides h runs only when a field is demanded: a failing h still
  // gives a These, whose fields fail.
  using L = These<Lazy<I>, Lazy<C>>;
  // The lambda only throws, so its return type must be written out; it would otherwise be deduced
  // as void.
  const L r = mapThese([](std::pair<Lazy<I>, Lazy<C>>) -> std::pair<Lazy<I>, Lazy<C>> { throw Kern::ErrorCall("h"); },
                       L(Lazy<I>(1), Lazy<C>(U'x')));
  EXPECT_TRUE(r.isThese());
  // Reading one mapped side runs h, and its error surfaces here and not at the call of mapThese.
  EXPECT_EQ(KernTest::errorText([&] { (void)r.right().value(); }), "h");
  EXPECT_EQ(mapHere(inc, T(1, U'x')), (These<I, C>(2, U'x')));
  // The function may change the side's type: a character goes in, an integer comes out, and the
  // result is a These of two integers.
  EXPECT_EQ(mapThere([](C) { return I{7}; }, T(That(U'a'))), (These<I, I>(That(I{7}))));
  EXPECT_EQ(bimapThese(inc, [](C) { return I{0}; }, T(1, U'x')), (These<I, I>(2, 0)));
  EXPECT_EQ(bitraverseThese([](I x) { return std::optional<I>(x); }, [](C c) { return std::optional<C>(c); }, T(1, U'x')),
            std::optional<T>(T(1, U'x')));
}

TEST(TheseRead, Forms) {
  EXPECT_EQ(Kern::read<T>("These 1 'c'"), T(1, U'c'));
  EXPECT_EQ(Kern::read<T>("((This 3))"), T(This(I{3})));
  EXPECT_EQ(Kern::read<T>(" ( That 'x' ) "), T(That(U'x')));
  // The sides are read at precedence 11, so a negative number needs its own parentheses.
  EXPECT_EQ((Kern::read<These<I, I>>("These 1 (-2)")), (These<I, I>(I{1}, I{-2})));
  EXPECT_EQ(Kern::read<std::vector<T>>("[This 1,That 'a']"), (std::vector<T>{This(I{1}), That(U'a')}));
  // At precedence 11 only the parenthesised form reads.
  EXPECT_TRUE((Kern::readsPrec<These<I, I>>(11, "These 1 2").empty()));
  EXPECT_EQ((Kern::readsPrec<These<I, I>>(11, "(These 1 2)").size()), 1u);
  // A longer word, missing sides, a surplus side after This and after That, and an unclosed
  // parenthesis. Each must give no value, not a partial one.
  for (const char* bad : {"Thisx 1", "This", "These 1", "This1 2", "That 1 2", "(This 1"})
    EXPECT_EQ((Kern::readMaybe<These<I, I>>(bad)), std::nullopt) << bad;
  // Lazy sides read as their values; the text form reads back.
  using L = These<Lazy<I>, Lazy<I>>;
  // The reader works on the value type of a Lazy side and wraps the result again, hence the call
  // of value here.
  EXPECT_EQ(Kern::read<L>("These 4 5").right().value(), 5);
  // A negative number and a newline character are the cases where the printer adds parentheses or
  // an escape that the reader must undo.
  for (const T& x : {T(This(I{-1})), T(That(U'\n')), T(7, U'q')}) EXPECT_EQ(Kern::read<T>(KernTest::shown(x)), x);
  EXPECT_EQ(KernTest::streamRead("These 1 'c'", T(This(I{0}))), "These 1 'c'");
  // An unknown constructor name makes the stream fail, and the variable keeps the This 0 it held
  // before.
  EXPECT_EQ(KernTest::streamRead("Those 1", T(This(I{0}))), "fail This 0");
}

TEST(TheseRead, DeepParenthesesAndNesting) {
  // Deep parentheses read without stack; deep nesting of These values is
  // bounded by the type, so kern's bound is never the limit here.
  const std::string deep = std::string(100000, '(') + "This 1" + std::string(100000, ')');
  EXPECT_EQ((Kern::readMaybe<These<I, I>>(deep)), (std::optional<These<I, I>>(This(I{1}))));
  using N = These<These<I, I>, These<I, I>>;
  // Each inner form stands as a side, so it needs parentheses of its own.
  EXPECT_EQ(Kern::read<N>("These (This 1) (That 2)"), N(These<I, I>(This(I{1})), These<I, I>(That(I{2}))));
}

TEST(TheseBinary, Bytes) {
  using Data::Binary::encode;
  // A monostate adds no bytes, which leaves the constructor tag alone: eight bytes, 0 for This.
  EXPECT_EQ(bytesOf(encode(These<std::monostate, I>(This(std::monostate{})))), std::vector<std::uint8_t>(8, 0));
  // The tag is written with its highest byte first, 1 for That, followed by the single byte of the
  // side.
  EXPECT_EQ(bytesOf(encode(B8(That(W8{5})))), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 5}));
  EXPECT_EQ(bytesOf(encode(B8(W8{1}, W8{2}))), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 2, 1, 2}));
  // A vector puts its length first, in eight bytes, and then each element with a full tag: 2, then
  // tag 0 and 1, then tag 1 and 2.
  EXPECT_EQ(bytesOf(encode(std::vector<B8>{This(W8{1}), That(W8{2})})),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
}

TEST(TheseBinary, RoundTripsAndFailures) {
  using Data::Binary::decode;
  using Data::Binary::decodeOrFail;
  using Data::Binary::encode;
  using P = These<std::string, std::vector<I>>;
  // The last value has an empty string and an empty vector, so both sides are present but hold
  // nothing.
  for (const P& x : {P(This(std::string("left"))), P(That(std::vector<I>{1, -2})), P(std::string(""), std::vector<I>{})}) {
    const auto r = decodeOrFail<P>(encode(x));
    ASSERT_TRUE(r.isRight());
    EXPECT_EQ(std::get<2>(r.fromRight()), x);
    // Element 1 of the result is the offset reached. It must equal the encoded length, so that no
    // byte is left over or read twice.
    EXPECT_EQ(std::get<1>(r.fromRight()), static_cast<std::int64_t>(bytesOf(encode(x)).size()));
  }
  struct Row {
    std::vector<std::uint8_t> in;
    std::int64_t offset;
    std::string message;
  };
  const std::vector<std::uint8_t> ff(8, 0xFF);
  // An unknown tag fails at 8, after the tag is read and before the sides. Seven bytes fail at 0,
  // since a tag that is cut short is not consumed in part. With tag 2 and one side byte, the first
  // side succeeds and the second fails at 9.
  for (const Row& r : std::vector<Row>{{{0, 0, 0, 0, 0, 0, 0, 3, 1, 2}, 8, "Invalid These index"},
                                       {ff, 8, "Invalid These index"},
                                       {{0, 0, 0, 0, 0, 0, 0}, 0, "not enough bytes"},
                                       {{0, 0, 0, 0, 0, 0, 0, 2, 1}, 9, "not enough bytes"}}) {
    const auto d = decodeOrFail<B8>(lazyOf(r.in));
    ASSERT_TRUE(d.isLeft());
    EXPECT_EQ(std::get<1>(d.fromLeft()), r.offset);
    EXPECT_EQ(std::get<2>(d.fromLeft()), r.message);
  }
  // The tag split over chunks fails at the same place.
  const auto split = Data::ByteString::Lazy::fromChunks(
      {Data::ByteString::ByteString(std::vector<std::uint8_t>{0, 0, 0}),
       Data::ByteString::ByteString(std::vector<std::uint8_t>{0, 0, 0, 0, 9, 1})});
  // The first chunk holds three bytes of the tag and the second the other five, which makes tag 9.
  // The decoder must join them before it judges the tag, and the offset counts across chunks.
  const auto d = decodeOrFail<B8>(split);
  ASSERT_TRUE(d.isLeft());
  EXPECT_EQ(std::get<1>(d.fromLeft()), 8);
}

TEST(TheseData, GenericRepresentation) {
  using G = Kern::Generic<T>;
  for (const T& x : {T(This(I{1})), T(That(U'c')), T(2, U'd')}) EXPECT_EQ(G::to(G::from(x)), x);
  // This is the left branch of the outer sum. That and These share the right branch, where an
  // inner sum tells them apart.
  EXPECT_TRUE(G::from(T(This(I{1}))).unM1.isL1());
  EXPECT_FALSE(G::from(T(2, U'd')).unM1.r1().isL1());
  // The datatype's name belongs to the type of the representation, so decltype is enough and from
  // is not run.
  EXPECT_EQ(decltype(G::from(T(This(I{1}))))::meta::datatypeName, "These");
  using G1 = Kern::Generic1<TheseF<I>>;
  for (const T& x : {T(This(I{1})), T(That(U'c')), T(2, U'd')}) EXPECT_EQ(G1::to1(G1::from1(x)), x);
  // In Generic1 the right side is the parameter, so it sits in unPar1 where the plain Generic has
  // unK1.
  EXPECT_EQ(G1::from1(T(That(U'c'))).unM1.r1().l1().unM1.unM1.unPar1, U'c');
}

TEST(TheseData, Description) {
  namespace D = Data::Data;
  using U = These<I, I>;
  const U b(1, 2);
  const auto& c = D::toConstr(b);
  // Constructor indices start at 1, so the third constructor has index 3, although its place in
  // the table is 2.
  EXPECT_EQ(D::constrIndex(c), 3);
  EXPECT_EQ(D::showConstr(c), "These");
  EXPECT_EQ(D::dataTypeName(D::dataTypeOf(b)), "Data.These.These");
  EXPECT_EQ(D::constrIndex(D::toConstr(U(This(I{1})))), 1);
  EXPECT_EQ(D::dataTypeConstrs(D::dataTypeOf(b)).size(), 3u);
  const auto q = [](const I& x) { return x * 10; };
  EXPECT_EQ((D::Data<U>::gmapQ<I>(q, b)), (std::vector<I>{10, 20}));
  // Children are numbered from 0, so index 1 is the right side: 2 * 10 = 20.
  EXPECT_EQ((D::Data<U>::gmapQi<I>(1, q, b)), 20);
  // A This has only child 0, and asking for child 1 raises the same error as an absent optional.
  EXPECT_EQ(KernTest::errorText([&] { (void)D::Data<U>::gmapQi<I>(1, q, U(This(I{1}))); }),
            KernTest::errorText([] { D::fromJustNothing(); }));
  EXPECT_EQ(D::gmapT([](const I& x) { return x + 1; }, b), U(2, 3));
  // gunfold builds by constructor index: one field for That, two for These.
  int steps = 0;
  // Called once for each field. c2 holds the constructor as applied so far, and the second
  // argument only names the field's type. Both sides are integers here, so 5 fits either one.
  const auto k = [&steps](auto c2, auto) {
    ++steps;
    return D::detail::Box{c2.v(I{5})};
  };
  // Starts the build by boxing the bare constructor, which gives k the same shape to unwrap at
  // every step.
  const auto z = [](auto g) { return D::detail::Box{std::move(g)}; };
  const auto& cs = D::dataTypeConstrs(D::dataTypeOf(b));
  (void)D::Data<U>::gunfold(k, z, cs[1]);
  // cs[1] is the second entry, That, which takes one field and therefore one call of k.
  EXPECT_EQ(steps, 1);
  steps = 0;
  (void)D::Data<U>::gunfold(k, z, cs[2]);
  // The constructor These is curried, so k runs twice, once for each side. The counter was reset
  // to keep the two builds apart.
  EXPECT_EQ(steps, 2);
  // Here the 64-bit integer is named Int; the type's name stands first, followed by its arguments.
  EXPECT_EQ(Kern::toUtf8(Kern::Type::showTypeable(Kern::Type::typeRep<U>())), "These Int Int");
}
