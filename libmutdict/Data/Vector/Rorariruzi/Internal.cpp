/*
 * Supplies the non-template half of the hash table: the capacity table with its remainder
 * constants, and the failures the templates raise. A requested size goes through creationFastRem
 * or, on growth, straight to getFastRem, and comes back as a prime with the multiplier and shift
 * that fastRem uses to find buckets. The table is computed at compile time and never changes, so
 * lookups share it without locking. The raising functions build their call stacks from fixed
 * positions through one helper.
 */
#include <Data/Vector/Rorariruzi/Internal.hpp>
#include <Kern/Once.hpp>

namespace Data::Vector::Rorariruzi::Internal {

namespace {

// Must stay in ascending order, because getFastRem takes the first entry that is large enough. The
// first entry is the smallest capacity a table can have, and the last bounds every request. Growth
// asks for twice the full size, so 5 slots become 11 (first prime >= 10) and 11 become 29 (first
// prime >= 22).
constexpr Int kPrimes[kPrimeRows] = {
    5LL,
    7LL,
    11LL,
    17LL,
    29LL,
    37LL,
    47LL,
    67LL,
    83LL,
    107LL,
    131LL,
    163LL,
    197LL,
    241LL,
    293LL,
    353LL,
    433LL,
    521LL,
    631LL,
    761LL,
    919LL,
    1103LL,
    1327LL,
    1597LL,
    1949LL,
    2339LL,
    2833LL,
    3407LL,
    4093LL,
    4919LL,
    5903LL,
    7103LL,
    8527LL,
    10243LL,
    12301LL,
    14767LL,
    17729LL,
    21277LL,
    25561LL,
    30677LL,
    36821LL,
    44201LL,
    53051LL,
    63667LL,
    76403LL,
    91691LL,
    110039LL,
    132047LL,
    158507LL,
    190243LL,
    228299LL,
    273967LL,
    328777LL,
    394549LL,
    473471LL,
    568171LL,
    681809LL,
    818173LL,
    981809LL,
    1178173LL,
    1413827LL,
    1696601LL,
    2035927LL,
    2443151LL,
    2931793LL,
    3518209LL,
    4221851LL,
    5066231LL,
    6079481LL,
    7295381LL,
    8754461LL,
    10505377LL,
    12606463LL,
    15127831LL,
    18153427LL,
    21784129LL,
    26140973LL,
    31369243LL,
    37643093LL,
    45171733LL,
    54206099LL,
    65047343LL,
    78056833LL,
    93668203LL,
    112401881LL,
    134882263LL,
    161858731LL,
    194230481LL,
    233076601LL,
    279691949LL,
    335630353LL,
    402756463LL,
    483307787LL,
    579969349LL,
    695963227LL,
    835155913LL,
    1002187163LL,
    1202624651LL,
    1443149623LL,
    1731779563LL,
    2078135531LL,
    2493762643LL,
    2992515199LL,
    3591018241LL,
    4309221899LL,
    5171066297LL,
    6205279567LL,
    7446335483LL,
    8935602619LL,
    10722723161LL,
    12867267797LL,
    15440721377LL,
    18528865703LL,
    22234638851LL,
    26681566631LL,
    32017880003LL,
    38421456013LL,
    46105747229LL,
    55326896741LL,
    66392276177LL,
    79670731433LL,
    95604877727LL,
    114725853301LL,
    137671023989LL,
    165205228889LL,
    198246274687LL,
    237895529659LL,
    285474635629LL,
    342569562761LL,
    411083475323LL,
    493300170481LL,
    591960204599LL,
    710352245527LL,
    852422694637LL,
    1022907233639LL,
    1227488680427LL,
    1472986416527LL,
    1767583699907LL,
    2121100439917LL,
    2545320527903LL,
    3054384633659LL,
    3665261560423LL,
    4398313872521LL,
    5277976647059LL,
    6333571976483LL,
    7600286371789LL,
    9120343646191LL,
    10944412375433LL,
    13133294850551LL,
    15759953820697LL,
    18911944584839LL,
    22694333501813LL,
    27233200202177LL,
    32679840242663LL,
    39215808291301LL,
    47058969949679LL,
    56470763939783LL,
    67764916727749LL,
    81317900073323LL,
    97581480088031LL,
    117097776105689LL,
    140517331326899LL,
    168620797592327LL,
    202344957110837LL,
    242813948533111LL,
    291376738239791LL,
    349652085887761LL,
    419582503065331LL,
    503499003678427LL,
    604198804414123LL,
    725038565296949LL,
    870046278356531LL,
    1044055534027841LL,
    1252866640833481LL,
    1503439969000181LL,
    1804127962800257LL,
    2164953555360361LL,
    2597944266432433LL,
    3117533119718951LL,
    3741039743662841LL,
    4489247692395509LL,
    5387097230874631LL,
    6464516677049609LL,
    7757420012459563LL,
    9308904014951479LL,
    11170684817941799LL,
    13404821781530213LL,
    16085786137836413LL,
    19302943365403697LL,
    23163532038484451LL,
    27796238446181363LL,
    33355486135417657LL,
    40026583362501191LL,
    48031900035001457LL,
    57638280042001759LL,
    69165936050402159LL,
    82999123260482599LL,
    99598947912579133LL,
    119518737495095009LL,
    143422484994114059LL,
    172106981992936889LL,
    206528378391524347LL,
    247834054069829309LL,
    297400864883795143LL,
    356881037860554209LL,
    428257245432665101LL,
    513908694519198103LL,
    616690433423037709LL,
    740028520107645211LL,
    888034224129174191LL,
    1065641068955008969LL,
    1278769282746010901LL,
    1534523139295213087LL,
    1841427767154255641LL,
    2209713320585106689LL,
    2651655984702128147LL,
    3181987181642553871LL,
    3818384617971064327LL,
    4582061541565277261LL,
};

// The magic multiplier and shift for signed 64-bit division by the
// constant d (d >= 2), by the published method for signed division.
constexpr void magic(Int d, Int& m, Int& s) {
  const std::uint64_t two63 = std::uint64_t{1} << 63;
  const std::uint64_t ad = static_cast<std::uint64_t>(d);
  // The largest value below 2^63 that leaves remainder d - 1, the hardest case for a rounded-up
  // multiplier. For d = 5, 2^63 % 5 is 3, so anc is 2^63 - 4.
  const std::uint64_t anc = two63 - 1 - two63 % ad;
  int p = 63;
  std::uint64_t q1 = two63 / anc, r1 = two63 - q1 * anc;
  std::uint64_t q2 = two63 / ad, r2 = two63 - q2 * ad;
  std::uint64_t delta = 0;
  // Each round doubles 2^p while q1, r1 and q2, r2 stay the quotient and remainder of 2^p by anc
  // and by d. Both remainders are below 2^63, so doubling them cannot overflow. The loop ends at
  // the first p where 2^p exceeds anc * delta, delta being the distance from 2^p up to the next
  // multiple of d.
  do {
    ++p;
    q1 *= 2;
    r1 *= 2;
    if (r1 >= anc) {
      ++q1;
      r1 -= anc;
    }
    q2 *= 2;
    r2 *= 2;
    if (r2 >= ad) {
      ++q2;
      r2 -= ad;
    }
    delta = ad - r2;
  } while (q1 < delta || (q1 == delta && r1 == 0));
  // Rounds 2^p / d up. For d = 5 the loop stops at p = 65, giving 0x6666666666666667 and shift 1.
  // fastRem(12) then has a high word of 4, shifts it to the quotient 2, and returns 12 - 10 = 2.
  m = static_cast<Int>(q2 + 1);
  s = p - 64;
}

constexpr PrimesWithFastRem buildTable() {
  PrimesWithFastRem t{};
  for (int i = 0; i < kPrimeRows; ++i) {
    // The three columns share the row index, so a prime and its constants must be written to the
    // same row.
    t.primes[i] = kPrimes[i];
    magic(kPrimes[i], t.mulHi[i], t.shift[i]);
  }
  return t;
}

// Being constexpr, the table needs no start-up code, so it can be read even while other static
// objects are being initialised.
constexpr PrimesWithFastRem kTable = buildTable();
// Pins the first, one middle and the last row; a wrong constant, or a row added or removed ahead
// of them, stops the build.
static_assert(kTable.mulHi[0] == 0x6666666666666667 && kTable.shift[0] == 1);
static_assert(kTable.mulHi[23] == 0x0A425D4B806697A5 && kTable.shift[23] == 6);
static_assert(kTable.mulHi[218] == 0x101A7B601C6AB943 && kTable.shift[218] == 58);

const std::string kPackage = "libmutdict";
const std::string kModule = "Data.Vector.Rorariruzi.Internal";
const std::string kFile = "src/Data/Vector/Rorariruzi/Internal";

// The line is passed twice because a position starts and ends on the same line; c1 and c2 are its
// columns.
Kern::CallSite here(const char* fn, int line, int c1, int c2) {
  return Kern::CallSite{fn, Kern::SrcLoc{kPackage, kModule, kFile, line, c1, line, c2}};
}

[[noreturn]] void growLengthError(Int x, int line, int c1, int c2) {
  const std::string vpkg = "kern";
  // Frames run from the innermost call outwards; only the last one, grow, differs between callers.
  Kern::CallStack stack{
      Kern::CallSite{"checkError", Kern::SrcLoc{vpkg, "Data.Vector.Internal.Check", "src/Data/Vector/Internal/Check",
                                                109, 17, 109, 27}},
      Kern::CallSite{"check", Kern::SrcLoc{vpkg, "Data.Vector.Internal.Check", "src/Data/Vector/Internal/Check", 135,
                                           22, 135, 27}},
      Kern::CallSite{"checkLength", Kern::SrcLoc{vpkg, "Data.Vector.Generic.Mutable", "src/Data/Vector/Generic/Mutable",
                                                 538, 13, 538, 24}},
      here("grow", line, c1, c2)};
  ::Data::Vector::Generic::Mutable::checkError(std::move(stack), ::Data::Vector::Generic::Mutable::Checks::Bounds,
                                               ::Data::Vector::Generic::Mutable::checkLength_msg(x));
}

}  // namespace

const PrimesWithFastRem& primesWithFastRem() noexcept { return kTable; }

FastRem getFastRem(Int n) {
  // Zero and negative requests match row 0 and get capacity 5.
  for (int i = 0; i < kPrimeRows; ++i)
    if (kTable.primes[i] >= n) return FastRem{kTable.primes[i], kTable.mulHi[i], kTable.shift[i]};
  // Growth can reach this: doubling a full table of the last capacity asks for 9164123083130554522
  // slots, more than any row offers. creationFastRem rejects such sizes before it calls here.
  throw Kern::ErrorCall("Maybe.fromJust: Nothing", Kern::CallStack{here("fromJust", 980, 35, 43)});
}

// resize passes the difference between new and old capacity here when it is negative, before it
// has allocated anything.
void resizeKeysLengthError(Int x) { growLengthError(x, 442, 12, 18); }
void resizeValuesLengthError(Int x) { growLengthError(x, 443, 14, 20); }

namespace detail {

FastRem creationFastRem(Int n) {
  // Tested before the scan, so an oversized new table reports arithmetic overflow instead of the
  // failure getFastRem raises.
  if (n > kTable.primes[kPrimeRows - 1]) Kern::raiseOverflow();
  return getFastRem(n);
}

void raiseKeyNotFound() { throw Kern::ErrorCall("KeyNotFoundException!", Kern::CallStack{here("error", 236, 21, 26)}); }

// Raised by alterWith, which serves both alter and alterM, when the arrays or counters differ
// after the decision has run. Nothing of the update has been written by then.
void raiseAlteredDuringAction() {
  throw Kern::ErrorCall("Data.Vector.Rorariruzi.Internal.alterM: the action changed the table being altered");
}
void raiseChangedDuringUpsert() {
  throw Kern::ErrorCall("Data.Vector.Rorariruzi.Internal.upsert: the function changed the table being updated");
}

const std::exception_ptr& deletedPlaceholder() {
  // Made on the first call and kept for the life of the program, so the returned reference stays
  // valid and every freed boxed slot shares one exception object instead of allocating its own.
  static constinit Kern::Once<const std::exception_ptr> e;
  return e.get([] {
    return std::make_exception_ptr(
        Kern::ErrorCall("Prelude.undefined", Kern::CallStack{here("undefined", 478, 33, 42)}));
  });
}

void showIntArray(const PrimArray<Int>& a, Kern::String& out) {
  out.push_back(U'[');
  for (Int i = 0; i < a.size(); ++i) {
    // The comma goes before each element but the first, so an empty array prints as [] and {5, 0}
    // as [5,0].
    if (i) out.push_back(U',');
    Kern::showSignedDecimal(0, indexInt(a, i), out);
  }
  out.push_back(U']');
}

}  // namespace detail

}  // namespace Data::Vector::Rorariruzi::Internal

void Kern::Show<::Data::Vector::Rorariruzi::Internal::FastRem>::showsPrec(
    int d, const ::Data::Vector::Rorariruzi::Internal::FastRem& x, String& out) {
  // d is handed on so that showRecord knows the precedence of the surrounding text. The fields
  // appear in declaration order, the same order compare uses.
  showRecord(d, "FastRem", out, recordField("frmPrime", x.frmPrime), recordField("_frmMulHi", x._frmMulHi),
             recordField("_frmShift", x._frmShift));
}
