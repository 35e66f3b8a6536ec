// Streams made from seeds, counts, lists, generators and repeated actions.
// None of them ever reports Skip. Each pure form is its M twin given the
// function composed with return.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Stream/Monadic/Core.hpp>

namespace Data::Stream::Monadic {

namespace detail {

template <class M, class F, class... A>
using ActResult = ActValue<M, std::invoke_result_t<const F&, A...>>;

}  // namespace detail

// Elements until the action f seed gives no (element, next seed) pair.
template <class M, class F, class Seed>
[[nodiscard]] auto unfoldrM(F f, Seed seed) {
  using P = typename detail::ActResult<M, F, const Seed&>::value_type;
  using T = typename P::first_type;
  using Out = Step<T, Seed>;
  return makeStream<M>(
      [f = std::move(f)](const Seed& s) {
        return detail::bind<M>(f(s), [](auto&& r) {
          if (!r) return ret<M>(Out(Done{}));
          return ret<M>(Out(Yield<T, Seed>{std::move(r->first), std::move(r->second)}));
        });
      },
      std::move(seed));
}
template <class M, class F, class Seed>
[[nodiscard]] auto unfoldr(F f, Seed seed) {
  return unfoldrM<M>(detail::returning<M>(std::move(f)), std::move(seed));
}

namespace detail {
template <class R, bool Exact>
struct PairOf {
  using type = typename R::value_type;
};
template <class R>
struct PairOf<R, true> {
  using type = R;
};

// The counted unfolds: at most max(n, 0) elements, f not called once the
// count is spent. Exact: f always gives a pair, taken apart in the step.
template <bool Exact, class M, class F, class Seed>
auto unfoldCounted(Int n, F f, Seed seed) {
  using R = ActResult<M, F, const Seed&>;
  using P = typename PairOf<R, Exact>::type;
  using T = typename P::first_type;
  using St = std::pair<Seed, Int>;
  using Out = Step<T, St>;
  return makeStream<M>(
      [f = std::move(f)](const St& st) {
        if (st.second <= 0) return ret<M>(Out(Done{}));
        return bind<M>(f(st.first), [&st](auto&& r) {
          if constexpr (Exact) {
            return ret<M>(Out(Yield<T, St>{std::move(r.first), St(std::move(r.second), st.second - 1)}));
          } else {
            if (!r) return ret<M>(Out(Done{}));
            return ret<M>(Out(Yield<T, St>{std::move(r->first), St(std::move(r->second), st.second - 1)}));
          }
        });
      },
      St(std::move(seed), n));
}
}  // namespace detail

// At most max(n, 0) elements of unfoldrM.
template <class M, class F, class Seed>
[[nodiscard]] auto unfoldrNM(Int n, F f, Seed seed) {
  return detail::unfoldCounted<false, M>(n, std::move(f), std::move(seed));
}
template <class M, class F, class Seed>
[[nodiscard]] auto unfoldrN(Int n, F f, Seed seed) {
  return unfoldrNM<M>(n, detail::returning<M>(std::move(f)), std::move(seed));
}

// Exactly max(n, 0) elements: f is asked for exactly that many pairs.
template <class M, class F, class Seed>
[[nodiscard]] auto unfoldrExactNM(Int n, F f, Seed seed) {
  return detail::unfoldCounted<true, M>(n, std::move(f), std::move(seed));
}
template <class M, class F, class Seed>
[[nodiscard]] auto unfoldrExactN(Int n, F f, Seed seed) {
  return unfoldrExactNM<M>(n, detail::returning<M>(std::move(f)), std::move(seed));
}

// max(n, 0) elements: x0, then the results of f on the element before.
template <class M, class F, class T>
[[nodiscard]] auto iterateNM(Int n, F f, T x0) {
  using St = std::pair<T, Int>;
  using Out = Step<T, St>;
  return makeStream<M>(
      [f = std::move(f), n](const St& st) -> Act<M, Out> {
        const Int i = st.second;
        if (i <= 0) return ret<M>(Out(Done{}));
        if (i == n) return ret<M>(Out(Yield<T, St>{st.first, St(st.first, i - 1)}));
        return detail::bind<M>(f(st.first), [i](auto&& a) {
          T x(std::move(a));
          return ret<M>(Out(Yield<T, St>{x, St(x, i - 1)}));
        });
      },
      St(std::move(x0), n));
}
// Over Lazy elements each is a pending application of f to the one before.
template <class M, class F, class T>
[[nodiscard]] auto iterateN(Int n, F f, T x0) {
  return iterateNM<M>(
      n, [f = std::move(f)](const T& x) { return ret<M>(Kern::deferTo<T>(f, x)); }, std::move(x0));
}

// The list's elements in order; the stream shares the list.
template <class M, class T>
[[nodiscard]] auto fromList(std::vector<T> xs) {
  using Out = Step<T, std::size_t>;
  return makeStream<M>(
      [xs = std::make_shared<const std::vector<T>>(std::move(xs))](const std::size_t& i) {
        return ret<M>(i < xs->size() ? Out(Yield<T, std::size_t>{(*xs)[i], i + 1}) : Out(Done{}));
      },
      std::size_t{0});
}
template <class M, class T>
[[nodiscard]] auto fromList(std::initializer_list<T> xs) {
  return fromList<M>(std::vector<T>(xs));
}

// The first max(n, 0) elements of the list.
template <class M, class T>
[[nodiscard]] auto fromListN(Int n, std::vector<T> xs) {
  using St = std::pair<std::size_t, Int>;
  using Out = Step<T, St>;
  return makeStream<M>(
      [xs = std::make_shared<const std::vector<T>>(std::move(xs))](const St& st) {
        if (st.second <= 0 || st.first >= xs->size()) return ret<M>(Out(Done{}));
        return ret<M>(Out(Yield<T, St>{(*xs)[st.first], St(st.first + 1, st.second - 1)}));
      },
      St(0, n));
}

// The results of f 0 ... f (n-1).
template <class M, class F>
[[nodiscard]] auto generateM(Int n, F f) {
  using T = detail::ActResult<M, F, Int>;
  using Out = Step<T, Int>;
  return makeStream<M>(
      [f = std::move(f), n](const Int& i) -> Act<M, Out> {
        if (i >= n) return ret<M>(Out(Done{}));
        return detail::bind<M>(f(i), [i](auto&& v) { return ret<M>(Out(Yield<T, Int>{std::move(v), i + 1})); });
      },
      Int{0});
}
template <class M, class F>
[[nodiscard]] auto generate(Int n, F f) {
  return generateM<M>(n, detail::returning<M>(std::move(f)));
}

// max(n, 0) results of running the action, a callable giving an action of M,
// once per step.
template <class M, class A>
[[nodiscard]] auto replicateM(Int n, A action) {
  using T = detail::ActResult<M, A>;
  using Out = Step<T, Int>;
  return makeStream<M>(
      [action = std::move(action)](const Int& i) -> Act<M, Out> {
        if (i <= 0) return ret<M>(Out(Done{}));
        return detail::bind<M>(action(), [i](auto&& v) { return ret<M>(Out(Yield<T, Int>{std::move(v), i - 1})); });
      },
      n);
}
template <class M, class T>
[[nodiscard]] auto replicate(Int n, T x) {
  return replicateM<M>(n, [x = std::move(x)] { return ret<M>(x); });
}

}  // namespace Data::Stream::Monadic
