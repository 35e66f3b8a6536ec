// The Binary interface: how a value of a type is written, read back, and how
// a list of it is written.
//
// `Binary<T>` is specialised per type with two static steps:
//
//   static void write(BuildState& b, const T& x);      // the builder step of put
//   static bool read(detail::Cursor& c, T& out);        // the decoder step of get
//
// and, where a type writes lists faster, `static void writeList(BuildState&,
// std::span<const T>)` (it must write the same bytes as the default: the
// 8-byte count, then each element). The front ends `put(x)`, `get<T>()` and
// `putList(xs)` turn the steps into `Put` and `Get` values; `encode` and
// `decode` (Data/Binary.hpp) run them directly.
//
// Lists are `std::vector<T>`, strings `Kern::String` (code points: the
// count is in characters, the characters UTF-8), `Int` is std::int64_t and
// `Word` std::uint64_t; every machine integer is written in its own width.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Data/Binary/Get.hpp>
#include <Data/Binary/Put.hpp>
#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Data/ByteString/Short.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Void.hpp>

namespace Data::Binary {

using Cursor = detail::Cursor;

template <class T, class = void>
struct Binary;

template <class T>
concept HasBinary = requires(BuildState& b, const T& x, Cursor& c, T& out) {
  Binary<T>::write(b, x);
  { Binary<T>::read(c, out) } -> std::same_as<bool>;
};

namespace detail {

template <class T, class = void>
struct HasWriteList : std::false_type {};
template <class T>
struct HasWriteList<T, std::void_t<decltype(Binary<T>::writeList(std::declval<BuildState&>(),
                                                                  std::declval<std::span<const T>>()))>>
    : std::true_type {};

// A reader that appends one element to a vector itself (nothing appended
// when it stops): `static bool appendRead(Cursor&, std::vector<T>&)`.
template <class T, class = void>
struct HasAppendRead : std::false_type {};
template <class T>
struct HasAppendRead<T, std::void_t<decltype(Binary<T>::appendRead(std::declval<Cursor&>(),
                                                                     std::declval<std::vector<T>&>()))>>
    : std::true_type {};

// The list frame: the count, then each element by its writer.
template <class T>
void defaultWriteList(BuildState& b, std::span<const T> xs) {
  writeBE(b, static_cast<std::int64_t>(xs.size()));
  for (const T& x : xs) Binary<T>::write(b, x);
}

template <class T>
void writeList(BuildState& b, std::span<const T> xs) {
  if constexpr (HasWriteList<T>::value)
    Binary<T>::writeList(b, xs);
  else
    defaultWriteList(b, xs);
}

// Fixed-width elements in one pass: the count, then each element asking
// for its own width only.
template <class T>
void writeFixedList(BuildState& b, std::span<const T> xs) {
  using U = std::make_unsigned_t<T>;
  writeBE(b, static_cast<std::int64_t>(xs.size()));
  const T* x = xs.data();
  const T* const end = x + xs.size();
  while (x != end) {
    // As many as the buffer holds, then a fresh buffer for the next one.
    std::uint8_t* p = b.ensure(sizeof(T));
    const std::size_t fit = std::min<std::size_t>(b.free() / sizeof(T), static_cast<std::size_t>(end - x));
    for (std::size_t i = 0; i < fit; ++i, p += sizeof(T)) storeBE(p, static_cast<U>(x[i]));
    x += fit;
    b.setPos(p);
  }
}

// Counts from the input are checked before anything is done with them.
std::string negativeCount(std::int64_t n);
// Elements that consumed no input past the decoding's budget
// (`unpaidAllowance`) make a list reader fail: their count cannot be held to
// the input that is there.
inline constexpr const char* zeroWidthFlood = "too many elements that occupy no bytes";
// A list's storage grows to at most this many times the elements read (or
// what the current chunk holds), so its memory stays in proportion to the
// input. Fixed-width elements are their own bytes, so their factor bounds the
// memory by the bytes read and may be larger (fewer reallocations); others
// may take far more memory than input (an element of no bytes).
inline constexpr std::size_t listGrowth = 8;
inline constexpr std::size_t fixedListGrowth = 64;

struct PushBack {
  template <class V, class X>
  void operator()(V& v, X&& x) const {
    v.push_back(std::forward<X>(x));
  }
};

// The list reader's loop: n elements still to read into acc. A negative
// count never runs down: elements are read until one fails, which for
// elements that take bytes is "not enough bytes" where the input ends; an
// element that takes no bytes would loop for ever, so it fails at once with
// the count.
template <class T, class Out, class Push>
struct ListFrame;

// reuse: the frame this loop was resumed from, when it is owned alone: a
// suspension then refills it instead of allocating another, so a list read
// over many chunks keeps one frame.
template <class T, class Out, class Push>
bool listLoop(Cursor& c, std::int64_t n, Out&& acc, Out& out, const Push& push,
              ListFrame<T, Out, Push>* reuse = nullptr);

template <class T, class Out, class Push>
struct ListFrame final : Frame<Out> {
  ListFrame(Kern::Ref<const Frame<T>> e, std::int64_t nn, Out a, Push p)
      : elem(std::move(e)), n(nn), acc(std::move(a)), push(std::move(p)) {}
  bool resume(Cursor& c, Out& out, bool owned) const override {
    owned = owned && this->refCount() == 1;
    ListFrame* const mine = owned ? const_cast<ListFrame*>(this) : nullptr;
    Out a = takeKept(acc, owned);
    if (!elem) return listLoop<T>(c, n, std::move(a), out, push, mine);
    T x = blank<T>();
    if (!elem->resume(c, x, owned)) {
      if (c.suspended()) c.frame = waitWith(mine, c.takeFrame<T>(), n, std::move(a), push);
      return false;
    }
    push(a, std::move(x));
    return listLoop<T>(c, n < 0 ? n : n - 1, std::move(a), out, push, mine);
  }
  // The frame of a list loop that waits for its element's frame e (none:
  // for the next chunk, between elements).
  static Kern::Ref<const Frame<Out>> waitWith(ListFrame* reuse, Kern::Ref<const Frame<T>> e, std::int64_t n,
                                              Out&& acc, const Push& push) {
    if (!reuse) return makeFrame<Out, ListFrame>(std::move(e), n, std::move(acc), push);
    reuse->elem = std::move(e);
    reuse->n = n;
    reuse->acc = std::move(acc);
    return self<Out>(reuse);
  }
  Kern::Ref<const Frame<T>> elem;
  std::int64_t n;
  Out acc;
  Push push;
};

template <class T>
concept FixedWidth = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                     !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                     !std::is_same_v<T, wchar_t>;

// The fixed-width values stored big-endian from p on, as a random-access
// iterator (a vector's range insert takes its length first, then copies).
template <class T>
struct BigEndianRun {
  using iterator_category = std::random_access_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = const T*;
  using reference = T;

  const std::uint8_t* p;

  T operator*() const noexcept { return static_cast<T>(loadBE<std::make_unsigned_t<T>>(p)); }
  T operator[](difference_type i) const noexcept { return *(*this + i); }
  BigEndianRun& operator++() noexcept {
    p += sizeof(T);
    return *this;
  }
  BigEndianRun operator++(int) noexcept {
    BigEndianRun r = *this;
    ++*this;
    return r;
  }
  BigEndianRun& operator--() noexcept {
    p -= sizeof(T);
    return *this;
  }
  BigEndianRun operator--(int) noexcept {
    BigEndianRun r = *this;
    --*this;
    return r;
  }
  BigEndianRun& operator+=(difference_type n) noexcept {
    p += n * static_cast<difference_type>(sizeof(T));
    return *this;
  }
  BigEndianRun& operator-=(difference_type n) noexcept { return *this += -n; }
  friend BigEndianRun operator+(BigEndianRun a, difference_type n) noexcept { return a += n; }
  friend BigEndianRun operator+(difference_type n, BigEndianRun a) noexcept { return a += n; }
  friend BigEndianRun operator-(BigEndianRun a, difference_type n) noexcept { return a -= n; }
  friend difference_type operator-(BigEndianRun a, BigEndianRun b) noexcept {
    return (a.p - b.p) / static_cast<difference_type>(sizeof(T));
  }
  friend bool operator==(BigEndianRun a, BigEndianRun b) noexcept { return a.p == b.p; }
  friend auto operator<=>(BigEndianRun a, BigEndianRun b) noexcept { return a.p <=> b.p; }
};

template <class Out>
concept Reservable = requires(Out& o) { o.reserve(std::size_t(1)); o.capacity(); };

template <class T, class Out, class Push>
bool listLoop(Cursor& c, std::int64_t n, Out&& acc, Out& out, const Push& push,
              ListFrame<T, Out, Push>* reuse) {
  constexpr bool bulk = FixedWidth<T> && std::is_same_v<Out, std::vector<T>> && std::is_same_v<Push, PushBack>;
  const std::int64_t left = n < 0 ? std::numeric_limits<std::int64_t>::max() : n;
  if constexpr (Reservable<Out>) {
    // Room for what this chunk can hold, growing by a bounded factor over
    // what has been read: bounded by the input, whatever the count says.
    constexpr std::size_t growth = bulk ? fixedListGrowth : listGrowth;
    const std::size_t fit = bulk ? c.avail() / sizeof(T) : c.avail();
    const std::size_t here = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(fit)));
    if (acc.capacity() - acc.size() < here)
      acc.reserve(acc.size() + std::max(here, std::min(static_cast<std::size_t>(left), (growth - 1) * acc.size())));
  }
  if constexpr (bulk) {
    // Whole runs of fixed-width elements straight out of the chunk.
    const std::size_t k = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(c.avail() / sizeof(T))));
    // Appended from an iterator of the decoded values: the storage is
    // written once (resizing first would zero it, then overwrite it).
    acc.insert(acc.end(), BigEndianRun<T>{c.p}, BigEndianRun<T>{c.p + k * sizeof(T)});
    c.p += k * sizeof(T);
    if (n > 0) n -= static_cast<std::int64_t>(k);
    // A chunk that ends between elements: the list waits for the next one
    // itself (an element's read would wait in a frame of its own).
    if (n != 0 && c.avail() == 0 && !c.eof) {
      return c.suspend<Out>(ListFrame<T, Out, Push>::waitWith(reuse, nullptr, n, std::move(acc), push));
    }
  }
  // A vector's elements are read in their place (no move out of a
  // temporary), and dropped again if the read stops.
  // (A std::vector<bool> has no element to refer to.)
  constexpr bool inPlace =
      std::is_same_v<Out, std::vector<T>> && std::is_same_v<Push, PushBack> && !std::is_same_v<T, bool>;
  while (n != 0) {
    const std::uint8_t* const before = c.p;
    bool ok;
    if constexpr (inPlace && HasAppendRead<T>::value) {
      ok = Binary<T>::appendRead(c, acc);
    } else if constexpr (inPlace) {
      ok = Binary<T>::read(c, acc.emplace_back(blank<T>()));
      if (!ok) acc.pop_back();
    } else {
      T x = blank<T>();
      ok = Binary<T>::read(c, x);
      if (ok) push(acc, std::move(x));
    }
    if (!ok) [[unlikely]] {
      if (c.suspended())
        c.frame = ListFrame<T, Out, Push>::waitWith(reuse, c.takeFrame<T>(), n, std::move(acc), push);
      return false;
    }
    if (c.p == before) [[unlikely]] {
      if (n < 0) return c.fail(negativeCount(n));
      if (c.unpaidLeft() <= 0) return c.fail(zeroWidthFlood);
      ++c.unpaid;
    }
    if (n > 0) --n;
  }
  out = std::move(acc);
  return true;
}

// Reads the count, then that many elements added to an Out by push.
template <class T, class Out, class Push = PushBack, class Init>
bool readCounted(Cursor& c, Out& out, Init init, Push push = {}) {
  auto k = [init, push](Cursor& c2, std::int64_t&& n, Out& o, bool) {
    Out acc = init(n < 0 ? 0 : n, c2.avail());
    return listLoop<T>(c2, n, std::move(acc), o, push);
  };
  std::int64_t n = 0;
  if (!readBE(c, n)) return afterStop<std::int64_t, Out>(c, k);
  return k(c, std::move(n), out, false);
}

// An empty container to read into (the loop reserves what the input allows).
template <class C>
C emptyOf(std::int64_t, std::size_t) {
  return C();
}

// Reads a T, then continues with k(c, T&&, out, owned).
template <class T, class Out, class K>
[[gnu::always_inline]] inline bool readThen(Cursor& c, Out& out, K k) {
  T x = blank<T>();
  if (!Binary<T>::read(c, x)) return afterStop<T, Out>(c, std::move(k));
  return k(c, std::move(x), out, false);
}

// Recursive readers count their nesting.
template <class A, class F>
bool nested(Cursor& c, A& out, const F& f);

// Recursive writers count theirs too: past maxNesting levels the write
// raises ErrorCall "Data.Binary.put: nesting too deep" instead of running
// off the stack (no reader would take the value back either).
class WriteNesting {
 public:
  WriteNesting() {
    if (++depth() > maxNesting) refuse();
  }
  ~WriteNesting() { --depth(); }
  WriteNesting(const WriteNesting&) = delete;
  WriteNesting& operator=(const WriteNesting&) = delete;

 private:
  static int& depth() noexcept {
    thread_local int d = 0;
    return d;
  }
  [[noreturn, gnu::cold]] static void refuse() {
    --depth();
    throw Kern::ErrorCall(std::string("Data.Binary.put: ") + nestingTooDeep);
  }
};

template <class A, class F>
struct NestFrame final : Frame<A> {
  NestFrame(Kern::Ref<const Frame<A>> i, F ff) : inner(std::move(i)), f(std::move(ff)) {}
  bool resume(Cursor& c, A& out, bool owned) const override {
    if (++c.depth > maxNesting) {
      --c.depth;
      return c.fail(nestingTooDeep);
    }
    const bool ok = inner->resume(c, out, owned && this->refCount() == 1);
    --c.depth;
    if (!ok && c.suspended()) c.frame = makeFrame<A, NestFrame>(c.takeFrame<A>(), f);
    return ok;
  }
  Kern::Ref<const Frame<A>> inner;
  F f;
};

template <class A, class F>
bool nested(Cursor& c, A& out, const F& f) {
  if (++c.depth > maxNesting) {
    --c.depth;
    return c.fail(nestingTooDeep);
  }
  const bool ok = f(c, out);
  --c.depth;
  if (!ok && c.suspended()) c.frame = makeFrame<A, NestFrame<A, F>>(c.takeFrame<A>(), f);
  return ok;
}

// Reads one byte and hands it to k(c, byte, out).
template <class Out, class K>
[[gnu::always_inline]] inline bool readTag(Cursor& c, Out& out, K k) {
  if (c.avail() > 0) [[likely]] {
    const std::uint8_t t = *c.p++;
    return k(c, t, out);
  }
  std::uint8_t t = 0;
  if (!readBE(c, t))
    return afterStop<std::uint8_t, Out>(c, [k](Cursor& c2, std::uint8_t&& b, Out& o, bool) { return k(c2, b, o); });
  return k(c, t, out);
}

std::string couldNotMap(unsigned byte, const char* type);

}  // namespace detail

// ---- front ends ----

template <class T>
[[nodiscard]] Put put(const T& x) {
  return putStep([x](BuildState& b) { Binary<T>::write(b, x); });
}
template <class T>
[[nodiscard]] Get<T> get() {
  return Get<T>::fromStep([](Cursor& c, T& out) { return Binary<T>::read(c, out); });
}
template <class T>
[[nodiscard]] Put putList(std::vector<T> xs) {
  return putStep([xs = std::move(xs)](BuildState& b) { detail::writeList<T>(b, xs); });
}
template <class T>
[[nodiscard]] Put defaultPutList(std::vector<T> xs) {
  return putStep([xs = std::move(xs)](BuildState& b) { detail::defaultWriteList<T>(b, xs); });
}

// A type whose Binary specialisation gives only write and read derives from
// this for the list writer's default (nothing to add: the default is used
// when writeList is absent).
template <class T>
struct BinaryBase {};

// ---- scalars ----

// Machine integers and words in their own width, big-endian.
template <class T>
struct Binary<T, std::enable_if_t<detail::FixedWidth<T>>> {
  [[gnu::always_inline]] static void write(BuildState& b, T x) { detail::writeBE(b, x); }
  [[gnu::always_inline]] static bool read(Cursor& c, T& out) { return detail::readBE(c, out); }
  static void writeList(BuildState& b, std::span<const T> xs) { detail::writeFixedList(b, xs); }
};

template <>
struct Binary<std::monostate> {
  static void write(BuildState&, std::monostate) {}
  static bool read(Cursor&, std::monostate&) { return true; }
};
template <>
struct Binary<std::tuple<>> {
  static void write(BuildState&, const std::tuple<>&) {}
  static bool read(Cursor&, std::tuple<>&) { return true; }
};

template <>
struct Binary<bool> {
  static void write(BuildState& b, bool x) { detail::writeBE(b, static_cast<std::uint8_t>(x ? 1 : 0)); }
  static bool read(Cursor& c, bool& out) {
    return detail::readTag(c, out, [](Cursor& c2, std::uint8_t t, bool& o) {
      if (t > 1) return c2.fail(detail::couldNotMap(t, "Bool"));
      o = t == 1;
      return true;
    });
  }
};

template <>
struct Binary<Kern::Ordering> {
  static void write(BuildState& b, Kern::Ordering x) {
    detail::writeBE(b, static_cast<std::uint8_t>(static_cast<int>(x) + 1));
  }
  static bool read(Cursor& c, Kern::Ordering& out) {
    return detail::readTag(c, out, [](Cursor& c2, std::uint8_t t, Kern::Ordering& o) {
      if (t > 2) return c2.fail(detail::couldNotMap(t, "Ordering"));
      o = static_cast<Kern::Ordering>(static_cast<int>(t) - 1);
      return true;
    });
  }
};

namespace detail {
bool readCharSlow(Cursor& c, char32_t& out);
}

// UTF-8 with the format's decoding: continuation bytes are not checked,
// overlong forms and surrogates are accepted; above U+10FFFF fails.
template <>
struct Binary<char32_t> {
  [[gnu::always_inline]] static void write(BuildState& b, char32_t x) { detail::writeCharUtf8(b, x); }
  static bool read(Cursor& c, char32_t& out) {
    if (c.avail() > 0 && *c.p < 0x80) [[likely]] {
      out = *c.p++;
      return true;
    }
    return detail::readCharSlow(c, out);
  }
  static void writeList(BuildState& b, std::span<const char32_t> xs) {
    detail::writeBE(b, static_cast<std::int64_t>(xs.size()));
    detail::writeStringUtf8(b, std::u32string_view(xs.data(), xs.size()));
  }
};

namespace detail {
// The length of the run of one-byte characters that begins the m bytes at p:
// whole words, then a last word that overlaps the ones tested.
[[nodiscard]] inline std::size_t oneByteRun(const std::uint8_t* p, std::size_t m) noexcept {
  constexpr std::uint64_t high8 = 0x8080808080808080ull;
  constexpr std::uint32_t high4 = 0x80808080u;
  auto word = [p](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, p + at, 8);
    return w & high8;
  };
  auto half = [p](std::size_t at) {
    std::uint32_t w;
    std::memcpy(&w, p + at, 4);
    return w & high4;
  };
  std::size_t i = 0;
  for (; i + 8 <= m; i += 8)
    if (const std::uint64_t h = word(i)) return i + (std::countr_zero(h) >> 3);
  if (i == m) return m;
  if (m >= 8) {
    const std::uint64_t h = word(m - 8);
    return h ? m - 8 + (std::countr_zero(h) >> 3) : m;
  }
  if (m >= 4) {
    if (const std::uint32_t h = half(0)) return std::countr_zero(h) >> 3;
    const std::uint32_t h = half(m - 4);
    return h ? m - 4 + (std::countr_zero(h) >> 3) : m;
  }
  while (i < m && p[i] < 0x80) ++i;
  return i;
}

// The characters of a string of n >= 0 that the chunk holds in full, decoded
// into out (which they replace) in one pass; *read is how many. False is the
// failure of a value above U+10FFFF.
bool readCharsInChunk(Cursor& c, std::int64_t n, Kern::String& out, std::int64_t& read);
bool readCharsInChunk(Cursor& c, std::int64_t n, std::string& out, std::int64_t& read);

// A character string read into Str: what the chunk holds at once, then the
// rest one character at a time through push (waiting for chunks as needed).
template <class Str, class Push>
bool readCharString(Cursor& c, Str& out, Push push) {
  return readThen<std::int64_t>(c, out, [push](Cursor& c2, std::int64_t&& n, Str& o, bool) {
    // A negative count never runs down: characters until the input ends.
    if (n < 0) return listLoop<char32_t>(c2, n, Str(), o, push);
    std::int64_t k = 0;
    if (!readCharsInChunk(c2, n, o, k)) return false;
    if (k == n) return true;
    Str acc = std::move(o);
    return listLoop<char32_t>(c2, n - k, std::move(acc), o, push);
  });
}

// A string read as a list element: when the chunk holds its count and its
// characters and they are all one-byte, the element is made from those bytes
// at once; any other string is read in the element's place.
template <class Str>
bool appendString(Cursor& c, std::vector<Str>& v) {
  if (c.avail() >= 8) {
    const auto n = loadBE<std::uint64_t>(c.p);
    const std::uint8_t* const s = c.p + 8;
    if (n <= c.avail() - 8 && oneByteRun(s, n) == n) {
      if constexpr (std::is_same_v<Str, std::string>)
        v.emplace_back(reinterpret_cast<const char*>(s), n);
      else
        v.emplace_back(s, s + n);
      c.p = s + n;
      return true;
    }
  }
  if (Binary<Str>::read(c, v.emplace_back())) return true;
  v.pop_back();
  return false;
}

void writeUtf8String(BuildState& b, std::string_view s);
// Appends a decoded character as UTF-8 (Kern::toUtf8's rule: a surrogate
// becomes U+FFFD).
struct AppendUtf8 {
  void operator()(std::string& s, char32_t ch) const;
};
}  // namespace detail

// A string: the list of its characters.
template <>
struct Binary<Kern::String> {
  static void write(BuildState& b, const Kern::String& s) {
    Binary<char32_t>::writeList(b, std::span<const char32_t>(s.data(), s.size()));
  }
  static bool read(Cursor& c, Kern::String& out) { return detail::readCharString(c, out, detail::PushBack{}); }
  static bool appendRead(Cursor& c, std::vector<Kern::String>& v) { return detail::appendString(c, v); }
};

// UTF-8 text as the character string it decodes to (Kern::fromUtf8: each
// ill-formed sequence is one U+FFFD), so std::string and Kern::String read
// each other's bytes; read back, the characters as UTF-8.
template <>
struct Binary<std::string> {
  static void write(BuildState& b, const std::string& s) { detail::writeUtf8String(b, s); }
  static bool read(Cursor& c, std::string& out) { return detail::readCharString(c, out, detail::AppendUtf8{}); }
  static bool appendRead(Cursor& c, std::vector<std::string>& v) { return detail::appendString(c, v); }
};

// ---- lists ----

template <class T>
struct Binary<std::vector<T>> {
  static void write(BuildState& b, const std::vector<T>& xs) {
    if constexpr (std::is_same_v<T, bool>) {
      // Packed bits: no span over them, so element by element.
      detail::writeBE(b, static_cast<std::int64_t>(xs.size()));
      for (const bool x : xs) Binary<bool>::write(b, x);
    } else {
      detail::writeList<T>(b, xs);
    }
  }
  static bool read(Cursor& c, std::vector<T>& out) {
    return detail::readCounted<T>(c, out, detail::emptyOf<std::vector<T>>);
  }
};

namespace detail {
std::string arrayCountMismatch(std::int64_t n, std::size_t size);
}

// A list: the same bytes as the vector of its elements; any other count
// fails the read.
template <class T, std::size_t N>
struct Binary<std::array<T, N>> {
  static void write(BuildState& b, const std::array<T, N>& xs) { detail::writeList<T>(b, std::span<const T>(xs)); }
  static bool read(Cursor& c, std::array<T, N>& out) {
    return detail::readThen<std::int64_t>(c, out, [](Cursor& c2, std::int64_t&& n, std::array<T, N>& o, bool) {
      if (n != static_cast<std::int64_t>(N)) return c2.fail(detail::arrayCountMismatch(n, N));
      auto fill = [](Cursor&, std::vector<T>&& xs, std::array<T, N>& o2, bool) {
        if constexpr (N > 0) std::move(xs.begin(), xs.end(), o2.begin());
        return true;
      };
      std::vector<T> xs;
      if (!detail::listLoop<T>(c2, n, std::vector<T>(), xs, detail::PushBack{}))
        return detail::afterStop<std::vector<T>, std::array<T, N>>(c2, fill);
      return fill(c2, std::move(xs), o, false);
    });
  }
};

// ---- optional and choice ----

template <class T>
struct Binary<std::optional<T>> {
  static void write(BuildState& b, const std::optional<T>& x) {
    detail::writeBE(b, static_cast<std::uint8_t>(x ? 1 : 0));
    if (x) Binary<T>::write(b, *x);
  }
  // Any byte but 00 is Just.
  static bool read(Cursor& c, std::optional<T>& out) {
    return detail::readTag(c, out, [](Cursor& c2, std::uint8_t t, std::optional<T>& o) {
      if (t == 0) {
        o.reset();
        return true;
      }
      return detail::readThen<T>(c2, o, [](Cursor&, T&& x, std::optional<T>& o2, bool) {
        o2.emplace(std::move(x));
        return true;
      });
    });
  }
};

template <class L, class R>
struct Binary<Kern::Either<L, R>> {
  using E = Kern::Either<L, R>;
  static void write(BuildState& b, const E& x) {
    detail::writeBE(b, static_cast<std::uint8_t>(x.isLeft() ? 0 : 1));
    if (x.isLeft())
      Binary<L>::write(b, x.fromLeft());
    else
      Binary<R>::write(b, x.fromRight());
  }
  // Any byte but 00 is Right.
  static bool read(Cursor& c, E& out) {
    return detail::readTag(c, out, [](Cursor& c2, std::uint8_t t, E& o) {
      if (t == 0)
        return detail::readThen<L>(c2, o, [](Cursor&, L&& x, E& o2, bool) {
          o2 = E::left(std::move(x));
          return true;
        });
      return detail::readThen<R>(c2, o, [](Cursor&, R&& x, E& o2, bool) {
        o2 = E::right(std::move(x));
        return true;
      });
    });
  }
};

// ---- tuples: the components in order, nothing around them ----

namespace detail {
template <std::size_t I, class Tup>
bool readTupleFrom(Cursor& c, Tup& out) {
  if constexpr (I == std::tuple_size_v<Tup>) {
    return true;
  } else {
    using C = std::tuple_element_t<I, Tup>;
    auto& slot = std::get<I>(out);
    if (Binary<C>::read(c, slot)) [[likely]]
      return readTupleFrom<I + 1>(c, out);
    // Suspended: the components read so far travel with the frame.
    return afterStop<C, Tup>(c, [done = out](Cursor& c2, C&& x, Tup& o, bool) {
      o = done;
      std::get<I>(o) = std::move(x);
      return readTupleFrom<I + 1>(c2, o);
    });
  }
}
}  // namespace detail

template <class... Ts>
struct Binary<std::tuple<Ts...>, std::enable_if_t<(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 10)>> {
  using Tup = std::tuple<Ts...>;
  static void write(BuildState& b, const Tup& x) {
    std::apply([&b](const Ts&... xs) { (Binary<Ts>::write(b, xs), ...); }, x);
  }
  static bool read(Cursor& c, Tup& out) { return detail::readTupleFrom<0>(c, out); }
};

template <class A, class B>
struct Binary<std::pair<A, B>> {
  static void write(BuildState& b, const std::pair<A, B>& x) {
    Binary<A>::write(b, x.first);
    Binary<B>::write(b, x.second);
  }
  static bool read(Cursor& c, std::pair<A, B>& out) {
    if (!Binary<A>::read(c, out.first))
      return detail::afterStop<A, std::pair<A, B>>(c, [](Cursor& c2, A&& a, std::pair<A, B>& o, bool) {
        o.first = std::move(a);
        return readSecond(c2, o);
      });
    return readSecond(c, out);
  }
  static bool readSecond(Cursor& c, std::pair<A, B>& out) {
    if (Binary<B>::read(c, out.second)) return true;
    return detail::afterStop<B, std::pair<A, B>>(c, [first = out.first](Cursor&, B&& x, std::pair<A, B>& o, bool) {
      o.first = first;
      o.second = std::move(x);
      return true;
    });
  }
};

// ---- byte strings: the count in bytes, then the bytes ----

template <>
struct Binary<Strict> {
  static void write(BuildState& b, const Strict& s) {
    detail::writeBE(b, static_cast<std::int64_t>(s.size()));
    ::Data::ByteString::Builder::writeByteString(b, s);
  }
  // A slice of the input chunk when it holds the bytes; a count of 0 or less
  // is the empty string.
  static bool read(Cursor& c, Strict& out) {
    return detail::readThen<std::int64_t>(
        c, out, [](Cursor& c2, std::int64_t&& n, Strict& o, bool) { return getByteStringStep(c2, n, o); });
  }
};

template <>
struct Binary<LazyBytes> {
  static void write(BuildState& b, const LazyBytes& s) {
    detail::writeBE(b, static_cast<std::int64_t>(s.size()));
    ::Data::ByteString::Builder::writeLazyByteString(b, s);
  }
  static bool read(Cursor& c, LazyBytes& out);
};

template <>
struct Binary<::Data::ByteString::Short::ShortByteString> {
  using S = ::Data::ByteString::Short::ShortByteString;
  static void write(BuildState& b, const S& s) {
    detail::writeBE(b, static_cast<std::int64_t>(s.size()));
    ::Data::ByteString::Builder::writeShortByteString(b, s);
  }
  // Always a copy, holding nothing of the input.
  static bool read(Cursor& c, S& out) {
    return detail::readThen<Strict>(c, out, [](Cursor&, Strict&& s, S& o, bool) {
      o = S(s.bytes());
      return true;
    });
  }
};

// ---- Integer and Natural ----

// The bytes of a magnitude, least significant first, the last one never 0.
[[nodiscard]] std::vector<std::uint8_t> magnitudeBytes(const Kern::Num::Integer& nonNegative);
[[nodiscard]] std::vector<std::uint8_t> magnitudeBytes(const Kern::Num::Natural& n);
// The number the bytes (least significant first) denote; never negative.
[[nodiscard]] Kern::Num::Integer roll(std::span<const std::uint8_t> bytes);
[[nodiscard]] Kern::Num::Natural rollNatural(std::span<const std::uint8_t> bytes);
// Reads exactly n bytes, in input order.
[[nodiscard]] Get<std::vector<std::uint8_t>> getByteList(std::int64_t n);
namespace detail {
bool getByteListStep(Cursor& c, std::int64_t n, std::vector<std::uint8_t>& out);
}

// Tag 00 and a 4-byte value for -2^31..2^31-1; else tag 01, a sign byte (01
// positive, FF negative), the 8-byte count of magnitude bytes and the bytes,
// least significant first. Any tag but 00 reads as the long form, any sign
// but 01 as negative.
template <>
struct Binary<Kern::Num::Integer> {
  static void write(BuildState& b, const Kern::Num::Integer& x);
  static bool read(Cursor& c, Kern::Num::Integer& out);
};

// Tag 00 and 8 bytes below 2^64; else tag 01, the count and the magnitude bytes.
template <>
struct Binary<Kern::Num::Natural> {
  static void write(BuildState& b, const Kern::Num::Natural& x);
  static bool read(Cursor& c, Kern::Num::Natural& out);
};

// ---- floating point: the significand as an Integer, then the exponent as an Int ----

template <>
struct Binary<double> {
  static void write(BuildState& b, double x);
  static bool read(Cursor& c, double& out);
};
template <>
struct Binary<float> {
  static void write(BuildState& b, float x);
  static bool read(Cursor& c, float& out);
};

// ---- Identity and the empty type ----

namespace detail {
// A wrapper W holding one T in the member `field`.
template <class W, class T, T W::*field>
struct WrapperBinary {
  static void write(BuildState& b, const W& w) { Binary<T>::write(b, w.*field); }
  static bool read(Cursor& c, W& out) {
    if (Binary<T>::read(c, out.*field)) return true;
    return afterStop<T, W>(c, [](Cursor&, T&& x, W& o, bool) {
      o.*field = std::move(x);
      return true;
    });
  }
};
}  // namespace detail

template <class T>
struct Binary<Kern::Identity<T>> : detail::WrapperBinary<Kern::Identity<T>, T, &Kern::Identity<T>::value> {};

}  // namespace Data::Binary
