// The definitions of the path rules; included only by the library's four
// build units, which instantiate them.
#pragma once

#include <algorithm>
#include <array>
#include <type_traits>

#include <System/FilePath/detail/Core.hpp>
#include <System/FilePath/detail/Rules.hpp>

namespace System::FilePath::detail {

namespace rules_detail {
// The pair (first k elements, the rest) as paths.
template <class S, class View>
std::pair<typename S::Str, typename S::Str> cutAt(View v, std::size_t k) {
  // k may equal v.size(), which leaves an empty second half, but must not exceed it. The two
  // halves put end to end give v again.
  return {S::make(v.substr(0, k)), S::make(v.substr(k))};
}
// The drive readers report "no drive of this kind" as length 0. That becomes nullopt here, so a
// present result has a non-empty first half.
template <class S, class View>
std::optional<std::pair<typename S::Str, typename S::Str>> cutIf(View v, std::size_t k) {
  if (k == 0) return std::nullopt;
  return cutAt<S>(v, k);
}
// joinDrive(a, b) built straight into the result's array.
template <class Conv, class S, class View>
typename S::Str joined(View a, std::type_identity_t<View> b) {
  using K = Core<Conv, typename S::C>;
  // The separator lives in a local array so that it can be handed over as a view of length 1 or 0;
  // make3 has to finish with it before the return. The type of b is taken from a rather than
  // deduced, which lets callers pass a Buf there.
  const typename S::C sepOne[1] = {K::sep};
  return S::make3(a, View(sepOne, K::joinNeedsSep(a, b) ? 1 : 0), b);
}
}  // namespace rules_detail

// Every member definition below needs the same template header and class name. Both macros are
// undefined again at the end, so they do not leak into the including unit.
#define FSNAMES_RULES template <class Conv, class S>
#define FSNAMES_R Rules<Conv, S>

FSNAMES_RULES typename FSNAMES_R::Elem FSNAMES_R::pathSeparator() noexcept {
  return S::elem(Conv::windows ? C('\\') : C('/'));
}
FSNAMES_RULES typename FSNAMES_R::Elems FSNAMES_R::pathSeparators() {
  // The separator that pathSeparator returns comes first. The second return is the POSIX answer
  // and is not reached under Windows.
  if constexpr (Conv::windows) return S::elems({C('\\'), C('/')});
  return S::elems({C('/')});
}
// S::code turns the element into the code unit type C that the Core functions work on.
FSNAMES_RULES bool FSNAMES_R::isPathSeparator(Elem c) noexcept { return Core<Conv, C>::isSep(S::code(c)); }
FSNAMES_RULES typename FSNAMES_R::Elem FSNAMES_R::searchPathSeparator() noexcept {
  return S::elem(Conv::windows ? C(';') : C(':'));
}
FSNAMES_RULES bool FSNAMES_R::isSearchPathSeparator(Elem c) noexcept {
  return S::code(c) == (Conv::windows ? C(';') : C(':'));
}
FSNAMES_RULES typename FSNAMES_R::Elem FSNAMES_R::extSeparator() noexcept { return S::elem(C('.')); }
FSNAMES_RULES bool FSNAMES_R::isExtSeparator(Elem c) noexcept { return S::code(c) == C('.'); }

// The two conventions treat an empty entry differently. Under POSIX it stands for the current
// directory, so "a::b" gives "a", "." and "b", and an empty string gives one "."; under Windows it
// is skipped, so an empty string gives an empty list.
FSNAMES_RULES std::vector<typename FSNAMES_R::Str> FSNAMES_R::splitSearchPath(const Str& s) {
  // decltype(auto) keeps whatever S::arg returns, a value or a reference. The view points into it,
  // so here and in the other members own has to be declared first and outlive each use of v.
  decltype(auto) own = S::arg(s);
  View v(own);
  const C spSep = Conv::windows ? C(';') : C(':');
  std::vector<Str> out;
  std::size_t i = 0;
  while (true) {
    std::size_t j = v.find(spSep, i);
    View entry = v.substr(i, j == View::npos ? View::npos : j - i);
    if constexpr (Conv::windows) {
      // The length test keeps a lone quote character from counting as both the opening and the
      // closing one. An entry of just two quotes passes the test and adds an empty path, since
      // emptiness is checked afterwards.
      if (entry.size() >= 2 && entry.front() == C('"') && entry.back() == C('"'))
        out.push_back(S::make(entry.substr(1, entry.size() - 2)));
      else if (!entry.empty())
        out.push_back(S::make(entry));
    } else {
      if (entry.empty()) {
        const C here[1] = {C('.')};
        out.push_back(S::make(View(here, 1)));
      } else {
        out.push_back(S::make(entry));
      }
    }
    // The test for the end comes after the entry is stored, so the text behind the last separator
    // counts too. With "a:" under POSIX, j is 1 and i becomes 2, the size of the input; substr(2)
    // is a valid empty view and the second entry is ".".
    if (j == View::npos) break;
    i = j + 1;
  }
  return out;
}

FSNAMES_RULES bool FSNAMES_R::hasTrailingPathSeparator(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  return !v.empty() && Core<Conv, C>::isSep(v.back());
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::addTrailingPathSeparator(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  // A path that already ends in a separator, of either kind under Windows, is not given another.
  // An empty path does get one, so it turns into a bare separator.
  if (!v.empty() && Core<Conv, C>::isSep(v.back())) return S::make(v);
  Buf b(v);
  b.push_back(Core<Conv, C>::sep);
  return S::make(View(b));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::dropTrailingPathSeparator(const Str& p) {
  decltype(auto) own = S::arg(p);
  return S::make(Core<Conv, C>::dropTrailing(View(own), S::upper));
}
FSNAMES_RULES std::vector<typename FSNAMES_R::Str> FSNAMES_R::splitPath(const Str& p) {
  decltype(auto) own = S::arg(p);
  std::vector<Str> out;
  // The reservation only spares reallocations; the number of components comes from eachComponent.
  out.reserve(Core<Conv, C>::separatorCount(View(own)) + 1);
  Core<Conv, C>::eachComponent(View(own), S::upper, [&](View c) { out.push_back(S::make(c)); });
  return out;
}
FSNAMES_RULES std::vector<typename FSNAMES_R::Str> FSNAMES_R::splitDirectories(const Str& p) {
  decltype(auto) own = S::arg(p);
  std::vector<Str> out;
  out.reserve(Core<Conv, C>::separatorCount(View(own)) + 1);
  // Goes through the same components as splitPath, but each loses its trailing separator before it
  // is stored.
  Core<Conv, C>::eachComponent(View(own), S::upper,
                               [&](View c) { out.push_back(S::make(Core<Conv, C>::dropTrailing(c, S::upper))); });
  return out;
}

// ---- extensions

namespace rules_detail {
// Adds the extension to the part behind the drive and then joins the drive back on. If the path is
// nothing but a drive, the extension is therefore joined by the drive rule, which may put a
// separator between them, instead of being glued to the drive. An empty extension leaves p as it
// is.
template <class Conv, class S, class View>
typename S::Str addExtensionV(View p, View e) {
  using K = Core<Conv, typename S::C>;
  if (e.empty()) return S::make(p);
  const std::size_t d = K::driveLen(p, S::upper);
  typename K::Buf rest(p.substr(d));
  rest.append(K::dotted(e));
  return rules_detail::joined<Conv, S>(p.substr(0, d), rest);
}
// Where the last extension (all: every extension) of a path starts.
template <class Conv, class S, class View>
std::size_t extensionAt(View v, bool all) {
  using K = Core<Conv, typename S::C>;
  return all ? K::extensionsSplit(v, S::upper) : K::extensionSplit(v, S::upper);
}
// View cannot be deduced from the arguments, so the members name it explicitly, while Str is
// deduced. The same holds for takeExt, dropExt and replaceExt.
template <class Conv, class S, class View, class Str>
std::pair<typename S::Str, typename S::Str> splitExt(const Str& p, bool all) {
  decltype(auto) own = S::arg(p);
  View v(own);
  // Split, take and drop all cut at the offset from extensionAt, so dropExt followed by takeExt
  // gives the path back for the same value of all.
  return cutAt<S>(v, extensionAt<Conv, S>(v, all));
}
template <class Conv, class S, class View, class Str>
typename S::Str takeExt(const Str& p, bool all) {
  decltype(auto) own = S::arg(p);
  View v(own);
  return S::make(v.substr(extensionAt<Conv, S>(v, all)));
}
template <class Conv, class S, class View, class Str>
typename S::Str dropExt(const Str& p, bool all) {
  decltype(auto) own = S::arg(p);
  View v(own);
  return S::make(v.substr(0, extensionAt<Conv, S>(v, all)));
}
template <class Conv, class S, class View, class Str>
typename S::Str replaceExt(const Str& p, const Str& e, bool all) {
  // The extension is opened before the path, as in addExtension. Should S::arg reject an operand,
  // this order decides which one is reported.
  decltype(auto) oe = S::arg(e);
  decltype(auto) op = S::arg(p);
  View v(op);
  // Replacing is dropping and then adding. An empty e therefore only drops: "a.txt" becomes "a".
  return addExtensionV<Conv, S>(v.substr(0, extensionAt<Conv, S>(v, all)), View(oe));
}
}  // namespace rules_detail
FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::splitExtension(const Str& p) {
  return rules_detail::splitExt<Conv, S, View>(p, false);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::takeExtension(const Str& p) {
  return rules_detail::takeExt<Conv, S, View>(p, false);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::dropExtension(const Str& p) {
  return rules_detail::dropExt<Conv, S, View>(p, false);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::addExtension(const Str& p, const Str& e) {
  decltype(auto) oe = S::arg(e);
  decltype(auto) op = S::arg(p);
  return rules_detail::addExtensionV<Conv, S>(View(op), View(oe));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::replaceExtension(const Str& p, const Str& e) {
  return rules_detail::replaceExt<Conv, S, View>(p, e, false);
}
FSNAMES_RULES bool FSNAMES_R::hasExtension(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  // One dot anywhere in the file name is enough, even a leading one, so ".profile" has an
  // extension here. Cutting at the file name first keeps dots in directory names out: "/a.b/c" has
  // none.
  return v.substr(Core<Conv, C>::fileNameSplit(v, S::upper)).find(C('.')) != View::npos;
}
FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::splitExtensions(const Str& p) {
  return rules_detail::splitExt<Conv, S, View>(p, true);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::takeExtensions(const Str& p) {
  return rules_detail::takeExt<Conv, S, View>(p, true);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::dropExtensions(const Str& p) {
  return rules_detail::dropExt<Conv, S, View>(p, true);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::replaceExtensions(const Str& p, const Str& e) {
  return rules_detail::replaceExt<Conv, S, View>(p, e, true);
}
FSNAMES_RULES bool FSNAMES_R::isExtensionOf(const Str& e, const Str& p) {
  decltype(auto) oe = S::arg(e);
  decltype(auto) op = S::arg(p);
  View v(op);
  const Buf de = Core<Conv, C>::dotted(View(oe));
  // Compares against the whole run of extensions, not just the last one. For "a.tar.gz" that run
  // is ".tar.gz", so both ".gz" and ".tar.gz" match, while text before the first extension cannot.
  return Core<Conv, C>::endsWith(v.substr(Core<Conv, C>::extensionsSplit(v, S::upper)), de);
}
FSNAMES_RULES std::optional<typename FSNAMES_R::Str> FSNAMES_R::stripExtension(const Str& e, const Str& p) {
  decltype(auto) oe = S::arg(e);
  decltype(auto) op = S::arg(p);
  View v(op), ve(oe);
  // An empty extension strips nothing and succeeds with the whole path; nullopt is kept for an
  // extension that does not match.
  if (ve.empty()) return S::make(v);
  const Buf de = Core<Conv, C>::dotted(ve);
  if (!Core<Conv, C>::endsWith(v, de)) return std::nullopt;
  // The subtraction cannot wrap, because endsWith has just shown that v is at least as long as de.
  // For "foo.hs" and ".hs" it is 6 - 3, which leaves "foo".
  return S::make(v.substr(0, v.size() - de.size()));
}

// ---- drives

FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::splitDrive(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t d = Core<Conv, C>::driveLen(v, S::upper);
  // The cut is at the drive's length, so a path without a drive gives an empty first half and the
  // whole path as the second.
  return rules_detail::cutAt<S>(v, d);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::takeDrive(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  return S::make(v.substr(0, Core<Conv, C>::driveLen(v, S::upper)));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::dropDrive(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  return S::make(v.substr(Core<Conv, C>::driveLen(v, S::upper)));
}
FSNAMES_RULES bool FSNAMES_R::hasDrive(const Str& p) {
  decltype(auto) own = S::arg(p);
  return Core<Conv, C>::hasDrive(View(own));
}
FSNAMES_RULES bool FSNAMES_R::isDrive(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  // Without the emptiness test an empty path would count as a drive, since its drive length 0
  // equals its size 0.
  return !v.empty() && Core<Conv, C>::driveLen(v, S::upper) == v.size();
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::joinDrive(const Str& a, const Str& b) {
  // An empty operand gives the other without reading it.
  if (S::isEmpty(a)) return b;
  // The remaining operand is returned as it was given, without going through S::arg. Both are
  // opened only when there is something to join.
  if (S::isEmpty(b)) return a;
  decltype(auto) oa = S::arg(a);
  decltype(auto) ob = S::arg(b);
  return rules_detail::joined<Conv, S>(View(oa), View(ob));
}
FSNAMES_RULES bool FSNAMES_R::isRelative(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t d = Core<Conv, C>::driveLen(v, S::upper);
  // Having a drive is not enough to be absolute, as the drive itself may be a relative one. An
  // empty path has drive length 0 and so is relative.
  return d == 0 || Core<Conv, C>::isRelativeDrive(v.substr(0, d));
}
FSNAMES_RULES bool FSNAMES_R::isAbsolute(const Str& p) { return !isRelative(p); }

// This reader and the next two each recognise one kind of drive. They return nullopt when their
// kind is absent, while splitDrive always returns a pair.
FSNAMES_RULES std::optional<typename FSNAMES_R::Pair> FSNAMES_R::readDriveLetter(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  // Rule W1 reads the same in every build (isRelativeDrive relies on it).
  return rules_detail::cutIf<S>(v, Core<Conv, C>::letterDrive(v));
}
FSNAMES_RULES std::optional<typename FSNAMES_R::Pair> FSNAMES_R::readDriveUNC(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t n = Core<Conv, C>::uncDrive(v, S::upper);
  return rules_detail::cutIf<S>(v, n);
}
FSNAMES_RULES std::optional<typename FSNAMES_R::Pair> FSNAMES_R::readDriveShare(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t n = Core<Conv, C>::shareDrive(v);
  return rules_detail::cutIf<S>(v, n);
}
FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::readDriveShareName(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t n = Core<Conv, C>::shareName(v);
  // Uses cutAt and not cutIf: a share name of length 0 is no failure here and gives an empty first
  // half with all of p behind it.
  return rules_detail::cutAt<S>(v, n);
}
FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::addSlash(const Str& a, const Str& b) {
  decltype(auto) oa = S::arg(a);
  decltype(auto) ob = S::arg(b);
  View vb(ob);
  const std::size_t n = Core<Conv, C>::sepRun(vb, 0);
  Buf first{View(oa)};
  first.append(vb.substr(0, n));
  return {S::make(View(first)), S::make(vb.substr(n))};
}
FSNAMES_RULES bool FSNAMES_R::isRelativeDrive(const Str& d) {
  decltype(auto) own = S::arg(d);
  return Core<Conv, C>::isRelativeDrive(View(own));
}

// ---- file names

FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::splitFileName_(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t d = Core<Conv, C>::fileNameSplit(v, S::upper);
  return rules_detail::cutAt<S>(v, d);
}
namespace rules_detail {
// Shared by members that need "./" (length 2) or "." (length 1). There is no terminating zero, so
// the length has to be passed with it. The slash is the same under both conventions.
template <class C>
inline constexpr C here[2] = {C('.'), C('/')};
}
FSNAMES_RULES typename FSNAMES_R::Pair FSNAMES_R::splitFileName(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t d = Core<Conv, C>::fileNameSplit(v, S::upper);
  // An empty directory half is replaced by "./", so "a.txt" gives "./" and "a.txt". In that case
  // the halves no longer add up to the input.
  return {S::make(d == 0 ? View(rules_detail::here<C>, 2) : v.substr(0, d)), S::make(v.substr(d))};
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::takeFileName(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  return S::make(v.substr(Core<Conv, C>::fileNameSplit(v, S::upper)));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::dropFileName(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t d = Core<Conv, C>::fileNameSplit(v, S::upper);
  return S::make(d == 0 ? View(rules_detail::here<C>, 2) : v.substr(0, d));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::replaceFileName(const Str& p, const Str& name) {
  // The new name is looked at first; the path is split only when it joins.
  decltype(auto) on = S::arg(name);
  View y(on);
  // A name that wins over whatever precedes it, by the same test as in combine, is the whole
  // result, and p is not opened at all.
  if (Core<Conv, C>::combineWins(y)) return name;
  decltype(auto) op = S::arg(p);
  View x(op);
  View d = x.substr(0, Core<Conv, C>::fileNameSplit(x, S::upper));
  return rules_detail::joined<Conv, S>(d, y);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::takeBaseName(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  View f = v.substr(Core<Conv, C>::fileNameSplit(v, S::upper));
  // The extension is looked for in the file name alone and only the last one goes: "/dir/a.tar.gz"
  // gives "a.tar".
  return S::make(f.substr(0, Core<Conv, C>::extensionSplit(f, S::upper)));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::replaceBaseName(const Str& p, const Str& name) {
  decltype(auto) op = S::arg(p);
  decltype(auto) on = S::arg(name);
  View x(op);
  const std::size_t d = Core<Conv, C>::fileNameSplit(x, S::upper);
  View f = x.substr(d);
  View e = f.substr(Core<Conv, C>::extensionSplit(f, S::upper));
  // For "/d/old.txt" and "new", e is ".txt", named is "new.txt" and the result is "/d/new.txt".
  // named is a Str, so it has to be opened with S::arg like an operand, and it must stay alive
  // until joined has read it.
  const Str named = rules_detail::addExtensionV<Conv, S>(View(on), e);
  decltype(auto) onamed = S::arg(named);
  // Joined directly, without the combineWins test of replaceFileName, so the old directory stays
  // in the result whatever the new name looks like.
  return rules_detail::joined<Conv, S>(x.substr(0, d), View(onamed));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::takeDirectory(const Str& p) {
  decltype(auto) own = S::arg(p);
  View v(own);
  const std::size_t d = Core<Conv, C>::fileNameSplit(v, S::upper);
  // A path without a directory part gives ".", not the "./" of dropFileName, because results of
  // this function carry no added trailing separator.
  if (d == 0) return S::make(View(rules_detail::here<C>, 1));
  return S::make(Core<Conv, C>::dropTrailing(v.substr(0, d), S::upper));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::replaceDirectory(const Str& p, const Str& dir) {
  decltype(auto) op = S::arg(p);
  decltype(auto) od = S::arg(dir);
  View x(op);
  return rules_detail::joined<Conv, S>(View(od), x.substr(Core<Conv, C>::fileNameSplit(x, S::upper)));
}

// ---- combining, normalising, comparing

FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::combine(const Str& a, const Str& b) {
  // b is read first; a only when the two are joined.
  decltype(auto) ob = S::arg(b);
  View vb(ob);
  // The order of these tests matters: a winning or empty b settles the result before a is opened,
  // and an empty a is recognised by S::isEmpty without opening it.
  if (Core<Conv, C>::combineWins(vb)) return b;
  if (vb.empty()) return a;
  if (S::isEmpty(a)) return b;
  decltype(auto) oa = S::arg(a);
  return rules_detail::joined<Conv, S>(View(oa), vb);
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::joinPath(std::span<const Str> parts) {
  using Own = std::decay_t<decltype(S::arg(std::declval<const Str&>()))>;
  // Own is the decayed type, so opened operands are stored by value even if S::arg returns a
  // reference. They must outlive joinPathOf, which reads them through views; the lambda takes its
  // argument by reference so that the view points into owns and not into a copy.
  std::vector<Own> owns;
  owns.reserve(parts.size());
  // Checked from the right, the order in which the fold reads them.
  for (std::size_t i = parts.size(); i-- > 0;) owns.push_back(S::arg(parts[i]));
  // The loop stored the parts last to first; this restores the caller's order. Parts a, b, c are
  // opened as c, b, a and joined as a, b, c.
  std::reverse(owns.begin(), owns.end());
  const Buf out = Core<Conv, C>::joinPathOf(owns, [](const Own& o) { return View(o); });
  return S::make(View(out));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::normalise(const Str& p) {
  decltype(auto) own = S::arg(p);
  Buf out;
  Core<Conv, C>::normaliseTo(View(own), S::upper, out);
  return S::make(View(out));
}
namespace rules_detail {
// dropTrailingPathSeparator of normalise, lower-cased under Windows.
template <class Conv, class S, class View, class Buf>
void comparable(View p, Buf& out) {
  using K = Core<Conv, typename S::C>;
  // Normalising comes first and the trailing separator goes last, so "a/" and "a" end up the same.
  // The resize works because dropTrailing returns a front part of out, of which only the length is
  // needed.
  K::normaliseTo(p, S::upper, out);
  if constexpr (Conv::windows)
    for (auto& c : out) c = S::lower(c);
  out.resize(K::dropTrailing(View(out), S::upper).size());
}
// Two paths are equal when their comparable forms are. Nothing is looked up on disk, and letter
// case matters only under POSIX.
template <class Conv, class S, class View>
bool equalV(View a, View b) {
  using K = Core<Conv, typename S::C>;
  typename K::Buf fa, fb;
  comparable<Conv, S>(a, fa);
  comparable<Conv, S>(b, fb);
  return fa == fb;
}
// Reduces the start of a path to a form in which two roots can be compared with plain equality. A
// leading separator that is not a drive gives one separator, a drive is lower-cased with its
// separators made uniform, and a path with neither gives an empty marker. A drive read as "C:/"
// thus matches one read as "c:\".
template <class Conv, class S, class View>
typename Core<Conv, typename S::C>::Buf rootMarker(View x) {
  using K = Core<Conv, typename S::C>;
  typename K::Buf out;
  if (!x.empty() && K::isSep(x[0]) && !K::hasDrive(x)) {
    out.push_back(K::sep);
    return out;
  }
  out.assign(x.substr(0, K::driveLen(x, S::upper)));
  for (auto& c : out) c = K::isSep(c) ? K::sep : S::lower(c);
  return out;
}
template <class Conv, class S, class View>
View dropRoot(View x) {
  using K = Core<Conv, typename S::C>;
  // This condition has to stay the same as in rootMarker: makeRelative compares the markers and
  // then relies on the matching part being removed here.
  if (!x.empty() && K::isSep(x[0]) && !K::hasDrive(x)) return x.substr(1);
  return x.substr(K::driveLen(x, S::upper));
}
}  // namespace rules_detail
FSNAMES_RULES bool FSNAMES_R::equalFilePath(const Str& a, const Str& b) {
  decltype(auto) oa = S::arg(a);
  decltype(auto) ob = S::arg(b);
  return rules_detail::equalV<Conv, S>(View(oa), View(ob));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::makeRelative_takeAbs(const Str& p) {
  decltype(auto) own = S::arg(p);
  const Buf m = rules_detail::rootMarker<Conv, S>(View(own));
  return S::make(View(m));
}
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::makeRelative_dropAbs(const Str& p) {
  decltype(auto) own = S::arg(p);
  return S::make(rules_detail::dropRoot<Conv, S>(View(own)));
}
// Removes root from the front of p name by name. It does not climb with "..": whenever root is not
// a prefix of p, p comes back as given.
FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::makeRelative(const Str& root, const Str& p) {
  using K = Core<Conv, C>;
  decltype(auto) oroot = S::arg(root);
  decltype(auto) op = S::arg(p);
  View r(oroot), v(op);
  if (rules_detail::equalV<Conv, S>(r, v)) return S::make(View(rules_detail::here<C>, 1));
  // Paths under different roots, or one rooted and one not, have no relative form, so the walk
  // below starts only with equal roots.
  if (rules_detail::rootMarker<Conv, S>(r) != rules_detail::rootMarker<Conv, S>(v)) return p;
  View x = rules_detail::dropRoot<Conv, S>(r), y = rules_detail::dropRoot<Conv, S>(v);
  while (true) {
    // root is used up, so what is left of p is the answer. Leading separators are removed, as
    // otherwise the result could read as an absolute path. For "/a/b" and "/a/b/c/d" the names a
    // and b match and "c/d" remains.
    if (x.empty()) return S::make(y.substr(K::sepRun(y, 0)));
    auto [x1, x2] = K::firstName(x);
    auto [y1, y2] = K::firstName(y);
    // Names are compared by equalV, so under Windows their case does not matter. If p runs out
    // first, as with root "/a/b" and p "/a", the name b meets an empty one and p is returned.
    if (!rules_detail::equalV<Conv, S>(x1, y1)) return p;
    x = x2;
    y = y2;
  }
}

// ---- validity

namespace rules_detail {

}  // namespace rules_detail

FSNAMES_RULES std::vector<typename FSNAMES_R::Str> FSNAMES_R::badElements() {
  std::vector<Str> out;
  for (std::string_view name : rules_detail::reservedNames) {
    // The names are stored as char, so each character is converted to the code unit type C. The
    // same list is returned under both conventions.
    const Buf b(name.begin(), name.end());
    out.push_back(S::make(View(b)));
  }
  return out;
}

FSNAMES_RULES bool FSNAMES_R::isValid(const Str& p) {
  decltype(auto) own = S::arg(p);
  return Core<Conv, C>::valid(View(own), S::upper);
}

namespace rules_detail {
template <class Conv, class S, class View>
typename Core<Conv, typename S::C>::Buf makeValidV(View v) {
  using K = Core<Conv, typename S::C>;
  using C = typename S::C;
  using Buf = typename K::Buf;
  // An empty path has no character to replace, so it becomes "_" under both conventions.
  if (v.empty()) return Buf(1, C('_'));
  if constexpr (!Conv::windows) {
    Buf out(v);
    // Under POSIX a zero unit is the one thing repaired; everything else is kept.
    std::replace(out.begin(), out.end(), C(0), C('_'));
    return out;
  } else {
    // The drive is kept apart from here on, so its own characters, such as the colon in "C:", do
    // not pass through badChar.
    const std::size_t dl = K::driveLen(v, S::upper);
    View drive = v.substr(0, dl), rest = v.substr(dl);
    if (K::shareDrive(drive) != 0 && K::allSeps(drive)) {
      // The rule drops the rest: «\\» and «\\\foo» both give «\\drive».
      Buf out(drive.substr(0, 2));
      for (char c : std::string_view("drive")) out.push_back(C(c));
      return out;
    }
    // A UNC drive without a closing separator gets one and the whole path is repaired again. The
    // second pass gets beyond this test only because the added backslash is then read as part of
    // the drive. back() is not called on an empty drive, as uncDrive has to find something first.
    if (K::uncDrive(drive, S::upper) != 0 && !K::isSep(drive.back())) {
      Buf again(drive);
      again.push_back(K::backslash);
      again.append(rest);
      return makeValidV<Conv, S>(View(again));
    }
    // Each bad character is replaced by one "_", so offsets do not move. This has to precede the
    // split, since the reserved-name test must see names as they will appear in the result.
    Buf repaired(rest);
    for (C& c : repaired)
      if (K::badChar(c)) c = C('_');
    std::vector<Buf> comps;
    K::eachComponent(View(repaired), S::upper, [&](View c) {
      std::size_t n = 0;
      while (n < c.size() && !K::isSep(c[n])) ++n;
      // A component carries its trailing separators. They are set aside so that only the bare name
      // is tested, and put back behind the repaired name.
      View name = c.substr(0, n), seps = c.substr(n);
      if (!K::reserved(name, S::upper)) {
        comps.emplace_back(c);
        return;
      }
      // The "_" goes before the first extension, not at the end of the name: "nul.txt" has k = 3
      // and becomes "nul_.txt".
      const std::size_t k = K::extensionsSplit(name, S::upper);
      Buf fixed(name.substr(0, k));
      fixed.push_back(C('_'));
      fixed.append(name.substr(k));
      fixed.append(seps);
      comps.push_back(std::move(fixed));
    });
    const Buf joined = K::joinPathOf(comps, [](const Buf& b) { return View(b); });
    // The drive is not repaired by the rules, but a NUL there would leave a
    // result that isValid rejects: it becomes «_» like any NUL.
    Buf d(drive);
    std::replace(d.begin(), d.end(), C(0), C('_'));
    Buf out;
    K::joinDriveTo(View(d), View(joined), out);
    return out;
  }
}
}  // namespace rules_detail

FSNAMES_RULES typename FSNAMES_R::Str FSNAMES_R::makeValid(const Str& p) {
  decltype(auto) own = S::arg(p);
  // The result is held in a named buffer because S::make reads it through a view.
  const Buf out = rules_detail::makeValidV<Conv, S>(View(own));
  return S::make(View(out));
}

#undef FSNAMES_RULES
#undef FSNAMES_R

}  // namespace System::FilePath::detail
