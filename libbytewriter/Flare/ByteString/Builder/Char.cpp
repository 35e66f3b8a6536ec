/*
 * Builds strings and texts by mapping a one-character primitive over their characters, charUtf8 or
 * char8. Strict input is first unpacked into a vector by charsOf, when the builder is made and not
 * when it runs. Lazy text goes through a lazy character list instead, so it needs no such vector.
 */
#include <Flare/ByteString/Builder/Char/Utf8.hpp>
#include <Flare/ByteString/Builder/Char8.hpp>

namespace Flare::ByteString::Builder {

namespace P = ::Data::ByteString::Builder::Internal;

namespace {
std::vector<Kern::Char> charsOf(Kern::StringView s) { return std::vector<Kern::Char>(s.begin(), s.end()); }
std::vector<Kern::Char> charsOf(const ::Data::Text::Text& t) {
  std::vector<Kern::Char> out;
  // An upper bound on the count, since a character takes at least one unit of the text.
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    auto [c, n] = t.charAt(i);
    out.push_back(c);
    // Steps by the units that this character took, so the next charAt starts on a character
    // boundary.
    i += n;
  }
  return out;
}
}  // namespace

namespace Char::Utf8 {
Builder fromString(Kern::StringView s) { return P::primMapListBounded(charUtf8, charsOf(s)); }
Builder fromText(const ::Data::Text::Text& t) { return P::primMapListBounded(charUtf8, charsOf(t)); }
Builder fromLazyText(const ::Data::Text::Lazy::Text& t) {
  return P::primMapLazyListBounded(charUtf8, ::Data::Text::Lazy::toCharList(t));
}
}  // namespace Char::Utf8

namespace Char8 {
Builder fromString(Kern::StringView s) { return P::primMapListBounded(char8, charsOf(s)); }
Builder fromText(const ::Data::Text::Text& t) { return P::primMapListBounded(char8, charsOf(t)); }
Builder fromLazyText(const ::Data::Text::Lazy::Text& t) {
  return P::primMapLazyListBounded(char8, ::Data::Text::Lazy::toCharList(t));
}
}  // namespace Char8

}  // namespace Flare::ByteString::Builder
