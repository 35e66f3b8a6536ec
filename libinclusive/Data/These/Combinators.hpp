// Small functions over These: names for the structural operations,
// selectors of one kind of content, list filters, predicates and maps that
// touch one constructor. Each takes the value (or list) last and looks at
// its constructor only; a Lazy side is never forced.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <Data/These.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Defer.hpp>

namespace Data::These::Combinators {

using ::Data::These::These;

template <class F, class G, class A, class B>
[[nodiscard]] auto bimapThese(F&& f, G&& g, const These<A, B>& x) {
  return Kern::Bifunctor<These2F>::bimap(std::forward<F>(f), std::forward<G>(g), x);
}
template <class F, class A, class B>
[[nodiscard]] auto mapHere(F&& f, const These<A, B>& x) {
  return Kern::Bifunctor<These2F>::first(std::forward<F>(f), x);
}
template <class G, class A, class B>
[[nodiscard]] auto mapThere(G&& g, const These<A, B>& x) {
  return Kern::Bifunctor<These2F>::second(std::forward<G>(g), x);
}
template <class Ap = void, class F, class G, class A, class B>
[[nodiscard]] auto bitraverseThese(F&& f, G&& g, const These<A, B>& x) {
  return Kern::bitraverse<Ap>(std::forward<F>(f), std::forward<G>(g), x);
}
using ::Data::These::assocThese;
using ::Data::These::swapThese;
using ::Data::These::unassocThese;

template <class A, class B>
[[nodiscard]] std::optional<A> justHere(const These<A, B>& x) {
  return x.hasLeft() ? std::optional<A>(x.left()) : std::nullopt;
}
template <class A, class B>
[[nodiscard]] std::optional<B> justThere(const These<A, B>& x) {
  return x.hasRight() ? std::optional<B>(x.right()) : std::nullopt;
}
template <class A, class B>
[[nodiscard]] std::optional<A> justThis(const These<A, B>& x) {
  return x.isThis() ? std::optional<A>(x.left()) : std::nullopt;
}
template <class A, class B>
[[nodiscard]] std::optional<B> justThat(const These<A, B>& x) {
  return x.isThat() ? std::optional<B>(x.right()) : std::nullopt;
}
template <class A, class B>
[[nodiscard]] std::optional<std::pair<A, B>> justThese(const These<A, B>& x) {
  return x.isThese() ? std::optional<std::pair<A, B>>(std::pair<A, B>(x.left(), x.right())) : std::nullopt;
}

template <class A, class B>
[[nodiscard]] bool hasHere(const These<A, B>& x) noexcept {
  return x.hasLeft();
}
template <class A, class B>
[[nodiscard]] bool hasThere(const These<A, B>& x) noexcept {
  return x.hasRight();
}
template <class A, class B>
[[nodiscard]] bool isThis(const These<A, B>& x) noexcept {
  return x.isThis();
}
template <class A, class B>
[[nodiscard]] bool isThat(const These<A, B>& x) noexcept {
  return x.isThat();
}
template <class A, class B>
[[nodiscard]] bool isThese(const These<A, B>& x) noexcept {
  return x.isThese();
}

namespace detail {
template <class Sel, class A, class B>
auto catWith(Sel sel, const std::vector<These<A, B>>& xs) {
  using T = typename decltype(sel(xs.front()))::value_type;
  std::vector<T> out;
  for (const auto& x : xs)
    if (auto v = sel(x)) out.push_back(std::move(*v));
  return out;
}
}  // namespace detail

template <class A, class B>
[[nodiscard]] std::vector<A> catHere(const std::vector<These<A, B>>& xs) {
  return detail::catWith(justHere<A, B>, xs);
}
template <class A, class B>
[[nodiscard]] std::vector<B> catThere(const std::vector<These<A, B>>& xs) {
  return detail::catWith(justThere<A, B>, xs);
}
template <class A, class B>
[[nodiscard]] std::vector<A> catThis(const std::vector<These<A, B>>& xs) {
  return detail::catWith(justThis<A, B>, xs);
}
template <class A, class B>
[[nodiscard]] std::vector<B> catThat(const std::vector<These<A, B>>& xs) {
  return detail::catWith(justThat<A, B>, xs);
}
template <class A, class B>
[[nodiscard]] std::vector<std::pair<A, B>> catThese(const std::vector<These<A, B>>& xs) {
  return detail::catWith(justThese<A, B>, xs);
}

// f on the side of a This, g on that of a That; the other constructors are
// returned as they are.
template <class F, class A, class B>
[[nodiscard]] These<A, B> mapThis(F&& f, const These<A, B>& x) {
  if (!x.isThis()) return x;
  return These<A, B>(This(Kern::deferTo<A>(f, x.left())));
}
template <class G, class A, class B>
[[nodiscard]] These<A, B> mapThat(G&& g, const These<A, B>& x) {
  if (!x.isThat()) return x;
  return These<A, B>(That(Kern::deferTo<B>(g, x.right())));
}
// h of the pair of a These's sides; with Lazy sides h runs once, when the
// first of the two new sides is demanded, and each side selects from its result.
template <class H, class A, class B>
[[nodiscard]] These<A, B> mapThese(H&& h, const These<A, B>& x) {
  if (!x.isThese()) return x;
  if constexpr (Kern::isLazy<A> && Kern::isLazy<B>) {
    auto both = Kern::delay([h, a = x.left(), b = x.right()]() mutable { return std::pair<A, B>(h(std::pair<A, B>(a, b))); });
    return These<A, B>(A::defer([both] { return both.value().first; }), B::defer([both] { return both.value().second; }));
  } else {
    std::pair<A, B> r = h(std::pair<A, B>(x.left(), x.right()));
    return These<A, B>(std::move(r.first), std::move(r.second));
  }
}

}  // namespace Data::These::Combinators
