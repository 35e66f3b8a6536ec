// Fingerprints, type representations and the pieces of kinds.
#include <Data/Binary/TypeRep.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace KT = Kern::Type;

namespace {
// strlen gives bytes while the count is of characters, so this holds only for ASCII text.
Bytes str(const char* s) {
  Bytes out = count(static_cast<std::int64_t>(std::strlen(s)));
  out.insert(out.end(), s, s + std::strlen(s));
  return out;
}
}  // namespace

TEST(TypeRep, FingerprintsAndTagEnumerations) {
  // The two 64-bit halves follow each other, each big-endian: 258 is 0x0102.
  roundTrip(KT::Fingerprint{258, 1}, {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 1});
  roundTrip(std::vector<KT::TypeLitSort>{KT::TypeLitSort::TypeLitSymbol, KT::TypeLitSort::TypeLitChar}, cat({count(2), {0, 2}}));
  roundTrip(KT::VecCount::Vec64, {5});
  roundTrip(KT::VecElem::DoubleElemRep, {9});
  for (std::uint8_t bad : {3, 0xFF}) {
    const Outcome<KT::TypeLitSort> o = everySplit<KT::TypeLitSort>({bad});
    EXPECT_EQ(o.message, "Kerni.TH.Binary.putTypeLitSort: invalid tag");
    EXPECT_EQ(o.offset, 1);
  }
  EXPECT_EQ(everySplit<KT::TypeLitSort>({}).message, "not enough bytes");
  // Out-of-range positions are refused while decoding.
  EXPECT_EQ(everySplit<KT::VecCount>({6}).message, "Could not map value 6 to VecCount");
  EXPECT_EQ(everySplit<KT::VecElem>({10}).message, "Could not map value 10 to VecElem");
}

TEST(TypeRep, RuntimeRepsAndKinds) {
  KT::RuntimeRep lifted;
  roundTrip(lifted, {3});
  KT::RuntimeRep tuple;
  tuple.kind = KT::RuntimeRep::Kind::TupleRep;
  // Tag 1, then the count of an empty list of components.
  roundTrip(tuple, cat({{1}, count(0)}));
  const std::pair<KT::RuntimeRep::Kind, std::uint8_t> plain[] = {
      {KT::RuntimeRep::Kind::IntRep, 5},    {KT::RuntimeRep::Kind::WordRep, 6},   {KT::RuntimeRep::Kind::DoubleRep, 11},
      {KT::RuntimeRep::Kind::Int8Rep, 12},  {KT::RuntimeRep::Kind::Word32Rep, 17}};
  for (const auto& [k, tag] : plain) {
    KT::RuntimeRep r;
    r.kind = k;
    roundTrip(r, {tag});
  }
  KT::RuntimeRep vec;
  vec.kind = KT::RuntimeRep::Kind::VecRep;
  vec.count = KT::VecCount::Vec8;
  vec.elem = KT::VecElem::FloatElemRep;
  // Tag 0, then the position of Vec8, which is 2, and that of FloatElemRep, which is 8.
  roundTrip(vec, {0, 2, 8});
  EXPECT_EQ(everySplit<KT::RuntimeRep>({18}).message, "Kerni.TH.Binary.putRuntimeRep: invalid tag");
  roundTrip(KT::KindRep::varRep(5), cat({{1}, count(5)}));
  EXPECT_EQ(everySplit<KT::KindRep>({6}).message, "Kerni.TH.Binary.putKindRep: invalid tag");
  roundTrip(KT::KindRep::typeLit(KT::TypeLitSort::TypeLitNat, U"a"), cat({{5, 1}, str("a")}));
  // Deep kinds fail instead of exhausting the stack.
  Bytes deep;
  // Each 2 opens one more level, so these maxNesting + 1 bytes go one past the bound.
  for (int i = 0; i <= DB::maxNesting; ++i) deep.push_back(2);
  // Fed as one chunk: everySplit would decode this long input again for every split position.
  EXPECT_EQ(fed(DB::get<KT::KindRep>(), {deep}).message, "nesting too deep");
  // Writing counts the same levels: n applications nest n + 1.
  auto apps = [](int n) {
    KT::KindRep k = KT::KindRep::varRep(0);
    // The chain grows from the inside out in a loop, so building it needs no recursion.
    for (int i = 0; i < n; ++i) {
      KT::KindRep up = KT::KindRep::app(KT::KindRep::varRep(0), KT::KindRep::varRep(1));
      up.args[0] = std::move(k);  // app copies its parts: the chain is built without copies
      k = std::move(up);
    }
    return k;
  };
  // maxNesting - 1 applications nest exactly maxNesting levels and are still written. The next
  // line adds one more and must fail.
  EXPECT_GT(encoded(apps(DB::maxNesting - 1)).size(), static_cast<std::size_t>(DB::maxNesting));
  EXPECT_EQ(KernTest::errorText([&] { (void)DB::encode(apps(DB::maxNesting)); }), "Data.Binary.put: nesting too deep");
}

TEST(TypeRep, TyConsRecomputeTheirFingerprint) {
  const KT::TyCon tc = KT::mkTyCon(U"p", U"M", U"T", 0, KT::KindRep::star());
  // Package, module, name, a zero count and the kind. The star kind is 4 followed by 3, the byte
  // the default RuntimeRep writes. No fingerprint is among the bytes.
  const Bytes want = cat({str("p"), str("M"), str("T"), count(0), {4, 3}});
  EXPECT_EQ(encoded(tc), want);
  KT::TyCon odd = tc;
  // A changed fingerprint must not reach the output, or the two encodings would differ.
  odd.fingerprint = {1, 2};
  EXPECT_EQ(encoded(odd), want);
  // The decoded fingerprint equals the one from mkTyCon although the input did not carry it, so
  // the reader worked it out from the other parts.
  EXPECT_EQ(everySplit<KT::TyCon>(want).value->fingerprint, tc.fingerprint);
}

TEST(TypeRep, RepresentationsRoundTripAndAreChecked) {
  roundTrip(KT::ordinaryKind(), {0});
  const KT::TypeRep ints = KT::typeRep<std::vector<std::int64_t>>();
  EXPECT_TRUE(DB::decode<KT::TypeRep>(DB::encode(ints)) == ints);
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(ints)), "[Int]");
  const KT::TypeRep fn = KT::mkTrFun(KT::typeRep<std::int64_t>(), KT::typeRep<bool>());
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(fn)), "Int -> Bool");
  EXPECT_TRUE(DB::decode<KT::TypeRep>(DB::encode(fn)) == fn);
  // A function type is written as an application, with the same leading 2 as the hand-built inputs
  // below.
  EXPECT_EQ(encoded(fn)[0], 2);
  const KT::TypeRep e = KT::typeRep<Kern::Either<std::int64_t, Kern::String>>();
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(e)), "Either Int [Char]");
  EXPECT_TRUE(DB::decode<KT::TypeRep>(DB::encode(e)) == e);
  const Bytes con = encoded(KT::typeRep<bool>());
  EXPECT_EQ(con[0], 1);
  // The representation of a plain constructor closes with a zero count.
  EXPECT_EQ(Bytes(con.end() - 8, con.end()), count(0));
  EXPECT_EQ(everySplit<KT::TypeRep>({3}).message, "Kerni.TH.Binary.getSomeTypeRep: Invalid SomeTypeRep\n");
  // The ordinary kind applied to anything: both parts are read, then refused.
  const Outcome<KT::TypeRep> nonArrow = everySplit<KT::TypeRep>(cat({{2, 0}, encoded(KT::typeRep<bool>())}));
  EXPECT_EQ(nonArrow.message,
            "Kerni.TH.Binary.getSomeTypeRep: Applied non-arrow type\n    Applied type: *\n    To argument:  Bool\n");
  // Maybe applied to Maybe: the argument has the wrong kind.
  const KT::TypeRep maybeOfBool = KT::typeRep<std::optional<bool>>();
  // fun() gives the representation of Maybe without its argument, whose kind is * -> *. Applied to
  // itself after a 2, it supplies an argument of kind * -> * where * is expected.
  const Bytes maybe = encoded(maybeOfBool.fun());
  EXPECT_EQ(everySplit<KT::TypeRep>(cat({{2}, maybe, maybe})).message,
            "Kerni.TH.Binary.getSomeTypeRep: Kind mismatch\n    Found argument of kind:      * -> *\n"
            "    Where the constructor:       Maybe\n    Expects an argument of kind: *\n");
  // The typed reader checks the type.
  roundTrip(DB::TypedRep<bool>{}, con);
  // These bytes are a valid representation of Bool, so only the comparison with the expected type
  // can refuse them.
  EXPECT_EQ(everySplit<DB::TypedRep<std::int64_t>>(con).message,
            "Kerni.TH.Binary: Type mismatch\n    Deserialized type: Bool\n    Expected type:     Int\n");
}
