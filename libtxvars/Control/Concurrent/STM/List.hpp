// The immutable shared lists that the queues keep in their variables: a
// cons is one node, the tail shared; long lists are freed without recursion.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <Kern/ForkSafe.hpp>
#include <Kern/Once.hpp>
#include <Kern/Ref.hpp>

namespace Control::Concurrent::STM::detail {

// Freed node blocks of one size are kept for reuse: a queue's nodes are made
// and dropped at a high rate, made on the writers' threads and dropped on the
// readers' (the reader also reverses the write list into new nodes). Each
// thread keeps a short list; its surplus goes, in batches, to a shared list
// from which threads that run dry take a batch back.
template <std::size_t Size>
class NodeCache {
 public:
  static void* take() {
    Local& c = local();
    if (!c.head) c.refill();
    if (Free* f = c.head) {
      c.head = f->next;
      --c.count;
      return f;
    }
    return ::operator new(Size);
  }
  static void give(void* p) noexcept {
    Local& c = local();
    auto* f = static_cast<Free*>(p);
    f->next = c.head;
    c.head = f;
    if (++c.count >= 2 * batch) c.spill();
  }

 private:
  static constexpr std::size_t batch = 64;
  struct Free {
    Free* next;
  };
  // Batches of exactly `batch` blocks each, linked through their first block's
  // second word. Never destroyed: threads may return blocks until the very end.
  // Its lock is fork-safe: a child forked while another thread hands batches
  // over finds it free.
  struct Shared {
    Kern::ForkSafeMutex m;
    std::vector<Free*> batches;
    std::atomic<std::size_t> size{0};  // batches.size(), read without the lock
  };
  static Shared& shared() {
    static constinit Kern::Once<Shared*> sOnce;
    Shared*& s = sOnce.get([] { return new Shared(); });
    return *s;
  }
  struct Local {
    Free* head = nullptr;
    std::size_t count = 0;
    void refill() noexcept {
      Shared& s = shared();
      if (s.size.load(std::memory_order_relaxed) == 0) return;
      std::lock_guard g(s.m);
      if (s.batches.empty()) return;
      head = s.batches.back();
      s.batches.pop_back();
      s.size.store(s.batches.size(), std::memory_order_relaxed);
      count = batch;
    }
    void spill() noexcept {
      Free* first = head;
      Free* last = head;
      for (std::size_t i = 1; i < batch; ++i) last = last->next;
      head = last->next;
      last->next = nullptr;
      count -= batch;
      Shared& s = shared();
      try {
        std::lock_guard g(s.m);
        s.batches.push_back(first);
        s.size.store(s.batches.size(), std::memory_order_relaxed);
      } catch (...) {
        freeAll(first);
      }
    }
    static void freeAll(Free* f) noexcept {
      while (f) {
        Free* n = f->next;
        ::operator delete(f);
        f = n;
      }
    }
    ~Local() { freeAll(head); }
  };
  static Local& local() {
    static thread_local Local c;
    return c;
  }
};

template <class T>
class List {
  struct Node : Kern::RefCounted {
    Node(T h, List t) : head(std::move(h)), tail(std::move(t)) {}
    T head;
    List tail;

    static void* operator new(std::size_t) { return NodeCache<sizeof(Node)>::take(); }
    static void operator delete(void* p) noexcept { NodeCache<sizeof(Node)>::give(p); }
    // A dropped list frees its chain itself, one node after another, as
    // long as it holds the last reference to the next one.
    static constexpr bool holdsNoRefs = true;
    static void destroy(Node* n) noexcept {
      while (n) {
        const Node* next = n->tail.n_.release();
        delete n;
        n = next && next->releaseRef() ? const_cast<Node*>(next) : nullptr;
      }
    }
  };

 public:
  List() noexcept = default;

  [[nodiscard]] bool empty() const noexcept { return !n_; }
  [[nodiscard]] const T& head() const noexcept { return n_->head; }
  [[nodiscard]] const List& tail() const noexcept { return n_->tail; }

  [[nodiscard]] static List cons(T x, List rest) {
    List l;
    l.n_ = Kern::makeRef<Node>(std::move(x), std::move(rest));
    return l;
  }
  // The elements in the other order.
  [[nodiscard]] List reversed() const {
    List out;
    for (const List* p = this; !p->empty(); p = &p->tail()) out = cons(p->head(), std::move(out));
    return out;
  }
  // Appends the elements, front first.
  void appendTo(std::vector<T>& out) const {
    for (const List* p = this; !p->empty(); p = &p->tail()) out.push_back(p->head());
  }
  // Appends the elements, back first.
  void appendReversedTo(std::vector<T>& out) const {
    std::size_t from = out.size();
    appendTo(out);
    for (std::size_t i = from, j = out.size(); i + 1 < j; ++i, --j) std::swap(out[i], out[j - 1]);
  }

  friend bool operator==(const List& a, const List& b) noexcept { return a.n_ == b.n_; }

 private:
  Kern::Ref<const Node> n_;
};

}  // namespace Control::Concurrent::STM::detail
