/*
 * Keeps a key's list of weak entries and runs their finalisers. addWeak makes the list on first
 * use; keyDied empties each entry, runs what it held, then frees the list. Finalisers are taken
 * out under the entry's lock but run outside it, so one may use its own weak reference without
 * deadlock.
 */
#include <Kern/Weak.hpp>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>

namespace Kern::detail {

void addWeak(std::atomic<WeakList*>& slot, Ref<WeakEntry> e) {
  WeakList* list = slot.load(std::memory_order_acquire);
  if (!list) {
    auto* fresh = new WeakList();
    // Two threads may both find the slot empty. The loser's exchange fails and loads the winner's
    // list into list, so its own is deleted.
    if (slot.compare_exchange_strong(list, fresh, std::memory_order_acq_rel))
      list = fresh;
    else
      delete fresh;
  }
  std::lock_guard g(list->m);
  list->entries.push_back(std::move(e));
}

namespace {
void report(const std::exception_ptr& e) noexcept {
  try {
    std::string line = std::string(program_invocation_short_name) + ": " + describe(e) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  } catch (...) {
  }
}
}  // namespace

std::exception_ptr runFinaliser(std::function<void()>& f) noexcept {
  std::exception_ptr async;
  try {
    f();
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    if (isAsyncException(e))
      async = std::move(e);
    else
      report(e);
  }
  f = nullptr;
  return async;
}

void keyDied(WeakList* list) noexcept {
  // The key is gone, so nobody adds entries any more. What interrupts one
  // finaliser waits until the others have run, then goes back to the
  // thread, first come first.
  std::vector<std::exception_ptr> interrupted;
  for (Ref<WeakEntry>& e : list->entries) {
    std::function<void()> f;
    {
      std::lock_guard g(e->m);
      e->key = nullptr;
      f = std::move(e->finaliser);
      // A moved-from std::function has an unspecified state, so it is emptied explicitly; a later
      // finalize() then finds nothing to run.
      e->finaliser = nullptr;
    }
    if (!f) continue;
    if (std::exception_ptr x = runFinaliser(f)) {
      // Growing the vector may throw, which must not leave this noexcept function.
      try {
        interrupted.push_back(x);
      } catch (...) {
        if (!Conc::detail::raiseAgainLater(x)) report(x);
      }
    }
  }
  delete list;
  for (auto it = interrupted.rbegin(); it != interrupted.rend(); ++it)
    if (!Conc::detail::raiseAgainLater(*it)) report(*it);
}

}  // namespace Kern::detail
