// A choice of two values: Left l or Right r, in that order.
#pragma once

#include <compare>
#include <type_traits>
#include <utility>
#include <variant>

#include <Kern/ReadDecl.hpp>

namespace Kern {

template <class L>
struct LeftOf {
  L value;
};
template <class R>
struct RightOf {
  R value;
};

// Left(x) and Right(x) convert to any Either with a matching side.
template <class L>
[[nodiscard]] LeftOf<std::decay_t<L>> Left(L&& x) {
  return {std::forward<L>(x)};
}
template <class R>
[[nodiscard]] RightOf<std::decay_t<R>> Right(R&& x) {
  return {std::forward<R>(x)};
}

template <class L, class R>
class Either {
 public:
  using left_type = L;
  using right_type = R;

  template <class L2, class = std::enable_if_t<std::is_constructible_v<L, L2&&>>>
  Either(LeftOf<L2> l) : v_(std::in_place_index<0>, std::move(l.value)) {}
  template <class R2, class = std::enable_if_t<std::is_constructible_v<R, R2&&>>>
  Either(RightOf<R2> r) : v_(std::in_place_index<1>, std::move(r.value)) {}

  [[nodiscard]] static Either left(L l) { return Either(std::in_place_index<0>, std::move(l)); }
  [[nodiscard]] static Either right(R r) { return Either(std::in_place_index<1>, std::move(r)); }

  [[nodiscard]] bool isLeft() const noexcept { return v_.index() == 0; }
  [[nodiscard]] bool isRight() const noexcept { return v_.index() == 1; }
  // 0 for Left, 1 for Right.
  [[nodiscard]] std::size_t index() const noexcept { return v_.index(); }

  [[nodiscard]] const L& fromLeft() const { return std::get<0>(v_); }
  [[nodiscard]] const R& fromRight() const { return std::get<1>(v_); }
  L& fromLeft() { return std::get<0>(v_); }
  R& fromRight() { return std::get<1>(v_); }

  // either f g: f of the left value or g of the right one.
  template <class F, class G>
  decltype(auto) either(F&& f, G&& g) const {
    if (isLeft()) return std::forward<F>(f)(fromLeft());
    return std::forward<G>(g)(fromRight());
  }

  friend bool operator==(const Either& a, const Either& b) { return a.v_ == b.v_; }
  // Every Left sorts before every Right.
  friend auto operator<=>(const Either& a,
                          const Either& b) requires std::three_way_comparable<L> && std::three_way_comparable<R> {
    return a.v_ <=> b.v_;
  }

 private:
  template <std::size_t I, class X>
  Either(std::in_place_index_t<I> i, X&& x) : v_(i, std::forward<X>(x)) {}
  std::variant<L, R> v_;
};

// Reads "Left x" or "Right y"; the reader is in Kern/ReadFace.hpp.
template <class L, class R>
std::istream& operator>>(std::istream& is, Either<L, R>& e) {
  static_assert(detail::hasReader<Either<L, R>>, "reading a Kern::Either needs #include <Kern/ReadFace.hpp>");
  return detail::readThrough(is, e);
}

}  // namespace Kern
