// Case folding and case-insensitive values.
//
// FoldCase<S> maps a string-like value to its folded form, so that values
// differing only in letter case fold alike. The types fold differently, on
// purpose: one Char by the simple lowercase map (U+00DF stays), strings and
// text by full case folding (U+00DF becomes "ss"), byte strings as Latin-1
// byte by byte. On-demand forms (lazy text, lazy bytes, LazyList<Char>) fold
// chunk by chunk as they are read, so an endless value folds too.
//
// CI<S> keeps a value as given (`original`) and its fold (`foldedCase`):
// ==, <=> and hashing read only the fold, showing and reading only the
// original.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Data/Text.hpp>
#include <Data/Text/Lazy.hpp>
#include <Kern/Char.hpp>
#include <Kern/DeepSeq.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>
#include <Kern/Unicode.hpp>

namespace Data::CaseInsensitive::Internal {

// Latin-1 lowercasing of one byte: A-Z, 0xC0-0xD6 and 0xD8-0xDE move up by
// 0x20; everything else (0xD7, 0xDF among them) stays.
[[nodiscard]] constexpr std::uint8_t toLower8(std::uint8_t b) noexcept {
  return ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xDE))
             ? static_cast<std::uint8_t>(b + 0x20)
             : b;
}
// toLower8 of every byte, into a new buffer of the same length.
[[nodiscard]] ::Data::ByteString::ByteString foldCaseBS(const ::Data::ByteString::ByteString& s);

// Full case folding of strict text, in one pass into one buffer.
[[nodiscard]] ::Data::Text::Text foldText(const ::Data::Text::Text& t);
// Full case folding of lazy text: one folded chunk per chunk, on demand.
[[nodiscard]] ::Data::Text::Lazy::Text foldLazyText(const ::Data::Text::Lazy::Text& t);
// Latin-1 folding of lazy bytes: one folded chunk per chunk, on demand.
[[nodiscard]] ::Data::ByteString::Lazy::ByteString foldLazyBytes(const ::Data::ByteString::Lazy::ByteString& s);
// Full case folding of a character string (a surrogate becomes U+FFFD).
[[nodiscard]] Kern::String foldString(Kern::StringView s);
// The same for an on-demand string, read one text chunk at a time.
[[nodiscard]] Kern::LazyList<Kern::Char> foldCharList(const Kern::LazyList<Kern::Char>& s);

// The interface: foldCase, then foldCaseList (each element by default).
template <class S>
struct FoldCase;

template <class S, class Self = FoldCase<S>>
struct FoldCaseDefaults {
  [[nodiscard]] static std::vector<S> foldCaseList(const std::vector<S>& xs) {
    std::vector<S> out;
    out.reserve(xs.size());
    for (const S& x : xs) out.push_back(Self::foldCase(x));
    return out;
  }
};

template <class S>
concept Foldable = requires(const S& s) {
  { FoldCase<S>::foldCase(s) } -> std::convertible_to<S>;
};

// One character: the simple lowercase map (one in, one out).
template <>
struct FoldCase<Kern::Char> {
  [[nodiscard]] static Kern::Char foldCase(Kern::Char c) noexcept { return Kern::toLower(c); }
  // A whole string, by full folding (may grow).
  [[nodiscard]] static Kern::String foldCaseList(Kern::StringView s) { return foldString(s); }
};
// A string is a list of Char: full folding.
template <>
struct FoldCase<Kern::String> : FoldCaseDefaults<Kern::String> {
  [[nodiscard]] static Kern::String foldCase(const Kern::String& s) { return foldString(s); }
};
template <>
struct FoldCase<std::u32string> : FoldCaseDefaults<std::u32string> {
  [[nodiscard]] static std::u32string foldCase(const std::u32string& s) { return foldString(s); }
};
template <>
struct FoldCase<Kern::LazyList<Kern::Char>> : FoldCaseDefaults<Kern::LazyList<Kern::Char>> {
  [[nodiscard]] static Kern::LazyList<Kern::Char> foldCase(const Kern::LazyList<Kern::Char>& s) {
    return foldCharList(s);
  }
};
// A list of a: the element type's foldCaseList.
template <Foldable A>
struct FoldCase<std::vector<A>> : FoldCaseDefaults<std::vector<A>> {
  [[nodiscard]] static std::vector<A> foldCase(const std::vector<A>& xs) { return FoldCase<A>::foldCaseList(xs); }
};
template <>
struct FoldCase<::Data::Text::Text> : FoldCaseDefaults<::Data::Text::Text> {
  [[nodiscard]] static ::Data::Text::Text foldCase(const ::Data::Text::Text& t) { return foldText(t); }
};
template <>
struct FoldCase<::Data::Text::Lazy::Text> : FoldCaseDefaults<::Data::Text::Lazy::Text> {
  [[nodiscard]] static ::Data::Text::Lazy::Text foldCase(const ::Data::Text::Lazy::Text& t) {
    return foldLazyText(t);
  }
};
template <>
struct FoldCase<::Data::ByteString::ByteString> {
  [[nodiscard]] static ::Data::ByteString::ByteString foldCase(const ::Data::ByteString::ByteString& s) {
    return foldCaseBS(s);
  }
  [[nodiscard]] static std::vector<::Data::ByteString::ByteString> foldCaseList(
      const std::vector<::Data::ByteString::ByteString>& xs) {
    std::vector<::Data::ByteString::ByteString> out;
    out.reserve(xs.size());
    for (const auto& x : xs) out.push_back(foldCaseBS(x));
    return out;
  }
};
template <>
struct FoldCase<::Data::ByteString::Lazy::ByteString> : FoldCaseDefaults<::Data::ByteString::Lazy::ByteString> {
  [[nodiscard]] static ::Data::ByteString::Lazy::ByteString foldCase(const ::Data::ByteString::Lazy::ByteString& s) {
    return foldLazyBytes(s);
  }
};

template <Foldable S>
[[nodiscard]] S foldCase(const S& s) {
  return FoldCase<S>::foldCase(s);
}
template <Foldable S>
[[nodiscard]] auto foldCaseList(const std::vector<S>& xs) {
  return FoldCase<S>::foldCaseList(xs);
}

// ---- CI ------------------------------------------------------------------

template <class S>
class CI {
 public:
  // Both fields as given; nothing is folded.
  CI(S original, S foldedCase) : original_(std::move(original)), folded_(std::move(foldedCase)) {}

  [[nodiscard]] const S& original() const noexcept { return original_; }
  [[nodiscard]] const S& foldedCase() const noexcept { return folded_; }

  // Only where S has them: the deduced <=> would otherwise fail hard when a
  // concept merely asks whether CI<S> is ordered (S an on-demand list).
  friend bool operator==(const CI& a, const CI& b)
    requires requires(const S& x) { x == x; }
  {
    return a.folded_ == b.folded_;
  }
  friend auto operator<=>(const CI& a, const CI& b)
    requires requires(const S& x) { x <=> x; }
  {
    return a.folded_ <=> b.folded_;
  }

 private:
  S original_;
  S folded_;
};

// The value and its fold.
template <Foldable S>
[[nodiscard]] CI<S> mk(S s) {
  S f = FoldCase<S>::foldCase(s);
  return CI<S>(std::move(s), std::move(f));
}
// The caller vouches that s is already folded.
template <class S>
[[nodiscard]] CI<S> unsafeMk(S s) {
  S f = s;
  return CI<S>(std::move(s), std::move(f));
}
template <class S>
[[nodiscard]] const S& original(const CI<S>& x) noexcept {
  return x.original();
}
template <class S>
[[nodiscard]] const S& foldedCase(const CI<S>& x) noexcept {
  return x.foldedCase();
}
// f of the original, folded afresh.
template <class F, class S>
[[nodiscard]] auto map(F&& f, const CI<S>& x) {
  return mk(std::forward<F>(f)(x.original()));
}
// f of the original in an optional context, folded afresh when present.
template <class F, class S>
[[nodiscard]] auto traverse(F&& f, const CI<S>& x) -> std::optional<CI<std::decay_t<decltype(*f(x.original()))>>> {
  auto r = std::forward<F>(f)(x.original());
  if (!r) return std::nullopt;
  return mk(std::move(*r));
}

// max gives the second on a tie, min the first.
template <class S>
[[nodiscard]] const CI<S>& max(const CI<S>& a, const CI<S>& b) {
  return a.foldedCase() > b.foldedCase() ? a : b;
}
template <class S>
[[nodiscard]] const CI<S>& min(const CI<S>& a, const CI<S>& b) {
  return a.foldedCase() > b.foldedCase() ? b : a;
}

// Combining, field by field, nothing folded again, with the element type's
// Kern::Semigroup and Kern::Monoid; CI is one too where S is (and so has
// kern's sconcat and stimes).
template <Kern::SemigroupT S>
[[nodiscard]] CI<S> append(const CI<S>& a, const CI<S>& b) {
  S o = Kern::Semigroup<S>::sappend(a.original(), b.original());
  S f = Kern::Semigroup<S>::sappend(a.foldedCase(), b.foldedCase());
  return CI<S>(std::move(o), std::move(f));
}
template <Kern::SemigroupT S>
[[nodiscard]] CI<S> operator+(const CI<S>& a, const CI<S>& b) {
  return append(a, b);
}
template <Kern::MonoidT S>
[[nodiscard]] CI<S> mempty() {
  S e = Kern::Monoid<S>::mempty();
  return CI<S>(e, e);
}
// x1 <> (x2 <> (... <> mempty)).
template <Kern::MonoidT S>
[[nodiscard]] CI<S> mconcat(std::span<const CI<S>> xs) {
  CI<S> acc = mempty<S>();
  for (std::size_t i = xs.size(); i-- > 0;) acc = append(xs[i], acc);
  return acc;
}

// Folding a CI keeps its stored fold, without folding again.
template <class S>
struct FoldCase<CI<S>> : FoldCaseDefaults<CI<S>> {
  [[nodiscard]] static CI<S> foldCase(const CI<S>& x) { return CI<S>(x.foldedCase(), x.foldedCase()); }
};

// Deep evaluation: the original, then the fold.
template <class S>
void rnf(const CI<S>& x) {
  Kern::rnf(x.original());
  Kern::rnf(x.foldedCase());
}

// Printing: the original's text form.
template <Kern::Showable S>
std::ostream& operator<<(std::ostream& os, const CI<S>& x) {
  return Kern::showTo(os, x);
}

// Reading: the element's form, folded afresh (needs <Data/CaseInsensitive/Read.hpp>).
template <class S>
std::istream& operator>>(std::istream& is, CI<S>& x) {
  static_assert(Kern::detail::hasReader<CI<S>>, "reading a CI needs #include <Data/CaseInsensitive/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}

}  // namespace Data::CaseInsensitive::Internal

namespace Kern {
template <class S>
struct Show<Data::CaseInsensitive::Internal::CI<S>> : ShowDefaults<Data::CaseInsensitive::Internal::CI<S>> {
  static void showsPrec(int d, const Data::CaseInsensitive::Internal::CI<S>& x, String& out) {
    Show<S>::showsPrec(d, x.original(), out);
  }
};
template <class S>
struct Monoid<Data::CaseInsensitive::Internal::CI<S>, std::enable_if_t<MonoidT<S>>> {
  static Data::CaseInsensitive::Internal::CI<S> mempty() { return Data::CaseInsensitive::Internal::mempty<S>(); }
  static Data::CaseInsensitive::Internal::CI<S> mappend(const Data::CaseInsensitive::Internal::CI<S>& a,
                                                        const Data::CaseInsensitive::Internal::CI<S>& b) {
    return Data::CaseInsensitive::Internal::append(a, b);
  }
};
// Over an element type with <> but no unit.
template <class S>
struct Semigroup<Data::CaseInsensitive::Internal::CI<S>, std::enable_if_t<SemigroupT<S> && !MonoidT<S>>> {
  static Data::CaseInsensitive::Internal::CI<S> sappend(const Data::CaseInsensitive::Internal::CI<S>& a,
                                                        const Data::CaseInsensitive::Internal::CI<S>& b) {
    return Data::CaseInsensitive::Internal::append(a, b);
  }
};
template <class S>
struct Hashable<Data::CaseInsensitive::Internal::CI<S>>
    : HashableBase<Data::CaseInsensitive::Internal::CI<S>, Hashable<Data::CaseInsensitive::Internal::CI<S>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::CaseInsensitive::Internal::CI<S>& x) {
    return Hashable<S>::hashWithSalt(salt, x.foldedCase());
  }
};
}  // namespace Kern

template <class S>
struct std::hash<Data::CaseInsensitive::Internal::CI<S>> {
  std::size_t operator()(const Data::CaseInsensitive::Internal::CI<S>& x) const {
    return static_cast<std::size_t>(Kern::Hashable<Data::CaseInsensitive::Internal::CI<S>>::hash(x));
  }
};
