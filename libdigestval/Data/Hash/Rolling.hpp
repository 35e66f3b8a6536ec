// The rolling hash: the hash of the last n elements added, kept at constant
// cost per element.
//
// A RollingHash<A> keeps the window of element hashes (oldest first) in a
// persistent sequence and its hash, the left fold of combine over the window
// starting from the oldest hash. While the window grows each new hash is
// combined on; once it is full the oldest hash's share is cancelled with one
// rotation and one xor. States are values: adding makes a new state and
// leaves the old one valid, so one state may be extended along many paths.
//
// The step function (addHashImpl) carries the count of additions left
// before the window is full; a state made by hand with RH may hold any
// function of the same type instead.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Hash/Base.hpp>
#include <Data/Hash/Instances.hpp>
#include <Data/Sequence.hpp>

namespace Data::Hash::Rolling {

template <class A>
struct RollingHash;

template <class A>
RollingHash<A> accumulateNext(std::int64_t k, const RollingHash<A>& r, Hash h);

// What a state's step function is: accumulateNext with its count fixed, or
// any callable from a state and a hash to a new state.
template <class A>
class AddHashImpl {
 public:
  using Function = std::function<RollingHash<A>(const RollingHash<A>&, Hash)>;

  [[nodiscard]] static AddHashImpl accumulating(std::int64_t k) noexcept { return AddHashImpl(k); }
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, AddHashImpl> &&
           std::is_invocable_r_v<RollingHash<A>, F&, const RollingHash<A>&, Hash>) AddHashImpl(F&& f)
      : k_(0), f_(std::forward<F>(f)) {}

  RollingHash<A> operator()(const RollingHash<A>& r, Hash h) const { return f_ ? f_(r, h) : accumulateNext(k_, r, h); }

 private:
  explicit AddHashImpl(std::int64_t k) noexcept : k_(k) {}
  std::int64_t k_;
  Function f_;
};

template <class A>
struct RollingHash {
  Hash currentHash;
  std::int64_t windowSize;
  ::Data::Sequence::Seq<Hash> hseq;  // oldest hash at the front
  AddHashImpl<A> addHashImpl;
};

// The constructor, fields in order.
template <class A>
[[nodiscard]] RollingHash<A> RH(Hash currentHash, std::int64_t windowSize, ::Data::Sequence::Seq<Hash> hseq,
                                AddHashImpl<A> addHashImpl) {
  return RollingHash<A>{currentHash, windowSize, std::move(hseq), std::move(addHashImpl)};
}

namespace detail {
[[noreturn, gnu::cold]] void invalidWindowSize(std::int64_t n);
[[noreturn, gnu::cold]] void emptyWindow();
}  // namespace detail

// A fresh state for windows of n elements. n = 0 raises ErrorCall
// "rollingHash: invalid window size 0"; a negative n behaves like 1.
template <class A>
[[nodiscard]] RollingHash<A> rollingHash(std::int64_t n) {
  if (n == 0) detail::invalidWindowSize(n);
  const Hash s = combine(h0, hashInt(n));
  // Every count below 1 means full; n - 1 itself would overflow for the least n.
  const std::int64_t k = n > 0 ? n - 1 : 0;
  return RollingHash<A>{s, n, ::Data::Sequence::Seq<Hash>::singleton(s), AddHashImpl<A>::accumulating(k)};
}

// The state after adding h to r. While k > 0 the window grows and the new
// step counts k - 1; afterwards the oldest hash gives way and the step stays.
// A full-window step on a state whose window is empty (one made by hand)
// raises ErrorCall "Data.Hash.Rolling.accumulateNext: empty window".
template <class A>
[[nodiscard]] RollingHash<A> accumulateNext(std::int64_t k, const RollingHash<A>& r, Hash h) {
  if (k > 0)
    return RollingHash<A>{combine(r.currentHash, h), r.windowSize, r.hseq.snoc(h), AddHashImpl<A>::accumulating(k - 1)};
  if (r.hseq.empty()) detail::emptyWindow();
  const std::uint64_t x = r.hseq.front().asWord64;
  const auto len = static_cast<int>(r.hseq.size() % 64);
  const Hash next{std::rotl(r.currentHash.asWord64, 1) ^ std::rotl(x, len) ^ h.asWord64};
  return RollingHash<A>{next, r.windowSize, r.hseq.dropFront().snoc(h), r.addHashImpl};
}

// The state after adding v's hash.
template <HashableT A>
[[nodiscard]] RollingHash<A> addAndRoll(const RollingHash<A>& r, const std::type_identity_t<A>& v) {
  return r.addHashImpl(r, Hashable<A>::hash(v));
}

// The window's hashes, oldest first.
template <class A>
[[nodiscard]] std::vector<Hash> lastHashes(const RollingHash<A>& r) {
  return r.hseq.toList();
}

}  // namespace Data::Hash::Rolling

namespace Kern {

// "RH {currentHash = Hash {asWord64 = ..}, windowSize = 3, hseq = fromList [..], addHashImpl = <function>}"
template <class A>
struct Show<Data::Hash::Rolling::RollingHash<A>> : ShowDefaults<Data::Hash::Rolling::RollingHash<A>> {
  static void showsPrec(int d, const Data::Hash::Rolling::RollingHash<A>& r, String& out) {
    showRecord(d, "RH", out, recordField("currentHash", r.currentHash),
               recordFieldWith("windowSize", [&r](String& o) { showSignedDecimal(0, r.windowSize, o); }),
               recordField("hseq", r.hseq), recordFieldWith("addHashImpl", [](String& o) { o.append(U"<function>"); }));
  }
};

}  // namespace Kern

namespace Data::Hash::Rolling {
template <class A>
std::ostream& operator<<(std::ostream& os, const RollingHash<A>& r) {
  return Kern::showTo(os, r);
}
}  // namespace Data::Hash::Rolling
