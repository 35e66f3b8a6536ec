// A mutable hash table in caller-owned memory: chained through slot
// indices, bucket counts from a fixed prime table, the bucket of a hash code
// found by a division-free remainder, freed slots reused through a free list.
//
// Layout: four Int arrays (hash codes, chain links, bucket heads, the three
// counters) and a key and a value vector of the caller's chosen kinds
// (boxed, unboxed, storable: template policies, so an unboxed table never
// boxes or calls through a pointer). The handle is a shared mutable
// variable holding the current record; only growth replaces the record.
//
// Keys and values are stored as passed: a Kern::Lazy stays unforced unless
// an operation is said to evaluate it (Kern::whnf). Hashing is
// Kern::Hashable<K>, equality is ==, always with the stored key on the left.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/PrimArray/Utils.hpp>
#include <Data/Vector/Generic/Mutable.hpp>
#include <Data/Vector/Mutable.hpp>
#include <Data/Vector/Rorariruzi/Internal/Mask.hpp>
#include <Data/Vector/Storable/Mutable.hpp>
#include <Data/Vector/Unboxed/Mutable.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>
#include <Kern/Once.hpp>

namespace Data::Vector::Rorariruzi::Internal {

using Int = std::int64_t;
using ::Data::Primitive::MutablePrimArray;
using ::Data::Primitive::PrimArray;
using Mask::mask;

inline constexpr Int getCount = 0;
inline constexpr Int getFreeList = 1;
inline constexpr Int getFreeCount = 2;

// ---- capacity primes and the fast remainder ---------------------------------

struct FastRem {
  Int frmPrime;
  Int _frmMulHi;
  Int _frmShift;
};

// x /= y walks the fields itself; the result is always !(x == y).
inline bool operator==(const FastRem& x, const FastRem& y) noexcept {
  return x.frmPrime == y.frmPrime && x._frmMulHi == y._frmMulHi && x._frmShift == y._frmShift;
}
inline bool operator!=(const FastRem& x, const FastRem& y) noexcept {
  return x.frmPrime != y.frmPrime || x._frmMulHi != y._frmMulHi || x._frmShift != y._frmShift;
}
[[nodiscard]] inline Kern::Ordering compare(const FastRem& x, const FastRem& y) noexcept {
  if (x.frmPrime != y.frmPrime) return x.frmPrime < y.frmPrime ? Kern::Ordering::LT : Kern::Ordering::GT;
  if (x._frmMulHi != y._frmMulHi) return x._frmMulHi < y._frmMulHi ? Kern::Ordering::LT : Kern::Ordering::GT;
  if (x._frmShift != y._frmShift) return x._frmShift < y._frmShift ? Kern::Ordering::LT : Kern::Ordering::GT;
  return Kern::Ordering::EQ;
}
inline bool operator<(const FastRem& x, const FastRem& y) noexcept { return compare(x, y) == Kern::Ordering::LT; }
inline bool operator<=(const FastRem& x, const FastRem& y) noexcept { return compare(x, y) != Kern::Ordering::GT; }
inline bool operator>(const FastRem& x, const FastRem& y) noexcept { return y < x; }
inline bool operator>=(const FastRem& x, const FastRem& y) noexcept { return compare(x, y) != Kern::Ordering::LT; }
// Equal records: max gives its second argument, min its first.
[[nodiscard]] inline const FastRem& max(const FastRem& x, const FastRem& y) noexcept { return y < x ? x : y; }
[[nodiscard]] inline const FastRem& min(const FastRem& x, const FastRem& y) noexcept { return y < x ? y : x; }

inline constexpr int kPrimeRows = 219;

// The table of capacities as three parallel columns, in row order.
struct PrimesWithFastRem {
  Int primes[kPrimeRows];
  Int mulHi[kPrimeRows];
  Int shift[kPrimeRows];
};

// Built once, on first use.
[[nodiscard]] const PrimesWithFastRem& primesWithFastRem() noexcept;

// The row of the first prime >= n (a linear scan from row 0); a request
// above the largest prime raises the empty-optional failure.
[[nodiscard]] FastRem getFastRem(Int n);

namespace detail {
// The capacity of a new table for n entries: getFastRem's row, except that a
// request beyond the last tabled prime raises the arithmetic overflow
// exception, as the requests whose byte counts overflow do.
FastRem creationFastRem(Int n);
}  // namespace detail

// n mod frmPrime for 0 <= n < 2^63: multiply-high, shift, multiply, subtract.
[[nodiscard]] inline Int fastRem(Int n, const FastRem& r) noexcept {
  const std::uint64_t hi = static_cast<std::uint64_t>(
      (static_cast<Kern::Word128>(static_cast<std::uint64_t>(n)) * static_cast<std::uint64_t>(r._frmMulHi)) >> 64);
  const Int q = static_cast<Int>(hi) >> (r._frmShift & 63);
  return static_cast<Int>(static_cast<std::uint64_t>(n) -
                          static_cast<std::uint64_t>(r.frmPrime) * static_cast<std::uint64_t>(q));
}

// ---- failures ---------------------------------------------------------------

namespace detail {
[[noreturn]] void raiseKeyNotFound();
[[noreturn]] void raiseAlteredDuringAction();
[[noreturn]] void raiseChangedDuringUpsert();
// The failure that the boxed placeholder of a freed slot raises.
const std::exception_ptr& deletedPlaceholder();
}  // namespace detail

[[noreturn]] void resizeKeysLengthError(Int x);
[[noreturn]] void resizeValuesLengthError(Int x);

// ---- records and handle -----------------------------------------------------

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
struct Dictionary_ {
  using KeyVector = KV<S, K>;
  using ValueVector = VV<S, V>;
  using key_type = K;
  using mapped_type = V;

  MutablePrimArray<S, Int> hashCode;
  MutablePrimArray<S, Int> next;
  MutablePrimArray<S, Int> buckets;
  MutablePrimArray<S, Int> refs;
  KeyVector key;
  ValueVector value;
  FastRem remSize;
};

namespace detail {
template <class D>
class EntryIterator;
}  // namespace detail

// The handle: one shared variable holding the current record. Copies of a
// handle are the same table.
//
// begin()/end() walk the live entries as (key, value) pairs in ascending slot
// order, the order of toList. Any insertion or deletion invalidates every
// iterator of the table.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
class Dictionary {
 public:
  using Record = Dictionary_<S, KV, K, VV, V>;
  using state_type = S;
  using key_type = K;
  using mapped_type = V;

  struct Var : Kern::RefCounted {
    explicit Var(Record r) : rec(std::move(r)) {}
    Record rec;
  };

  [[nodiscard]] static Dictionary DRef(Record r) { return Dictionary(Kern::makeRef<Var>(std::move(r))); }
  explicit Dictionary(Kern::Ref<Var> v) noexcept : var_(std::move(v)) {}

  [[nodiscard]] const Kern::Ref<Var>& getDRef() const noexcept { return var_; }
  // A moved-from handle holds no variable: it reads as an empty table, made
  // on its first use, which is its own from then on.
  [[nodiscard]] const Record& read() const {
    if (!var_) [[unlikely]]
      revive();
    return var_->rec;
  }
  void write(Record r) const {
    if (!var_) [[unlikely]]
      var_ = Kern::makeRef<Var>(std::move(r));
    else
      var_->rec = std::move(r);
  }

  // Identity: the same variable.
  friend bool operator==(const Dictionary& a, const Dictionary& b) noexcept { return a.var_ == b.var_; }

  [[nodiscard]] detail::EntryIterator<Dictionary> begin() const;
  [[nodiscard]] detail::EntryIterator<Dictionary> end() const;

  // Member access, as standard containers have it. Lookups take a view of
  // a string key (Kern::KeyArg) and build no key. find points at the stored
  // value (null when absent) until the next insertion or deletion; insert
  // replaces the value of an equal key (the table's insert), erase returns
  // how many entries it removed (0 or 1).
  using key_arg = Kern::KeyArg<K>;
  [[nodiscard]] std::size_t size() const noexcept;
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] const V* find(key_arg k) const;
  [[nodiscard]] bool contains(key_arg k) const { return find(k) != nullptr; }
  // An absent key raises "KeyNotFoundException!", as the table's at does.
  [[nodiscard]] const V& at(key_arg k) const;
  void insert(K k, V v) const;
  std::size_t erase(const K& k) const;

 private:
  void revive() const;
  mutable Kern::Ref<Var> var_;
};

namespace detail {
struct FrozenState {};
}  // namespace detail

template <template <class, class> class KV, class K, template <class, class> class VV, class V>
struct FrozenDictionary {
  using KeyFrozen = typename KV<detail::FrozenState, K>::Frozen;
  using ValueFrozen = typename VV<detail::FrozenState, V>::Frozen;

  PrimArray<Int> fhashCode;
  PrimArray<Int> fnext;
  PrimArray<Int> fbuckets;
  Int count;
  Int freeList;
  Int freeCount;
  KeyFrozen fkey;
  ValueFrozen fvalue;
  FastRem fremSize;

  // The text form, on a stream.
  // clang-format off
  friend std::ostream& operator<<(std::ostream& os, const FrozenDictionary& x)
      requires Kern::Showable<FrozenDictionary> {
    return Kern::showTo(os, x);
  }
  // clang-format on
};

// ---- element operators ------------------------------------------------------
// (!) readInt, (<~) writeInt, (!.) indexInt, (!~) readVec, (<~~) writeVec,
// (!.~) indexVec. None checks its index.

template <class S>
[[nodiscard]] inline Int readInt(const MutablePrimArray<S, Int>& a, Int i) noexcept {
  return static_cast<const Int*>(a.data())[i];
}
template <class S>
inline void writeInt(const MutablePrimArray<S, Int>& a, Int i, Int x) noexcept {
  static_cast<Int*>(a.data())[i] = x;
}
[[nodiscard]] inline Int indexInt(const PrimArray<Int>& a, Int i) noexcept {
  return static_cast<const Int*>(a.data())[i];
}
template <class MV>
inline decltype(auto) readVec(const MV& v, Int i) {
  return v.basicUnsafeRead(i);
}
template <class MV, class T>
inline void writeVec(const MV& v, Int i, T&& x) {
  v.basicUnsafeWrite(i, std::forward<T>(x));
}
template <class IV>
inline decltype(auto) indexVec(const IV& v, Int i) {
  return v.basicUnsafeIndexM(i);
}
// A hint that element i of v is about to be read, for the kinds that take one.
template <class MV>
inline void prefetchVec(const MV& v, Int i) noexcept {
  if constexpr (requires { v.basicUnsafePrefetch(i); }) v.basicUnsafePrefetch(i);
}

// ---- clearing a freed slot --------------------------------------------------

template <template <class, class> class MV>
struct DeleteEntry;

// Boxed: drop the old key or value by writing the shared placeholder, which
// raises "Prelude.undefined" when demanded.
template <>
struct DeleteEntry<::Data::Vector::Mutable::MVector> {
  template <class S, class T>
  static void deleteEntry(const ::Data::Vector::Mutable::MVector<S, T>& v, Int i) {
    if constexpr (Kern::IsLazy<T>::value) {
      static constinit Kern::Once<const T> placeholderOnce;
      const T& placeholder = placeholderOnce.get([] { return T::failing(detail::deletedPlaceholder()); });
      v.basicUnsafeWrite(i, placeholder);
    } else {
      v.basicUnsafeWriteBottom(i, detail::deletedPlaceholder());
    }
  }
};

// Plain bytes keep nothing alive: nothing to clear.
template <>
struct DeleteEntry<::Data::Vector::Unboxed::Mutable::MVector> {
  template <class X>
  static void deleteEntry(const X&, Int) noexcept {}
};
template <>
struct DeleteEntry<::Data::Vector::Storable::Mutable::MVector> {
  template <class X>
  static void deleteEntry(const X&, Int) noexcept {}
};

namespace detail {

template <class S>
[[nodiscard]] inline Int* ints(const MutablePrimArray<S, Int>& a) noexcept {
  return static_cast<Int*>(a.data());
}

template <class K>
[[nodiscard]] inline Int hashCodeOf(const K& k) {
  return Kern::hash(k) & mask;
}

template <class S>
struct StateContext {
  using state_type = S;
};

}  // namespace detail

// ---- creation and copying ---------------------------------------------------

namespace detail {

// initialize for the state type S.
template <template <class, class> class KV, class K, template <class, class> class VV, class V, class S>
Dictionary<S, KV, K, VV, V> initializeIn(Int n) {
  const FastRem fr = creationFastRem(n);
  const Int p = fr.frmPrime;
  detail::StateContext<S> m;
  auto hc = ::Data::Primitive::PrimArrayUtils::replicate<Int>(m, p, 0);
  auto nx = ::Data::Primitive::PrimArrayUtils::replicate<Int>(m, p, 0);
  auto kv = KV<S, K>::basicUnsafeNew(p);
  kv.basicInitialize();
  auto vv = VV<S, V>::basicUnsafeNew(p);
  vv.basicInitialize();
  auto bk = ::Data::Primitive::PrimArrayUtils::replicate<Int>(m, p, -1);
  auto refs = ::Data::Primitive::PrimArrayUtils::replicate<Int>(m, 3, 0);
  writeInt(refs, getFreeList, -1);
  return Dictionary<S, KV, K, VV, V>::DRef(
      {std::move(hc), std::move(nx), std::move(bk), std::move(refs), std::move(kv), std::move(vv), fr});
}

}  // namespace detail

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
void Dictionary<S, KV, K, VV, V>::revive() const {
  var_ = detail::initializeIn<KV, K, VV, V, S>(0).var_;
}

// A new empty table for n entries: capacity the first tabled prime >= n.
template <template <class, class> class KV, class K, template <class, class> class VV, class V,
          Control::Monad::Primitive::PrimMonad M>
[[nodiscard]] Dictionary<Control::Monad::Primitive::StateOf<M>, KV, K, VV, V> initialize(const M&, Int n) {
  return detail::initializeIn<KV, K, VV, V, Control::Monad::Primitive::StateOf<M>>(n);
}

// An independent copy of the whole capacity.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
[[nodiscard]] Dictionary<S, KV, K, VV, V> clone(const Dictionary<S, KV, K, VV, V>& h) {
  const auto& d = h.read();
  auto hc = ::Data::Primitive::PrimArrayUtils::clone(d.hashCode);
  auto nx = ::Data::Primitive::PrimArrayUtils::clone(d.next);
  auto kv = KV<S, K>::basicUnsafeNew(d.key.basicLength());
  KV<S, K>::basicUnsafeCopy(kv, d.key);
  auto vv = VV<S, V>::basicUnsafeNew(d.value.basicLength());
  VV<S, V>::basicUnsafeCopy(vv, d.value);
  auto bk = ::Data::Primitive::PrimArrayUtils::clone(d.buckets);
  auto refs = ::Data::Primitive::PrimArrayUtils::clone(d.refs);
  return Dictionary<S, KV, K, VV, V>::DRef(
      {std::move(hc), std::move(nx), std::move(bk), std::move(refs), std::move(kv), std::move(vv), d.remSize});
}

// ---- lookup -----------------------------------------------------------------

namespace detail {

// Keys whose == is the built-in comparison of the same bits that are
// hashed: for them equal keys always have equal stored codes, so comparing
// the key alone gives the same slot without touching the hash codes.
template <class K>
inline constexpr bool kPlainKey = std::is_integral_v<K> || std::is_enum_v<K>;

// The first slot from i on along its chain that holds k, -1 when none.
// The first two slots are stepped through without a branch on whether
// they exist, so that a lookup waiting for memory mispredicts less and does
// not stall the ones after it; slot 0 (every table has one) stands in for a
// missing slot and is masked out. Keys are compared only at live slots
// whose stored code equals h (plain keys: the key alone), in chain order.
template <class R, class K>
[[nodiscard]] inline Int findFrom(const R& d, Int i, Int h, const K& k) {
  const Int* hc = ints(d.hashCode);
  const Int* nx = ints(d.next);
  constexpr bool plain = kPlainKey<typename R::key_type> && std::is_same_v<K, typename R::key_type>;
  // A first test that is cheap and exact for plain keys.
  auto candidate = [&](Int j) {
    if constexpr (plain)
      return readVec(d.key, j) == k;
    else
      return hc[j] == h;
  };
  auto confirm = [&](Int j) {
    if constexpr (plain)
      return true;
    else
      return bool(readVec(d.key, j) == k);
  };
  const Int j0 = i < 0 ? 0 : i;
  // The key at the head is wanted as soon as its code matches: fetch both
  // together rather than one after the other.
  if constexpr (!plain) prefetchVec(d.key, j0);
  if (((i >= 0) & candidate(j0)) && confirm(j0)) return i;
  const Int i1 = i >= 0 ? nx[j0] : -1;
  const Int j1 = i1 < 0 ? 0 : i1;
  if (((i1 >= 0) & candidate(j1)) && confirm(j1)) return i1;
  i = i1 >= 0 ? nx[j1] : -1;
  for (; i >= 0; i = nx[i])
    if (candidate(i) && confirm(i)) return i;
  return -1;
}

template <class R, class K>
inline Int walkChain(const R& d, Int h, const K& k) {
  return findFrom(d, ints(d.buckets)[fastRem(h, d.remSize)], h, k);
}

}  // namespace detail

// The slot of k in the record, -1 when absent.
template <class R>
Int findEntry_(const R& d, const typename R::key_type& k) {
  return detail::walkChain(d, detail::hashCodeOf(k), k);
}

template <class D>
[[nodiscard]] Int findEntry(const D& t, const typename D::key_type& k) {
  return findEntry_(t.read(), k);
}

template <class D>
[[nodiscard]] std::optional<Int> lookupIndex(const D& t, const typename D::key_type& k) {
  const Int i = findEntry(t, k);
  if (i < 0) return std::nullopt;
  return i;
}

template <class D>
[[nodiscard]] bool member(const D& t, const typename D::key_type& k) {
  return findEntry(t, k) >= 0;
}

// at': the value, or none.
template <class D>
[[nodiscard]] std::optional<typename D::mapped_type> atPrime(const D& t, const typename D::key_type& k) {
  const auto& d = t.read();
  const Int i = findEntry_(d, k);
  if (i < 0) return std::nullopt;
  return std::optional<typename D::mapped_type>(readVec(d.value, i));
}

template <class D>
[[nodiscard]] std::optional<typename D::mapped_type> lookup(const D& t, const typename D::key_type& k) {
  return atPrime(t, k);
}

// The value; an absent key raises "KeyNotFoundException!".
template <class D>
[[nodiscard]] typename D::mapped_type at(const D& t, const typename D::key_type& k) {
  const auto& d = t.read();
  const Int i = findEntry_(d, k);
  if (i < 0) detail::raiseKeyNotFound();
  return readVec(d.value, i);
}

// lookup'
template <class D>
[[nodiscard]] typename D::mapped_type lookupPrime(const D& t, const typename D::key_type& k) {
  return at(t, k);
}

template <class D>
[[nodiscard]] typename D::mapped_type findWithDefault(const D& t, const typename D::mapped_type& def,
                                                      const typename D::key_type& k) {
  const auto& d = t.read();
  const Int i = findEntry_(d, k);
  if (i < 0) return def;
  return readVec(d.value, i);
}

namespace detail {
// Where element i of v is stored: flat kinds hold it in place, the boxed
// kind hands out the stored object.
template <class MV>
[[nodiscard]] const typename MV::value_type* addressOf(const MV& v, Int i) {
  if constexpr (requires { v.data(); })
    return v.data() + i;
  else
    return &v.basicUnsafeRead(i);
}
}  // namespace detail

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
const V* Dictionary<S, KV, K, VV, V>::find(key_arg k) const {
  const auto& d = read();
  const Int i = detail::walkChain(d, detail::hashCodeOf(k), k);
  return i < 0 ? nullptr : detail::addressOf(d.value, i);
}
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
const V& Dictionary<S, KV, K, VV, V>::at(key_arg k) const {
  if (const V* v = find(k)) return *v;
  detail::raiseKeyNotFound();
}

// found(table, slot) when present, orElse(table) when absent.
template <class D, class Found, class Else>
decltype(auto) atWithOrElse(const D& t, const typename D::key_type& k, Found&& found, Else&& orElse) {
  const Int i = findEntry(t, k);
  if (i < 0) return std::invoke(std::forward<Else>(orElse), t);
  return std::invoke(std::forward<Found>(found), t, i);
}

// The chain walk over a frozen table.
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
[[nodiscard]] Int findElem(const FrozenDictionary<KV, K, VV, V>& f, const std::type_identity_t<K>& k) {
  const Int h = detail::hashCodeOf(k);
  Int i = indexInt(f.fbuckets, fastRem(h, f.fremSize));
  while (i >= 0) {
    if (indexInt(f.fhashCode, i) == h && indexVec(f.fkey, i) == k) return i;
    i = indexInt(f.fnext, i);
  }
  return -1;
}

// ---- deletion ---------------------------------------------------------------

namespace detail {
// The walk of deleteWithIndex; true when it removed an entry.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
bool removeFrom(Int b, Int h, const Dictionary_<S, KV, K, VV, V>& d, const std::type_identity_t<K>& k, Int prev,
                Int i) {
  Int* hc = detail::ints(d.hashCode);
  Int* nx = detail::ints(d.next);
  // Plain keys: the key first, the stored code only where it matches (the
  // comparison has no effects, so the order is not seen). Other keys are
  // read only where the stored code matches.
  constexpr bool plain = detail::kPlainKey<K>;
  if constexpr (!plain)
    if (i >= 0) prefetchVec(d.key, i);
  while (i >= 0) {
    bool found;
    if constexpr (plain)
      found = readVec(d.key, i) == k && hc[i] == h;
    else
      found = hc[i] == h && readVec(d.key, i) == k;
    if (found) {
      const Int n = nx[i];
      if (prev < 0)
        detail::ints(d.buckets)[b] = n;
      else
        nx[prev] = n;
      hc[i] = -1;
      Int* refs = detail::ints(d.refs);
      nx[i] = refs[getFreeList];
      DeleteEntry<KV>::deleteEntry(d.key, i);
      DeleteEntry<VV>::deleteEntry(d.value, i);
      refs[getFreeList] = i;
      refs[getFreeCount] = refs[getFreeCount] + 1;
      return true;
    }
    prev = i;
    i = nx[i];
  }
  return false;
}
}  // namespace detail

// The deletion walk from slot i (prev the slot before it, -1 at the head of
// bucket b); removes the entry of k when it meets it.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
void deleteWithIndex(Int b, Int h, const Dictionary_<S, KV, K, VV, V>& d, const std::type_identity_t<K>& k, Int prev,
                     Int i) {
  detail::removeFrom(b, h, d, k, prev, i);
}

// delete: removes k if present.
template <class D>
void delete_(const D& t, const typename D::key_type& k) {
  const auto& d = t.read();
  const Int h = detail::hashCodeOf(k);
  const Int b = fastRem(h, d.remSize);
  deleteWithIndex(b, h, d, k, -1, detail::ints(d.buckets)[b]);
}

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
std::size_t Dictionary<S, KV, K, VV, V>::erase(const K& k) const {
  const auto& d = read();
  const Int h = detail::hashCodeOf(k);
  const Int b = fastRem(h, d.remSize);
  return detail::removeFrom(b, h, d, k, -1, detail::ints(d.buckets)[b]) ? 1 : 0;
}

// ---- growth -----------------------------------------------------------------

// Writes the entry at slot i and puts it at the head of bucket b. The key
// and value go first, so that a failing copy leaves the arrays untouched.
template <class R, class KA, class VA>
void addRaw(Int i, Int b, Int h, KA&& k, VA&& v, const R& d) {
  writeVec(d.key, i, std::forward<KA>(k));
  writeVec(d.value, i, std::forward<VA>(v));
  Int* bk = detail::ints(d.buckets);
  detail::ints(d.hashCode)[i] = h;
  detail::ints(d.next)[i] = bk[b];
  bk[b] = i;
}

// add evaluates the key, then the value, before anything is written.
template <class R, class KA, class VA>
void add(Int i, Int b, Int h, KA&& k, VA&& v, const R& d) {
  Kern::whnf(k);
  Kern::whnf(v);
  addRaw(i, b, h, std::forward<KA>(k), std::forward<VA>(v), d);
}

// The grown record for a full table of n slots, with the new entry in slot
// n. Nothing of d is changed; a failure leaves d as it was.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V, class KA,
          class VA>
Dictionary_<S, KV, K, VV, V> resize(const Dictionary_<S, KV, K, VV, V>& d, Int n, Int h, KA&& k, VA&& v) {
  const FastRem fr = getFastRem(static_cast<Int>(static_cast<std::uint64_t>(n) * 2));
  const Int p = fr.frmPrime;
  const Int delta = p - n;
  if (delta < 0) resizeKeysLengthError(delta);
  detail::StateContext<S> m;
  auto bk = ::Data::Primitive::PrimArrayUtils::replicate<Int>(m, p, -1);
  // Grown parts are zeroed: the frozen form shows and compares every slot.
  const Int hcLen = d.hashCode.size(), nxLen = d.next.size();
  auto hc = ::Data::Primitive::PrimArrayUtils::growNoZ(d.hashCode, delta);
  setPrimArray(hc, hcLen, delta, Int{0});
  auto nx = ::Data::Primitive::PrimArrayUtils::growNoZ(d.next, delta);
  setPrimArray(nx, nxLen, delta, Int{0});
  const Int kLen = d.key.basicLength(), vLen = d.value.basicLength();
  auto kv = d.key.basicUnsafeGrow(delta);
  kv.basicUnsafeSlice(kLen, delta).basicInitialize();
  // A boxed grow may have moved the elements out; put them back on failure.
  auto restoreKeys = [&] { KV<S, K>::basicUnsafeMove(d.key, kv.basicUnsafeSlice(0, kLen)); };
  VV<S, V> vv;
  try {
    vv = d.value.basicUnsafeGrow(delta);
  } catch (...) {
    restoreKeys();
    throw;
  }
  vv.basicUnsafeSlice(vLen, delta).basicInitialize();
  try {
    writeVec(kv, n, std::forward<KA>(k));
    writeVec(vv, n, std::forward<VA>(v));
  } catch (...) {
    restoreKeys();
    VV<S, V>::basicUnsafeMove(d.value, vv.basicUnsafeSlice(0, vLen));
    throw;
  }
  Int* hcp = detail::ints(hc);
  Int* nxp = detail::ints(nx);
  Int* bkp = detail::ints(bk);
  for (Int i = 0; i < n; ++i) {
    const Int c = hcp[i];
    if (c < 0) continue;
    const Int nb = fastRem(c, fr);
    nxp[i] = bkp[nb];
    bkp[nb] = i;
  }
  hcp[n] = h;
  const Int nb = fastRem(h, fr);
  nxp[n] = bkp[nb];
  bkp[nb] = n;
  return {std::move(hc), std::move(nx), std::move(bk), d.refs, std::move(kv), std::move(vv), fr};
}

namespace detail {

// Takes a slot for a new entry (free list first, else the next never-used
// slot, growing a full table). The count is raised only once the slot is
// certain, so a failed growth leaves no counted slot without an entry.
template <class D, class KA, class VA>
void addOrResizeRaw(Int b, Int h, KA&& k, VA&& v, const D& t, const typename D::Record& d) {
  Int* refs = ints(d.refs);
  const Int fc = refs[getFreeCount];
  if (fc > 0) {
    const Int i = refs[getFreeList];
    const Int after = ints(d.next)[i];
    addRaw(i, b, h, std::forward<KA>(k), std::forward<VA>(v), d);
    refs[getFreeList] = after;
    refs[getFreeCount] = fc - 1;
    return;
  }
  const Int c = refs[getCount];
  if (c == d.next.size()) {
    auto d2 = resize(d, c, h, std::forward<KA>(k), std::forward<VA>(v));
    refs[getCount] = c + 1;
    t.write(std::move(d2));
  } else {
    addRaw(c, b, h, std::forward<KA>(k), std::forward<VA>(v), d);
    refs[getCount] = c + 1;
  }
}

// The store walk from slot i: an equal key gets its value replaced,
// otherwise a new entry is added (key and value evaluated first when
// evaluate is set).
template <bool evaluate, class D, class KA, class VA>
void storeWalk(Int b, Int h, KA&& k, VA&& v, const D& t, const typename D::Record& d, Int i) {
  const Int j = findFrom(d, i, h, k);
  if (j >= 0) {
    writeVec(d.value, j, std::forward<VA>(v));
    return;
  }
  if constexpr (evaluate) {
    Kern::whnf(k);
    Kern::whnf(v);
  }
  addOrResizeRaw(b, h, std::forward<KA>(k), std::forward<VA>(v), t, d);
}

// insert with the hash code already known (masked).
template <class D, class KA, class VA>
void insertHashed(const D& t, Int h, KA&& k, VA&& v) {
  const auto& d = t.read();
  const Int b = fastRem(h, d.remSize);
  storeWalk<false>(b, h, std::forward<KA>(k), std::forward<VA>(v), t, d, ints(d.buckets)[b]);
}

}  // namespace detail

// Adds an entry in bucket b with hash code h: key and value evaluated first.
template <class D>
void addOrResize(Int b, Int h, typename D::key_type k, typename D::mapped_type v, const D& t,
                 const typename D::Record& d) {
  Kern::whnf(k);
  Kern::whnf(v);
  detail::addOrResizeRaw(b, h, std::move(k), std::move(v), t, d);
}

// ---- insertion --------------------------------------------------------------

// Stores v under k: replaces the value of an equal key, else adds an entry.
// Key and value are stored as passed.
template <class D>
void insert(const D& t, typename D::key_type k, typename D::mapped_type v) {
  const Int h = detail::hashCodeOf(k);
  detail::insertHashed(t, h, std::move(k), std::move(v));
}

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
void Dictionary<S, KV, K, VV, V>::insert(K k, V v) const {
  Internal::insert(*this, std::move(k), std::move(v));
}

// The store walk from start slot i in record d of handle t; a new entry is
// evaluated (key, then value) before it is added.
template <class D>
void insertWithIndex(Int b, Int h, typename D::key_type k, typename D::mapped_type v, const D& t,
                     const typename D::Record& d, Int i) {
  detail::storeWalk<true>(b, h, std::move(k), std::move(v), t, d, i);
}

// ---- freezing and thawing ---------------------------------------------------

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
[[nodiscard]] FrozenDictionary<KV, K, VV, V> unsafeFreeze(const Dictionary<S, KV, K, VV, V>& t) {
  const auto& d = t.read();
  const Int* refs = detail::ints(d.refs);
  return {::Data::Primitive::PrimArrayUtils::unsafeFreeze(d.hashCode),
          ::Data::Primitive::PrimArrayUtils::unsafeFreeze(d.next),
          ::Data::Primitive::PrimArrayUtils::unsafeFreeze(d.buckets),
          refs[getCount],
          refs[getFreeList],
          refs[getFreeCount],
          d.key.basicUnsafeFreeze(),
          d.value.basicUnsafeFreeze(),
          d.remSize};
}

template <Control::Monad::Primitive::PrimMonad M, template <class, class> class KV, class K,
          template <class, class> class VV, class V>
[[nodiscard]] Dictionary<Control::Monad::Primitive::StateOf<M>, KV, K, VV, V> unsafeThaw(
    const M& m, const FrozenDictionary<KV, K, VV, V>& f) {
  using S = Control::Monad::Primitive::StateOf<M>;
  auto hc = ::Data::Primitive::PrimArrayUtils::unsafeThaw(m, f.fhashCode);
  auto nx = ::Data::Primitive::PrimArrayUtils::unsafeThaw(m, f.fnext);
  auto bk = ::Data::Primitive::PrimArrayUtils::unsafeThaw(m, f.fbuckets);
  auto refs = ::Data::Primitive::PrimArrayUtils::unsafeThaw(
      m, ::Data::Primitive::primArrayFromListN<Int>(3, {f.count, f.freeList, f.freeCount}));
  auto kv = KV<S, K>::basicUnsafeThaw(f.fkey);
  auto vv = VV<S, V>::basicUnsafeThaw(f.fvalue);
  return Dictionary<S, KV, K, VV, V>::DRef(
      {std::move(hc), std::move(nx), std::move(bk), std::move(refs), std::move(kv), std::move(vv), f.fremSize});
}

// ---- sizes and list conversions ---------------------------------------------

template <class D>
[[nodiscard]] Int length(const D& t) noexcept {
  if (!t.getDRef()) return 0;  // moved from, not yet used again
  const Int* refs = detail::ints(t.read().refs);
  return refs[getCount] - refs[getFreeCount];
}

template <class D>
[[nodiscard]] Int size(const D& t) noexcept {
  return length(t);
}

template <class D>
[[nodiscard]] bool null(const D& t) noexcept {
  return length(t) == 0;
}

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
std::size_t Dictionary<S, KV, K, VV, V>::size() const noexcept {
  return static_cast<std::size_t>(length(*this));
}

namespace detail {

template <class MV, class HC>
typename MV::Frozen liveElements(const HC& hcCopy, const MV& src, Int count) {
  auto whole = MV::basicUnsafeNew(src.basicLength());
  MV::basicUnsafeCopy(whole, src);
  const auto copy = whole.basicUnsafeFreeze();
  const Int n = count < 0 ? 0 : count > copy.length() ? copy.length() : count;
  auto out = MV::basicUnsafeNew(n);
  Int j = 0;
  for (Int i = 0; i < n; ++i) {
    if (indexInt(hcCopy, i) < 0) continue;
    writeVec(out, j, indexVec(copy, i));
    ++j;
  }
  return out.basicUnsafeSlice(0, j).basicUnsafeFreeze();
}

}  // namespace detail

// The keys of the live entries in slot order, as a new immutable vector.
template <class D>
[[nodiscard]] auto keys(const D& t) {
  const auto& d = t.read();
  const auto hc = ::Data::Primitive::PrimArrayUtils::freeze(d.hashCode);
  return detail::liveElements(hc, d.key, detail::ints(d.refs)[getCount]);
}

template <class D>
[[nodiscard]] auto values(const D& t) {
  const auto& d = t.read();
  const auto hc = ::Data::Primitive::PrimArrayUtils::freeze(d.hashCode);
  return detail::liveElements(hc, d.value, detail::ints(d.refs)[getCount]);
}

namespace detail {

// The live slots of one record in ascending slot order; an entry is read
// when the iterator is dereferenced.
template <class D>
class EntryIterator {
 public:
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = std::pair<typename D::key_type, typename D::mapped_type>;
  using difference_type = std::ptrdiff_t;
  using reference = value_type;

  EntryIterator() = default;
  EntryIterator(const typename D::Record* d, Int i) noexcept : d_(d), i_(i) { skipFreed(); }

  value_type operator*() const { return value_type(readVec(d_->key, i_), readVec(d_->value, i_)); }
  EntryIterator& operator++() noexcept {
    ++i_;
    skipFreed();
    return *this;
  }
  EntryIterator operator++(int) noexcept {
    EntryIterator t = *this;
    ++*this;
    return t;
  }
  friend bool operator==(const EntryIterator& a, const EntryIterator& b) noexcept { return a.i_ == b.i_; }

 private:
  void skipFreed() noexcept {
    if (!d_) return;
    const Int count = ints(d_->refs)[getCount];
    while (i_ < count && readInt(d_->hashCode, i_) < 0) ++i_;
  }

  const typename D::Record* d_ = nullptr;
  Int i_ = 0;
};

}  // namespace detail

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
detail::EntryIterator<Dictionary<S, KV, K, VV, V>> Dictionary<S, KV, K, VV, V>::begin() const {
  return detail::EntryIterator<Dictionary>(&read(), 0);
}
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
detail::EntryIterator<Dictionary<S, KV, K, VV, V>> Dictionary<S, KV, K, VV, V>::end() const {
  return detail::EntryIterator<Dictionary>(&read(), detail::ints(read().refs)[getCount]);
}

// The live entries in ascending slot order.
template <class D>
[[nodiscard]] std::vector<std::pair<typename D::key_type, typename D::mapped_type>> toList(const D& t) {
  const auto& d = t.read();
  const auto hc = ::Data::Primitive::PrimArrayUtils::freeze(d.hashCode);
  const Int count = detail::ints(d.refs)[getCount];
  std::vector<std::pair<typename D::key_type, typename D::mapped_type>> out;
  for (Int i = 0; i < count; ++i) {
    if (indexInt(hc, i) < 0) continue;
    out.emplace_back(readVec(d.key, i), readVec(d.value, i));
  }
  return out;
}

// A new table from pairs, inserted first to last into a table made for 1.
template <template <class, class> class KV, template <class, class> class VV, Control::Monad::Primitive::PrimMonad M,
          std::ranges::input_range R>
[[nodiscard]] auto fromList(const M& m, R&& pairs) {
  using P = std::ranges::range_value_t<R>;
  using K = std::remove_cvref_t<decltype(std::declval<P>().first)>;
  using V = std::remove_cvref_t<decltype(std::declval<P>().second)>;
  auto t = initialize<KV, K, VV, V>(m, 1);
  for (auto&& p : pairs) insert(t, p.first, p.second);
  return t;
}

// The same from a braced list: fromList<KV, VV, K, V>(io, {{k, v}, ...}).
template <template <class, class> class KV, template <class, class> class VV, class K, class V,
          Control::Monad::Primitive::PrimMonad M>
[[nodiscard]] auto fromList(const M& m, std::initializer_list<std::pair<K, V>> pairs) {
  return fromList<KV, VV>(m, std::span<const std::pair<K, V>>(pairs.begin(), pairs.size()));
}

// ---- difference and intersection --------------------------------------------

namespace detail {

// The probe of the two-table walks: the slot of k in b's current record
// under the masked hash h, -1 when absent.
template <class D, class K>
Int probe(const D& b, Int h, const K& k) {
  return walkChain(b.read(), h, k);
}

// The second table only fixes the value kinds; decide reads it itself.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V,
          template <class, class> class VW, class W, class Decide>
Dictionary<S, KV, K, VV, V> twoTableWalk(const Dictionary<S, KV, K, VV, V>& a, const Dictionary<S, KV, K, VW, W>&,
                                         Decide&& decide) {
  auto snapshot = toList(a);
  auto r = initializeIn<KV, K, VV, V, S>(10);
  for (auto& [k, x] : snapshot) {
    Kern::whnf(k);
    Kern::whnf(x);
    decide(r, k, x);
  }
  return r;
}

}  // namespace detail

// a's entries whose key b lacks.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V,
          template <class, class> class VW, class W>
[[nodiscard]] Dictionary<S, KV, K, VV, V> difference(const Dictionary<S, KV, K, VV, V>& a,
                                                     const Dictionary<S, KV, K, VW, W>& b) {
  return detail::twoTableWalk(a, b, [&](const auto& r, const K& k, const V& x) {
    if (findEntry(b, k) < 0) insert(r, k, x);
  });
}

// a's entries whose key b holds.
template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V,
          template <class, class> class VW, class W>
[[nodiscard]] Dictionary<S, KV, K, VV, V> intersection(const Dictionary<S, KV, K, VV, V>& a,
                                                       const Dictionary<S, KV, K, VW, W>& b) {
  return detail::twoTableWalk(a, b, [&](const auto& r, const K& k, const V& x) {
    if (findEntry(b, k) >= 0) insert(r, k, x);
  });
}

// a's entries whose key b lacks, and those for which f(x, w) gives a value.
template <class F, class S, template <class, class> class KV, class K, template <class, class> class VV, class V,
          template <class, class> class VW, class W>
[[nodiscard]] Dictionary<S, KV, K, VV, V> differenceWith(F&& f, const Dictionary<S, KV, K, VV, V>& a,
                                                         const Dictionary<S, KV, K, VW, W>& b) {
  return detail::twoTableWalk(a, b, [&](const auto& r, const K& k, const V& x) {
    const auto& bd = b.read();
    const Int h = detail::hashCodeOf(k);
    const Int j = detail::walkChain(bd, h, k);
    if (j < 0) {
      detail::insertHashed(r, h, k, x);
      return;
    }
    std::optional<V> y = std::invoke(f, x, W(readVec(bd.value, j)));
    if (y) detail::insertHashed(r, h, k, std::move(*y));
  });
}

namespace detail {

template <template <class, class> class VR, class F, class S, template <class, class> class KV, class K,
          template <class, class> class VV, class V, template <class, class> class VW, class W>
[[nodiscard]] auto intersectionWithKeyIn(F&& f, const Dictionary<S, KV, K, VV, V>& a,
                                         const Dictionary<S, KV, K, VW, W>& b) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, const K&, const V&, const W&>>;
  // Deferred when either table's values are (a deferred R is kept as it is).
  using X = Kern::DeferredIf<Kern::anyLazy<V, W>, R>;
  auto snapshot = toList(a);
  auto r = initializeIn<KV, K, VR, X, S>(10);
  for (auto& [k, x] : snapshot) {
    Kern::whnf(k);
    Kern::whnf(x);
    const auto& bd = b.read();
    const Int h = hashCodeOf(k);
    const Int j = walkChain(bd, h, k);
    if (j < 0) continue;
    W y = readVec(bd.value, j);
    insertHashed(r, h, k, Kern::deferTo<X>(f, k, std::move(x), std::move(y)));
  }
  return r;
}

}  // namespace detail

// For each key of a that b holds: (k, f(k, x, w)), deferred when the values
// are; the result's value vector kind is VR.
template <template <class, class> class VR, class F, class S, template <class, class> class KV, class K,
          template <class, class> class VV, class V, template <class, class> class VW, class W>
[[nodiscard]] auto intersectionWithKey(F&& f, const Dictionary<S, KV, K, VV, V>& a,
                                       const Dictionary<S, KV, K, VW, W>& b) {
  return detail::intersectionWithKeyIn<VR>(std::forward<F>(f), a, b);
}
template <class F, class S, template <class, class> class KV, class K, template <class, class> class VV, class V,
          template <class, class> class VW, class W>
[[nodiscard]] auto intersectionWithKey(F&& f, const Dictionary<S, KV, K, VV, V>& a,
                                       const Dictionary<S, KV, K, VW, W>& b) {
  return detail::intersectionWithKeyIn<VV>(std::forward<F>(f), a, b);
}

// For each key of a that b holds: (k, f(x, w)), deferred when the values are.
template <template <class, class> class VR, class F, class S, template <class, class> class KV, class K,
          template <class, class> class VV, class V, template <class, class> class VW, class W>
[[nodiscard]] auto intersectionWith(F&& f, const Dictionary<S, KV, K, VV, V>& a, const Dictionary<S, KV, K, VW, W>& b) {
  return detail::intersectionWithKeyIn<VR>([f](const K&, const V& x, const W& w) { return std::invoke(f, x, w); }, a,
                                           b);
}
template <class F, class S, template <class, class> class KV, class K, template <class, class> class VV, class V,
          template <class, class> class VW, class W>
[[nodiscard]] auto intersectionWith(F&& f, const Dictionary<S, KV, K, VV, V>& a, const Dictionary<S, KV, K, VW, W>& b) {
  return intersectionWith<VV>(std::forward<F>(f), a, b);
}

// ---- single-key updates -----------------------------------------------------

namespace detail {

// The arrays and counters of a table as a single-key update found them. A
// user function that changed the table (grew or shrank it, added or removed
// a key) is refused by check() rather than followed by a write into arrays
// it may have replaced or into a bucket of the old size.
template <class Record>
class ShapeAsFound {
 public:
  explicit ShapeAsFound(const Record& d) noexcept
      : hc_(d.hashCode.data()), bk_(d.buckets.data()), rf_(d.refs.data()) {
    const Int* refs = ints(d.refs);
    c_ = refs[getCount];
    f_ = refs[getFreeList];
    n_ = refs[getFreeCount];
  }
  [[nodiscard]] bool holds(const Record& now) const noexcept {
    const Int* nr = ints(now.refs);
    return now.hashCode.data() == hc_ && now.buckets.data() == bk_ && now.refs.data() == rf_ &&
           nr[getCount] == c_ && nr[getFreeList] == f_ && nr[getFreeCount] == n_;
  }

 private:
  const void* hc_;
  const void* bk_;
  const void* rf_;
  Int c_, f_, n_;
};

}  // namespace detail

// Stores f(current value or none) under k. For a present key the result is
// stored deferred when values are; for an absent key it is evaluated first.
// A function run here that changes this table raises an ErrorCall before
// anything is written (its own change stands).
template <class D, class F>
void upsert(const D& t, F&& f, const typename D::key_type& k) {
  using V = typename D::mapped_type;
  const auto& d1 = t.read();
  const Int h = detail::hashCodeOf(k);
  const Int b = fastRem(h, d1.remSize);
  const Int i = detail::walkChain(t.read(), h, k);
  const auto& d = t.read();
  const detail::ShapeAsFound found(d);
  if (i >= 0) {
    V x = readVec(d.value, i);
    V v = Kern::deferTo<V>(f, std::optional<V>(std::move(x)));
    if (!found.holds(t.read())) detail::raiseChangedDuringUpsert();
    detail::storeWalk<true>(b, h, k, std::move(v), t, d, i);
  } else {
    const std::optional<V> none;
    V v = std::invoke(f, none);
    if (!found.holds(t.read())) detail::raiseChangedDuringUpsert();
    detail::storeWalk<true>(b, h, k, std::move(v), t, d, -1);
  }
}

namespace detail {

template <class D, class Decide>
void alterWith(const D& t, const typename D::key_type& k, Decide&& decide, bool holdRecord) {
  using V = typename D::mapped_type;
  using K = typename D::key_type;
  const typename D::Record& r1 = t.read();
  const Int h = hashCodeOf(k);
  const Int b = fastRem(h, r1.remSize);
  const Int i = walkChain(t.read(), h, k);
  const typename D::Record& d = t.read();
  std::optional<V> cur;
  if (i >= 0) cur.emplace(readVec(d.value, i));
  // What the writes below rely on: the record and counters as found. A
  // decision that changes the table is refused rather than written into
  // arrays it may have replaced. Holding the record keeps the comparison
  // free of reused addresses.
  std::optional<typename D::Record> held;
  if (holdRecord) held.emplace(d);
  const ShapeAsFound found(d);
  std::optional<V> res = decide(std::move(cur));
  const typename D::Record& now = t.read();
  if (!found.holds(now)) raiseAlteredDuringAction();
  if (i < 0) {
    if (!res) return;
    K key = k;
    Kern::whnf(key);
    Kern::whnf(*res);
    addOrResizeRaw(b, h, std::move(key), std::move(*res), t, now);
  } else if (res) {
    storeWalk<true>(b, h, k, std::move(*res), t, now, i);
  } else {
    deleteWithIndex(b, h, now, k, -1, ints(now.buckets)[b]);
  }
}

}  // namespace detail

// Inserts, replaces or removes the entry of k as f(current value or none)
// decides.
template <class D, class F>
void alter(const D& t, F&& f, const typename D::key_type& k) {
  using V = typename D::mapped_type;
  detail::alterWith(
      t, k, [&](std::optional<V> cur) -> std::optional<V> { return std::invoke(f, std::move(cur)); }, false);
}

// As alter, the decision made by running the action that f(current value
// or none) gives. The action must not change this table: one that does
// raises an ErrorCall before anything is written.
template <class D, class F>
void alterM(const D& t, F&& f, const typename D::key_type& k) {
  using V = typename D::mapped_type;
  detail::alterWith(
      t, k,
      [&](std::optional<V> cur) -> std::optional<V> {
        auto action = std::invoke(f, std::move(cur));
        return std::optional<V>(std::invoke(action));
      },
      true);
}

// ---- unions -----------------------------------------------------------------

namespace detail {

// Copies the table with more live entries (the second on a tie) and walks
// the other into the copy; onShared(k, walkedValue, copiedValue,
// firstWalked) gives the value stored for a key held by both.
template <class D, class OnShared>
D unionWalk(const D& t1, const D& t2, OnShared&& onShared) {
  using V = typename D::mapped_type;
  const Int size1 = length(t1);
  const Int size2 = length(t2);
  const Int small = size1 > size2 ? size2 : size1;
  const bool firstWalked = small == size1;
  const D& walked = firstWalked ? t1 : t2;
  D copy = clone(firstWalked ? t2 : t1);
  if (small == 0) return copy;
  const auto& wd = walked.read();
  const auto hcs = ::Data::Primitive::PrimArrayUtils::freeze(wd.hashCode);
  const Int count = ints(wd.refs)[getCount];
  for (Int i = 0; i < count; ++i) {
    if (indexInt(hcs, i) < 0) continue;
    const auto& k = readVec(wd.key, i);
    V v = readVec(wd.value, i);
    const Int h = hashCodeOf(k);
    const Int j = walkChain(copy.read(), h, k);
    if (j >= 0) {
      const auto& cd = copy.read();
      V w = readVec(cd.value, j);
      storeWalk<false>(fastRem(h, cd.remSize), h, k, onShared(k, std::move(v), std::move(w), firstWalked), copy, cd, j);
    } else {
      const auto& cd = copy.read();
      typename D::key_type key = k;
      Kern::whnf(key);
      Kern::whnf(v);
      addOrResizeRaw(fastRem(h, cd.remSize), h, std::move(key), std::move(v), copy, cd);
    }
  }
  return copy;
}

}  // namespace detail

// Every key of both tables; for a key held by both, f(k, x, y) with x from
// the first table and y from the second, deferred when values are.
template <class F, class D>
[[nodiscard]] D unionWithKey(F&& f, const D& t1, const D& t2) {
  using V = typename D::mapped_type;
  using K = typename D::key_type;
  return detail::unionWalk(t1, t2, [&](const K& k, V v, V w, bool firstWalked) {
    V x = firstWalked ? v : w;
    V y = firstWalked ? w : v;
    return Kern::deferTo<V>(f, k, std::move(x), std::move(y));
  });
}

// As unionWithKey with f(x, y).
template <class F, class D>
[[nodiscard]] D unionWith(F&& f, const D& t1, const D& t2) {
  using V = typename D::mapped_type;
  using K = typename D::key_type;
  return detail::unionWalk(t1, t2, [&](const K&, V v, V w, bool firstWalked) {
    V x = firstWalked ? v : w;
    V y = firstWalked ? w : v;
    return Kern::deferTo<V>(f, std::move(x), std::move(y));
  });
}

// Every key of both tables; the first table's value wins.
template <class D>
D union_(const D& t1, const D& t2) {
  using V = typename D::mapped_type;
  using K = typename D::key_type;
  return detail::unionWalk(t1, t2, [](const K&, V v, V w, bool firstWalked) { return firstWalked ? v : w; });
}

// ---- equality, ordering and text of the frozen record -----------------------

namespace detail {

inline bool intArrayEq(const PrimArray<Int>& x, const PrimArray<Int>& y) noexcept {
  if (Kern::ptrEq(x, y)) return true;
  const Int n = x.size();
  if (n != y.size()) return false;
  for (Int i = n - 1; i >= 0; --i)
    if (indexInt(x, i) != indexInt(y, i)) return false;
  return true;
}

inline Kern::Ordering intArrayCompare(const PrimArray<Int>& x, const PrimArray<Int>& y) noexcept {
  if (Kern::ptrEq(x, y)) return Kern::Ordering::EQ;
  const Int n = x.size(), m = y.size();
  for (Int i = 0; i < n && i < m; ++i) {
    const Int a = indexInt(x, i), b = indexInt(y, i);
    if (a != b) return a < b ? Kern::Ordering::LT : Kern::Ordering::GT;
  }
  return n < m ? Kern::Ordering::LT : n > m ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

inline Kern::Ordering intCompare(Int a, Int b) noexcept {
  return a < b ? Kern::Ordering::LT : a > b ? Kern::Ordering::GT : Kern::Ordering::EQ;
}

void showIntArray(const PrimArray<Int>& a, Kern::String& out);

}  // namespace detail

template <template <class, class> class KV, class K, template <class, class> class VV, class V>
bool operator==(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return detail::intArrayEq(x.fhashCode, y.fhashCode) && detail::intArrayEq(x.fnext, y.fnext) &&
         detail::intArrayEq(x.fbuckets, y.fbuckets) && x.count == y.count && x.freeList == y.freeList &&
         x.freeCount == y.freeCount && x.fkey == y.fkey && x.fvalue == y.fvalue && x.fremSize == y.fremSize;
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
bool operator!=(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return !(x == y);
}

template <template <class, class> class KV, class K, template <class, class> class VV, class V>
[[nodiscard]] Kern::Ordering compare(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  using Kern::Ordering;
  Ordering o = detail::intArrayCompare(x.fhashCode, y.fhashCode);
  if (o != Ordering::EQ) return o;
  if ((o = detail::intArrayCompare(x.fnext, y.fnext)) != Ordering::EQ) return o;
  if ((o = detail::intArrayCompare(x.fbuckets, y.fbuckets)) != Ordering::EQ) return o;
  if ((o = detail::intCompare(x.count, y.count)) != Ordering::EQ) return o;
  if ((o = detail::intCompare(x.freeList, y.freeList)) != Ordering::EQ) return o;
  if ((o = detail::intCompare(x.freeCount, y.freeCount)) != Ordering::EQ) return o;
  if ((o = compare(x.fkey, y.fkey)) != Ordering::EQ) return o;
  if ((o = compare(x.fvalue, y.fvalue)) != Ordering::EQ) return o;
  return compare(x.fremSize, y.fremSize);
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
bool operator<(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return compare(x, y) == Kern::Ordering::LT;
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
bool operator<=(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return !(y < x);
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
bool operator>(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return y < x;
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
bool operator>=(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return !(x < y);
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
[[nodiscard]] const FrozenDictionary<KV, K, VV, V>& max(const FrozenDictionary<KV, K, VV, V>& x,
                                                        const FrozenDictionary<KV, K, VV, V>& y) {
  return y < x ? x : y;
}
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
[[nodiscard]] const FrozenDictionary<KV, K, VV, V>& min(const FrozenDictionary<KV, K, VV, V>& x,
                                                        const FrozenDictionary<KV, K, VV, V>& y) {
  return y < x ? y : x;
}

}  // namespace Data::Vector::Rorariruzi::Internal

template <>
struct Kern::Show<::Data::Vector::Rorariruzi::Internal::FastRem>
    : Kern::ShowDefaults<::Data::Vector::Rorariruzi::Internal::FastRem> {
  static void showsPrec(int d, const ::Data::Vector::Rorariruzi::Internal::FastRem& x, String& out);
};

template <template <class, class> class KV, class K, template <class, class> class VV, class V>
requires Kern::Showable<typename ::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>::KeyFrozen> &&
    Kern::Showable<typename ::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>::ValueFrozen>
struct Kern::Show<::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>>
    : Kern::ShowDefaults<::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>> {
  static void showsPrec(int d, const ::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>& x,
                        String& out) {
    namespace I = Data::Vector::Rorariruzi::Internal;
    auto arr = [](const ::Data::Primitive::PrimArray<I::Int>& a) {
      return [&a](String& o) { I::detail::showIntArray(a, o); };
    };
    showRecord(d, "FrozenDictionary", out, recordFieldWith("fhashCode", arr(x.fhashCode)),
               recordFieldWith("fnext", arr(x.fnext)), recordFieldWith("fbuckets", arr(x.fbuckets)),
               recordField("count", x.count), recordField("freeList", x.freeList),
               recordField("freeCount", x.freeCount), recordField("fkey", x.fkey), recordField("fvalue", x.fvalue),
               recordField("fremSize", x.fremSize));
  }
};

namespace Data::Vector::Rorariruzi::Internal {

inline std::strong_ordering operator<=>(const FastRem& x, const FastRem& y) noexcept {
  return Kern::toStd(compare(x, y));
}
inline std::ostream& operator<<(std::ostream& os, const FastRem& x) { return Kern::showTo(os, x); }

// The three-way form of compare; the relational operators keep their own
// definitions, which overload resolution prefers.
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
std::weak_ordering operator<=>(const FrozenDictionary<KV, K, VV, V>& x, const FrozenDictionary<KV, K, VV, V>& y) {
  return Kern::toStd(compare(x, y));
}

}  // namespace Data::Vector::Rorariruzi::Internal

template <class S, template <class, class> class KV, class K, template <class, class> class VV, class V>
struct Kern::PtrEq<::Data::Vector::Rorariruzi::Internal::Dictionary<S, KV, K, VV, V>>
    : ::Data::Primitive::Internal::SameHandle<::Data::Vector::Rorariruzi::Internal::Dictionary<S, KV, K, VV, V>> {};

KERN_STD_FORMATTER(::Data::Vector::Rorariruzi::Internal::FastRem);
#if defined(__cpp_lib_format)
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
requires Kern::Showable<::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>>
struct std::formatter<::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>>
    : Kern::ShowFormatter<::Data::Vector::Rorariruzi::Internal::FrozenDictionary<KV, K, VV, V>> {
};
#endif
