// URI parsing: on any text the hand-written recogniser and the combinator
// grammar agree for every top rule; what parses renders back to the same
// text and parses again to the same record; escaping then unescaping gives
// the text back; resolving against what parsed never fails.
#include <Network/URI.hpp>
#include <Network/URI/Scan.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

using namespace Network::URI;
using Network::URI::detail::Top;

void checkText(std::string_view bytes) {
  const Kern::String text = Kern::fromUtf8(bytes);
  std::optional<URI> any;
  for (Top t : {Top::URI, Top::AbsoluteURI, Top::RelativeRef, Top::URIReference}) {
    const std::optional<URI> g = detail::parseByGrammar(text, t);
    fuzz::check(detail::parseByScan(text, t) == g, "the recogniser and the grammar disagree", bytes);
    if (!g) continue;
    any = g;
    fuzz::check(renderURI(*g) == text, "a parsed record renders to another text", bytes);
  }
  const std::optional<URI> ref = parseURIReference(bytes);
  fuzz::check(ref == detail::parseByGrammar(text, Top::URIReference), "the parse over UTF-8 differs", bytes);
  fuzz::check(isURIReference(bytes) == ref.has_value(), "the predicate and the parse differ", bytes);
  if (ref) {
    fuzz::check(parseURIReference(renderURI(*ref)) == ref, "render then parse gives another record", bytes);
    static const URI base = *parseURI("s://a/b/c/d;p?q");
    const URI r = relativeTo(*ref, base);
    (void)relativeFrom(r, base);
  }
  const Kern::String esc = escapeURIString(isUnescapedInURIComponent, text);
  fuzz::check(isURIReference(U"?" + esc), "escaped text is not a valid query", bytes);
  Kern::String expected;
  for (Kern::Char c : text)
    expected.push_back((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF ? Kern::replacementChar : c);
  fuzz::check(unEscapeString(esc) == expected, "unescaping does not give the text back", bytes);
  (void)normalizeCase(text);
  (void)normalizeEscape(text);
  (void)unEscapeString(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
