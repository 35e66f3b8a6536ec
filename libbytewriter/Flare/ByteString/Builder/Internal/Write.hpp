// Writes: a store into a byte buffer with an upper bound on what it stores,
// so that a builder checks the room once and then runs the store unchecked.
//
// Bounds add with an overflow check (ErrorCall "Flare.ByteString.Builder.
// Internal.Write: bound overflow"). In debug and sanitizer builds fromWrite
// also checks the position each poke returns against its bound. A write made
// by hand with boundedWrite is trusted to keep its bound: it is the one door
// through which a wrong bound reaches a buffer unchecked in release builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/ByteString/Builder/Internal.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Semigroup.hpp>

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define FLARE_CHECK_POKES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLARE_CHECK_POKES 1
#endif
#endif

namespace Flare::ByteString::Builder::Internal::Write {

namespace P = ::Data::ByteString::Builder::Internal;
using P::BufferRange;
using P::BuildSignal;
using P::BuildStep;
using Builder = P::Builder;

class Poke {
 public:
  using Fn = std::function<std::uint8_t*(std::uint8_t*)>;
  Poke() = default;  // stores nothing
  explicit Poke(Fn f) : f_(std::move(f)) {}
  std::uint8_t* operator()(std::uint8_t* p) const { return f_ ? f_(p) : p; }
  // The two are held shared, so that a combined poke copies in constant time
  // and a doubling (stimes) or a long mconcat stays linear, not exponential
  // or quadratic.
  friend Poke operator+(const Poke& a, const Poke& b) {
    if (!a.f_) return b;
    if (!b.f_) return a;
    auto both = std::make_shared<const std::pair<Poke, Poke>>(a, b);
    return Poke([both](std::uint8_t* p) { return both->second(both->first(p)); });
  }

 private:
  Fn f_;
};
[[nodiscard]] inline const Poke& runPoke(const Poke& p) noexcept { return p; }
// The store action at p, then p + n.
template <class F>
[[nodiscard]] Poke pokeN(std::int64_t n, F store) {
  return Poke([n, store = std::move(store)](std::uint8_t* p) {
    store(p);
    return p + n;
  });
}
[[nodiscard]] Poke mconcatPoke(const std::vector<Poke>& ps);

// Raises the overflow error; the sum otherwise.
[[nodiscard]] std::int64_t addBounds(std::int64_t a, std::int64_t b);

struct Write {
  std::int64_t bound = 0;
  Poke poke;
  friend Write operator+(const Write& a, const Write& b) { return Write{addBounds(a.bound, b.bound), a.poke + b.poke}; }
};
[[nodiscard]] inline Write boundedWrite(std::int64_t bound, Poke p) { return Write{bound, std::move(p)}; }
[[nodiscard]] inline std::int64_t getBound(const Write& w) noexcept { return w.bound; }
[[nodiscard]] inline const Poke& getPoke(const Write& w) noexcept { return w.poke; }
[[nodiscard]] inline const Poke& runWrite(const Write& w) noexcept { return w.poke; }
template <class F>
[[nodiscard]] Write exactWrite(std::int64_t n, F store) {
  return Write{n, pokeN(n, std::move(store))};
}
[[nodiscard]] Write mconcat(const std::vector<Write>& ws);
[[nodiscard]] inline Write mempty() { return Write{}; }

// The placeholder's failure: "getBound' called from <caller>: write bound is
// not data-independent.", with its call-site record.
[[noreturn]] void boundNotDataIndependent(const std::string& caller);
// The bound of f applied to a value that must not be looked at (a Lazy<T>
// that raises the error above when forced). The writes whose bound is
// constant take a Lazy<T> for this: writeInt64be(v) gives 8 here, while
// writeInt64be(*v) forces the value and raises.
template <class T, class F>
[[nodiscard]] std::int64_t getBoundPrime(const std::string& caller, F&& f) {
  Kern::Lazy<T> placeholder = Kern::Lazy<T>::defer([caller]() -> T { boundNotDataIndependent(caller); });
  return std::forward<F>(f)(placeholder).bound;
}
// f of what the action gives, run when the poke runs; f's bound must not
// depend on the value (f takes the value as a Lazy<T>).
template <class T, class F, class A>
[[nodiscard]] Write writeLiftIO(F f, A action) {
  const std::int64_t b = getBoundPrime<T>("writeLiftIO", f);
  return Write{b, Poke([f = std::move(f), action = std::move(action)](std::uint8_t* p) {
                 return f(Kern::Lazy<T>::pure(action())).poke(p);
               })};
}

template <class Test, class FT, class FF, class T>
[[nodiscard]] Write writeIf(Test test, FT wt, FF wf, const T& x) {
  Write a = wt(x), b = wf(x);
  const std::int64_t bound = std::max(a.bound, b.bound);
  return Write{bound, Poke([test = std::move(test), a = std::move(a), b = std::move(b), x](std::uint8_t* p) {
                 return test(x) ? a.poke(p) : b.poke(p);
               })};
}
template <class T, class FT, class FF>
[[nodiscard]] Write writeEq(const T& c, FT weq, FF wne, const T& x) {
  return writeIf([c](const T& v) { return c == v; }, std::move(weq), std::move(wne), x);
}
template <class Ord, class FL, class FE, class FG, class T>
[[nodiscard]] Write writeOrdering(Ord ord, FL wl, FE we, FG wg, const T& x) {
  Write l = wl(x), e = we(x), g = wg(x);
  const std::int64_t bound = std::max({l.bound, e.bound, g.bound});
  return Write{bound, Poke([ord = std::move(ord), l = std::move(l), e = std::move(e), g = std::move(g), x](std::uint8_t* p) {
                 const Kern::Ordering o = ord(x);
                 return o == Kern::Ordering::LT ? l.poke(p) : o == Kern::Ordering::EQ ? e.poke(p) : g.poke(p);
               })};
}
// The less write when x < c, equal when x == c, greater when x > c.
template <class T, class FL, class FE, class FG>
[[nodiscard]] Write writeOrd(const T& c, FL wl, FE we, FG wg, const T& x) {
  return writeOrdering(
      [c](const T& v) { return v < c ? Kern::Ordering::LT : v == c ? Kern::Ordering::EQ : Kern::Ordering::GT; },
      std::move(wl), std::move(we), std::move(wg), x);
}

// Runs w's poke at p when bound bytes are free; checks, where pokes are
// checked, that it kept its bound.
std::uint8_t* runChecked(const Write& w, std::uint8_t* p);

[[nodiscard]] Builder fromWrite(Write w);
template <class F, class T>
[[nodiscard]] Builder fromWriteSingleton(F f, T x) {
  return P::builder([f = std::move(f), x = std::move(x)](const BuildStep& k, BufferRange r) {
    return fromWrite(f(x))(k)(r);
  });
}
// One room check per element, against its own bound.
template <class F, class T>
[[nodiscard]] Builder fromWriteList(F f, std::vector<T> xs) {
  auto held = std::make_shared<const std::vector<T>>(std::move(xs));
  return P::builder([f = std::move(f), held](const BuildStep& k, BufferRange r) -> BuildSignal {
    struct Loop {
      F f;
      std::shared_ptr<const std::vector<T>> xs;
      std::size_t i;
      BuildStep k;
      BuildSignal operator()(BufferRange r) const {
        std::uint8_t* op = r.op;
        for (std::size_t j = i; j < xs->size(); ++j) {
          Write w = f((*xs)[j]);
          if (w.bound > r.ope - op) return P::bufferFull(static_cast<std::size_t>(w.bound), op, Loop{f, xs, j, k});
          op = runChecked(w, op);
        }
        return k(BufferRange{op, r.ope});
      }
    };
    return Loop{f, held, 0, k}(r);
  });
}

template <class T>
  requires std::is_trivially_copyable_v<T>
[[nodiscard]] Write writeStorable(const T& x) {
  return exactWrite(sizeof(T), [x](std::uint8_t* p) { std::memcpy(p, &x, sizeof(T)); });
}
template <class T>
  requires std::is_trivially_copyable_v<T>
[[nodiscard]] Write writeStorable(Kern::Lazy<T> x) {
  return exactWrite(sizeof(T), [x = std::move(x)](std::uint8_t* p) { std::memcpy(p, &x.value(), sizeof(T)); });
}
template <class T>
[[nodiscard]] Builder fromStorable(const T& x) {
  return fromWrite(writeStorable(x));
}
template <class T>
[[nodiscard]] Builder fromStorables(std::vector<T> xs) {
  return fromWriteList([](const T& x) { return writeStorable(x); }, std::move(xs));
}

}  // namespace Flare::ByteString::Builder::Internal::Write

namespace Flare::ByteString::Builder::Internal::Write::detail {
template <class T>
struct PlusMonoid {
  static T mempty() { return {}; }
  static T mappend(const T& a, const T& b) { return a + b; }
};
}  // namespace Flare::ByteString::Builder::Internal::Write::detail

// Pokes and writes as kern's monoids (and so semigroups, with sconcat and
// stimes): + and the empty poke or write.
template <>
struct Kern::Monoid<Flare::ByteString::Builder::Internal::Write::Poke>
    : Flare::ByteString::Builder::Internal::Write::detail::PlusMonoid<
          Flare::ByteString::Builder::Internal::Write::Poke> {};
template <>
struct Kern::Monoid<Flare::ByteString::Builder::Internal::Write::Write>
    : Flare::ByteString::Builder::Internal::Write::detail::PlusMonoid<
          Flare::ByteString::Builder::Internal::Write::Write> {};
