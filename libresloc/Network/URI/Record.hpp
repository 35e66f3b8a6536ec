// The URI records, their order, their rendering and display, the
// delimiter repair of hand-built records and the one-component accessors.
//
// Every field keeps its own delimiter (the scheme its ':', the query its
// '?', ...), so that rendering is concatenation. The display (operator<<,
// Kern::Show) hides a password in the user information; the full text is
// uriToString with the identity mapper.
#pragma once

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

#include <compare>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

namespace Network::URI {

using Kern::Char;
using Kern::String;
using Kern::StringView;

struct URIAuth {
  String uriUserInfo;  // with its trailing '@', "" when absent
  String uriRegName;   // registered name, IPv4 address or "[...]" literal
  String uriPort;      // with its leading ':', "" when absent

  friend bool operator==(const URIAuth&, const URIAuth&) = default;
  friend std::strong_ordering operator<=>(const URIAuth& a, const URIAuth& b) {
    if (auto c = a.uriUserInfo <=> b.uriUserInfo; c != 0) return c;
    if (auto c = a.uriRegName <=> b.uriRegName; c != 0) return c;
    return a.uriPort <=> b.uriPort;
  }
};

struct URI {
  String uriScheme;                     // with its trailing ':', "" when absent
  std::optional<URIAuth> uriAuthority;  // absent: no "//"
  String uriPath;                       // as written, possibly ""
  String uriQuery;                      // with its leading '?', "" when absent
  String uriFragment;                   // with its leading '#', "" when absent

  friend bool operator==(const URI&, const URI&) = default;
  // Field by field; an absent authority is below every present one.
  friend std::strong_ordering operator<=>(const URI& a, const URI& b) {
    if (auto c = a.uriScheme <=> b.uriScheme; c != 0) return c;
    if (auto c = a.uriAuthority <=> b.uriAuthority; c != 0) return c;
    if (auto c = a.uriPath <=> b.uriPath; c != 0) return c;
    if (auto c = a.uriQuery <=> b.uriQuery; c != 0) return c;
    return a.uriFragment <=> b.uriFragment;
  }
};

[[nodiscard]] inline Kern::Ordering compare(const URIAuth& a, const URIAuth& b) {
  return Kern::toOrdering(a <=> b);
}
[[nodiscard]] inline Kern::Ordering compare(const URI& a, const URI& b) { return Kern::toOrdering(a <=> b); }

// The constructor functions: the values are stored as given, nothing checked.
[[nodiscard]] inline URIAuth makeURIAuth(String userInfo, String regName, String port) {
  return URIAuth{std::move(userInfo), std::move(regName), std::move(port)};
}
[[nodiscard]] inline URI makeURI(String scheme, std::optional<URIAuth> authority, String path, String query,
                                 String fragment) {
  return URI{std::move(scheme), std::move(authority), std::move(path), std::move(query), std::move(fragment)};
}

// ---- rendering -------------------------------------------------------------

// A user-information mapper: given the stored user information (with its
// '@'), the text to print in its place.
struct IdentityUserInfo {
  [[nodiscard]] String operator()(StringView s) const { return String(s); }
};

// "user:...@" in place of any non-empty password; s unchanged otherwise.
[[nodiscard]] String defaultUserInfoMap(StringView s);

// Appending forms: the rendering is appended to out, which may already hold
// text (the "text to follow" is what the caller appends next).
template <class Mapper>
void uriAuthToString(const Mapper& m, const std::optional<URIAuth>& a, String& out) {
  if (!a) return;
  out.append(U"//");
  if (!a->uriUserInfo.empty()) out.append(m(StringView(a->uriUserInfo)));
  out.append(a->uriRegName);
  out.append(a->uriPort);
}
template <class Mapper>
void uriToString(const Mapper& m, const URI& u, String& out) {
  out.append(u.uriScheme);
  uriAuthToString(m, u.uriAuthority, out);
  out.append(u.uriPath);
  out.append(u.uriQuery);
  out.append(u.uriFragment);
}
// The rendering followed by rest.
template <class Mapper>
[[nodiscard]] String uriToString(const Mapper& m, const URI& u, StringView rest = {}) {
  String out;
  uriToString(m, u, out);
  out.append(rest);
  return out;
}
template <class Mapper>
[[nodiscard]] String uriAuthToString(const Mapper& m, const std::optional<URIAuth>& a, StringView rest = {}) {
  String out;
  uriAuthToString(m, a, out);
  out.append(rest);
  return out;
}

// The full text of u, the user information as stored: the inverse of parsing.
[[nodiscard]] String renderURI(const URI& u);
// renderURI as UTF-8 (Kern::toUtf8: a surrogate in a hand-built field becomes
// U+FFFD). fromStdString (Network/URI/Parse.hpp) reads it back.
[[nodiscard]] std::string toStdString(const URI& u);

// ---- delimiter repair and accessors ------------------------------------------

[[nodiscard]] String ensureSuffix(StringView suffix, StringView s);
[[nodiscard]] URIAuth rectifyAuth(const URIAuth& a);
[[nodiscard]] URI rectify(const URI& u);

// One component without its delimiter.
[[nodiscard]] String scheme(const URI& u);
[[nodiscard]] String authority(const URI& u);
[[nodiscard]] inline String path(const URI& u) { return u.uriPath; }
[[nodiscard]] String query(const URI& u);
[[nodiscard]] String fragment(const URI& u);

[[nodiscard]] inline bool uriIsAbsolute(const URI& u) noexcept { return !u.uriScheme.empty(); }
[[nodiscard]] inline bool uriIsRelative(const URI& u) noexcept { return u.uriScheme.empty(); }

}  // namespace Network::URI

// The display: a URI as its text with the password hidden (the precedence is
// ignored); a URIAuth in record form, its user information hidden alike.
template <>
struct Kern::Show<Network::URI::URI> : Kern::ShowDefaults<Network::URI::URI> {
  static void showsPrec(int d, const Network::URI::URI& u, String& out);
};
template <>
struct Kern::Show<Network::URI::URIAuth> : Kern::ShowDefaults<Network::URI::URIAuth> {
  static void showsPrec(int d, const Network::URI::URIAuth& a, String& out);
};

namespace Network::URI {
std::ostream& operator<<(std::ostream& os, const URI& u);
std::ostream& operator<<(std::ostream& os, const URIAuth& a);
}  // namespace Network::URI

KERN_STD_FORMATTER(Network::URI::URI);
KERN_STD_FORMATTER(Network::URI::URIAuth);
