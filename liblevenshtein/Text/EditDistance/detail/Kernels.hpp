// The workers behind the public forms, over text as code points or as ASCII
// bytes (the UTF-8 forms take the bytes as they are when all are ASCII).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <Kern/Char.hpp>
#include <Text/EditDistance/EditCosts.hpp>

namespace Text::EditDistance::detail {

template <bool Restricted, class C>
Int bitsWithLengths(Int m, Int n, std::basic_string_view<C> s1, std::basic_string_view<C> s2);
template <bool Restricted, class C>
Int matrixWithLengths(const EditCosts& costs, Int len1, Int len2, std::basic_string_view<C> s1,
                      std::basic_string_view<C> s2);
template <bool Restricted, class C>
Int rowsWithLengths(const EditCosts& costs, Int len1, Int len2, std::basic_string_view<C> s1,
                    std::basic_string_view<C> s2);

#define LEVENSHTEIN_DECLARE(R, C)                                                                                 \
  extern template Int bitsWithLengths<R, C>(Int, Int, std::basic_string_view<C>, std::basic_string_view<C>);      \
  extern template Int matrixWithLengths<R, C>(const EditCosts&, Int, Int, std::basic_string_view<C>,             \
                                              std::basic_string_view<C>);                                         \
  extern template Int rowsWithLengths<R, C>(const EditCosts&, Int, Int, std::basic_string_view<C>,               \
                                            std::basic_string_view<C>);
LEVENSHTEIN_DECLARE(false, char)
LEVENSHTEIN_DECLARE(true, char)
LEVENSHTEIN_DECLARE(false, char32_t)
LEVENSHTEIN_DECLARE(true, char32_t)
#undef LEVENSHTEIN_DECLARE

[[nodiscard]] inline bool isAscii(std::string_view s) noexcept {
  unsigned char acc = 0;
  for (char c : s) acc |= static_cast<unsigned char>(c);
  return acc < 0x80;
}

// f(a, b) over the bytes when both are ASCII, else over the decoded code points.
template <class F>
decltype(auto) withUtf8(std::string_view a, std::string_view b, F&& f) {
  if (isAscii(a) && isAscii(b)) return f(a, b);
  const Kern::String ua = Kern::fromUtf8(a), ub = Kern::fromUtf8(b);
  return f(Kern::StringView(ua), Kern::StringView(ub));
}

// A contiguous sequence of code points other than what converts to a
// Kern::StringView (std::vector<char32_t>, std::array, std::span, ...).
template <class T>
concept CharSpan = !std::is_convertible_v<const T&, Kern::StringView> && requires(const T& t) {
  { t.data() } -> std::convertible_to<const char32_t*>;
  { t.size() } -> std::convertible_to<std::size_t>;
};
template <class T>
concept CodePoints = CharSpan<T> || std::is_convertible_v<const T&, Kern::StringView>;

template <class T>
[[nodiscard]] Kern::StringView codePoints(const T& t) noexcept {
  if constexpr (CharSpan<T>)
    return Kern::StringView(t.data(), t.size());
  else
    return Kern::StringView(t);
}

}  // namespace Text::EditDistance::detail

