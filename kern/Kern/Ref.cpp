#include <Kern/Ref.hpp>

#include <vector>

namespace Kern::detail {

namespace {
// Set once the thread's reaper is destroyed; trivially destructible, so it
// stays readable while the statics that still hold nodes are destroyed at
// exit, after the thread-locals.
thread_local bool reaperGone = false;
struct Reaper {
  bool active = false;
  std::vector<std::pair<void*, void (*)(void*)>> pending;
  ~Reaper() { reaperGone = true; }
};
thread_local Reaper reaper;
}  // namespace

void reap(void* p, void (*del)(void*)) noexcept {
  if (reaperGone) {
    // At exit: the nodes are freed by plain recursion.
    del(p);
    return;
  }
  Reaper& r = reaper;
  if (r.active) {
    r.pending.emplace_back(p, del);
    return;
  }
  r.active = true;
  del(p);
  while (!r.pending.empty()) {
    auto [q, d] = r.pending.back();
    r.pending.pop_back();
    d(q);
  }
  r.active = false;
}

}  // namespace Kern::detail
