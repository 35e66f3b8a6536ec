// Shared fixtures of the table tests: small key types that show how often
// and in which order hashing and equality are called, a vector kind whose
// growth can be made to fail, and accessors for the table's counters.
#pragma once

#include <Data/Vector/Rorariruzi.hpp>

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace tsupport {

using Int = std::int64_t;
namespace I = Data::Vector::Rorariruzi::Internal;
namespace U = Data::Vector::Unboxed::Mutable;
namespace B = Data::Vector::Mutable;
namespace St = Data::Vector::Storable::Mutable;
using Control::Monad::Primitive::IO;
using Data::Primitive::RealWorld;

using UTable = I::Dictionary<RealWorld, U::MVector, Int, U::MVector, Int>;

inline UTable newU(Int n = 1) { return I::initialize<U::MVector, Int, U::MVector, Int>(IO{}, n); }

struct Refs {
  Int count, freeList, freeCount;
  friend bool operator==(const Refs&, const Refs&) = default;
};
template <class D>
Refs refsOf(const D& t) {
  const Int* r = I::detail::ints(t.read().refs);
  return {r[0], r[1], r[2]};
}
template <class D>
Int capacity(const D& t) {
  return t.read().remSize.frmPrime;
}
template <class D>
std::vector<Int> intArray(const Data::Primitive::MutablePrimArray<typename D::state_type, Int>& a) {
  std::vector<Int> v(static_cast<std::size_t>(a.size()));
  for (Int i = 0; i < a.size(); ++i) v[static_cast<std::size_t>(i)] = I::readInt(a, i);
  return v;
}

// A key whose hash is fixed by the test: `id` decides equality, `h` is the
// raw hash, `tag` tells equal keys apart. Every call of == and of hash is logged.
struct Probe {
  Int id;
  Int h;
  Int tag = 0;  // not part of equality
};
struct ProbeLog {
  std::vector<std::pair<Int, Int>> eqs;  // (left id, right id)
  int hashes = 0;
  void clear() {
    eqs.clear();
    hashes = 0;
  }
};
inline ProbeLog& probeLog() {
  static ProbeLog log;
  return log;
}
inline bool operator==(const Probe& a, const Probe& b) {
  probeLog().eqs.emplace_back(a.id, b.id);
  return a.id == b.id;
}

// A key of few distinct hashes, so that chains are long.
struct Weak {
  Int v;
  friend bool operator==(const Weak&, const Weak&) = default;
};

// A vector kind like the unboxed one whose growth raises std::bad_alloc
// while failGrow() is set.
inline bool& failGrow() {
  static bool f = false;
  return f;
}
template <class S, class T>
class FailingMVector : public Data::Vector::Generic::Mutable::detail::FlatMVector<FailingMVector<S, T>, T,
                                                                                  Data::Vector::Unboxed::Vector<T>> {
  using Base =
      Data::Vector::Generic::Mutable::detail::FlatMVector<FailingMVector<S, T>, T, Data::Vector::Unboxed::Vector<T>>;

 public:
  using state_type = S;
  FailingMVector() : Base(Data::Vector::Generic::Mutable::detail::View<T>::fresh(0)) {}
  explicit FailingMVector(Data::Vector::Generic::Mutable::detail::View<T> v) noexcept : Base(std::move(v)) {}
  FailingMVector basicUnsafeGrow(Int by) const {
    if (failGrow()) throw std::bad_alloc();
    return Base::basicUnsafeGrow(by);
  }
};

}  // namespace tsupport

template <>
struct Kern::Hashable<tsupport::Probe> {
  static std::int64_t hash(const tsupport::Probe& p) {
    ++tsupport::probeLog().hashes;
    return p.h;
  }
  static std::int64_t hashWithSalt(std::int64_t s, const tsupport::Probe& p) { return s ^ hash(p); }
};
template <>
struct Kern::Hashable<tsupport::Weak> {
  static std::int64_t hash(const tsupport::Weak& w) { return w.v % 7; }
  static std::int64_t hashWithSalt(std::int64_t s, const tsupport::Weak& w) { return s ^ hash(w); }
};
template <>
struct Data::Vector::Rorariruzi::Internal::DeleteEntry<tsupport::FailingMVector> {
  template <class X>
  static void deleteEntry(const X&, Int) noexcept {}
};
