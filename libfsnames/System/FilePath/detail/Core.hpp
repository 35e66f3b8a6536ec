// The path rules on views of elements: positions, slices and built
// buffers, over the convention and a case map. Most of it is constexpr, so
// that the path literals check their text with the very same rules.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace System::FilePath::detail {

namespace rules_detail {
inline constexpr std::array<std::string_view, 23> reservedNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3",   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
}  // namespace rules_detail

// The view-level rules: every result is a slice of an argument, a position,
// or a freshly built buffer.
template <class Conv, class C>
struct Core {
  using View = std::basic_string_view<C>;
  using Buf = std::basic_string<C>;
  static constexpr bool win = Conv::windows;
  static constexpr C slash = C('/');
  static constexpr C backslash = C('\\');
  static constexpr C sep = win ? backslash : slash;
  static constexpr C dot = C('.');
  static constexpr C colon = C(':');

  static constexpr bool isSep(C c) noexcept { return c == slash || (win && c == backslash); }
  static constexpr bool isWinSep(C c) noexcept { return c == slash || c == backslash; }
  static constexpr bool isLetter(C c) noexcept {
    return (c >= C('a') && c <= C('z')) || (c >= C('A') && c <= C('Z'));
  }
  static constexpr std::size_t sepRun(View p, std::size_t from) noexcept {
    while (from < p.size() && isSep(p[from])) ++from;
    return from;
  }

  // The position of the first separator at or after from, or p.size().
  static constexpr std::size_t nextSep(View p, std::size_t from) noexcept {
    std::size_t k;
    if constexpr (win) {
      constexpr C both[2] = {slash, backslash};
      k = p.find_first_of(View(both, 2), from);
    } else {
      k = p.find(slash, from);
    }
    return k == View::npos ? p.size() : k;
  }

  // How many separators p holds: a bound on its components, to reserve for.
  static std::size_t separatorCount(View p) noexcept {
    return static_cast<std::size_t>(std::count_if(p.begin(), p.end(), [](C c) { return isSep(c); }));
  }

  // Rule W1 over the Windows separators: the drive's length, or 0.
  static constexpr std::size_t letterDrive(View p) noexcept {
    if (p.size() < 2 || !isLetter(p[0]) || p[1] != colon) return 0;
    std::size_t n = 2;
    while (n < p.size() && isWinSep(p[n])) ++n;
    return n;
  }
  // The share part of readDriveShareName: a name and the separators after it.
  static constexpr std::size_t shareName(View x) noexcept {
    std::size_t n = 0;
    while (n < x.size() && !isSep(x[n])) ++n;
    return sepRun(x, n);
  }
  template <class Upper>
  static constexpr std::size_t uncDrive(View p, Upper up) noexcept {
    if (p.size() < 4 || !isSep(p[0]) || !isSep(p[1]) || p[2] != C('?') || !isSep(p[3])) return 0;
    View x = p.substr(4);
    if (x.size() >= 4 && up(x[0]) == C('U') && up(x[1]) == C('N') && up(x[2]) == C('C') && isSep(x[3]))
      return 8 + shareName(x.substr(4));
    if (std::size_t l = letterDrive(x)) return 4 + l;
    return 0;
  }
  static constexpr std::size_t shareDrive(View p) noexcept {
    if (p.size() < 2 || !isSep(p[0]) || !isSep(p[1])) return 0;
    return 2 + shareName(p.substr(2));
  }
  template <class Upper>
  static constexpr std::size_t driveLen(View p, Upper up) noexcept {
    if constexpr (!win) {
      return sepRun(p, 0);
    } else {
      if (std::size_t n = letterDrive(p)) return n;
      if (std::size_t n = uncDrive(p, up)) return n;
      return shareDrive(p);
    }
  }
  // Whether the drive is non-empty, from the first elements only.
  static constexpr bool hasDrive(View p) noexcept {
    if constexpr (!win) return !p.empty() && p[0] == slash;
    return p.size() >= 2 && ((isLetter(p[0]) && p[1] == colon) || (isSep(p[0]) && isSep(p[1])));
  }
  static constexpr bool isRelativeDrive(View d) noexcept {
    const std::size_t n = letterDrive(d);
    return n != 0 && !isWinSep(d[n - 1]);
  }
  static constexpr bool allSeps(View p) noexcept {
    return std::all_of(p.begin(), p.end(), [](C c) { return isSep(c); });
  }

  // Whether joinDrive(a, b) puts a separator between a and b.
  static constexpr bool joinNeedsSep(View a, View b) noexcept {
    return !(a.empty() || b.empty() || isSep(a.back()) || (win && a.size() == 2 && isLetter(a[0]) && a[1] == colon));
  }
  static void joinDriveTo(View a, View b, Buf& out) {
    out.assign(a);
    if (joinNeedsSep(a, b)) out.push_back(sep);
    out.append(b);
  }
  static bool combineWins(View b) noexcept { return !b.empty() && (isSep(b[0]) || hasDrive(b)); }

  // joinPath: combine folded from the right, built in one buffer (reversed,
  // so that each step prepends).
  template <class Parts, class ViewOf>
  static Buf joinPathOf(const Parts& parts, ViewOf viewOf) {
    Buf rev;
    joinPathReversed(parts, viewOf, rev);
    std::reverse(rev.begin(), rev.end());
    return rev;
  }
  // The joined path reversed, appended to rev (which is empty).
  template <class Parts, class ViewOf>
  static void joinPathReversed(const Parts& parts, ViewOf viewOf, Buf& rev) {
    bool started = false;  // whether rev holds a non-empty accumulated path
    for (std::size_t i = parts.size(); i-- > 0;) {
      View a = viewOf(parts[i]);
      if (!started) {
        rev.assign(a.rbegin(), a.rend());
        started = !rev.empty();
        continue;
      }
      // acc = rev reversed; its first elements are rev's last ones.
      const std::size_t n = rev.size();
      C first[2] = {rev[n - 1], n >= 2 ? rev[n - 2] : C(0)};
      View accHead(first, n >= 2 ? 2 : 1);
      if (combineWins(accHead)) continue;
      if (a.empty()) continue;
      const bool noSep = isSep(a.back()) || (win && a.size() == 2 && isLetter(a[0]) && a[1] == colon);
      if (!noSep) rev.push_back(sep);
      rev.append(a.rbegin(), a.rend());
    }
  }

  // The last-separator split: the length of D.
  static constexpr std::size_t lastSepSplit(View p) noexcept {
    for (std::size_t i = p.size(); i-- > 0;)
      if (isSep(p[i])) return i + 1;
    return 0;
  }
  template <class Upper>
  static constexpr std::size_t fileNameSplit(View x, Upper up) noexcept {
    const std::size_t d = lastSepSplit(x);
    if constexpr (!win) {
      return d;
    } else {
      if (d == 0) return letterDrive(x) != 0 ? 2 : 0;
      if (d == 1 || !isSep(x[0])) return d;
      if (d == 2) return x.size();
      View dv = x.substr(0, d);
      if (uncDrive(dv, up) == d && dv[d - 2] != colon) return x.size();
      return d;
    }
  }
  // The split point of splitExtension: the position of its dot, or p.size().
  template <class Upper>
  static constexpr std::size_t extensionSplit(View p, Upper up) noexcept {
    const std::size_t dotAt = p.rfind(dot);
    if (dotAt == View::npos) return p.size();
    if constexpr (win) {
      View nameDot = p.substr(0, dotAt + 1);
      if (driveLen(nameDot, up) == nameDot.size()) return p.size();
    }
    for (std::size_t i = dotAt + 1; i < p.size(); ++i)
      if (isSep(p[i])) return p.size();
    return dotAt;
  }
  template <class Upper>
  static constexpr std::size_t extensionsSplit(View p, Upper up) noexcept {
    const std::size_t d = fileNameSplit(p, up);
    const std::size_t k = p.substr(d).find(dot);
    return k == View::npos ? p.size() : d + k;
  }
  // dropTrailingPathSeparator as a slice.
  template <class Upper>
  static constexpr View dropTrailing(View p, Upper up) noexcept {
    if (p.empty() || !isSep(p.back())) return p;
    if (driveLen(p, up) == p.size()) return p;
    std::size_t n = p.size();
    while (n > 0 && isSep(p[n - 1])) --n;
    return n == 0 ? p.substr(p.size() - 1) : p.substr(0, n);
  }
  template <class Upper, class F>
  static constexpr void eachComponent(View p, Upper up, F&& f) {
    const std::size_t d = driveLen(p, up);
    if (d != 0) f(p.substr(0, d));
    std::size_t i = d;
    while (i < p.size()) {
      std::size_t j = nextSep(p, i);
      j = sepRun(p, j);
      f(p.substr(i, j - i));
      i = j;
    }
  }
  static Buf dotted(View e) {
    Buf out;
    if (e.empty() || e[0] != dot) out.push_back(dot);
    out.append(e);
    return out;
  }
  static bool endsWith(View p, View suffix) noexcept {
    return p.size() >= suffix.size() && p.substr(p.size() - suffix.size()) == suffix;
  }

  // normalise into out.
  template <class Upper>
  static void normaliseTo(View p, Upper up, Buf& out) {
    const std::size_t dl = driveLen(p, up);
    View drive = p.substr(0, dl), rest = p.substr(dl);
    C sepOne[1] = {sep};
    std::array<View, 16> small;
    std::vector<View> many;
    std::size_t count = 0;
    bool first = true;
    eachComponent(rest, up, [&](View c) {
      View d = dropTrailing(c, up);
      if (first && allSeps(d)) d = View(sepOne, 1);
      first = false;
      if (d.size() == 1 && d[0] == dot) return;
      if (count < small.size()) {
        small[count++] = d;
      } else {
        if (many.empty()) many.assign(small.begin(), small.end());
        many.push_back(d);
        ++count;
      }
    });
    // The components are joined reversed straight into out, the drive is
    // appended reversed, and one reversal puts both in order: no buffer of
    // the joined rest apart from the result.
    out.clear();
    out.reserve(p.size() + 2);
    const auto same = [](View v) { return v; };
    if (many.empty())
      joinPathReversed(std::span<const View>(small.data(), count), same, out);
    else
      joinPathReversed(many, same, out);
    const bool joinedEmpty = out.empty();
    Buf nd;
    if (!drive.empty()) {
      if constexpr (!win) {
        nd.push_back(slash);
      } else {
        nd.assign(drive);
        for (C& c : nd)
          if (isSep(c)) c = backslash;
        const std::size_t l = letterDrive(nd);
        if (l != 0) {
          const C letter = up(nd[0]);
          nd.assign(1, letter);
          nd.push_back(colon);
          if (l > 2) nd.push_back(backslash);
        }
      }
    }
    if (nd.empty() && joinedEmpty) {
      out.assign(1, dot);
    } else {
      // As joinDriveTo(nd, joined), whose separator only the emptiness of joined decides.
      if (!joinedEmpty && joinNeedsSep(View(nd), View(sepOne, 1))) out.push_back(sep);
      out.append(nd.rbegin(), nd.rend());
      std::reverse(out.begin(), out.end());
    }
    const bool dirLike = !rest.empty() && (isSep(rest.back()) ||
                                           (rest.back() == dot && rest.size() >= 2 && isSep(rest[rest.size() - 2])));
    if (dirLike && (out.empty() || !isSep(out.back())) && !isRelativeDrive(drive)) out.push_back(sep);
  }

  // Split off the first name: (name, remainder), both without leading separators.
  static std::pair<View, View> firstName(View x) noexcept {
    std::size_t i = sepRun(x, 0);
    std::size_t j = i;
    while (j < x.size() && !isSep(x[j])) ++j;
    return {x.substr(i, j - i), x.substr(sepRun(x, j))};
  }

  static constexpr bool badChar(C c) noexcept {
    return (c >= C(0) && c <= C(31)) || c == C(':') || c == C('*') || c == C('?') || c == C('>') || c == C('<') ||
           c == C('|') || c == C('"');
  }

  // Whether a component (without its trailing separators) is a reserved name.
  template <class Upper>
  static constexpr bool reserved(View c, Upper up) noexcept {
    View base = c.substr(0, extensionsSplit(c, up));
    while (!base.empty() && base.back() == C(' ')) base.remove_suffix(1);
    for (std::string_view name : rules_detail::reservedNames) {
      if (name.size() != base.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i)
        same = up(base[i]) == C(static_cast<unsigned char>(name[i]));
      if (same) return true;
    }
    return false;
  }

  // isValid; constant-evaluable with a constant case map, for the literals.
  template <class Upper>
  static constexpr bool valid(View v, Upper up) noexcept {
    if (v.empty()) return false;
    for (C c : v)
      if (c == C(0)) return false;
    if constexpr (win) {
      const std::size_t dl = driveLen(v, up);
      View drive = v.substr(0, dl), rest = v.substr(dl);
      for (C c : rest)
        if (badChar(c)) return false;
      bool bad = false;
      eachComponent(rest, up, [&](View c) {
        if (!bad) bad = reserved(dropTrailing(c, up), up);
      });
      if (bad) return false;
      if (shareDrive(drive) != 0 && allSeps(drive)) return false;
      if (uncDrive(drive, up) != 0 && !isSep(drive.back())) return false;
    }
    return true;
  }
};

}  // namespace System::FilePath::detail
