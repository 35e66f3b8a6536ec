// A tour of the family as a program would use it, one section per library:
// each shows the calls a user starts with and prints what they give.
#include <Control/Comonad.hpp>
#include <Control/Concurrent/STM.hpp>
#include <Control/Monad/Catch.hpp>
#include <Control/Monad/Trans/Control.hpp>
#include <Data/Array/Base.hpp>
#include <Data/Biapplicative/Traverse.hpp>
#include <Data/Bifunctor/Read.hpp>
#include <Data/Bifunctor/TH.hpp>
#include <Language/Lumen/TH/Ppr.hpp>
#include <Data/Binary.hpp>
#include <Data/Binary/Containers.hpp>
#include <Data/Digest/Murmur32.hpp>
#include <Data/Digest/Murmur64.hpp>
#include <Data/Distributive.hpp>
#include <Data/Fix.hpp>
#include <Data/Fix/Read.hpp>
#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Alt/Transformers.hpp>
#include <Data/Functor/Bind/HashMap.hpp>
#include <Data/Functor/WithIndex/Instances.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Data/Hash.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/Integer/Conversion.hpp>
#include <Data/Peano.hpp>
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Data/ByteString/UTF8.hpp>
#include <Network/URI/Encode.hpp>
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Read.hpp>
#include <Data/Stream/Monadic.hpp>
#include <Data/These.hpp>
#include <Data/These/Combinators.hpp>
#include <Data/Time/Calendar/Easter.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/WeekDate.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/TimeInstances.hpp>
#include <Data/Time/Format/TimeParse.hpp>
#include <Data/Time/LocalTime.hpp>
#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/FromText.hpp>
#include <Data/Time/Orphans.hpp>
#include <Data/Time/ToText.hpp>
#include <Data/Vector/Rorariruzi.hpp>
#include <Family/bytewriter.hpp>
#include <Family/chroma.hpp>
#include <Family/foldcase.hpp>
#include <Family/preludeshim.hpp>
#include <Family/escseq.hpp>
#include <Family/levenshtein.hpp>
#include <Family/pairup.hpp>
#include <Family/promptkit.hpp>
#include <Family/quoteshim.hpp>
#include <Family/shimclasses.hpp>
#include <Kern/Describe.hpp>
#include <Family/textlayout.hpp>
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>
#include <Kern/Num/Integer.hpp>
#include <Network/URI.hpp>
#include <Network/URI/Static.hpp>
#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>
#include <System/OsPath.hpp>
#include <System/Process.hpp>
#include <System/Random.hpp>

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace HM = Data::HashMap::Strict;
namespace HS = Data::HashSet;
namespace P = Data::Primitive;
namespace T = Data::Vector::Rorariruzi;
using Kern::Num::Integer;
using Kern::Num::Natural;

// A type described once, for the generic text forms (libshimclasses).
struct DemoRatio {
  long num;
  long den;
};
template <>
KERN_DESCRIBE(DemoRatio, Kern::Describe::Data<"DemoRatio", "Main">,
              Kern::Describe::Con<DemoRatio, ":%", Kern::Describe::Infix(Kern::Describe::Associativity::LeftAssociative, 7),
                                  Kern::Describe::Field<&DemoRatio::num>, Kern::Describe::Field<&DemoRatio::den>>);

// A quotation context that only makes fresh names (libquoteshim).
struct DemoNames {
  std::uint64_t n = 0;
};
template <>
struct Language::Lumen::TH::Syntax::Quote<DemoNames> {
  static Name newName(DemoNames& c, const String& base) { return Name::U(OccName(base), ++c.n); }
};

namespace {

Integer factorial(int n) {
  Integer r = 1;
  for (int k = 2; k <= n; ++k) r *= k;
  return r;
}

void section(const char* title) { std::cout << "\n== " << title << "\n"; }

template <class X>
void line(const char* label, const X& x) {
  std::cout << std::left << std::setw(36) << label << ' ' << x << '\n';
}

void integers() {
  section("integers (libmultiprec)");
  const Integer f100 = factorial(100);
  const std::string digits = Kern::Num::integerToString(f100);
  line("100! =", f100);
  line("decimal digits of 100!:", digits.size());
  // 2^127 - 1 is prime, so a^(p-1) = 1 (mod p) for every a it does not divide.
  const Integer p = (Integer(1) << 127) - 1;
  const Natural pn = Kern::Num::integerToNatural(p);
  line("p = 2^127 - 1 =", p);
  line("3^(p-1) mod p =", *Kern::Num::integerPowModRaw(3, p - 1, pn));
  const std::optional<Natural> inv = Kern::Num::integerRecipModRaw(f100 % p, pn);
  line("100! * (1/100! mod p) mod p =", (f100 * Kern::Num::integerFromNatural(*inv)) % p);
  line("gcd(100!, 2^200) =", Kern::Num::integerGcd(f100, Integer(1) << 200));
  auto [g, x, y] = Kern::Num::integerGcdeRaw(240, -46);
  std::cout << std::left << std::setw(36) << "gcde(240, -46):" << ' ' << g << " = 240*(" << x << ") + (-46)*(" << y
            << ")\n";
  line("-(100!) read back, plus 100! =", *Kern::Num::integerFromString("-" + digits) + f100);
  line("100! / 98! =", f100 / factorial(98));
}

void persistentMaps() {
  section("persistent maps and sets (libtriemap)");
  const HM::HashMap<std::string, int> v1{{"apple", 3}, {"pear", 5}};
  const auto v2 = HM::insert("plum", 7, v1);        // v1 is untouched
  const auto v3 = HM::adjust([](int n) { return n * 10; }, "apple", v2);
  line("version 1:", v1);
  line("version 2, plum added:", v2);
  line("version 3, apple adjusted:", v3);
  line("apple in version 1, then 3:", std::to_string(*HM::lookup("apple", v1)) + ", " +
                                         std::to_string(*HM::lookup("apple", v3)));
  int total = 0;
  for (const auto& [fruit, count] : v3) total += count;
  line("sum over version 3 (range-for):", total);

  const HS::HashSet<int> evens{0, 2, 4, 6, 8, 10, 12}, threes{0, 3, 6, 9, 12};
  line("evens | multiples of 3:", HS::size(HS::union_(evens, threes)));
  line("evens & multiples of 3:", HS::intersection(evens, threes));
  line("evens - multiples of 3:", HS::difference(evens, threes));
}

void mutableTable() {
  section("mutable hash table (libmutdict)");
  using Table = T::Dictionary<P::RealWorld, Data::Vector::Mutable::MVector, std::string,
                              Data::Vector::Unboxed::Mutable::MVector, std::int64_t>;
  Table t = T::initialize<Data::Vector::Mutable::MVector, std::string, Data::Vector::Unboxed::Mutable::MVector,
                          std::int64_t>(Control::Monad::Primitive::IO{}, 2);
  for (std::int64_t i = 1; i <= 1000; ++i) T::insert(t, "k" + std::to_string(i), i * i);
  T::delete_(t, "k2");
  line("entries after 1000 inserts, 1 delete:", T::size(t));
  line("k31 ->", *T::lookup(t, "k31"));
  const auto big = std::count_if(t.begin(), t.end(), [](const auto& e) { return e.second > 250000; });
  line("values above 500^2 (std algorithm):", big);
}

void arrays() {
  section("arrays (libmemcells)");
  const P::PrimArray<std::int64_t> squares{1, 4, 9, 16, 25};
  line("prim array:", squares);
  line("its sum (std::accumulate):", std::accumulate(squares.begin(), squares.end(), std::int64_t{0}));
  const P::Array<std::string> words{"persistent", "mutable", "primitive"};
  line("boxed array:", words);
  line("longest word:", *std::ranges::max_element(words, {}, &std::string::size));
}

void boundedArrays() {
  section("arrays indexed by bounds (libgrid)");
  using Data::Array::Base::UArray;
  const auto a = Data::Array::Base::listArray<UArray<std::int64_t, std::int64_t>>({1, 3}, {10, 20, 30});
  line("listArray (1,3) [10,20,30]:", a);
  line("after // [(2,99)]:", Data::Array::Base::replace(a, {{2, 99}}));
}

void streams() {
  section("fused streams (libfusion)");
  namespace SM = Data::Stream::Monadic;
  auto odd = SM::filter([](std::int64_t x) { return x % 2 == 1; }, SM::enumFromTo_int<SM::BoxF>(1, 1000000));
  line("sum of odd squares up to 10^6:",
       SM::foldlPrime([](std::int64_t a, std::int64_t x) { return a + x * x; }, std::int64_t{0}, odd).unBox);
}

void randomDraws() {
  section("random values (libseedgen, libdice)");
  namespace R = System::Random;
  R::StdGen g = R::mkStdGen(42);
  std::cout << std::left << std::setw(36) << "five dice from mkStdGen 42:";
  for (int i = 0; i < 5; ++i) {
    auto [d, next] = R::uniformR<int>(1, 6, g);
    std::cout << ' ' << d;
    g = next;
  }
  std::cout << '\n';
}

void childProcess() {
  section("a child process (libspawn)");
  line("tr a-z A-Z <<< \"family\":", System::Process::readProcess("tr", {"a-z", "A-Z"}, "family"));
}

void decimals() {
  section("decimal numbers (libdecimal, libdigitparse)");
  namespace S = Data::Scientific;
  const S::Scientific price = Kern::read<S::Scientific>(U"19.99"), rate(75, -3);
  line("19.99 * 0.075 =", price * rate);
  line("19.99 / 8 =", price / S::Scientific(8, 0));
  line("fixed, 2 decimals, half to even:", S::formatScientific(S::FormatStyle::Fixed, 2, price * rate));
  const S::Repetend twelfth = S::fromRationalRepetendUnlimited(Kern::Num::Rational::ratio(1, 12));
  line("1/12 to its first period:", twelfth.first);
  line("  repeating from fractional digit:", *twelfth.second);
  line("0.1 + 0.2 from doubles, exactly:", S::fromFloatDigits(0.1) + S::fromFloatDigits(0.2));
  line("1e400 as a double:", S::toRealFloat<double>(S::Scientific(1, 400)));
  line("the digits of 100! read back:",
       Data::Integer::Conversion::textToInteger(Kern::Num::integerToString(factorial(100))));
}

void binaryFormat() {
  section("the binary format (libserial)");
  namespace DB = Data::Binary;
  const std::map<Kern::String, std::vector<std::int64_t>> m{{U"primes", {2, 3, 5}}, {U"one", {1}}};
  const DB::LazyBytes bytes = DB::encode(m);
  line("a map of two lists encodes to (bytes):", bytes.size());
  // Fed three bytes at a time, the incremental decoder gives the map back.
  const DB::Strict all = bytes.toStrict();
  auto d = DB::runGetIncremental(DB::get<std::map<Kern::String, std::vector<std::int64_t>>>());
  for (std::size_t i = 0; i < all.size(); i += 3) d = DB::pushChunk(std::move(d), all.slice(i, 3));
  d = DB::pushEndOfInput(std::move(d));
  line("decoded back in 3-byte chunks, equal:", d.isDone() && d.value() == m ? "yes" : "no");
  const auto bad = DB::decodeOrFail<bool>(DB::LazyBytes({DB::Strict({7})}));
  line("the byte 07 read as a Bool:", std::get<2>(bad.fromLeft()));
}

void hashes() {
  section("structural hashing (libdigestval)");
  line("hash of the text \"abc\":", Data::Hash::hash(Kern::String(U"abc")));
  line("hash of 100!:", Data::Hash::hash(factorial(100)));
}

void mixHashes() {
  section("multiply-and-mix hashes (libmixhash)");
  namespace M32 = Data::Digest::Murmur32;
  namespace M64 = Data::Digest::Murmur64;
  line("32-bit hash of the text \"abc\":", M32::hash32(Kern::String(U"abc")));
  line("64-bit hash of the text \"abc\":", M64::hash64(Kern::String(U"abc")));
  // A structure hashes as its parts fed one after the other into the state.
  const std::pair<std::int64_t, Kern::String> key{7, U"seven"};
  const auto byParts = M64::combine([&](M64::Hash64 h) { return M64::hash64Add(key.first, h); },
                                    [&](M64::Hash64 h) { return M64::hash64Add(key.second, h); });
  line("the pair (7, \"seven\") into the seed:", M64::hash64Add(key, M64::Hash64{M64::defaultSeed}));
  line("the same, fed part by part:", byParts(M64::Hash64{M64::defaultSeed}));
}

void exceptions() {
  section("throwing, catching and brackets (libcatchall)");
  namespace C = Control::Monad::Catch;
  std::vector<std::string> steps;
  // The release runs however the use ends; try_ gives the error as a value.
  const auto session = C::bracket<C::IO>(
      [&] { return steps.push_back("open"), 42; }, [&](int) { steps.push_back("close"); },
      [&](int fd) -> int {
        steps.push_back("use " + std::to_string(fd));
        throw Kern::ErrorCall("disk full");
      });
  const auto outcome = C::try_<C::IO, Kern::ErrorCall>(session)();
  line("try_ of a bracket whose use raises:", outcome.isLeft() ? std::string("Left ") + outcome.fromLeft().what() : "Right");
  std::string joined;
  for (const auto& s : steps) joined += (joined.empty() ? "" : ", ") + s;
  line("its steps:", joined);
  const auto acquiring = C::bracket<C::IO>([] { return Kern::Conc::getMaskingState(); }, [](auto) {},
                                           [](Kern::Conc::MaskingState m) { return m; })();
  line("acquiring runs masked:", acquiring == Kern::Conc::MaskingState::MaskedInterruptible ? "yes" : "no");
  const auto quotient = C::handle<C::IO, Kern::ArithException>(
      [](const Kern::ArithException& e) { return std::string("handled: ") + e.what(); },
      [] { return Kern::Num::integerToString(Kern::Num::integerQuot(1, 0)); })();
  line("1 `quot` 0:", quotient);
}

void liftedControl() {
  section("operations lifted through layers (libliftrun)");
  namespace L = Kern::Layers;
  namespace TC = Control::Monad::Trans::Control;
  // A counter: an action of the state layer over I/O, state -> (value, new state).
  using Counter = L::StateT<int, L::IO>;
  const auto tick = [](int n) { return std::pair<int, int>(n * 10, n + 1); };
  std::vector<std::string> steps;
  // Kern::Conc::bracket works on plain I/O actions; control runs the counter
  // inside it and carries the counter's new state out.
  const auto bracketed = TC::control<Counter>([&](auto runInBase) {
    return Kern::Conc::bracket([&] { return steps.push_back("acquire"), 0; }, [&](int) { steps.push_back("release"); },
                               [&](int) { return runInBase(tick)(); });
  });
  const auto shown = [](std::pair<int, int> r) {
    return "value " + std::to_string(r.first) + ", state " + std::to_string(r.second);
  };
  line("a tick from 4 inside a bracket:", shown(bracketed(4)));
  line("its steps:", steps.front() + ", " + steps.back());
  // A handler lifted the same way starts again from the state captured before.
  const auto failing = [](int) -> std::pair<int, int> { throw Kern::ErrorCall("no"); };
  const auto caught = TC::control<Counter>([&](auto runInBase) {
    try {
      return runInBase(failing)();
    } catch (const Kern::ErrorCall&) {
      return runInBase(tick)();
    }
  });
  line("a failing step from 4, then a tick:", shown(caught(4)));
}

void transactions() {
  section("transactional queues (libtxvars)");
  namespace S = Control::Concurrent::STM;
  auto q = S::newTBQueueIO<int>(4);
  auto total = S::newTVarIO(0);
  std::thread consumer([&] {
    for (int i = 0; i < 100; ++i)
      S::atomically([&](S::Tx& tx) { S::writeTVar(tx, total, S::readTVar(tx, total) + S::readTBQueue(tx, q)); });
  });
  for (int i = 1; i <= 100; ++i) S::atomically([&](S::Tx& tx) { S::writeTBQueue(tx, q, i); });  // waits while full
  consumer.join();
  line("1 + ... + 100 through a queue of 4:", S::readTVarIO(total));
}

void uris() {
  section("URIs (libresloc)");
  namespace N = Network::URI;
  const N::URI base = N::Static::uri<"http://user:secret@example.com/a/b/c?q">();
  line("a base, shown:", base);
  line("its full text:", Kern::toUtf8(N::renderURI(base)));
  for (const char* r : {"../d", "g;x=1/../y", "?other", "//cdn.example/x"})
    line((std::string("resolved ") + r + ":").c_str(), N::relativeTo(*N::parseURIReference(r), base));
  line("relative to the base:", N::relativeFrom(*N::parseURI("http://user:secret@example.com/a/x/y"), base));
  line("escaped component:", N::escapeURIString(N::isUnreserved, std::string_view("caf\xC3\xA9 & more")));
  line("is [::1] a host?", N::isURI("http://[::1]:8080/") ? "yes" : "no");
}

void datesAndTimes() {
  section("dates and times (libchronos)");
  namespace DT = Data::Time;
  const DT::Day jan31 = DT::fromGregorian(Integer(2023), 1, 31);
  line("31 Jan 2023 plus a month (clip):", DT::addGregorianMonthsClip(Integer(1), jan31));
  line("31 Jan 2023 plus a month (roll over):", DT::addGregorianMonthsRollOver(Integer(1), jan31));
  line("ISO week date of 3 Jan 2021:", Kern::toUtf8(DT::showWeekDate(DT::fromGregorian(Integer(2021), 1, 3))));
  line("Easter 2025:", DT::gregorianEaster(Integer(2025)));
  const DT::UTCTime noon{DT::fromGregorian(Integer(2024), 1, 1), DT::DiffTime(12 * 3600)};
  line("noon UTC at -05:00:", DT::utcToZonedTime(DT::minutesToTimeZone(-300), noon));
  namespace F = DT::Format;
  line("%c of that noon:", Kern::toUtf8(F::formatTime(F::defaultTimeLocale(), U"%c", noon)));
  line("ISO 8601 of that noon:", Kern::toUtf8(F::iso8601Show(noon)));
  const auto parsed = F::parseTimeM<DT::UTCTime>(false, F::defaultTimeLocale(), U"%e %B %Y %H:%M %z", U"5 March 2024 14:30 +0100");
  line("\"5 March 2024 14:30 +0100\" read:", parsed.fromRight());
  line("\"%-m%-d\" on \"111\":", F::parseTimeM<DT::Day>(false, F::defaultTimeLocale(), U"%-m%-d", U"111").fromLeft());
}

// Months as pairs, and the time types as hash keys.
void timeCompat() {
  section("time compatibility (libchronoshim)");
  namespace MC = Data::Time::Calendar::Month::Compat;
  const auto [year, month] = MC::toYearMonth(Data::Time::Month(Integer(-1)));
  std::cout << "  month count -1 is year " << year << ", month " << month << "; hash of 1.5 s == hash of 3/2: "
            << (Kern::hash(Data::Time::DiffTime::fromPicoseconds(Integer(1500000000000))) ==
                Kern::hash(Kern::Num::Rational::ratio(Integer(3), Integer(2))))
            << '\n';
}

// ISO 8601 text read with exact messages, and written back.
void isoText() {
  section("ISO 8601 text (libstampfmt)");
  namespace FT = Data::Time::FromText;
  const auto u = FT::parseUTCTime(Data::Text::Text("2024-02-29T23:30:15.5-05:00"));
  line("2024-02-29T23:30:15.5-05:00 in UTC:",
       Data::Text::Lazy::Builder::toStrictText(Data::Time::ToText::buildUTCTime(u.fromRight())));
  line("2023-02-29 read:", FT::parseDay(Data::Text::Text("2023-02-29")).fromLeft());
}

void filePaths() {
  section("file paths (libfsnames)");
  namespace PP = System::FilePath::Posix;
  namespace WP = System::FilePath::Windows;
  using namespace System::OsPath::Literals;
  const Kern::String p = U"/home/alice/src/../notes.tar.gz";
  line("splitExtensions:", Kern::toUtf8(PP::splitExtensions(p).second));
  line("takeDirectory:", Kern::toUtf8(PP::takeDirectory(p)));
  line("normalise C:/Users//bob/./x:", Kern::toUtf8(WP::normalise(U"C:/Users//bob/./x")));
  line("makeValid nul .txt (Windows):", Kern::toUtf8(WP::makeValid(U"nul .txt")));
  line("\"/usr\"_osp / \"bin\"_osp:", "/usr"_osp / "bin"_osp);
}

void textBoxes() {
  section("text boxes (libtextlayout)");
  namespace B = Text::PrettyPrint::Boxes;
  const B::Box names = B::vcat(B::left, {B::text("library"), B::text("textlayout"), B::text("levenshtein")});
  const B::Box parts = B::vcat(B::right, {B::text("modules"), B::text("1"), B::text("6")});
  B::printBox(B::moveRight(2, B::hsep(3, B::top, {names, parts})));
  B::printBox(B::moveRight(2, B::hsep(2, B::top, B::columns(B::left, 14, 2, "running text flows into columns of two lines"))));
}

void editDistances() {
  section("edit distances (liblevenshtein)");
  namespace E = Text::EditDistance;
  line("saturday / sunday:", E::levenshteinDistance(E::defaultEditCosts(), "saturday", "sunday"));
  line("abcdef / badcfe, transpositions:",
       E::restrictedDamerauLevenshteinDistance(E::defaultEditCosts(), "abcdef", "badcfe"));
  const E::EditCosts cheapSpaces(E::VariableCost([](char32_t c) -> E::Int { return c == U' ' ? 0 : 1; }),
                                 E::ConstantCost(1), E::ConstantCost(1), E::ConstantCost(1));
  line("\"a b c\" / \"abc\", spaces free:", E::levenshteinDistance(cheapSpaces, "a b c", "abc"));
}

// Unary naturals computed on demand: infinity compares with a finite number
// after as many layers as that number has.
void unaryNaturals() {
  section("unary naturals (libunarynat)");
  namespace P = Data::Peano;
  const P::Peano three(3);
  std::cout << "  3 = " << three << "; infinity > 10^6: " << (P::infinity() > P::Peano(1000000))
            << "; 7 / 2 = " << P::fromEnum(P::quot(P::Peano(7), P::Peano(2))) << '\n';
}

// Text forms and readers from a type's description alone.
void genericClasses() {
  section("generic text forms (libshimclasses)");
  namespace G = Data::Functor::Classes::Generic::Internal;
  Kern::String out;
  G::showsPrecDefault(8, DemoRatio{1, -2}, out);
  const auto back = G::readsPrecDefault<DemoRatio>(0, "3 :% 4");
  std::cout << "  shown at 8: " << out << "; \"3 :% 4\" reads as " << back.size() << " value, den "
            << back.at(0).first.den << '\n';
}

// A compile-time computation run where only fresh names can be made.
void quotedCode() {
  section("quoted code between contexts (libquoteshim)");
  namespace S = Language::Lumen::TH::Syntax;
  namespace C = Language::Lumen::TH::Syntax::Compat;
  DemoNames names;
  const S::Name x = C::unsafeQToQuote<DemoNames>(S::newName(U"x")).run(names);
  std::cout << "  a fresh name, number " << x.unique() << "; ";
  try {
    (void)C::unsafeQToQuote<DemoNames>(S::reify(x)).run(names);
  } catch (const Kern::ErrorCall& e) {
    std::cout << e.what() << '\n';
  }
}

// A line editor read from a plain stream: the prompt is written whole, the
// line comes back, and the history keeps it only on a terminal.
void lineEditor() {
  section("a line editor (libpromptkit)");
  namespace PK = System::Console::Promptly;
  std::vector<Kern::String> input{U"first line", U"second"};
  PK::Term::FileOps files;
  files.wrapFileInput = [](const std::function<void()>& f) { f(); };
  files.withoutInputEcho = files.wrapFileInput;
  files.getLocaleLine = [&]() -> std::optional<Kern::String> {
    if (input.empty()) return std::nullopt;
    Kern::String l = input.front();
    input.erase(input.begin());
    return l;
  };
  files.getLocaleChar = [] { return std::optional<Kern::Char>(); };
  files.maybeReadNewline = [] {};
  PK::Term::RunTerm rt{[](const Kern::String& s) { std::cout << "  " << Kern::toUtf8(s); }, files,
                       [](const std::function<void()>& f) { f(); }, [] {}};
  PK::InputT::Behavior plain{[&] { return rt; }};
  PK::InputT::runInputTBehavior(plain, PK::InputT::defaultSettings(), [](PK::InputT::InputT& in) {
    const PK::EditModeMaps none{};
    while (auto l = PK::getInputLine(in, none, U"> ")) std::cout << "read \"" << Kern::toUtf8(*l) << "\"\n";
    std::cout << "(end of input)\n";
  });
  line("key ctrl-meta-left:", *PK::Key::parseKey(U"ctrl-meta-left"));
  line("columns of \"a\u4e2d\":", PK::Backend::WCWidth::gsWidth(PK::LineState::stringToGraphemes(U"a\u4e2d")));
  std::cout << "  to edit lines on your terminal: ./run demo repl (--vi for Vi keys)\n";
}

// Colours: a keyword, its sRGB text, a translucent layer over it, its hue
// and lightness.
void colours() {
  section("colours (libchroma)");
  namespace C = Data::Colour;
  const auto teal = C::Names::teal<double>();
  std::cout << "  teal = " << C::SRGB::sRGB24show(teal) << ", linear " << teal << '\n';
  const auto veil = C::withOpacity(C::Names::gold<double>(), 0.25);
  std::cout << "  gold at 0.25 over teal: " << C::SRGB::sRGB24show(C::over(veil, teal)) << '\n';
  const auto [h, s, l] = C::RGBSpace::HSL::hslView(C::SRGB::toSRGB(teal));
  std::cout << "  hue " << h << ", saturation " << s << ", L* "
            << C::CIE::lightness(C::CIE::Illuminant::d65<double>(), teal) << '\n';
}

// Terminal control: sequences as text (shown escaped), and whether standard
// output would interpret them.
void terminalControl() {
  section("terminal control (libescseq)");
  namespace A = System::Console::ANSI;
  const std::string warn = A::setSGRCode({A::SetIntensity{A::IntensityBold}, A::SetUnderline{A::UnderlineCurly},
                                          A::SetNamedColor{A::LayerForeground, A::ToneBright, A::ColorYellow}});
  std::cout << "  warning style: " << Kern::show(Kern::String(warn)) << '\n';
  std::cout << "  move to row 3, column 10: " << Kern::show(Kern::String(A::setCursorPositionCode(2, 9))) << '\n';
  std::cout << "  standard output takes them: " << std::boolalpha
            << A::hSupportsANSI(System::IO::stdoutHandle()) << '\n';
}

// UTF-8 over byte strings: malformed bytes read as U+FFFD, a lazy string
// made in chunks as it is walked; percent-encoding of its bytes.
void utf8Text() {
  section("UTF-8 text (libunicodec, libpctcode)");
  namespace BU = Data::ByteString::UTF8;
  namespace LU = Data::ByteString::Lazy::UTF8;
  const Data::ByteString::ByteString s = BU::fromString("caf\xC3\xA9 \xE2\x82\xAC");
  std::cout << "  " << s.size() << " bytes, " << BU::length(s) << " characters; C0 80 counts "
            << BU::length(Data::ByteString::ByteString{0xC0, 0x80}) << "\n";
  const auto lazy = LU::fromString(std::u32string(100, U'a'));
  std::cout << "  100 'a' in lazy chunks of";
  for (const auto& c : lazy.chunks()) std::cout << ' ' << c.size();
  std::cout << "\n  percent-encoded: " << Network::URI::Encode::encodeByteString(s) << '\n';
}

// Case-insensitive keys: folded once, compared by the fold, shown as given.
void caseInsensitive() {
  section("Case-insensitive values (libfoldcase)");
  namespace CI = Data::CaseInsensitive;
  const auto key = CI::mk(Data::Text::Text("Content-Length"));
  std::cout << "  " << key << " == \"CONTENT-LENGTH\": " << std::boolalpha
            << (key == CI::mk(Data::Text::Text("CONTENT-LENGTH"))) << "; folded: " << key.foldedCase() << '\n';
  std::cout << "  " << Data::Text::pack(U"Straße") << " folds to " << CI::foldCase(Data::Text::pack(U"Straße")) << '\n';
}

// Core additions: safe indexing, the last element split off, permutations
// in their fixed order, and type equality decided by structure.
void preludeShim() {
  section("List, permutation and type-equality additions (libpreludeshim)");
  namespace LC = Data::List::Compat;
  namespace NC = Data::List::NonEmpty::Compat;
  const std::vector<int> xs{10, 20, 30};
  std::cout << "  [10,20,30] !? 1 = " << LC::indexMaybe(xs, 1).value_or(-1) << ", !? 5 is "
            << (LC::indexMaybe(xs, 5) ? "something" : "nothing") << ", last " << LC::unsnoc(xs)->second << '\n';
  std::cout << "  permutations of 123:";
  for (const auto& p : NC::permutations(std::vector<int>{1, 2, 3})) std::cout << ' ' << p[0] << p[1] << p[2];
  std::cout << "\n  Int and Bool the same type: " << std::boolalpha
            << Type::Reflection::Compat::sameTypeRep(Kern::Type::TypeRepOf<std::int64_t>::get(),
                                                     Kern::Type::TypeRepOf<bool>::get())
            << '\n';
}

// A builder stopped and resumed by its runner: numbers, escaped text and a
// chunked HTTP body, in buffers of the runner's size.
void byteWriter() {
  section("Bounded writes and chunked bodies (libbytewriter)");
  namespace B = Flare::ByteString::Builder;
  const auto page = B::Html::Utf8::fromHtmlEscapedString(U"<b>Tom & Jerry's</b>");
  std::cout << "  escaped: " << B::toByteString(page) << '\n';
  const auto body = B::HTTP::chunkedTransferEncoding(page) + B::HTTP::chunkedTransferTerminator();
  std::cout << "  chunked in 40-byte buffers:";
  for (const auto& c : B::toLazyByteStringWith(40, 0, 40, body).chunks()) std::cout << ' ' << c.size();
  std::cout << "\n  fromWord32sbe [1, 2]: " << B::toByteString(B::Word::fromWord32sbe({1, 2})) << '\n';
}

// Compact regions: words copied in once and read in place, then the
// region's blocks out as bytes and back in through the checked import.
void compactRegions() {
  section("compact regions (libregionstore)");
  namespace C = Kern::Compact;
  using Words = std::vector<std::string>;
  const auto c = C::compact(Words{"north", "east", "south", "west"});
  const auto blocks = C::withSerializedCompact(c, [](const C::SerializedCompact<Words>& s) {
    std::vector<Data::ByteString::ByteString> out;
    for (const auto& [address, size] : s.serializedCompactBlockList)
      out.emplace_back(std::span<const std::uint8_t>(address, size));
    return std::make_pair(s, out);
  });
  const auto back = C::importCompactByteStrings(blocks.first, blocks.second);
  std::cout << "  " << C::getCompact(c)[2] << " read in place; " << blocks.second.size()
            << " block(s) of " << C::compactSize(c) << " bytes, imported again: " << C::getCompact(*back)[3] << '\n';
}

// Fixed points: a natural number grown by an unfold, measured by a fold,
// shown and read back.
void fixedPoints() {
  section("fixed points and recursion schemes (librecursion)");
  namespace F = Data::Fix;
  using Nat = F::Fix<Kern::MaybeF>;
  const Nat three =
      F::unfoldFix<Kern::MaybeF>([](int k) { return k == 0 ? std::nullopt : std::optional<int>(k - 1); }, 3);
  const int depth =
      F::foldFix<int>([](const std::optional<Kern::Lazy<int>>& l) { return l ? *l.value() + 1 : 0; }, three);
  std::cout << "  " << three << " has depth " << depth << "; read back equal: "
            << (Kern::read<Nat>(Kern::show(three)) == three) << '\n';
}


// A list of functions turned into one function giving a list.
void distributive() {
  section("distributive functors (libcotraverse)");
  using Fn = std::function<int(int)>;
  const auto atEach = Data::Distributive::distribute<Kern::FunctionF<int>>(
      std::vector<Fn>{[](int e) { return e + 1; }, [](int e) { return e * 10; }});
  line("[(+1), (*10)] at 3:", Kern::showUtf8(atEach(3)));
}


// Each suffix of a list summed, by one extend.
void comonads() {
  section("comonads (libcoalg)");
  const Kern::NonEmpty<int> w{1, {2, 3}};
  const auto sums = Control::Comonad::extend(
      [](const Kern::NonEmpty<int>& v) {
        int s = 0;
        for (int x : v) s += x;
        return s;
      },
      w);
  line("suffix sums of 1 :| [2,3]:", Kern::showUtf8(sums));
}

// Each element with its double, both lists at once.
void biapplicatives() {
  section("biapplicatives (libdyadic)");
  const auto [xs, doubles] =
      Data::Biapplicative::traverseBia([](int e) { return std::pair(e, 2 * e); }, std::vector<int>{1, 2, 3});
  line("traverseBia (\\x -> (x, 2x)) [1,2,3]:", Kern::showUtf8(std::pair(xs, doubles)));
  using Fl = Data::Bifunctor::Flip::Flip<Kern::Either2F, int, int>;
  const auto read = Kern::readMaybe<Fl>("((Flip {runFlip = Left 1}))");
  line("bimap (+1) negate of Flip {runFlip = Left 1}, read back:",
       read ? Kern::showUtf8(Kern::bimap([](int v) { return v + 1; }, [](int v) { return -v; }, *read)) : "no parse");
}

// Two maps combined at their shared keys; a failing action and its fallback.
void semigroupoids() {
  section("interfaces without units (libalgebroid)");
  namespace C = Data::Functor::Bind::Class;
  const Data::HashMap::Internal::HashMap<std::string, int> price{{"tea", 3}, {"cake", 5}};
  const Data::HashMap::Internal::HashMap<std::string, int> count{{"tea", 2}, {"jam", 1}};
  const auto cost = C::liftF2([](int p, int n) { return p * n; }, price, count);
  line("liftF2 (*) {tea:3,cake:5} {tea:2,jam:1}: tea ->", std::to_string(*cost.find("tea")));
  auto offline = []() -> int { throw Kern::ErrorCall("offline"); };
  line("offline <!> pure 42:", std::to_string(Data::Functor::Alt::alt<Kern::Layers::IO>(offline, [] { return 42; })()));
  auto next = [](int s) {
    if (s == 3) throw Kern::ErrorCall("end of input");
    return std::pair(s * 10, s + 1);
  };
  line("many (read a number) from state 0:",
       Kern::showUtf8(Data::Functor::Alt::many<Kern::Layers::StateT<int, Kern::Layers::IO>>(next)(0)));
}

// The bimap that deriving writes for a two-parameter type registered in a
// declaration environment.
void bifunctorDeriving() {
  section("bifunctor deriving (libdyadic)");
  namespace S = Language::Lumen::TH::Syntax;
  const S::Name a = S::mkName("a"), b = S::mkName("b"), x = S::mkName("x");
  S::DecEnv env;
  env.add(S::DataD{{}, S::mkName("Maybe"), {S::PlainTV(x, S::Unit{})}, std::nullopt,
                   {S::NormalC{S::mkName("Nothing"), {}}, S::NormalC{S::mkName("Just"), {{S::Bang{}, S::varT(x)}}}},
                   {}});
  env.add(S::DataD{{}, S::mkName("P"), {S::PlainTV(a, S::Unit{}), S::PlainTV(b, S::Unit{})}, std::nullopt,
                   {S::NormalC{S::mkName("MkP"), {{S::Bang{}, S::varT(a)},
                                                {S::Bang{}, S::appT(S::conT(S::mkName("Maybe")), S::varT(b))}}}},
                   {}});
  line("bimap for data P a b = MkP a (Maybe b):",
       Language::Lumen::TH::Ppr::pprintUtf8(S::runQ(env, Data::Bifunctor::TH::makeBimap(S::mkName("P")))));
}

// Two sides joined by <>, and the right sides of an outer join.
void inclusiveOr() {
  section("inclusive-or values (libinclusive)");
  using T = Data::These::These<std::vector<int>, std::string>;
  const T joined = Kern::sappend(T(Data::These::This(std::vector<int>{1})), T(std::vector<int>{2}, "b"));
  line("This [1] <> These [2] \"b\":", Kern::showUtf8(joined));
  const std::vector<T> rows{Data::These::This(std::vector<int>{1}), Data::These::That(std::string("c")), joined};
  line("catThere:", Kern::showUtf8(Data::These::Combinators::catThere(rows)));
}

// A map folded with its keys, in trie order.
void indexedFolds() {
  section("indexed folds (libkeyedfold)");
  const Data::HashMap::Internal::HashMap<std::int64_t, std::int64_t> m{{1, 10}, {2, 20}, {3, 30}};
  line("sum of key * value:", std::to_string(Kern::ifoldlPrime(
                                  [](std::int64_t k, std::int64_t acc, std::int64_t v) { return acc + k * v; },
                                  std::int64_t{0}, m)));
}

// An outer join of two lists by position, and of two maps by key.
void alignment() {
  section("alignment and zipping (libpairup)");
  namespace S = Data::Semialign;
  const auto rows = Kern::toVector(S::align(Kern::fromVectorList(std::vector<std::int64_t>{1, 2, 3}),
                                            Kern::fromVectorList(std::vector<std::int64_t>{10, 20})));
  line("align [1,2,3] [10,20]:", Kern::showUtf8(rows));
  const Data::IntMap::IntMap<std::int64_t> a{{1, 1}, {3, 3}}, b{{2, 20}, {3, 30}};
  line("zip of two integer maps:", Kern::showUtf8(S::zip(a, b)));
}

// A substitution that would capture renames the binder; an infix chain
// associated by fixity.
void reification() {
  section("datatype descriptions over syntax trees (libreifier)");
  namespace S = Language::Lumen::TH::Syntax;
  namespace D = Language::Lumen::TH::Datatype;
  const S::Name a = S::mkName("a"), b = S::mkName("b");
  const S::Type t = S::ForallT{{S::PlainTV(a, S::SpecifiedSpec)}, {}, S::appT(S::varT(a), S::varT(b))};
  line("forall a. a b with b := a:",
       Kern::toUtf8(Language::Lumen::TH::Ppr::pprint(D::applySubstitution({{b, S::varT(a)}}, t))));
  S::DecEnv env;
  env.addFixity(S::mkName("+"), {6, S::FixityDirection::InfixL})
      .addFixity(S::mkName("*"), {7, S::FixityDirection::InfixL});
  const S::Type chain = S::UInfixT{S::UInfixT{S::varT(a), S::mkName("+"), S::varT(b)}, S::mkName("*"), S::varT(a)};
  line("a + b * a:", Kern::showUtf8(S::runQ(env, D::resolveInfixT(chain))));
}

}  // namespace

int main() {
  integers();
  persistentMaps();
  mutableTable();
  arrays();
  boundedArrays();
  streams();
  randomDraws();
  childProcess();
  decimals();
  binaryFormat();
  hashes();
  mixHashes();
  transactions();
  inclusiveOr();
  indexedFolds();
  alignment();
  exceptions();
  liftedControl();
  uris();
  datesAndTimes();
  timeCompat();
  isoText();
  filePaths();
  textBoxes();
  editDistances();
  unaryNaturals();
  genericClasses();
  quotedCode();
  colours();
  terminalControl();
  utf8Text();
  caseInsensitive();
  preludeShim();
  byteWriter();
  compactRegions();
  fixedPoints();
  distributive();
  comonads();
  biapplicatives();
  bifunctorDeriving();
  semigroupoids();
  reification();
  lineEditor();
  return 0;
}
