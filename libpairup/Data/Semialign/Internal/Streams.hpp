// Alignment of libfusion's monadic streams, of kern's bundles over them and
// of kern's boxed vectors.
//
// A stream's type holds its state and step types, so streams have no tag:
// alignWithStream, alignStream, zipStream, zipWithStream and nilStream<M, T>
// work on any two streams of one context, and the *Bundle forms on
// bundles. The aligning stream is a state machine over (left state, right
// state, pending left element, left finished): each output element costs
// one step of the first stream, answered as Skip while its element waits,
// then one of the second. Once the second stream has ended, every further
// element of the first costs one step of the first and one more step of the
// second on its final state, which must answer Done again: an effectful
// final step repeats once per pending element. That is the aligner's
// contract with its inputs, and it is kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Functor/WithIndex/Instances.hpp>
#include <Data/Semialign/Internal/Classes.hpp>
#include <Data/Stream/Monadic.hpp>
#include <Data/Vector.hpp>
#include <Data/Vector/Classes.hpp>
#include <Data/Vector/Fusion/Bundle.hpp>
#include <Data/Vector/Mutable.hpp>
#include <Kern/Once.hpp>

namespace Data::Semialign::Internal {

namespace SM = ::Data::Stream::Monadic;
namespace BU = ::Data::Vector::Fusion::Bundle;

namespace detail {

template <class S1, class S2, class T1>
struct AlignState {
  S1 left;
  S2 right;
  std::optional<T1> pending;
  bool leftDone;
};

template <class M, class S1, class S2, class T1, class T2, class Step1, class Step2, class F>
struct AlignStep {
  using St = AlignState<S1, S2, T1>;
  using T = These<T1, T2>;
  using R = AlignedSlot<F, T1, T2>;
  using Out = SM::Step<R, St>;
  Step1 step1;
  Step2 step2;
  F f;

  SM::Act<M, Out> operator()(const St& st) const {
    if (!st.pending && !st.leftDone)
      return SM::detail::bind<M>(step1(st.left), [&st](auto&& o) {
        if (o.isYield())
          return SM::ret<M>(Out(SM::Skip<St>{St{std::move(o.yield().state), st.right, std::move(o.yield().element), false}}));
        if (o.isSkip()) return SM::ret<M>(Out(SM::Skip<St>{St{std::move(o.skip().state), st.right, std::nullopt, false}}));
        return SM::ret<M>(Out(SM::Skip<St>{St{st.left, st.right, std::nullopt, true}}));
      });
    return SM::detail::bind<M>(step2(st.right), [&](auto&& o) {
      if (o.isYield()) {
        T t = st.pending ? T(*st.pending, std::move(o.yield().element)) : T::mkThat(std::move(o.yield().element));
        return SM::ret<M>(
            Out(SM::Yield<R, St>{alignedValue(f, std::move(t)), St{st.left, std::move(o.yield().state), std::nullopt, st.leftDone}}));
      }
      if (o.isSkip()) return SM::ret<M>(Out(SM::Skip<St>{St{st.left, std::move(o.skip().state), st.pending, st.leftDone}}));
      // The second stream has ended: a pending element goes out alone.
      if (st.pending)
        return SM::ret<M>(Out(SM::Yield<R, St>{alignedValue(f, T::mkThis(*st.pending)), St{st.left, st.right, std::nullopt, false}}));
      return SM::ret<M>(Out(SM::Done{}));
    });
  }

  // The same elements after the same steps of both inputs, as one loop
  // (the stream library's consumers call it in contexts without an early
  // exit): only the Skips that wait for a partner are left out.
  template <class RR, class OnYield>
  std::optional<SM::Act<M, RR>> run(const St& st, OnYield& onYield) const {
    using C = SM::Context<M>;
    SM::detail::Cursor<S1> a(st.left);
    SM::detail::Cursor<S2> b(st.right);
    std::optional<T1> x = st.pending;
    bool leftDone = st.leftDone;
    for (;;) {
      if (!x && !leftDone) {
        auto r = step1(a.get());
        auto& o = C::get(r);
        if (o.isYield()) {
          x.emplace(std::move(o.yield().element));
          a.set(std::move(o.yield().state));
        } else if (o.isSkip()) {
          a.set(std::move(o.skip().state));
        } else {
          leftDone = true;
        }
        continue;
      }
      auto r = step2(b.get());
      auto& o = C::get(r);
      if (o.isSkip()) {
        b.set(std::move(o.skip().state));
        continue;
      }
      if (o.isDone() && !x) return std::nullopt;
      T t = o.isDone() ? T::mkThis(std::move(*x)) : x ? T(std::move(*x), std::move(o.yield().element)) : T::mkThat(std::move(o.yield().element));
      if (o.isYield()) b.set(std::move(o.yield().state));
      x.reset();
      if (auto out = onYield(alignedValue(f, std::move(t)))) return out;
    }
  }
};

// One element written at the start of the mutable vector it is given.
template <class X>
struct WriteOne {
  X x;
  template <class MV>
  void operator()(const MV& mv) const {
    mv.basicUnsafeWrite(0, x);
  }
};

// The chunk stream of an element stream: a chunk of one per element.
template <class Str>
auto chunksOf(const Str& s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using X = SM::ElemOf<Str>;
  using C = BU::Chunk<WriteOne<X>>;
  return SM::makeStream<M>(
      [step = s.step](const S& st) {
        return SM::detail::bind<M>(step(st), [](auto&& o) {
          using Out = SM::Step<C, S>;
          if (o.isYield())
            return SM::ret<M>(Out(SM::Yield<C, S>{C{1, WriteOne<X>{std::move(o.yield().element)}}, std::move(o.yield().state)}));
          if (o.isSkip()) return SM::ret<M>(Out(SM::Skip<S>{std::move(o.skip().state)}));
          return SM::ret<M>(Out(SM::Done{}));
        });
      },
      s.state);
}

// A vector of n slots, slot i written with fill(i), frozen.
struct Building {};
template <class C, class Fill>
::Data::Vector::Vector<C> buildVector(::Data::Vector::Int n, Fill fill) {
  return ::Data::Vector::Mutable::MVector<Building, C>::basicUnsafeGenerate(n, fill).basicUnsafeFreeze();
}

template <class Str>
auto bundleOf(Str es, BU::Size size) {
  auto cs = chunksOf(es);
  return BU::fromStreams<::Data::Vector::Vector<SM::ElemOf<Str>>>(std::move(es), std::move(cs), size);
}

}  // namespace detail

// ---- streams --------------------------------------------------------------

template <class Fn, SM::AStream Str1, SM::AStream Str2>
[[nodiscard]] auto alignWithStream(Fn f, Str1 s1, Str2 s2) {
  using M = typename Str1::monad_type;
  using S1 = typename Str1::state_type;
  using S2 = typename Str2::state_type;
  using T1 = SM::ElemOf<Str1>;
  using Step = detail::AlignStep<M, S1, S2, T1, SM::ElemOf<Str2>, typename Str1::step_type, typename Str2::step_type, Fn>;
  return SM::makeStream<M>(Step{std::move(s1.step), std::move(s2.step), std::move(f)},
                           detail::AlignState<S1, S2, T1>{std::move(s1.state), std::move(s2.state), std::nullopt, false});
}
template <SM::AStream Str1, SM::AStream Str2>
[[nodiscard]] auto alignStream(Str1 s1, Str2 s2) {
  return alignWithStream(detail::Identity{}, std::move(s1), std::move(s2));
}
// Zipping ends when the first stream ends, without stepping the second again.
template <SM::AStream Str1, SM::AStream Str2>
[[nodiscard]] auto zipStream(Str1 s1, Str2 s2) {
  return SM::zip(std::move(s1), std::move(s2));
}
template <class Fn, SM::AStream Str1, SM::AStream Str2>
[[nodiscard]] auto zipWithStream(Fn f, Str1 s1, Str2 s2) {
  return SM::zipWith(std::move(f), std::move(s1), std::move(s2));
}
template <class M, class T>
[[nodiscard]] auto nilStream() {
  return SM::empty<M, T>();
}

// ---- bundles --------------------------------------------------------------

// The element streams are aligned; the arguments' chunk streams and whole
// vectors are not used. The size hint is the larger of the two.
template <class Fn, class B1, class B2>
[[nodiscard]] auto alignWithBundle(Fn f, const B1& b, const B2& c) {
  return detail::bundleOf(alignWithStream(std::move(f), b.sElems, c.sElems), BU::larger(b.sSize, c.sSize));
}
template <class B1, class B2>
[[nodiscard]] auto alignBundle(const B1& b, const B2& c) {
  return alignWithBundle(detail::Identity{}, b, c);
}
template <class B1, class B2>
[[nodiscard]] auto zipBundle(const B1& b, const B2& c) {
  return detail::bundleOf(zipStream(b.sElems, c.sElems), BU::smaller(b.sSize, c.sSize));
}
template <class Fn, class B1, class B2>
[[nodiscard]] auto zipWithBundle(Fn f, const B1& b, const B2& c) {
  return detail::bundleOf(zipWithStream(std::move(f), b.sElems, c.sElems), BU::smaller(b.sSize, c.sSize));
}
template <class M, class T>
[[nodiscard]] auto nilBundle() {
  return detail::bundleOf(nilStream<M, T>(), BU::Exact(0));
}
// A vector's elements by index, in the identity box, as a bundle of Exact n.
template <class A>
[[nodiscard]] auto streamVector(const ::Data::Vector::Vector<A>& v) {
  using Int = ::Data::Vector::Int;
  using Out = SM::Step<A, Int>;
  auto es = SM::makeStream<SM::BoxF>(
      [v](Int i) { return SM::Box<Out>{i < v.length() ? Out(SM::Yield<A, Int>{v[i], i + 1}) : Out(SM::Done{})}; }, Int{0});
  return detail::bundleOf(std::move(es), BU::Exact(v.length()));
}
// The vector of a bundle's elements in the identity box, allocated from its hint.
template <class B>
[[nodiscard]] auto vectorOfBundle(const B& b) {
  using X = SM::ElemOf<typename B::elem_stream>;
  std::vector<X> out;
  if (auto n = b.sSize.upperBound()) out.reserve(static_cast<std::size_t>(*n));
  (void)SM::detail::drive<SM::Unit>(
      b.sElems,
      [&out](X&& x) -> SM::detail::Stop<SM::BoxF, SM::Unit> {
        out.push_back(std::move(x));
        return std::nullopt;
      },
      [] { return SM::ret<SM::BoxF>(SM::Unit{}); });
  return ::Data::Vector::fromElements(std::move(out));
}

// ---- boxed vectors --------------------------------------------------------

// Two vectors aligned position by position into a vector allocated at once:
// the elements the aligning stream gives over the two vectors' elements by
// index in the identity box (no step of either has an effect), written by
// one loop instead of through the stream's steps.
template <class Fn, class A, class B>
[[nodiscard]] auto alignVectorWith(Fn f, const ::Data::Vector::Vector<A>& xs, const ::Data::Vector::Vector<B>& ys) {
  using T = These<A, B>;
  using C = detail::AlignedSlot<Fn, A, B>;
  const auto n = xs.length(), m = ys.length(), k = std::min(n, m);
  return detail::buildVector<C>(std::max(n, m), [&](::Data::Vector::Int i) {
    return detail::alignedValue(f, i < k ? T(xs[i], ys[i]) : i < n ? T::mkThis(xs[i]) : T::mkThat(ys[i]));
  });
}

template <>
struct Semialign<::Data::Vector::VectorF> : SemialignBase<::Data::Vector::VectorF, Semialign<::Data::Vector::VectorF>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn f, const ::Data::Vector::Vector<A>& xs, const ::Data::Vector::Vector<B>& ys) {
    return alignVectorWith(std::move(f), xs, ys);
  }
};
template <>
struct Align<::Data::Vector::VectorF> {
  template <class A>
  static ::Data::Vector::Vector<A> nil() {
    static constinit Kern::Once<const ::Data::Vector::Vector<A>> empty;
    return empty.get([] { return ::Data::Vector::fromElements(std::vector<A>{}); });
  }
};
template <>
struct Zip<::Data::Vector::VectorF> : ZipBase<::Data::Vector::VectorF, Zip<::Data::Vector::VectorF>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn f, const ::Data::Vector::Vector<A>& xs, const ::Data::Vector::Vector<B>& ys) {
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const A&, const B&>>;
    return detail::buildVector<C>(std::min(xs.length(), ys.length()), [&](::Data::Vector::Int i) { return f(xs[i], ys[i]); });
  }
};
template <>
struct Unzip<::Data::Vector::VectorF> : UnzipBase<::Data::Vector::VectorF, Unzip<::Data::Vector::VectorF>> {
  template <class A, class B>
  static auto unzip(const ::Data::Vector::Vector<std::pair<A, B>>& v) {
    return std::pair(detail::buildVector<A>(v.length(), [&](::Data::Vector::Int i) { return v[i].first; }),
                     detail::buildVector<B>(v.length(), [&](::Data::Vector::Int i) { return v[i].second; }));
  }
};
template <>
struct SemialignWithIndex<::Data::Vector::VectorF> : SemialignWithIndexBase<::Data::Vector::VectorF> {};
template <>
struct ZipWithIndex<::Data::Vector::VectorF> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn f, const ::Data::Vector::Vector<A>& xs, const ::Data::Vector::Vector<B>& ys) {
    using Int = ::Data::Vector::Int;
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, Int, const A&, const B&>>;
    return detail::buildVector<C>(std::min(xs.length(), ys.length()), [&](Int i) { return f(i, xs[i], ys[i]); });
  }
};

}  // namespace Data::Semialign::Internal
