#include <Kern/Ref.hpp>

#include <vector>

namespace Kern::detail {

namespace {
struct Reaper {
  bool active = false;
  std::vector<std::pair<void*, void (*)(void*)>> pending;
};
thread_local Reaper reaper;
}  // namespace

void reap(void* p, void (*del)(void*)) noexcept {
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
