// URI literals checked while the program compiles: uri<"s://h/p">() and
// relativeReference<"../x">() are the records of the literal texts, parsed
// at compile time (a malformed literal does not compile: the constraint
// validURI or validRelativeReference fails, and the compiler names the
// literal); at run time the record is built from the boundaries found then,
// once, with no parsing.
//
// staticURI and staticRelativeReference are the same as code generators for
// the syntax trees of quotation: the expression that builds the record, or
// the error call "Invalid URI: " / "Invalid relative reference: " followed
// by the text as written.
#pragma once

#include <Language/Lumen/TH/Syntax.hpp>
#include <Network/URI/Lift.hpp>
#include <Network/URI/Record.hpp>
#include <Network/URI/Scan.hpp>

#include <cstddef>
#include <string_view>
#include <Kern/Once.hpp>

namespace Network::URI::Static {

// A string literal as a template argument (UTF-8; the grammar is ASCII).
template <std::size_t N>
struct Literal {
  char text[N];
  consteval Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  [[nodiscard]] constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

template <Literal L>
inline constexpr bool validURI = detail::scan(L.view(), detail::Top::URI).ok;
template <Literal L>
inline constexpr bool validRelativeReference = detail::scan(L.view(), detail::Top::RelativeRef).ok;

namespace detail {
URI fromSpans(std::string_view s, const Network::URI::detail::Spans& sp);
}

template <Literal L>
  requires validURI<L>
[[nodiscard]] const URI& uri() {
  static constexpr Network::URI::detail::Spans sp = Network::URI::detail::scan(L.view(), Network::URI::detail::Top::URI);
  static constinit Kern::Once<const URI> u;
  return u.get([] { return detail::fromSpans(L.view(), sp); });
}

template <Literal L>
  requires validRelativeReference<L>
[[nodiscard]] const URI& relativeReference() {
  static constexpr Network::URI::detail::Spans sp =
      Network::URI::detail::scan(L.view(), Network::URI::detail::Top::RelativeRef);
  static constinit Kern::Once<const URI> u;
  return u.get([] { return detail::fromSpans(L.view(), sp); });
}

// The code generators: typed code of the record, or Kern::ErrorCall with the
// message and the text.
[[nodiscard]] Language::Lumen::TH::Syntax::TExp<URI> staticURI(Kern::StringArg text);
[[nodiscard]] Language::Lumen::TH::Syntax::TExp<URI> staticRelativeReference(Kern::StringArg text);
// The same without the type label.
[[nodiscard]] Language::Lumen::TH::Syntax::Exp staticURIPrime(Kern::StringArg text);
[[nodiscard]] Language::Lumen::TH::Syntax::Exp staticRelativeReferencePrime(Kern::StringArg text);

}  // namespace Network::URI::Static
