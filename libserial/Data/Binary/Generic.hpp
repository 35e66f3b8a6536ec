// Encodings derived from a type's generic representation (Kern/Generic.hpp).
//
// A type with `Kern::Generic<T>` gets its encoding with
//
//   template <> struct Data::Binary::Binary<T> : Data::Binary::BinaryGeneric<T> {};
//
// A type of two or more constructors writes the constructor's code first,
// unsigned big-endian in 1, 2, 4 or 8 bytes (by the number of constructors:
// up to 256 take one byte, 257 two); then the constructor's fields in order,
// each in its own encoding. The constructors are numbered by halving the
// count at every choice, the left side taking floor(n/2), which numbers them
// in declaration order for the balanced nesting of Kern::Generic. A code not
// below the count fails with "Unknown encoding for constructor". A type
// without constructors (its representation V1) writes nothing and reads
// nothing; the value is then made by the type's `to`, which for a type
// described as empty raises ErrorCall, there being no value to give.
#pragma once

#include <cstdint>

#include <Data/Binary/Class.hpp>
#include <Kern/Generic.hpp>

namespace Data::Binary {
namespace detail {

namespace GR = Kern::GenericRep;

template <class R>
struct IsSum : std::false_type {};
template <class F, class G>
struct IsSum<GR::Sum<F, G>> : std::true_type {};
template <class F, class Meta>
struct IsSum<GR::M1<F, Meta>> : IsSum<F> {};

// The number of constructors under a node: a choice adds its sides, anything
// else is one constructor.
template <class R>
struct SumSize {
  static constexpr std::uint64_t value = 1;
};
template <class F, class G>
struct SumSize<GR::Sum<F, G>> {
  static constexpr std::uint64_t value = SumSize<F>::value + SumSize<G>::value;
};
template <class F, class Meta>
struct SumSize<GR::M1<F, Meta>> {
  static constexpr std::uint64_t value = IsSum<F>::value ? SumSize<F>::value : 1;
};

template <std::uint64_t N>
using CodeWord = std::conditional_t<
    (N - 1 <= 0xFF), std::uint8_t,
    std::conditional_t<(N - 1 <= 0xFFFF), std::uint16_t, std::conditional_t<(N - 1 <= 0xFFFFFFFFu), std::uint32_t, std::uint64_t>>>;

template <class R>
struct GBinary;

// No constructors: nothing to write, nothing to read. What the value is
// made of is left to the type's `to`, which for a type without values
// raises when asked for one.
template <>
struct GBinary<GR::V1> {
  static void write(BuildState&, const GR::V1&) {}
  static bool read(Cursor&, GR::V1&) { return true; }
};

template <>
struct GBinary<GR::U1> {
  static void write(BuildState&, const GR::U1&) {}
  static bool read(Cursor&, GR::U1&) { return true; }
};

template <class T>
struct GBinary<GR::K1<T>> {
  static void write(BuildState& b, const GR::K1<T>& x) { Binary<T>::write(b, x.unK1); }
  static bool read(Cursor& c, GR::K1<T>& out) {
    if (Binary<T>::read(c, out.unK1)) return true;
    return afterStop<T, GR::K1<T>>(c, [](Cursor&, T&& x, GR::K1<T>& o, bool) {
      o.unK1 = std::move(x);
      return true;
    });
  }
};

template <class F, class G>
struct GBinary<GR::Prod<F, G>> {
  using P = GR::Prod<F, G>;
  static void write(BuildState& b, const P& x) {
    GBinary<F>::write(b, x.left);
    GBinary<G>::write(b, x.right);
  }
  static bool read(Cursor& c, P& out) {
    if (!GBinary<F>::read(c, out.left))
      return afterStop<F, P>(c, [](Cursor& c2, F&& l, P& o, bool) {
        o.left = std::move(l);
        return readRight(c2, o);
      });
    return readRight(c, out);
  }
  static bool readRight(Cursor& c, P& out) {
    if (GBinary<G>::read(c, out.right)) return true;
    return afterStop<G, P>(c, [left = out.left](Cursor&, G&& r, P& o, bool) {
      o.left = left;
      o.right = std::move(r);
      return true;
    });
  }
};

// Below the top choice, with the code and the size of the node: a
// constructor writes the code in the width of the whole type, then its
// fields; reading has read the code already.
template <class R, class Code>
struct GSum {
  static void write(BuildState& b, const R& x, std::uint64_t code, std::uint64_t) {
    writeBE(b, static_cast<Code>(code));
    GBinary<R>::write(b, x);
  }
  static bool read(Cursor& c, R& out, std::uint64_t, std::uint64_t) { return GBinary<R>::read(c, out); }
};
template <class F, class Code, class Meta>
requires IsSum<F>::value struct GSum<GR::M1<F, Meta>, Code> {
  static void write(BuildState& b, const GR::M1<F, Meta>& x, std::uint64_t code, std::uint64_t size) {
    GSum<F, Code>::write(b, x.unM1, code, size);
  }
  static bool read(Cursor& c, GR::M1<F, Meta>& out, std::uint64_t code, std::uint64_t size) {
    if (GSum<F, Code>::read(c, out.unM1, code, size)) return true;
    return afterStop<F, GR::M1<F, Meta>>(c, [](Cursor&, F&& x, GR::M1<F, Meta>& o, bool) {
      o.unM1 = std::move(x);
      return true;
    });
  }
};
template <class F, class G, class Code>
struct GSum<GR::Sum<F, G>, Code> {
  using S = GR::Sum<F, G>;
  static void write(BuildState& b, const S& x, std::uint64_t code, std::uint64_t size) {
    const std::uint64_t sizeL = size >> 1;
    if (x.isL1())
      GSum<F, Code>::write(b, x.l1(), code, sizeL);
    else
      GSum<G, Code>::write(b, x.r1(), code + sizeL, size - sizeL);
  }
  static bool read(Cursor& c, S& out, std::uint64_t code, std::uint64_t size) {
    const std::uint64_t sizeL = size >> 1;
    if (code < sizeL) {
      F f = blank<F>();
      if (GSum<F, Code>::read(c, f, code, sizeL)) {
        out = S::L1(std::move(f));
        return true;
      }
      return afterStop<F, S>(c, [](Cursor&, F&& x, S& o, bool) {
        o = S::L1(std::move(x));
        return true;
      });
    }
    G g = blank<G>();
    if (GSum<G, Code>::read(c, g, code - sizeL, size - sizeL)) {
      out = S::R1(std::move(g));
      return true;
    }
    return afterStop<G, S>(c, [](Cursor&, G&& x, S& o, bool) {
      o = S::R1(std::move(x));
      return true;
    });
  }
};

template <class F, class G>
struct GBinary<GR::Sum<F, G>> {
  using S = GR::Sum<F, G>;
  static constexpr std::uint64_t n = SumSize<S>::value;
  using Code = CodeWord<n>;
  static void write(BuildState& b, const S& x) { GSum<S, Code>::write(b, x, 0, n); }
  static bool read(Cursor& c, S& out) {
    auto k = [](Cursor& c2, Code&& code, S& o, bool) {
      if (code >= n) return c2.fail("Unknown encoding for constructor");
      return GSum<S, Code>::read(c2, o, code, n);
    };
    Code code = 0;
    if (!readBE(c, code)) return afterStop<Code, S>(c, k);
    return k(c, std::move(code), out, false);
  }
};

template <class F, class Meta>
struct GBinary<GR::M1<F, Meta>> {
  static void write(BuildState& b, const GR::M1<F, Meta>& x) { GBinary<F>::write(b, x.unM1); }
  static bool read(Cursor& c, GR::M1<F, Meta>& out) {
    if (GBinary<F>::read(c, out.unM1)) return true;
    return afterStop<F, GR::M1<F, Meta>>(c, [](Cursor&, F&& x, GR::M1<F, Meta>& o, bool) {
      o.unM1 = std::move(x);
      return true;
    });
  }
};

}  // namespace detail

// The derived encoding; writing and reading a recursive type count its nesting.
template <class T>
struct BinaryGeneric {
  using Rep = typename Kern::Generic<T>::Rep;
  static void write(BuildState& b, const T& x) {
    const detail::WriteNesting level;
    detail::GBinary<Rep>::write(b, Kern::Generic<T>::from(x));
  }
  static bool read(Cursor& c, T& out) {
    return detail::nested(c, out, [](Cursor& c2, T& o) {
      Rep r = detail::blank<Rep>();
      if (detail::GBinary<Rep>::read(c2, r)) {
        o = Kern::Generic<T>::to(std::move(r));
        return true;
      }
      return detail::afterStop<Rep, T>(c2, [](Cursor&, Rep&& x, T& o2, bool) {
        o2 = Kern::Generic<T>::to(std::move(x));
        return true;
      });
    });
  }
};

}  // namespace Data::Binary
