#include <gtest/gtest.h>

#include <Kern/Ref.hpp>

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

}  // namespace
