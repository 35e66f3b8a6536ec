// Type-erased streams: a stream whose state and step function are hidden
// behind one pointer, for code that must hold streams of different kinds in
// one type (the inner streams of concatMap, a stream chosen at run time).
// Each step allocates the node of the next state and calls through a
// pointer; the streams of the other headers do neither.
#pragma once

#include <memory>
#include <utility>

#include <Data/Stream/Monadic/Core.hpp>

namespace Data::Stream::Monadic {

namespace detail {

template <class M, class T>
struct AnyNode {
  using Ptr = std::shared_ptr<const AnyNode>;
  virtual ~AnyNode() = default;
  virtual Act<M, Step<T, Ptr>> step() const = 0;
};

template <class M, class T, class Str>
struct AnyNodeOf final : AnyNode<M, T> {
  using Ptr = typename AnyNode<M, T>::Ptr;
  using Out = Step<T, Ptr>;
  AnyNodeOf(std::shared_ptr<const Str> src, typename Str::state_type s) : src(std::move(src)), state(std::move(s)) {}
  std::shared_ptr<const Str> src;
  typename Str::state_type state;

  Act<M, Out> step() const override {
    return bind<M>(src->step(state), [this](auto&& o) {
      auto next = [this](auto&& s) -> Ptr { return std::make_shared<const AnyNodeOf>(src, std::move(s)); };
      if (o.isYield())
        return ret<M>(Out(Yield<T, Ptr>{std::move(o.yield().element), next(std::move(o.yield().state))}));
      if (o.isSkip()) return ret<M>(Out(Skip<Ptr>{next(std::move(o.skip().state))}));
      return ret<M>(Out(Done{}));
    });
  }
};

template <class M, class T>
struct AnyStep {
  auto operator()(const typename AnyNode<M, T>::Ptr& node) const { return node->step(); }
};

}  // namespace detail

template <class M, class T>
using AnyStream = Stream<M, typename detail::AnyNode<M, T>::Ptr, detail::AnyStep<M, T>>;

// The same stream, its state and step function hidden.
template <AStream Str>
[[nodiscard]] auto erase(Str s) {
  using M = typename Str::monad_type;
  using T = ElemOf<Str>;
  auto src = std::make_shared<const Str>(s);
  auto node = std::make_shared<const detail::AnyNodeOf<M, T, Str>>(std::move(src), std::move(s.state));
  return AnyStream<M, T>{detail::AnyStep<M, T>{}, std::move(node)};
}

}  // namespace Data::Stream::Monadic
