// The eight public forms of a dynamic-programming module over its worker
// (expanded inside the module's namespace, in its .cpp only).
#define LEVENSHTEIN_FORMS(WORKER)                                                                                 \
  Int levenshteinDistance(const EditCosts& c, Kern::StringView s1, Kern::StringView s2) {                         \
    return detail::WORKER<false>(c, static_cast<Int>(s1.size()), static_cast<Int>(s2.size()), s1, s2);             \
  }                                                                                                              \
  Int levenshteinDistanceWithLengths(const EditCosts& c, Int len1, Int len2, Kern::StringView s1,                \
                                     Kern::StringView s2) {                                                      \
    return detail::WORKER<false>(c, len1, len2, s1, s2);                                                          \
  }                                                                                                              \
  Int restrictedDamerauLevenshteinDistance(const EditCosts& c, Kern::StringView s1, Kern::StringView s2) {        \
    return detail::WORKER<true>(c, static_cast<Int>(s1.size()), static_cast<Int>(s2.size()), s1, s2);              \
  }                                                                                                              \
  Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& c, Int len1, Int len2,                    \
                                                      Kern::StringView s1, Kern::StringView s2) {                \
    return detail::WORKER<true>(c, len1, len2, s1, s2);                                                           \
  }                                                                                                              \
  Int levenshteinDistance(const EditCosts& c, std::string_view s1, std::string_view s2) {                         \
    return detail::withUtf8(s1, s2, [&](auto a, auto b) {                                                         \
      return detail::WORKER<false>(c, static_cast<Int>(a.size()), static_cast<Int>(b.size()), a, b);               \
    });                                                                                                          \
  }                                                                                                              \
  Int levenshteinDistanceWithLengths(const EditCosts& c, Int len1, Int len2, std::string_view s1,                \
                                     std::string_view s2) {                                                      \
    return detail::withUtf8(s1, s2, [&](auto a, auto b) { return detail::WORKER<false>(c, len1, len2, a, b); });  \
  }                                                                                                              \
  Int restrictedDamerauLevenshteinDistance(const EditCosts& c, std::string_view s1, std::string_view s2) {        \
    return detail::withUtf8(s1, s2, [&](auto a, auto b) {                                                         \
      return detail::WORKER<true>(c, static_cast<Int>(a.size()), static_cast<Int>(b.size()), a, b);                \
    });                                                                                                          \
  }                                                                                                              \
  Int restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts& c, Int len1, Int len2,                    \
                                                      std::string_view s1, std::string_view s2) {                \
    return detail::withUtf8(s1, s2, [&](auto a, auto b) { return detail::WORKER<true>(c, len1, len2, a, b); });   \
  }

