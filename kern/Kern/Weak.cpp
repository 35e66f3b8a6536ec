#include <Kern/Weak.hpp>

#include <cerrno>
#include <cstdio>
#include <string>

#include <Kern/Exception.hpp>

namespace Kern::detail {

void addWeak(std::atomic<WeakList*>& slot, Ref<WeakEntry> e) {
  WeakList* list = slot.load(std::memory_order_acquire);
  if (!list) {
    auto* fresh = new WeakList();
    if (slot.compare_exchange_strong(list, fresh, std::memory_order_acq_rel))
      list = fresh;
    else
      delete fresh;
  }
  std::lock_guard g(list->m);
  list->entries.push_back(std::move(e));
}

void runFinaliser(std::function<void()>& f) noexcept {
  try {
    f();
  } catch (...) {
    std::string line = std::string(program_invocation_short_name) + ": " + describe(std::current_exception()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  f = nullptr;
}

void keyDied(WeakList* list) noexcept {
  // The key is gone, so nobody adds entries any more.
  for (Ref<WeakEntry>& e : list->entries) {
    std::function<void()> f;
    {
      std::lock_guard g(e->m);
      e->key = nullptr;
      f = std::move(e->finaliser);
      e->finaliser = nullptr;
    }
    if (f) runFinaliser(f);
  }
  delete list;
}

}  // namespace Kern::detail
