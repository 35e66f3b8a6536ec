// The parse functions and predicates over whole strings, and the path
// normalisation of URI strings. A string that does not match gives the
// absent value or false; no reason is reported.
//
// Each function takes the text as characters (Kern::StringView) or as UTF-8
// (std::string_view); the grammar is ASCII only, so both give the same
// answer for the same text.
#pragma once

#include <Network/URI/Record.hpp>

#include <optional>
#include <string_view>

namespace Network::URI {

[[nodiscard]] std::optional<URI> parseURI(StringView s);
[[nodiscard]] std::optional<URI> parseURIReference(StringView s);
[[nodiscard]] std::optional<URI> parseRelativeReference(StringView s);
[[nodiscard]] std::optional<URI> parseAbsoluteURI(StringView s);
[[nodiscard]] inline std::optional<URI> parseabsoluteURI(StringView s) { return parseAbsoluteURI(s); }

[[nodiscard]] std::optional<URI> parseURI(std::string_view utf8);
[[nodiscard]] std::optional<URI> parseURIReference(std::string_view utf8);
[[nodiscard]] std::optional<URI> parseRelativeReference(std::string_view utf8);
[[nodiscard]] std::optional<URI> parseAbsoluteURI(std::string_view utf8);
[[nodiscard]] inline std::optional<URI> parseabsoluteURI(std::string_view utf8) { return parseAbsoluteURI(utf8); }

// A URI reference (parseURIReference: a URI or a relative reference) whose
// text is UTF-8, for a caller that wants an error rather than an absent
// value: other text raises ErrorCall "Network.URI.fromStdString: not a URI
// reference: " and the text as a string literal. The inverse of toStdString.
[[nodiscard]] URI fromStdString(std::string_view utf8);

[[nodiscard]] bool isURI(StringView s) noexcept;
[[nodiscard]] bool isURIReference(StringView s) noexcept;
[[nodiscard]] bool isRelativeReference(StringView s) noexcept;
[[nodiscard]] bool isAbsoluteURI(StringView s) noexcept;
[[nodiscard]] bool isIPv4address(StringView s) noexcept;
[[nodiscard]] bool isIPv6address(StringView s) noexcept;

[[nodiscard]] bool isURI(std::string_view utf8) noexcept;
[[nodiscard]] bool isURIReference(std::string_view utf8) noexcept;
[[nodiscard]] bool isRelativeReference(std::string_view utf8) noexcept;
[[nodiscard]] bool isAbsoluteURI(std::string_view utf8) noexcept;
[[nodiscard]] bool isIPv4address(std::string_view utf8) noexcept;
[[nodiscard]] bool isIPv6address(std::string_view utf8) noexcept;

// s with the dot segments of its path removed, when s is a URI; s unchanged
// otherwise. The authority is rendered by the display mapper, so a password
// comes back as ":...": the result is a text for showing, not a URI that
// stands for s.
[[nodiscard]] String normalizePathSegments(StringView s);

namespace detail {
enum class Top;
// The two implementations behind the parse functions, for the tests that
// hold them to each other: the combinator grammar alone, the hand-written
// recogniser alone.
[[nodiscard]] std::optional<URI> parseByGrammar(StringView s, Top top);
[[nodiscard]] std::optional<URI> parseByScan(StringView s, Top top);
}  // namespace detail

}  // namespace Network::URI
