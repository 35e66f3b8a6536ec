// The cold and multiprecision parts of both SplitMix generators: errors, text
// forms, readers, integer ranges and the process-wide generators.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix/Init.hpp>
#include <System/Random/SplitMix/Read.hpp>
#include <System/Random/SplitMix32.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>

#include <ostream>
#include <string>
#include <Kern/Once.hpp>

namespace System::Random {
namespace {

using Kern::Num::Integer;

[[noreturn, gnu::cold]] void raiseAt(const char* message, const char* module, const char* file, int line) {
  Kern::error(message,
              Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"seedgen", module, file, line, 28, line, 33}}});
}

// Uniform in [0, r], r >= 1, in digits of Bits bits, the most significant
// digit first, drawn by step.
template <unsigned Bits, class G, class Step>
std::pair<Integer, G> nextIntegerUpTo(const Integer& r, G g, Step step) {
  unsigned k = 0;
  Integer x = r;
  const Integer base = Kern::Num::integerShiftL(Integer(1), Bits);
  while (x >= base) {
    ++k;
    x = Kern::Num::integerShiftR(x, Bits);
  }
  const std::uint64_t t = Kern::Num::integerToWord64Raw(x);
  std::uint64_t lead;
  if constexpr (Bits == 64)
    lead = ~std::uint64_t(0) >> std::countl_zero(t);
  else
    lead = std::uint64_t(0xFFFFFFFFu >> std::countl_zero(static_cast<std::uint32_t>(t)));
  for (;;) {
    auto [w, g1] = step(g);
    g = g1;
    Integer acc = Kern::Num::integerFromWord64Raw(std::uint64_t(w) & lead);
    for (unsigned i = 0; i < k; ++i) {
      auto [d, g2] = step(g);
      g = g2;
      acc = Kern::Num::integerShiftL(acc, Bits) + Kern::Num::integerFromWord64Raw(d);
    }
    if (!(acc > r)) return {std::move(acc), g};
  }
}

template <unsigned Bits, class G, class Step>
std::pair<Integer, G> nextIntegerIn(const Integer& lo, const Integer& hi, G g, Step step) {
  switch (Kern::Num::integerCompare(lo, hi)) {
    case Kern::Ordering::EQ:
      return {lo, g};
    case Kern::Ordering::LT: {
      auto [x, g1] = nextIntegerUpTo<Bits>(hi - lo, g, step);
      return {x + lo, g1};
    }
    case Kern::Ordering::GT:
    default: {
      auto [x, g1] = nextIntegerUpTo<Bits>(lo - hi, g, step);
      return {x + hi, g1};
    }
  }
}

// The caller gets the second half of the split; the shared one keeps the first.
template <class G>
G splitShared(Shared<G>& ref) {
  return ref.modify([](G g) {
    auto [keep, give] = splitSMGen(g);
    return std::pair{give, keep};
  });
}

template <class G>
void showGen(int d, const G& g, Kern::String& out) {
  Kern::showParen(d >= 11, out, [&] {
    Kern::showString("SMGen ", out);
    Kern::showsPrec(0, std::uint64_t(g.seed), out);
    Kern::showSpace(out);
    Kern::showsPrec(0, std::uint64_t(g.gamma), out);
  });
}

// Both numbers read as machine words (keeping their low bits), then narrowed.
template <class G, class W>
Kern::ReadPrec<G> readGen() {
  return Kern::parens(Kern::readCon(
                          U"SMGen",
                          [](std::uint64_t s, std::uint64_t g) {
                            return G{W(s), W(g)};
                          },
                          Kern::readPrec<std::uint64_t>(), Kern::readPrec<std::uint64_t>()))
      .bind([](G g) { return (g.gamma & 1) != 0 ? Kern::purePrec(g) : Kern::pfailPrec<G>(); });
}

}  // namespace

namespace SplitMix {

void detail::bitmaskZero(const char* which) {
  raiseAt(which, "System.Random.SplitMix", "src/System/Random/SplitMix",
          std::string_view(which).find("64") != std::string_view::npos ? 308 : 294);
}

std::pair<Integer, SMGen> nextInteger(const Integer& lo, const Integer& hi, SMGen g) {
  return nextIntegerIn<64>(lo, hi, g, [](SMGen s) { return nextWord64(s); });
}

SMGen initSMGen() { return mkSMGen(splitmix_init()); }

Shared<SMGen>& theSMGen() {
  static Shared<SMGen> ref(initSMGen());
  [[maybe_unused]] static const int forkGuard = System::Random::detail::renewInChild<ref>();
  return ref;
}

SMGen newSMGen() { return splitShared(theSMGen()); }

namespace {
// Made as the library loads rather than at the first draw: a fork while
// another thread ran that first initialisation would leave the child waiting
// for good on the static's guard, which no fork handler can release.
[[maybe_unused]] const bool madeAtLoad = (static_cast<void>(theSMGen()), true);
}  // namespace

std::ostream& operator<<(std::ostream& os, const SMGen& g) { return Kern::showTo(os, g); }
std::istream& operator>>(std::istream& is, SMGen& g) { return Kern::readFrom(is, g); }

}  // namespace SplitMix

namespace SplitMix32 {

void detail::bitmaskZero(const char* which) {
  raiseAt(which, "System.Random.SplitMix32", "src/System/Random/SplitMix32",
          std::string_view(which).find("64") != std::string_view::npos ? 289 : 276);
}

std::pair<Integer, SMGen> nextInteger(const Integer& lo, const Integer& hi, SMGen g) {
  return nextIntegerIn<32>(lo, hi, g, [](SMGen s) { return nextWord32(s); });
}

SMGen initSMGen() {
  const std::uint64_t v = splitmix_init();
  return mkSMGen(static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32));
}

Shared<SMGen>& theSMGen() {
  static Shared<SMGen> ref(initSMGen());
  [[maybe_unused]] static const int forkGuard = System::Random::detail::renewInChild<ref>();
  return ref;
}

SMGen newSMGen() { return splitShared(theSMGen()); }

namespace {
// Made as the library loads rather than at the first draw: a fork while
// another thread ran that first initialisation would leave the child waiting
// for good on the static's guard, which no fork handler can release.
[[maybe_unused]] const bool madeAtLoad = (static_cast<void>(theSMGen()), true);
}  // namespace

std::ostream& operator<<(std::ostream& os, const SMGen& g) { return Kern::showTo(os, g); }
std::istream& operator>>(std::istream& is, SMGen& g) { return Kern::readFrom(is, g); }

}  // namespace SplitMix32

}  // namespace System::Random

namespace Kern {

void Show<System::Random::SplitMix::SMGen>::showsPrec(int d, const System::Random::SplitMix::SMGen& g, String& out) {
  System::Random::showGen(d, g, out);
}
void Show<System::Random::SplitMix32::SMGen>::showsPrec(int d, const System::Random::SplitMix32::SMGen& g,
                                                        String& out) {
  System::Random::showGen(d, g, out);
}

ReadPrec<System::Random::SplitMix::SMGen> Read<System::Random::SplitMix::SMGen>::readPrec() {
  static constinit Kern::Once<const ReadPrec<System::Random::SplitMix::SMGen>> p;
  return p.get([] { return System::Random::readGen<System::Random::SplitMix::SMGen, std::uint64_t>(); });
}
ReadPrec<System::Random::SplitMix32::SMGen> Read<System::Random::SplitMix32::SMGen>::readPrec() {
  static constinit Kern::Once<const ReadPrec<System::Random::SplitMix32::SMGen>> p;
  return p.get([] { return System::Random::readGen<System::Random::SplitMix32::SMGen, std::uint32_t>(); });
}

}  // namespace Kern
