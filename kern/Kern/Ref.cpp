#include <Kern/Ref.hpp>

#include <cstdlib>
#include <cstring>
#include <new>

namespace Kern::detail {

namespace {
struct Entry {
  void* p;
  void (*del)(void*);
};
// Trivially destructible on purpose: objects with static storage that hold
// references are destroyed after the main thread's thread-locals, and their
// release must still find a working reaper.
struct Reaper {
  bool active;
  std::size_t size, capacity;
  Entry* heap;  // null while the inline entries suffice
  static constexpr std::size_t inlineCount = 32;
  Entry local[inlineCount];
  Entry* data() noexcept { return heap ? heap : local; }
  void push(void* p, void (*del)(void*)) noexcept {
    if (size == (heap ? capacity : inlineCount)) grow();
    data()[size++] = Entry{p, del};
  }
  void grow() noexcept {
    const std::size_t n = 2 * (heap ? capacity : inlineCount);
    auto* h = static_cast<Entry*>(std::malloc(n * sizeof(Entry)));
    if (!h) std::abort();
    std::memcpy(h, data(), size * sizeof(Entry));
    std::free(heap);
    heap = h;
    capacity = n;
  }
};
constinit thread_local Reaper reaper{};
}  // namespace

void reap(void* p, void (*del)(void*)) noexcept {
  Reaper& r = reaper;
  if (r.active) {
    r.push(p, del);
    return;
  }
  r.active = true;
  del(p);
  while (r.size != 0) {
    const Entry e = r.data()[--r.size];
    e.del(e.p);
  }
  std::free(r.heap);
  r.heap = nullptr;
  r.capacity = 0;
  r.active = false;
}

}  // namespace Kern::detail
