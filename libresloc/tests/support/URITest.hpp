// Helpers of the URI tests: running one rule on a text, and building
// records from UTF-8.
#pragma once

#include <Kern/Char.hpp>
#include <Network/URI/Parsec.hpp>
#include <Network/URI/Record.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace URITest {

using Kern::String;

inline String u32(std::string_view s) { return Kern::fromUtf8(s); }
inline std::string u8(const String& s) { return Kern::toUtf8(s); }

// The outcome of one rule on a text, with the value shown as UTF-8.
struct Run {
  bool ok = false;
  bool consumed = false;
  std::string value;  // a string value, when the rule gives one
  std::string rest;   // what the rule left, on success
  Network::URI::Parsec::ParseError error;
};

template <class T>
Run run(const Network::URI::Parsec::Parser<T>& p, std::string_view text) {
  const String in = u32(text);
  Network::URI::Parsec::Reply<T> r = p(Network::URI::Parsec::State{in, {}});
  Run out;
  out.ok = r.ok;
  out.consumed = r.consumed;
  if (r.ok) {
    if constexpr (std::is_same_v<T, String>) out.value = u8(r.value);
    if constexpr (std::is_same_v<T, Kern::Char>) out.value = u8(String(1, r.value));
    out.rest = u8(String(r.state.input));
  }
  out.error = std::move(r.error);
  return out;
}

inline Network::URI::URIAuth auth(std::string_view user, std::string_view host, std::string_view port) {
  return Network::URI::URIAuth{u32(user), u32(host), u32(port)};
}
inline Network::URI::URI uri(std::string_view scheme, std::optional<Network::URI::URIAuth> a, std::string_view path,
                             std::string_view query, std::string_view fragment) {
  return Network::URI::URI{u32(scheme), std::move(a), u32(path), u32(query), u32(fragment)};
}

}  // namespace URITest
