/*
 * Turns the text of a preferences file into a Prefs value, and shows such a value as record text.
 * readPrefs encodes the path, reads and decodes the file and passes the text to prefsFromText,
 * which starts from a copy of the defaults and applies the lines from top to bottom. Each line is
 * matched by name against the table in settors(), and a setter that cannot read its value leaves
 * the Prefs as they were, so a bad line costs only itself. The defaults, the table and the enum
 * parsers are built on first use and then shared.
 */
#include <System/Console/Promptly/Prefs.hpp>

#include <istream>
#include <new>
#include <ostream>

#include <Kern/Exception.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/ShowMap.hpp>
#include <Kern/Unicode.hpp>
#include <System/Console/Promptly/detail/ReadFile.hpp>
#include <System/OsPath/Encoding/Internal.hpp>
#include <Kern/Once.hpp>

namespace P = System::Console::Promptly::Prefs;

namespace Kern {
// Declared ahead of the templates below, because a specialization must be declared before anything
// would instantiate the primary Read for the same type. The bodies of readPrec follow in
// PROMPTKIT_ENUM_FORMS.
#define PROMPTKIT_ENUM_READ(T)                              \
  template <>                                               \
  struct Read<P::T> : ReadDefaults<P::T> {                  \
    static ReadPrec<P::T> readPrec();                       \
  };
PROMPTKIT_ENUM_READ(BellStyle)
PROMPTKIT_ENUM_READ(EditMode)
PROMPTKIT_ENUM_READ(HistoryDuplicates)
PROMPTKIT_ENUM_READ(CompletionType)
#undef PROMPTKIT_ENUM_READ
}  // namespace Kern

namespace {

// The spellings of each enum, used for both reading and showing. Position is value: "Emacs" at
// index 1 reads as static_cast<EditMode>(1), so the order must match the enumerators in the
// header.
template <class T>
struct Names;
template <>
struct Names<P::BellStyle> {
  static constexpr const char32_t* names[] = {U"NoBell", U"VisualBell", U"AudibleBell"};
};
template <>
struct Names<P::EditMode> {
  static constexpr const char32_t* names[] = {U"Vi", U"Emacs"};
};
template <>
struct Names<P::HistoryDuplicates> {
  static constexpr const char32_t* names[] = {U"AlwaysAdd", U"IgnoreConsecutive", U"IgnoreAll"};
};
template <>
struct Names<P::CompletionType> {
  static constexpr const char32_t* names[] = {U"ListCompletion", U"MenuCompletion"};
};

template <class T>
Kern::ReadPrec<T> enumReader() {
  std::vector<std::pair<Kern::String, Kern::ReadPrec<T>>> alts;
  int i = 0;
  for (const char32_t* n : Names<T>::names) alts.push_back({n, Kern::ReadPrec<T>::pure(static_cast<T>(i++))});
  return Kern::parens(Kern::choose<T>(std::move(alts)));
}

// The value indexes the table directly, so it must be one of the named enumerators.
template <class T>
void showEnum(T v, Kern::String& out) {
  Kern::showString(Kern::StringView(Names<T>::names[static_cast<int>(v)]), out);
}

}  // namespace

#define PROMPTKIT_ENUM_FORMS(T)                                                          \
  Kern::ReadPrec<P::T> Kern::Read<P::T>::readPrec() {                                    \
    static constinit Kern::Once<const Kern::ReadPrec<P::T>> p;                           \
    return p.get([] { return enumReader<P::T>(); });                                     \
  }                                                                                      \
  void Kern::Show<P::T>::showsPrec(int, P::T v, Kern::String& out) { showEnum(v, out); } \
  std::ostream& P::operator<<(std::ostream& os, P::T v) { return Kern::showTo(os, v); }  \
  std::istream& P::operator>>(std::istream& is, P::T& v) { return Kern::readFrom(is, v); }
PROMPTKIT_ENUM_FORMS(BellStyle)
PROMPTKIT_ENUM_FORMS(EditMode)
PROMPTKIT_ENUM_FORMS(HistoryDuplicates)
PROMPTKIT_ENUM_FORMS(CompletionType)
#undef PROMPTKIT_ENUM_FORMS

namespace System::Console::Promptly::Prefs {

using Kern::String;
using Kern::StringView;

const Prefs& defaultPrefs() {
  static constinit Kern::Once<const Prefs> p;
  return p.get([] { return Prefs{}; });
}

namespace {

// The value read as T: exactly one parse, the text after it not examined.
template <class T>
std::optional<T> readValue(StringView v) {
  std::vector<std::pair<T, String>> got = Kern::reads<T>(v);
  if (got.size() != 1) return std::nullopt;
  return std::move(got[0].first);
}

// One instance per field, so that a plain function pointer fits the table. On a failed read the
// field keeps its default or what an earlier line gave it.
template <class T, T Prefs::*field>
void setRead(StringView v, Prefs& p) {
  if (auto x = readValue<T>(v)) p.*field = std::move(*x);
}

std::vector<String> wordsOf(StringView v) {
  std::vector<String> out;
  std::size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && Kern::isSpace(v[i])) ++i;
    std::size_t j = i;
    while (j < v.size() && !Kern::isSpace(v[j])) ++j;
    // After trailing spaces i is already at the end and j equals it; the test keeps an empty word
    // out of the list.
    if (j > i) out.emplace_back(v.substr(i, j - i));
    i = j;
  }
  return out;
}

// The first key is the one bound, the rest are what it stands for. Nothing is stored until every
// word has parsed, so one bad key drops the whole line. A single key binds to an empty list, and a
// later line for the same key replaces the earlier one.
void setBind(StringView v, Prefs& p) {
  std::vector<Key::Key> keys;
  for (const String& w : wordsOf(v)) {
    std::optional<Key::Key> k = Key::parseKey(w);
    if (!k) return;
    keys.push_back(*k);
  }
  if (keys.empty()) return;
  p.customBindings[keys.front()] = std::vector<Key::Key>(keys.begin() + 1, keys.end());
}

// Takes an optional terminal word, then the characters in the syntax Read expects of a String,
// then the key. The split is on white space alone, quotes or not, so a literal space inside the
// characters changes the word count.
void setKeySeq(StringView v, Prefs& p) {
  std::vector<String> w = wordsOf(v);
  std::optional<String> term;
  if (w.size() == 3) {
    term = w[0];
    // Shifts the words so that the characters are w[0] and the key w[1] in both forms.
    w.erase(w.begin());
  } else if (w.size() != 2) {
    return;
  }
  std::optional<String> chars = readValue<String>(w[0]);
  std::optional<Key::Key> k = Key::parseKey(w[1]);
  if (!chars || !k) return;
  // Goes in at the front, so sequences from later lines come before those from earlier ones.
  p.customKeySequences.insert(p.customKeySequences.begin(), CustomKeySequence{term, *chars, *k});
}

void applyLine(StringView line, Prefs& p) {
  // Only the first colon splits, so the value may hold more of them. Without a colon the whole
  // line is the name and the value is empty.
  const std::size_t colon = line.find(U':');
  StringView name = line.substr(0, colon);
  StringView value = colon == StringView::npos ? StringView() : line.substr(colon + 1);
  while (!name.empty() && Kern::isSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && Kern::isSpace(name.back())) name.remove_suffix(1);
  String key(name);
  for (Kern::Char& c : key) c = Kern::toLower(c);
  // A name not in the table matches nothing, and the line is passed over.
  for (const auto& [n, set] : settors())
    if (n == key) return set(value, p);
}

}  // namespace

// Names must be in lower case here, since applyLine lowers the name before it compares.
const std::vector<std::pair<String, Settor>>& settors() {
  static constinit Kern::Once<const std::vector<std::pair<String, Settor>>> table;
  return table.get([] {
    return std::vector<std::pair<String, Settor>>{
        {U"bellstyle", &setRead<BellStyle, &Prefs::bellStyle>},
        {U"editmode", &setRead<EditMode, &Prefs::editMode>},
        {U"maxhistorysize", &setRead<std::optional<int>, &Prefs::maxHistorySize>},
        {U"completiontype", &setRead<CompletionType, &Prefs::completionType>},
        {U"completionpaging", &setRead<bool, &Prefs::completionPaging>},
        {U"completionpromptlimit", &setRead<std::optional<int>, &Prefs::completionPromptLimit>},
        {U"listcompletionsimmediately", &setRead<bool, &Prefs::listCompletionsImmediately>},
        {U"historyduplicates", &setRead<HistoryDuplicates, &Prefs::historyDuplicates>},
        {U"bind", &setBind},
        {U"keyseq", &setKeySeq},
    };
  });
}

Prefs prefsFromText(Kern::StringArg textArg) {
  const StringView text = textArg;
  Prefs p = defaultPrefs();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find(U'\n', start);
    if (nl == StringView::npos) nl = text.size();
    applyLine(text.substr(start, nl - start), p);
    // Steps past the newline. For "a\nb" start goes 0, 2, 4: the last line needs no newline, and a
    // final newline adds no empty line.
    start = nl + 1;
  }
  return p;
}

Prefs readPrefs(Kern::StringArg path) {
  try {
    const std::string os = System::OsPath::Encoding::Internal::encodeWithBasePosix2(
        path, [](const std::uint8_t* b, std::size_t n) { return std::string(reinterpret_cast<const char*>(b), n); });
    const std::string bytes = detail::readRegularFile(os, maxPrefsFileBytes);
    // Text that does not decode is an I/O error of the read, as a locale
    // decoder reports it.
    return prefsFromText(Kern::TextCodec::decodeAll(Kern::TextCodec::utf8(),
                                                    reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  } catch (const Kern::IOError&) {
    // The defaults come back whole, never a half-applied file, as the Prefs being filled are local
    // to prefsFromText.
    return defaultPrefs();
  } catch (const std::bad_alloc&) {
    return defaultPrefs();
  }
}

// An unbound key stands for itself. The lookup is a single step: keys in the result are not looked
// up again here.
std::vector<Key::Key> lookupKeyBinding(const Key::Key& k, const Prefs& p) {
  auto it = p.customBindings.find(k);
  if (it == p.customBindings.end()) return {k};
  return it->second;
}

std::ostream& operator<<(std::ostream& os, const Prefs& p) { return Kern::showTo(os, p); }

}  // namespace System::Console::Promptly::Prefs

void Kern::Show<P::Prefs>::showsPrec(int d, const P::Prefs& p, Kern::String& out) {
  // Parenthesized from precedence 11 up, where the record would stand as a constructor argument.
  Kern::showParen(d >= 11, out, [&] {
    auto field = [&](const char* name, auto const& v) {
      Kern::showString(name, out);
      Kern::shows(v, out);
    };
    field("Prefs {bellStyle = ", p.bellStyle);
    field(", editMode = ", p.editMode);
    field(", maxHistorySize = ", p.maxHistorySize);
    field(", historyDuplicates = ", p.historyDuplicates);
    field(", completionType = ", p.completionType);
    field(", completionPaging = ", p.completionPaging);
    field(", completionPromptLimit = ", p.completionPromptLimit);
    field(", listCompletionsImmediately = ", p.listCompletionsImmediately);
    field(", customBindings = ", p.customBindings);
    field(", customKeySequences = ", p.customKeySequences);
    out.push_back(U'}');
  });
}
