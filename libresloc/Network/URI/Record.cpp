/*
 * Renders and displays URI records, adds missing delimiters and strips them from single
 * components. Rendering takes a user-information mapper: renderURI passes the identity, so its
 * text includes any password, while the display code passes defaultUserInfoMap. The accessors rely
 * on stored delimiters, so a hand-built record should go through rectify before they are used.
 */
#include <Network/URI/Record.hpp>

#include <ostream>

namespace Network::URI {

String defaultUserInfoMap(StringView s) {
  const auto colon = s.find(U':');
  if (colon == StringView::npos) return String(s);
  // The slice keeps the colon, so an empty password is ":@" and stays as written, while "bob:pw@"
  // becomes "bob:...@".
  const StringView pass = s.substr(colon);
  if (pass == U":@") return String(s);
  String out(s.substr(0, colon));
  out.append(U":...@");
  return out;
}

String renderURI(const URI& u) { return uriToString(IdentityUserInfo{}, u); }
std::string toStdString(const URI& u) { return Kern::toUtf8(renderURI(u)); }

String ensureSuffix(StringView suffix, StringView s) {
  String out(s);
  if (!s.ends_with(suffix)) out.append(suffix);
  return out;
}

namespace {
// The delimiter c in front of s, unless s is empty or already starts with it.
String ensurePrefix(Char c, const String& s) {
  if (s.empty() || s.front() == c) return s;
  String out(1, c);
  out.append(s);
  return out;
}
}  // namespace

URIAuth rectifyAuth(const URIAuth& a) {
  // Empty means absent and must stay empty: ensureSuffix alone would turn "" into "@".
  return URIAuth{a.uriUserInfo.empty() ? a.uriUserInfo : ensureSuffix(U"@", a.uriUserInfo), a.uriRegName,
                 ensurePrefix(U':', a.uriPort)};
}

URI rectify(const URI& u) {
  std::optional<URIAuth> auth;
  if (u.uriAuthority) auth = rectifyAuth(*u.uriAuthority);
  return URI{u.uriScheme.empty() ? u.uriScheme : ensureSuffix(U":", u.uriScheme), std::move(auth), u.uriPath,
             ensurePrefix(U'?', u.uriQuery), ensurePrefix(U'#', u.uriFragment)};
}

String scheme(const URI& u) {
  // Cuts the last character without looking at it: "http:" gives "http", but a bare "http" gives
  // "htt". The empty test keeps size() - 1 from wrapping.
  return u.uriScheme.empty() ? String() : u.uriScheme.substr(0, u.uriScheme.size() - 1);
}

String authority(const URI& u) {
  String s = uriAuthToString(IdentityUserInfo{}, u.uriAuthority);
  // An absent authority renders as "", so there may be no "//" to cut.
  if (s.starts_with(U"//")) s.erase(0, 2);
  return s;
}

String query(const URI& u) { return u.uriQuery.empty() ? String() : u.uriQuery.substr(1); }
String fragment(const URI& u) { return u.uriFragment.empty() ? String() : u.uriFragment.substr(1); }

namespace {
void quoted(StringView s, String& out) {
  out.push_back(U'"');
  Kern::showLitString(s, out);
  out.push_back(U'"');
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const URI& u) { return Kern::showTo(os, u); }
std::ostream& operator<<(std::ostream& os, const URIAuth& a) { return Kern::showTo(os, a); }

}  // namespace Network::URI

void Kern::Show<Network::URI::URI>::showsPrec(int, const Network::URI::URI& u, String& out) {
  Network::URI::uriToString(Network::URI::defaultUserInfoMap, u, out);
}

void Kern::Show<Network::URI::URIAuth>::showsPrec(int d, const Network::URI::URIAuth& a, String& out) {
  using namespace Network::URI;
  // At precedence 11 and above the record form is parenthesised; at 10 it prints bare.
  showParen(d >= 11, out, [&] {
    out.append(U"URIAuth {uriUserInfo = ");
    quoted(a.uriUserInfo.empty() ? a.uriUserInfo : defaultUserInfoMap(a.uriUserInfo), out);
    out.append(U", uriRegName = ");
    quoted(a.uriRegName, out);
    out.append(U", uriPort = ");
    quoted(a.uriPort, out);
    out.push_back(U'}');
  });
}
