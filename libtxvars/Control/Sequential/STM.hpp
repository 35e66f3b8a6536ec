// Transactions for programs that run on one thread: the names of the
// transactional interface over plain mutable cells, made atomic with respect
// to exceptions by an undo log. No waiting (there is no retry) and no
// concurrency control: one thread at a time may run transactions over the
// same variables.
//
// A step is any callable taking the undo log, UndoLog&; atomically runs one.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Ref.hpp>
#include <Kern/STM.hpp>

namespace Control::Sequential::STM {

// A plain mutable cell; copies name the same cell, == is identity.
template <class T>
class TVar {
  struct Cell : Kern::RefCounted {
    explicit Cell(T x) : value(std::move(x)) {}
    T value;
  };

 public:
  explicit TVar(T x) : c_(Kern::makeRef<Cell>(std::move(x))) {}
  [[nodiscard]] const T& get() const noexcept { return c_->value; }
  void set(T x) const { c_->value = std::move(x); }
  friend bool operator==(const TVar& a, const TVar& b) noexcept { return a.c_ == b.c_; }

 private:
  Kern::Ref<Cell> c_;
};

// The undo log: what restores every variable written so far, the latest
// write first.
class UndoLog {
 public:
  UndoLog() = default;
  UndoLog(const UndoLog&) = delete;
  UndoLog& operator=(const UndoLog&) = delete;

  template <class T>
  void record(const TVar<T>& v) {
    entries_.push_back(std::make_unique<Entry<T>>(v));
  }
  [[nodiscard]] std::size_t mark() const noexcept { return entries_.size(); }
  // Restores the writes after the mark, latest first, and forgets them.
  void undoTo(std::size_t mark) noexcept {
    while (entries_.size() > mark) {
      entries_.back()->restore();
      entries_.pop_back();
    }
  }

 private:
  struct Undo {
    virtual ~Undo() = default;
    virtual void restore() noexcept = 0;
  };
  template <class T>
  struct Entry final : Undo {
    explicit Entry(const TVar<T>& v) : var(v), old(v.get()) {}
    void restore() noexcept override { var.set(std::move(old)); }
    TVar<T> var;
    T old;
  };
  std::vector<std::unique_ptr<Undo>> entries_;
};

// Runs m with a fresh log; when an exception escapes, every write is undone
// (the latest first) and the exception raised again unchanged.
template <class F>
std::invoke_result_t<F&, UndoLog&> atomically(F&& m) {
  UndoLog log;
  try {
    return std::invoke(m, log);
  } catch (...) {
    log.undoTo(0);
    throw;
  }
}

// No undo entry: a cell made by an abandoned transaction is unreachable.
template <class U>
[[nodiscard]] TVar<std::decay_t<U>> newTVarIO(U&& x) {
  return TVar<std::decay_t<U>>(std::forward<U>(x));
}
template <class U>
[[nodiscard]] TVar<std::decay_t<U>> newTVar(UndoLog&, U&& x) {
  return newTVarIO(std::forward<U>(x));
}
template <class T>
[[nodiscard]] T readTVarIO(const TVar<T>& v) {
  return v.get();
}
template <class T>
[[nodiscard]] T readTVar(UndoLog&, const TVar<T>& v) {
  return v.get();
}

// Records the old value for undoing, then stores x.
template <class T, class U>
void writeTVar(UndoLog& log, const TVar<T>& v, U&& x) {
  T next(std::forward<U>(x));
  log.record(v);
  v.set(std::move(next));
}

template <class E>
[[noreturn]] void throwSTM(UndoLog&, E&& e) {
  Kern::STM::detail::raise(std::forward<E>(e));
}

// m's value; when m raises an E, m's writes are undone and h(log, e) runs.
// Any other exception passes on with m's writes still logged, so that an
// enclosing handler or atomically undoes the whole.
template <class E, class M, class H>
decltype(auto) catchSTM(UndoLog& log, M&& m, H&& h) {
  const std::size_t mark = log.mark();
  try {
    return std::invoke(m, log);
  } catch (const E& e) {
    log.undoTo(mark);
    return std::invoke(std::forward<H>(h), log, e);
  }
}

}  // namespace Control::Sequential::STM
