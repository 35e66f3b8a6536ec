// TArray: a mutable array whose every element is a transactional variable of
// its own, so that transactions on different positions do not conflict. It
// fills libgrid's mutable-array table, so the generic operations (readArray,
// writeArray, getElems, newListArray, freeze, ...) work on it; they run
// inside a transaction and act in the one running on the calling thread.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <Control/Concurrent/STM/Core.hpp>
#include <Data/Array/Base.hpp>

namespace Control::Concurrent::STM {

template <class I, class E>
struct TArray {
  using index_type = I;
  using element_type = E;
  // One variable per index, in index order; bounds and count never change.
  Data::Array::Base::Array<I, TVar<E>> vars;

  // Empty arrays are equal whatever their bounds; otherwise the same bounds
  // and the same variable at every position. Contents are never compared.
  friend bool operator==(const TArray& a, const TArray& b) {
    if (a.vars.count == 0) return b.vars.count == 0;
    if (!(a.vars.lower == b.vars.lower) || !(a.vars.upper == b.vars.upper) || a.vars.count != b.vars.count)
      return false;
    for (Data::Array::Base::Int k = 0; k < a.vars.count; ++k)
      if (!(a.var(k) == b.var(k))) return false;
    return true;
  }

  [[nodiscard]] const TVar<E>& var(Data::Array::Base::Int k) const { return a().get(k); }
  // The count of variables, which never changes: no transaction needed.
  [[nodiscard]] std::size_t size() const noexcept { return vars.size(); }
  [[nodiscard]] bool empty() const noexcept { return vars.empty(); }

 private:
  [[nodiscard]] const auto& a() const { return *vars.elems; }
};

namespace detail {
// The transaction of the calling thread; raises outside one.
[[nodiscard]] Tx& arrayTransaction();
}  // namespace detail

}  // namespace Control::Concurrent::STM

template <class I, class E>
struct Data::Array::Base::MArray<Control::Concurrent::STM::TArray<I, E>>
    : ::Data::Array::Base::MArrayDefaults<::Data::Array::Base::MArray<Control::Concurrent::STM::TArray<I, E>>,
                                        Control::Concurrent::STM::TArray<I, E>> {
  using A = Control::Concurrent::STM::TArray<I, E>;
  using monad = Kern::STM::Tx;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> getBounds(const A& a) { return {a.vars.lower, a.vars.upper}; }
  [[nodiscard]] static Int getNumElements(const A& a) noexcept { return a.vars.count; }
  // n new variables, each holding v, one after the other; none is read.
  [[nodiscard]] static A newArray(const Bounds<I>& b, const E& v) {
    const Int n = Kern::Ix<I>::rangeSize(b);
    std::vector<Kern::STM::TVar<E>> vs;
    if (n > 0) vs.reserve(static_cast<std::size_t>(n));
    for (Int k = 0; k < n; ++k) vs.push_back(Kern::STM::newTVarIO(E(v)));
    return A{listArray<Array<I, Kern::STM::TVar<E>>>(b, vs)};
  }
  [[nodiscard]] static E unsafeRead(const A& a, Int k) {
    return Kern::STM::readTVar(Control::Concurrent::STM::detail::arrayTransaction(), a.var(k));
  }
  static void unsafeWrite(const A& a, Int k, const E& v) {
    Kern::STM::writeTVar(Control::Concurrent::STM::detail::arrayTransaction(), a.var(k), v);
  }
};
