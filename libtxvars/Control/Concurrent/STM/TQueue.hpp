// TQueue: an unbounded FIFO queue in two lists, so that readers and writers
// mostly touch different variables: the read list (oldest first) and the
// write list (newest first); the contents are the read list followed by the
// write list reversed. Every operation is the fixed sequence of steps of its
// comment.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <Control/Concurrent/STM/Core.hpp>
#include <Control/Concurrent/STM/List.hpp>

namespace Control::Concurrent::STM {

namespace detail {

// The list steps that TQueue and TBQueue share, over the two list variables.
template <class T>
struct Lists {
  TVar<List<T>> read, write;

  // With r, the read list already read: the oldest value, removed. An empty
  // read list takes the write list across reversed; both empty retries. A
  // write list of one value is taken as it is: the read list stays empty
  // and is not written, so that other readers waiting on it are left alone.
  T take(Tx& tx, List<T> r) const {
    if (r.empty()) {
      List<T> w = readTVar(tx, write);
      if (w.empty()) retry(tx);
      writeTVar(tx, write, List<T>());
      if (w.tail().empty()) return w.head();
      r = w.reversed();
    }
    writeTVar(tx, read, r.tail());
    return r.head();
  }
  // The oldest value, left in place; an empty read list takes the write
  // list across reversed, the whole of it.
  T peek(Tx& tx) const {
    List<T> r = readTVar(tx, read);
    if (!r.empty()) return r.head();
    List<T> w = readTVar(tx, write);
    if (w.empty()) retry(tx);
    writeTVar(tx, write, List<T>());
    r = w.reversed();
    writeTVar(tx, read, r);
    return r.head();
  }
  void unGet(Tx& tx, T x) const {
    List<T> r = readTVar(tx, read);
    writeTVar(tx, read, List<T>::cons(std::move(x), std::move(r)));
  }
  void push(Tx& tx, T x) const {
    List<T> w = readTVar(tx, write);
    writeTVar(tx, write, List<T>::cons(std::move(x), std::move(w)));
  }
  [[nodiscard]] bool isEmpty(Tx& tx) const {
    if (!readTVar(tx, read).empty()) return false;
    return readTVar(tx, write).empty();
  }
  // Every value, oldest first; writes only the lists that were not empty.
  // Whether anything was there goes to *any.
  std::vector<T> flush(Tx& tx, bool* any = nullptr) const {
    List<T> r = readTVar(tx, read), w = readTVar(tx, write);
    if (!r.empty()) writeTVar(tx, read, List<T>());
    if (!w.empty()) writeTVar(tx, write, List<T>());
    if (any) *any = !r.empty() || !w.empty();
    std::vector<T> out;
    r.appendTo(out);
    w.appendReversedTo(out);
    return out;
  }
};

template <class Q, class F>
auto tryTake(Tx& tx, const Q& q, F read) {
  using T = typename Q::value_type;
  return orElse(
      tx, [&](Tx& t) { return std::optional<T>(read(t, q)); }, [](Tx&) { return std::optional<T>(); });
}

}  // namespace detail

template <class T>
class TQueue {
 public:
  using value_type = T;
  TQueue(TVar<detail::List<T>> read, TVar<detail::List<T>> write) noexcept : lists_{std::move(read), std::move(write)} {}
  [[nodiscard]] const detail::Lists<T>& lists() const noexcept { return lists_; }
  // The same read-list variable.
  friend bool operator==(const TQueue& a, const TQueue& b) noexcept { return a.lists_.read == b.lists_.read; }

 private:
  detail::Lists<T> lists_;
};

// The read list, then the write list, both empty.
template <class T>
[[nodiscard]] TQueue<T> newTQueueIO() {
  auto r = newTVarIO(detail::List<T>());
  auto w = newTVarIO(detail::List<T>());
  return TQueue<T>(std::move(r), std::move(w));
}
template <class T>
[[nodiscard]] TQueue<T> newTQueue(Tx&) {
  return newTQueueIO<T>();
}

template <class T, class U>
void writeTQueue(Tx& tx, const TQueue<T>& q, U&& x) {
  q.lists().push(tx, T(std::forward<U>(x)));
}

// The oldest value, removed; retries while empty.
template <class T>
T readTQueue(Tx& tx, const TQueue<T>& q) {
  return q.lists().take(tx, readTVar(tx, q.lists().read));
}

// readTQueue orElse none.
template <class T>
std::optional<T> tryReadTQueue(Tx& tx, const TQueue<T>& q) {
  return detail::tryTake(tx, q, [](Tx& t, const TQueue<T>& x) { return readTQueue(t, x); });
}

template <class T>
T peekTQueue(Tx& tx, const TQueue<T>& q) {
  return q.lists().peek(tx);
}

// tryReadTQueue, and the value put back.
template <class T>
std::optional<T> tryPeekTQueue(Tx& tx, const TQueue<T>& q) {
  std::optional<T> x = tryReadTQueue(tx, q);
  if (x) q.lists().unGet(tx, *x);
  return x;
}

template <class T, class U>
void unGetTQueue(Tx& tx, const TQueue<T>& q, U&& x) {
  q.lists().unGet(tx, T(std::forward<U>(x)));
}

template <class T>
[[nodiscard]] bool isEmptyTQueue(Tx& tx, const TQueue<T>& q) {
  return q.lists().isEmpty(tx);
}

// Every value, oldest first; the queue is left empty.
template <class T>
std::vector<T> flushTQueue(Tx& tx, const TQueue<T>& q) {
  return q.lists().flush(tx);
}

}  // namespace Control::Concurrent::STM
