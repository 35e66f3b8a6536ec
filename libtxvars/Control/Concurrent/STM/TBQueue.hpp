// TBQueue: a FIFO queue bounded by a capacity fixed at creation. Besides the
// two lists of TQueue it keeps two counters, so that the bound holds without
// counting the lists: the read capacity (slots freed by reads, not yet handed
// to writers) and the write capacity (slots writers may still fill);
// read capacity + write capacity + length = capacity at every commit.
// Capacity 0 is allowed: such a queue never accepts a value.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <Control/Concurrent/STM/TQueue.hpp>
#include <Kern/Num/Natural.hpp>

namespace Control::Concurrent::STM {

template <class T>
class TBQueue {
 public:
  using value_type = T;
  using Natural = Kern::Num::Natural;

  TBQueue(TVar<Natural> readCapacity, TVar<detail::List<T>> read, TVar<Natural> writeCapacity,
          TVar<detail::List<T>> write, Natural capacity) noexcept
      : rcap_(std::move(readCapacity)),
        wcap_(std::move(writeCapacity)),
        lists_{std::move(read), std::move(write)},
        cap_(std::move(capacity)) {}

  [[nodiscard]] const TVar<Natural>& readCapacity() const noexcept { return rcap_; }
  [[nodiscard]] const TVar<Natural>& writeCapacity() const noexcept { return wcap_; }
  [[nodiscard]] const detail::Lists<T>& lists() const noexcept { return lists_; }
  [[nodiscard]] const Natural& capacity() const noexcept { return cap_; }
  // The same read-capacity variable.
  friend bool operator==(const TBQueue& a, const TBQueue& b) noexcept { return a.rcap_ == b.rcap_; }

 private:
  TVar<Natural> rcap_, wcap_;
  detail::Lists<T> lists_;
  Natural cap_;
};

namespace detail {
inline bool positive(const Kern::Num::Natural& n) noexcept { return !Kern::Num::naturalIsZero(n); }
inline Kern::Num::Natural minusOne(const Kern::Num::Natural& n) {
  return Kern::Num::naturalSubThrow(n, Kern::Num::naturalOne());
}
// Takes one slot: from the first counter when it has one, else from the
// second; none left in either retries. On a first counter at zero and a
// second above it, moveAll hands all of the second's slots to the first at
// once (one of them used).
inline void takeSlot(Tx& tx, const TVar<Kern::Num::Natural>& first, const TVar<Kern::Num::Natural>& second,
                     bool moveAll) {
  Kern::Num::Natural a = readTVar(tx, first);
  if (positive(a)) return writeTVar(tx, first, minusOne(a));
  Kern::Num::Natural b = readTVar(tx, second);
  if (!positive(b)) retry(tx);
  if (moveAll) {
    writeTVar(tx, second, Kern::Num::naturalZero());
    writeTVar(tx, first, minusOne(b));
  } else {
    writeTVar(tx, second, minusOne(b));
  }
}
}  // namespace detail

// The read list, the write list, the read capacity (0), the write capacity (c).
template <class T>
[[nodiscard]] TBQueue<T> newTBQueueIO(Kern::Num::Natural c) {
  auto r = newTVarIO(detail::List<T>());
  auto w = newTVarIO(detail::List<T>());
  auto rc = newTVarIO(Kern::Num::naturalZero());
  auto wc = newTVarIO(c);
  return TBQueue<T>(std::move(rc), std::move(r), std::move(wc), std::move(w), std::move(c));
}
template <class T>
[[nodiscard]] TBQueue<T> newTBQueue(Tx&, Kern::Num::Natural c) {
  return newTBQueueIO<T>(std::move(c));
}

// A slot from the write capacity, else all of the read capacity moved
// across; none: retries (full). Then x in front of the write list.
template <class T, class U>
void writeTBQueue(Tx& tx, const TBQueue<T>& q, U&& x) {
  detail::takeSlot(tx, q.writeCapacity(), q.readCapacity(), true);
  q.lists().push(tx, T(std::forward<U>(x)));
}

// Read the read list; the read capacity goes up by one before the list is
// looked at; then the oldest value is taken (or the run retries, which
// discards the count with it).
template <class T>
T readTBQueue(Tx& tx, const TBQueue<T>& q) {
  detail::List<T> r = readTVar(tx, q.lists().read);
  Kern::Num::Natural cr = readTVar(tx, q.readCapacity());
  writeTVar(tx, q.readCapacity(), Kern::Num::naturalAdd(cr, Kern::Num::naturalOne()));
  return q.lists().take(tx, std::move(r));
}

template <class T>
std::optional<T> tryReadTBQueue(Tx& tx, const TBQueue<T>& q) {
  return detail::tryTake(tx, q, [](Tx& t, const TBQueue<T>& x) { return readTBQueue(t, x); });
}

template <class T>
T peekTBQueue(Tx& tx, const TBQueue<T>& q) {
  return q.lists().peek(tx);
}

// A slot from the read capacity, else from the write capacity; none: retries
// (full). Then x in front of the read list.
template <class T, class U>
void unGetTBQueue(Tx& tx, const TBQueue<T>& q, U&& x) {
  detail::takeSlot(tx, q.readCapacity(), q.writeCapacity(), false);
  q.lists().unGet(tx, T(std::forward<U>(x)));
}

// tryReadTBQueue, and the value put back in the slot the read freed.
template <class T>
std::optional<T> tryPeekTBQueue(Tx& tx, const TBQueue<T>& q) {
  std::optional<T> x = tryReadTBQueue(tx, q);
  if (x) unGetTBQueue(tx, q, *x);
  return x;
}

// Every value, oldest first; a queue that held any has its counters reset
// (read capacity 0, write capacity the capacity).
template <class T>
std::vector<T> flushTBQueue(Tx& tx, const TBQueue<T>& q) {
  bool any = false;
  std::vector<T> out = q.lists().flush(tx, &any);
  if (any) {
    writeTVar(tx, q.readCapacity(), Kern::Num::naturalZero());
    writeTVar(tx, q.writeCapacity(), q.capacity());
  }
  return out;
}

// capacity - read capacity - write capacity.
template <class T>
[[nodiscard]] Kern::Num::Natural lengthTBQueue(Tx& tx, const TBQueue<T>& q) {
  Kern::Num::Natural cr = readTVar(tx, q.readCapacity());
  Kern::Num::Natural cw = readTVar(tx, q.writeCapacity());
  return Kern::Num::naturalSubThrow(Kern::Num::naturalSubThrow(q.capacity(), cr), cw);
}

template <class T>
[[nodiscard]] bool isEmptyTBQueue(Tx& tx, const TBQueue<T>& q) {
  return q.lists().isEmpty(tx);
}

template <class T>
[[nodiscard]] bool isFullTBQueue(Tx& tx, const TBQueue<T>& q) {
  if (detail::positive(readTVar(tx, q.writeCapacity()))) return false;
  return !detail::positive(readTVar(tx, q.readCapacity()));
}

}  // namespace Control::Concurrent::STM
