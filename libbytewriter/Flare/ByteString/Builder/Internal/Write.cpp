/*
 * Joins pokes and writes, guards their bounds, and turns a Write into a builder. mconcat folds
 * with +, which adds bounds through addBounds and chains pokes in list order; fromWrite then
 * checks the summed bound against the free room and runs the whole poke through runChecked.
 */
#include <Flare/ByteString/Builder/Internal/Write.hpp>

#include <Kern/Exception.hpp>

namespace Flare::ByteString::Builder::Internal::Write {

Poke mconcatPoke(const std::vector<Poke>& ps) {
  Poke acc;
  for (const Poke& p : ps) acc = acc + p;
  return acc;
}

// INT64_MAX + 1 raises here instead of wrapping to a negative bound, which would pass any room
// check.
std::int64_t addBounds(std::int64_t a, std::int64_t b) {
  std::int64_t s;
  if (__builtin_add_overflow(a, b, &s)) throw Kern::ErrorCall("Flare.ByteString.Builder.Internal.Write: bound overflow");
  return s;
}

Write mconcat(const std::vector<Write>& ws) {
  Write acc;
  for (const Write& w : ws) acc = acc + w;
  return acc;
}

void boundNotDataIndependent(const std::string& caller) {
  Kern::SrcLoc loc{"bytewriter", "Flare.ByteString.Builder.Internal.Write", "Flare/ByteString/Builder/Internal/Write",
                   121, 24, 121, 24};
  throw Kern::ErrorCall("getBound' called from " + caller + ": write bound is not data-independent.",
                        Kern::CallStack{Kern::CallSite{"error", loc}});
}

std::uint8_t* runChecked(const Write& w, std::uint8_t* p) {
  std::uint8_t* q = w.poke(p);
#ifdef FLARE_CHECK_POKES
  if (q < p || q - p > w.bound) throw Kern::ErrorCall("Flare.ByteString.Builder.Internal.Write: poke past its bound");
#endif
  return q;
}

Builder fromWrite(Write w) {
  return P::builder([w = std::move(w)](const BuildStep& k, BufferRange r) -> BuildSignal {
    struct Again {
      Write w;
      BuildStep k;
      BuildSignal operator()(BufferRange r) const {
        // Nothing is stored before this check, so handing back *this lets the same step run from
        // its start in the next buffer.
        if (w.bound > r.ope - r.op) return P::bufferFull(static_cast<std::size_t>(w.bound), r.op, *this);
        return k(BufferRange{runChecked(w, r.op), r.ope});
      }
    };
    return Again{w, k}(r);
  });
}

}  // namespace Flare::ByteString::Builder::Internal::Write
