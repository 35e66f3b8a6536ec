#include <gtest/gtest.h>

#include <Kern/Ref.hpp>

#include <thread>

namespace {

struct Node : Kern::RefCounted {
  static inline int live = 0;
  Kern::Ref<Node> next;
  Node() { ++live; }
  ~Node() { --live; }
};

TEST(Ref, CountsCopiesAndFreesTheLastOne) {
  {
    auto a = Kern::makeRef<Node>();
    EXPECT_TRUE(a.unique());
    {
      auto b = a;
      EXPECT_EQ(a->refCount(), 2u);
      EXPECT_TRUE(a == b);
    }
    EXPECT_TRUE(a.unique());
    EXPECT_EQ(Node::live, 1);
  }
  EXPECT_EQ(Node::live, 0);
}

TEST(Ref, DestroysAMillionLongChainWithoutDeepRecursion) {
  {
    Kern::Ref<Node> head = Kern::makeRef<Node>();
    for (int i = 0; i < 1'000'000; ++i) {
      auto n = Kern::makeRef<Node>();
      n->next = std::move(head);
      head = std::move(n);
    }
    EXPECT_EQ(Node::live, 1'000'001);
  }
  EXPECT_EQ(Node::live, 0);
}

Kern::Ref<Node> chainOf(int n) {
  Kern::Ref<Node> head;
  for (int i = 0; i < n; ++i) {
    auto c = Kern::makeRef<Node>();
    c->next = std::move(head);
    head = std::move(c);
  }
  return head;
}

// A thread-local made before the thread's first release is destroyed after
// the thread's queue of releases: its chain is freed all the same, and the
// queue is not touched again (a static of the main thread is in the same
// place at exit).
TEST(Ref, FreesChainsThatOutliveTheThreadsQueue) {
  struct Holder {
    Kern::Ref<Node> chain;
  };
  std::thread([] {
    thread_local Holder early;
    early.chain = chainOf(4);
    chainOf(4).reset();  // the queue is made and used
  }).join();
  EXPECT_EQ(Node::live, 0);
}

}  // namespace
