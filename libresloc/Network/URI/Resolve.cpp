#include <Network/URI/Resolve.hpp>

namespace Network::URI {

namespace {

// (segment with its '/', rest) at the first '/'; the whole path when none.
std::pair<StringView, StringView> takeSegment(StringView p) {
  const auto k = p.find(U'/');
  if (k == StringView::npos) return {p, StringView()};
  return {p.substr(0, k + 1), p.substr(k + 1)};
}

// The dot-segment loop, appending to out: the segments kept are the text of
// out after its first base characters, each ending in '/' while the loop
// runs, so dropping the newest is cutting back to the '/' before it.
void elimDotsInto(StringView ps, String& out, std::size_t base) {
  const auto dropNewest = [&] {
    if (out.size() <= base) return;
    const std::size_t prev = out.size() >= base + 2 ? out.rfind(U'/', out.size() - 2) : String::npos;
    out.resize(prev == String::npos || prev < base ? base : prev + 1);
  };
  while (!ps.empty()) {
    if (ps.starts_with(U"./")) {
      ps.remove_prefix(2);
    } else if (ps == U".") {
      ps = {};
    } else if (ps.starts_with(U"../")) {
      ps.remove_prefix(3);
      dropNewest();
    } else if (ps == U"..") {
      ps = {};
      dropNewest();
    } else {
      auto [seg, rest] = takeSegment(ps);
      out.append(seg);
      ps = rest;
    }
  }
}

}  // namespace

String elimDots(Kern::StringArg rest, std::vector<String> kept) {
  // Kept segments end in '/' (only the last segment of a path lacks one,
  // and nothing is kept after it).
  String out;
  for (const String& k : kept) out.append(k);
  elimDotsInto(rest, out, 0);
  return out;
}

String removeDotSegments(Kern::StringArg p) {
  String out;
  out.reserve(p.size());
  if (!p.empty() && p.front() == U'/') {
    out.push_back(U'/');
    elimDotsInto(p.substr(1), out, 1);
  } else {
    elimDotsInto(p, out, 0);
  }
  return out;
}

std::pair<String, String> splitLast(Kern::StringArg p) {
  const auto k = p.rfind(U'/');
  if (k == StringView::npos) return {String(), String(p)};
  return {String(p.substr(0, k + 1)), String(p.substr(k + 1))};
}

std::vector<String> pathSegments(const URI& u) {
  std::vector<String> out;
  StringView p = u.uriPath;
  while (!p.empty()) {
    const auto k = p.find(U'/');
    if (k == StringView::npos) {
      out.emplace_back(p);
      break;
    }
    out.emplace_back(p.substr(0, k));
    p.remove_prefix(k + 1);
  }
  if (!out.empty() && out.front().empty() && !u.uriPath.empty() && u.uriPath.front() == U'/') out.erase(out.begin());
  return out;
}

URI relativeTo(const URI& r, const URI& b) {
  if (!r.uriScheme.empty())
    return URI{r.uriScheme, r.uriAuthority, removeDotSegments(r.uriPath), r.uriQuery, r.uriFragment};
  if (r.uriAuthority)
    return URI{b.uriScheme, r.uriAuthority, removeDotSegments(r.uriPath), r.uriQuery, r.uriFragment};
  if (!r.uriPath.empty()) {
    if (r.uriPath.front() == U'/')
      return URI{b.uriScheme, b.uriAuthority, removeDotSegments(r.uriPath), r.uriQuery, r.uriFragment};
    // The merged path is the base's directory followed by the reference's
    // path; the directory ends in '/', so the dot-segment loop can run over
    // the two in turn without joining them first.
    StringView dir;
    if (b.uriAuthority && b.uriPath.empty()) {
      dir = U"/";
    } else {
      const auto k = b.uriPath.rfind(U'/');
      if (k != String::npos) dir = StringView(b.uriPath).substr(0, k + 1);
    }
    String path;
    path.reserve(dir.size() + r.uriPath.size());
    std::size_t base = 0;
    if (!dir.empty() && dir.front() == U'/') {
      path.push_back(U'/');
      dir.remove_prefix(1);
      base = 1;
    }
    elimDotsInto(dir, path, base);
    elimDotsInto(r.uriPath, path, base);
    return URI{b.uriScheme, b.uriAuthority, std::move(path), r.uriQuery, r.uriFragment};
  }
  if (!r.uriQuery.empty())
    return URI{b.uriScheme, b.uriAuthority, removeDotSegments(b.uriPath), r.uriQuery, r.uriFragment};
  return URI{b.uriScheme, b.uriAuthority, removeDotSegments(b.uriPath), b.uriQuery, r.uriFragment};
}

URI nonStrictRelativeTo(const URI& r, const URI& b) {
  if (r.uriScheme != b.uriScheme) return relativeTo(r, b);
  URI r2 = r;
  r2.uriScheme.clear();
  return relativeTo(r2, b);
}

namespace {

String directoryNormalised(const String& p) {
  auto [dir, name] = splitLast(p);
  String out = removeDotSegments(dir);
  out.append(name);
  return out;
}

// D's remaining segments after the common ones, preceded by one "../" per
// remaining segment of E.
String dirStep(StringView d, StringView e) {
  while (!(d.empty() && e.empty())) {
    auto [d1, d2] = takeSegment(d);
    auto [e1, e2] = takeSegment(e);
    if (d1 != e1) break;
    d = d2;
    e = e2;
  }
  String out;
  while (!e.empty()) {
    out.append(U"../");
    e = takeSegment(e).second;
  }
  out.append(d);
  return out;
}

String nameStep(StringView a, StringView c) {
  auto [da, na] = splitLast(a);
  auto [dc, nc] = splitLast(c);
  String rp = dirStep(da, dc);
  if (!rp.empty()) {
    // Empty segments can leave rp starting with '/', and a first segment
    // may hold ':': either would make the reference absolute or give it a
    // scheme, so "./" goes in front, as it does for a bare name below.
    const StringView first = takeSegment(rp).first;
    if (rp.front() == U'/' || first.find(U':') != StringView::npos) return U"./" + rp + na;
    return rp + na;
  }
  if (na == nc) return String();
  if (na.empty() || na.find(U':') != String::npos) return U"./" + na;
  return na;
}

String pathDifference(const String& a, const String& c) {
  if (a.empty()) return U"/";
  if (c.empty()) return a;
  auto [a1, a2] = takeSegment(a);
  auto [c1, c2] = takeSegment(c);
  if (a1 != c1) return a;
  if (a1 == U"/") {
    auto [a3, a4] = takeSegment(a2);
    auto [c3, c4] = takeSegment(c2);
    if (a3 != c3) return a;
    return nameStep(a4, c4);
  }
  return nameStep(a2, c2);
}

}  // namespace

URI relativeFrom(const URI& t, const URI& b) {
  if (t.uriScheme != b.uriScheme) return t;
  if (t.uriAuthority != b.uriAuthority) {
    URI r = t;
    r.uriScheme.clear();
    return r;
  }
  if (t.uriPath != b.uriPath) {
    String p = pathDifference(directoryNormalised(t.uriPath), directoryNormalised(b.uriPath));
    // Without an authority a path may not start with "//" (it would read
    // as one); "/." in front resolves to the same path.
    if (p.starts_with(U"//")) p.insert(0, U"/.");
    return URI{String(), std::nullopt, std::move(p), t.uriQuery, t.uriFragment};
  }
  if (t.uriQuery != b.uriQuery) return URI{String(), std::nullopt, String(), t.uriQuery, t.uriFragment};
  return URI{String(), std::nullopt, String(), String(), t.uriFragment};
}

}  // namespace Network::URI
