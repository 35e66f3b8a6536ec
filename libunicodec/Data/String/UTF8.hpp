// UTF8<B>: bytes of any UTF8Bytes container marked as UTF-8 text. It compares
// and orders as its container does, shows as the string literal of its
// decoded characters, and is split and folded by characters (the generic
// operations) or by bytes. Nothing is checked: malformed bytes read as U+FFFD.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>

#include <Codec/Binary/UTF8/Generic.hpp>
#include <Kern/Show.hpp>

namespace Data::String::UTF8 {

namespace G = ::Codec::Binary::UTF8::Generic;
using Kern::Char;

namespace detail {
// Byte lists have no comparison of their own: they compare element by element.
template <class B>
std::strong_ordering compareRep(const B& a, const B& b) {
  // The choice is made at compile time: a container whose own <=> gives a strong ordering is asked
  // directly, and a byte list, which has none, takes the walk below.
  if constexpr (std::three_way_comparable<B, std::strong_ordering>) {
    return a <=> b;
  } else {
    auto i = a.begin(), j = b.begin();
    // The first differing byte decides, whatever the lengths: {0xC3, 0xA9} is less than {0xC4}
    // because 0xC3 < 0xC4. Two equal endless lists would keep this loop going for ever.
    for (; i != a.end() && j != b.end(); ++i, ++j)
      if (*i != *j) return *i <=> *j;
    // Reached when one side is a prefix of the other, and then the longer one is greater: for
    // {0x61} against {0x61, 0x62}, i has ended and j has not, so the result is less.
    if (i != a.end()) return std::strong_ordering::greater;
    return j != b.end() ? std::strong_ordering::less : std::strong_ordering::equal;
  }
}
}  // namespace detail

// The bytes are held as given, so values that decode alike can still differ: {0x80} and {0xFF}
// both read as one U+FFFD but are unequal.
template <G::Bytes B>
class UTF8 {
 public:
  using index = typename G::UTF8Bytes<B>::index;

  // The container wrapped as it is (Str).
  explicit UTF8(B rep) : rep_(std::move(rep)) {}
  [[nodiscard]] const B& rep() const noexcept { return rep_; }

  // Equality goes through the same comparison as <=>, so the two operators cannot disagree.
  friend bool operator==(const UTF8& a, const UTF8& b) {
    return detail::compareRep(a.rep_, b.rep_) == std::strong_ordering::equal;
  }
  friend std::strong_ordering operator<=>(const UTF8& a, const UTF8& b) { return detail::compareRep(a.rep_, b.rep_); }
  friend std::ostream& operator<<(std::ostream& os, const UTF8& s) { return Kern::showTo(os, s); }

 private:
  B rep_;
};

template <G::Bytes B>
[[nodiscard]] UTF8<B> fromRep(B b) {
  return UTF8<B>(std::move(b));
}
// The reference points into s and lives no longer than it does. Copy the result when s is a
// temporary.
template <G::Bytes B>
[[nodiscard]] const B& toRep(const UTF8<B>& s) noexcept {
  return s.rep();
}
// B cannot be deduced from the argument, so the caller names it, as in fromString<Strict>(chars).
template <G::Bytes B>
[[nodiscard]] UTF8<B> fromString(Kern::StringArg chars) {
  return UTF8<B>(G::fromString<B>(chars));
}
template <G::Bytes B>
[[nodiscard]] Kern::LazyList<Char> toString(const UTF8<B>& s) {
  return G::toString(s.rep());
}

template <G::Bytes B>
[[nodiscard]] auto decode(const UTF8<B>& s) {
  return G::decode(s.rep());
}
// decode gives the first character and the number of bytes it took, and the rest is what remains
// after that many bytes. {0xC3, 0x41} gives U+FFFD with a count of 1, so 0x41 stays in the rest.
template <G::Bytes B>
[[nodiscard]] std::optional<std::pair<Char, UTF8<B>>> uncons(const UTF8<B>& s) {
  const auto d = G::decode(s.rep());
  // Nothing means empty input; malformed input still yields a character, U+FFFD.
  if (!d) return std::nullopt;
  return std::pair<Char, UTF8<B>>{d->first, UTF8<B>(G::UTF8Bytes<B>::bdrop(d->second, s.rep()))};
}
template <G::Bytes B>
[[nodiscard]] std::pair<UTF8<B>, UTF8<B>> splitAt(typename UTF8<B>::index n, const UTF8<B>& s) {
  auto [a, b] = G::splitAt(n, s.rep());
  return {UTF8<B>(std::move(a)), UTF8<B>(std::move(b))};
}
template <G::Bytes B>
[[nodiscard]] UTF8<B> take(typename UTF8<B>::index n, const UTF8<B>& s) {
  // The qualified name turns off argument-dependent lookup, which would also search the namespaces
  // that B belongs to for a splitAt.
  return ::Data::String::UTF8::splitAt(n, s).first;
}
template <G::Bytes B>
[[nodiscard]] UTF8<B> drop(typename UTF8<B>::index n, const UTF8<B>& s) {
  return ::Data::String::UTF8::splitAt(n, s).second;
}
template <G::Bytes B, class P>
[[nodiscard]] std::pair<UTF8<B>, UTF8<B>> span(P&& p, const UTF8<B>& s) {
  auto [a, b] = G::span(p, s.rep());
  return {UTF8<B>(std::move(a)), UTF8<B>(std::move(b))};
}
template <G::Bytes B, class P>
[[nodiscard]] std::pair<UTF8<B>, UTF8<B>> break_(P&& p, const UTF8<B>& s) {
  // Negating p makes span stop just before the first character that p accepts.
  return ::Data::String::UTF8::span([&p](Char c) { return !p(c); }, s);
}
template <G::Bytes B, class F, class R>
[[nodiscard]] R foldr(F&& f, R z, const UTF8<B>& s) {
  return G::foldr(f, std::move(z), s.rep());
}
template <G::Bytes B, class F, class R>
[[nodiscard]] R foldl(F&& f, R z, const UTF8<B>& s) {
  return G::foldl(f, std::move(z), s.rep());
}
template <G::Bytes B>
[[nodiscard]] typename UTF8<B>::index length(const UTF8<B>& s) {
  return G::length(s.rep());
}
namespace detail {
template <class B>
Kern::LazyList<UTF8<B>> wrapAll(const Kern::LazyList<B>& xs) {
  // The work is deferred, so a cell of xs is looked at when the matching cell here is. The
  // recursive call returns another deferred list at once, which keeps the depth constant and lets
  // an endless list through.
  return Kern::LazyList<UTF8<B>>::defer([xs]() -> Kern::LazyList<UTF8<B>> {
    if (xs.null()) return Kern::LazyList<UTF8<B>>::nil();
    return Kern::LazyList<UTF8<B>>::cons(UTF8<B>(xs.head()), wrapAll(xs.tail()));
  });
}
}  // namespace detail
template <G::Bytes B>
[[nodiscard]] Kern::LazyList<UTF8<B>> lines(const UTF8<B>& s) {
  return detail::wrapAll(G::lines(s.rep()));
}
template <G::Bytes B>
[[nodiscard]] Kern::LazyList<UTF8<B>> linesPrime(const UTF8<B>& s) {
  return detail::wrapAll(G::linesPrime(s.rep()));
}

// By bytes: a cut may fall inside a character.
template <G::Bytes B>
[[nodiscard]] bool null(const UTF8<B>& s) {
  return G::UTF8Bytes<B>::null(s.rep());
}
template <G::Bytes B>
[[nodiscard]] std::pair<UTF8<B>, UTF8<B>> byteSplitAt(typename UTF8<B>::index n, const UTF8<B>& s) {
  // Cutting {0xC3, 0xA9} at 1 leaves two halves that each decode to one U+FFFD, so their lengths
  // add up to 2 while the whole has length 1.
  auto [a, b] = G::UTF8Bytes<B>::bsplit(n, s.rep());
  return {UTF8<B>(std::move(a)), UTF8<B>(std::move(b))};
}
template <G::Bytes B>
[[nodiscard]] UTF8<B> byteTake(typename UTF8<B>::index n, const UTF8<B>& s) {
  return ::Data::String::UTF8::byteSplitAt(n, s).first;
}
template <G::Bytes B>
[[nodiscard]] UTF8<B> byteDrop(typename UTF8<B>::index n, const UTF8<B>& s) {
  return UTF8<B>(G::UTF8Bytes<B>::bdrop(n, s.rep()));
}

}  // namespace Data::String::UTF8

namespace Kern {
// The string literal of the decoded characters; the precedence is ignored.
template <class B>
struct Show<::Data::String::UTF8::UTF8<B>> : ShowDefaults<::Data::String::UTF8::UTF8<B>> {
  static void showsPrec(int, const ::Data::String::UTF8::UTF8<B>& s, String& out) {
    String cs;
    for (Char c : ::Codec::Binary::UTF8::Generic::toString(s.rep())) cs.push_back(c);
    // The quotes go on outside the escaping, so a quote within the text stays distinct: the bytes
    // 61 22 0A show as "a\"\n".
    out.push_back(U'"');
    showLitString(cs, out);
    out.push_back(U'"');
  }
};
}  // namespace Kern
