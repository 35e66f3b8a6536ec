// Unbounded FIFO channels over transactional variables, and broadcast
// channels that are read only through their duplicates.
//
// Layout (other code builds and walks channels step by step on it):
//   a cell variable is a TVar<TList<T>>; TList is TNil (the hole) or
//   TCons(value, next cell variable); a TChan holds its read end (a variable
//   holding the cell variable to read next) and its write end (a variable
//   holding the hole). A broadcast channel's read end holds a failure instead
//   of a cell variable, raised by anything that looks at it.
// Every operation is the fixed sequence of variable steps of its comment.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include <Control/Concurrent/STM/Core.hpp>

namespace Control::Concurrent::STM {

template <class T>
class TList;

template <class T>
using TVarList = TVar<TList<T>>;

// A cell variable as a read end or a link holds it: the variable, or the
// failure of a broadcast read end, raised when the link is looked at.
template <class T>
class CellVar {
 public:
  CellVar(TVarList<T> v) noexcept : v_(std::move(v)) {}  // NOLINT: a variable is a link
  [[nodiscard]] static CellVar failure(std::exception_ptr e) noexcept { return CellVar(std::move(e)); }

  // The variable; raises the failure it holds instead.
  [[nodiscard]] const TVarList<T>& get() const {
    if (e_) std::rethrow_exception(e_);
    return *v_;
  }
  [[nodiscard]] bool isFailure() const noexcept { return e_ != nullptr; }

 private:
  explicit CellVar(std::exception_ptr e) noexcept : e_(std::move(e)) {}
  std::optional<TVarList<T>> v_;
  std::exception_ptr e_;
};

// One cell of the list: TNil or TCons(value, link). The link is a strict
// field: examining a TCons whose link holds a failure raises it.
template <class T>
class TList {
 public:
  [[nodiscard]] static TList TNil() noexcept { return TList(); }
  [[nodiscard]] static TList TCons(T x, CellVar<T> next) { return TList(std::move(x), std::move(next)); }

  // Whether this is TNil; a TCons with a failed link raises.
  [[nodiscard]] bool isNil() const {
    if (cons_) (void)cons_->next.get();
    return !cons_;
  }
  // The fields of a TCons.
  [[nodiscard]] const T& value() const { return cons_->value; }
  [[nodiscard]] const TVarList<T>& next() const { return cons_->next.get(); }

 private:
  struct Cons {
    T value;
    CellVar<T> next;
  };
  TList() noexcept = default;
  TList(T x, CellVar<T> next) : cons_(Cons{std::move(x), std::move(next)}) {}
  std::optional<Cons> cons_;
};

template <class T>
class TChan {
 public:
  using ReadEnd = TVar<CellVar<T>>;
  using WriteEnd = TVar<TVarList<T>>;

  TChan(ReadEnd readEnd, WriteEnd writeEnd) noexcept : read_(std::move(readEnd)), write_(std::move(writeEnd)) {}

  [[nodiscard]] const ReadEnd& readEnd() const noexcept { return read_; }
  [[nodiscard]] const WriteEnd& writeEnd() const noexcept { return write_; }

  // The same read end and the same write end; contents are never compared.
  friend bool operator==(const TChan& a, const TChan& b) noexcept { return a.read_ == b.read_ && a.write_ == b.write_; }

 private:
  ReadEnd read_;
  WriteEnd write_;
};

namespace detail {
// The failures of the two broadcast constructors' read ends.
[[nodiscard]] std::exception_ptr broadcastFailure();
[[nodiscard]] std::exception_ptr broadcastFailureIO();

template <class T>
TChan<T> makeChan(std::optional<std::exception_ptr> broadcast) {
  TVarList<T> hole = newTVarIO(TList<T>::TNil());
  auto readEnd = broadcast ? newTVarIO(CellVar<T>::failure(*broadcast)) : newTVarIO(CellVar<T>(hole));
  auto writeEnd = newTVarIO(std::move(hole));
  return TChan<T>(std::move(readEnd), std::move(writeEnd));
}

// Steps [a] and [b] of a read: the cell at the read end.
template <class T>
TList<T> frontCell(Tx& tx, const TChan<T>& c) {
  CellVar<T> at = readTVar(tx, c.readEnd());
  return readTVar(tx, at.get());
}
}  // namespace detail

// [a] the hole holding TNil, [b] the read end holding it, [c] the write end
// holding it.
template <class T>
[[nodiscard]] TChan<T> newTChanIO() {
  return detail::makeChan<T>(std::nullopt);
}
template <class T>
[[nodiscard]] TChan<T> newTChan(Tx&) {
  return newTChanIO<T>();
}

// As newTChan, the read end holding the broadcast failure.
template <class T>
[[nodiscard]] TChan<T> newBroadcastTChan(Tx&) {
  return detail::makeChan<T>(detail::broadcastFailure());
}
template <class T>
[[nodiscard]] TChan<T> newBroadcastTChanIO() {
  return detail::makeChan<T>(detail::broadcastFailureIO());
}

// [a] read the write end (the old hole), [b] a new hole, [c] TCons x into the
// old hole, [d] the new hole into the write end.
template <class T, class U>
void writeTChan(Tx& tx, const TChan<T>& c, U&& x) {
  TVarList<T> old = readTVar(tx, c.writeEnd());
  TVarList<T> hole = newTVar(tx, TList<T>::TNil());
  writeTVar(tx, old, TList<T>::TCons(T(std::forward<U>(x)), hole));
  writeTVar(tx, c.writeEnd(), std::move(hole));
}

// The oldest value, removed; retries while empty.
template <class T>
T readTChan(Tx& tx, const TChan<T>& c) {
  TList<T> cell = detail::frontCell(tx, c);
  if (cell.isNil()) retry(tx);
  writeTVar(tx, c.readEnd(), CellVar<T>(cell.next()));
  return cell.value();
}

template <class T>
std::optional<T> tryReadTChan(Tx& tx, const TChan<T>& c) {
  TList<T> cell = detail::frontCell(tx, c);
  if (cell.isNil()) return std::nullopt;
  writeTVar(tx, c.readEnd(), CellVar<T>(cell.next()));
  return cell.value();
}

// The oldest value, left in place; retries while empty.
template <class T>
T peekTChan(Tx& tx, const TChan<T>& c) {
  TList<T> cell = detail::frontCell(tx, c);
  if (cell.isNil()) retry(tx);
  return cell.value();
}

template <class T>
std::optional<T> tryPeekTChan(Tx& tx, const TChan<T>& c) {
  TList<T> cell = detail::frontCell(tx, c);
  if (cell.isNil()) return std::nullopt;
  return cell.value();
}

// A channel that starts empty and receives every later write: [a] read the
// write end, [b] a new read end holding that hole.
template <class T>
[[nodiscard]] TChan<T> dupTChan(Tx& tx, const TChan<T>& c) {
  TVarList<T> hole = readTVar(tx, c.writeEnd());
  return TChan<T>(newTVar(tx, CellVar<T>(std::move(hole))), c.writeEnd());
}

// A channel with the same unread values and every later one: [a] read the
// read end, [b] a new read end holding the same cell variable.
template <class T>
[[nodiscard]] TChan<T> cloneTChan(Tx& tx, const TChan<T>& c) {
  CellVar<T> at = readTVar(tx, c.readEnd());
  return TChan<T>(newTVar(tx, std::move(at)), c.writeEnd());
}

// x becomes the next value read from this channel only: [a] read the read
// end, [b] a new cell TCons x (that cell variable), [c] it into the read end.
template <class T, class U>
void unGetTChan(Tx& tx, const TChan<T>& c, U&& x) {
  CellVar<T> at = readTVar(tx, c.readEnd());
  TVarList<T> cell = newTVar(tx, TList<T>::TCons(T(std::forward<U>(x)), std::move(at)));
  writeTVar(tx, c.readEnd(), CellVar<T>(std::move(cell)));
}

template <class T>
[[nodiscard]] bool isEmptyTChan(Tx& tx, const TChan<T>& c) {
  return detail::frontCell(tx, c).isNil();
}

}  // namespace Control::Concurrent::STM
