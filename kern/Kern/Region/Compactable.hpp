// What can be copied into a compact region, described per type at compile time.
//
// Compactable<T> gives a type its stored form and four operations:
//
//   Stored                       a trivially copyable record, the form of a T inside a region
//   store(Builder&, x, slot)     copies x into slot (in the region), allocating what it refers to
//   check(Checker&, stored)      whether bytes from outside are a T's stored form
//   load(Loader&, stored)        the T back, equal to the one stored
//   view(region, stored)         a read-only view of the stored form (View)
//   pushNested(Loader&, stored)  (forms with parts) the vectors and Ref nodes directly inside
//
// Forms: trivially copyable values are their own bytes (pointers excepted);
// strings, byte strings and vectors keep their elements in a run of their own
// (viewed as string views and spans); optional and Either values and tuples
// hold their parts inline; a Kern::Lazy is forced while it is copied and a
// Kern::Ref node is copied as a node of its own; a type with a generic
// representation (Kern::Generic) is stored field by field. Functions, raw
// pointers and mutable structures have no form, so copying them does not
// compile.
//
// Every reference inside a region is an Offset. Copying walks the value with
// an explicit stack of pending runs, so deep values (long lazy chains) take no
// C++ stack; the check walks stored bytes in exactly the order they were
// written and requires every run to start past the end of the one before it
// (unless it is a node already met, with sharing), so it visits each byte once
// and refuses overlaps and cycles where the type allows none. Loading
// recurses a few levels, then goes on from an explicit stack (Loader).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/Text.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Generic.hpp>
#include <Kern/IndexIterator.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Region.hpp>
#include <Kern/TypeRep.hpp>
#include <Kern/Once.hpp>

namespace Kern::Region {

// No form: copying such a value into a region does not compile.
template <class T, class = void>
struct Compactable {
  static constexpr bool defined = false;
};
template <class T>
concept CanCompact = Compactable<T>::defined;
template <class T>
using StoredOf = typename Compactable<T>::Stored;
template <class T>
using ViewOf = typename Compactable<T>::View;

// A trivially copyable class type whose every byte pattern is a valid value
// may say so; only then do imports accept its bytes from outside.
template <class T>
inline constexpr bool acceptsAnyBytes = false;

class Builder;
class Checker;
class Loader;

namespace detail {
template <class T>
inline constexpr char typeTag = 0;

struct StoredSpan {
  Offset off;
  std::uint64_t n;
};
struct StoredRef {
  Offset off;
};
template <class S>
struct StoredOpt {
  S value;
  std::uint8_t has;
};
template <class L, class R>
struct StoredSum {
  union {
    L l;
    R r;
  } u;
  std::uint8_t tag;
};
template <class... S>
struct StoredTuple;
template <>
struct StoredTuple<> {
  std::uint8_t unused;
};
template <class H, class... R>
struct StoredTuple<H, R...> {
  H head;
  StoredTuple<R...> tail;
};
template <std::size_t I, class S>
auto& tupleAt(S& s) {
  if constexpr (I == 0)
    return s.head;
  else
    return tupleAt<I - 1>(s.tail);
}

template <class T>
struct IsComposed : std::false_type {};
template <class C, class Tr, class A>
struct IsComposed<std::basic_string<C, Tr, A>> : std::true_type {};
template <>
struct IsComposed<String> : std::true_type {};
template <class E, class A>
struct IsComposed<std::vector<E, A>> : std::true_type {};
template <class E>
struct IsComposed<std::optional<E>> : std::true_type {};
template <class A, class B>
struct IsComposed<std::pair<A, B>> : std::true_type {};
template <class... Ts>
struct IsComposed<std::tuple<Ts...>> : std::true_type {};
template <class L, class R>
struct IsComposed<Either<L, R>> : std::true_type {};
template <class X>
struct IsComposed<Lazy<X>> : std::true_type {};
template <class X>
struct IsComposed<Ref<X>> : std::true_type {};
template <>
struct IsComposed<Data::ByteString::ByteString> : std::true_type {};
template <>
struct IsComposed<::Data::Text::Text> : std::true_type {};
// The pieces of generic representations go field by field, so each field is checked.
template <>
struct IsComposed<GenericRep::U1> : std::true_type {};
template <class X>
struct IsComposed<GenericRep::K1<X>> : std::true_type {};
template <class F, class Meta>
struct IsComposed<GenericRep::M1<F, Meta>> : std::true_type {};
template <class F, class G>
struct IsComposed<GenericRep::Prod<F, G>> : std::true_type {};
template <class F, class G>
struct IsComposed<GenericRep::Sum<F, G>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class E, std::size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

// Whether bytes from outside are a value of T: any bytes for numbers and
// enumerations, 0 or 1 for bool, element by element for arrays, and for
// class types only those marked acceptsAnyBytes.
template <class T>
bool bytesValid(const T& x) noexcept {
  if constexpr (std::is_same_v<T, bool>) {
    unsigned char c;
    std::memcpy(&c, &x, 1);
    return c <= 1;
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || acceptsAnyBytes<T>) {
    return true;
  } else if constexpr (IsStdArray<T>::value) {
    for (const auto& e : x)
      if (!bytesValid(e)) return false;
    return true;
  } else {
    return false;
  }
}

template <class T>
concept PlainBytes = std::is_trivially_copyable_v<T> && std::is_object_v<T> && !std::is_pointer_v<T> &&
                     !std::is_member_pointer_v<T> && !std::is_null_pointer_v<T> && !std::is_array_v<T> &&
                     !IsComposed<T>::value && !HasGeneric<T>;

}  // namespace detail

// Copies values into a region: one per addition, holding the pending runs,
// and with sharing the offset stored for each node already copied.
class Builder {
 public:
  using Step = void (*)(Builder&, const void* src, void* slot);

  Builder(Region& r, bool sharing) noexcept : r_(r), sharing_(sharing) {}
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  [[nodiscard]] bool sharing() const noexcept { return sharing_; }
  template <class S>
  S* alloc(std::uint64_t n, Offset& off, bool zero = true) {
    if (n > ~Word{0} / sizeof(S)) detail::tooLarge();
    return static_cast<S*>(r_.allocate(n * sizeof(S), alignof(S), off, zero));
  }
  void push(Step f, const void* src, void* slot) { tasks_.push_back({f, src, slot}); }
  // Keeps a value made during the copy (a generic representation) until the addition ends.
  template <class X>
  const X& keep(X&& x) {
    auto p = std::make_shared<const std::remove_cvref_t<X>>(std::forward<X>(x));
    const X& ref = *p;
    kept_.push_back(std::move(p));
    return ref;
  }

  // A node (a Lazy cell, a Ref node) met at key: with sharing, one stored
  // before is reused (null, off set); otherwise a slot is allocated for it.
  // Without sharing, a node met again while its own content is being copied
  // is a cycle, which raises.
  template <class X>
  StoredOf<X>* beginNode(const void* key, Offset& off) {
    if (sharing_) {
      if (auto it = nodes_.find(key); it != nodes_.end()) {
        off = it->second;
        return nullptr;
      }
    } else if (open_.contains(key)) {
      detail::cyclicValue();
    }
    StoredOf<X>* s = alloc<StoredOf<X>>(1, off);
    if (sharing_) nodes_.emplace(key, off);
    return s;
  }
  // The content of the node at key is being copied, until the runs pushed after this are done.
  void enterNode(const void* key) {
    if (sharing_) return;
    open_.insert(key);
    push(&endNode, key, nullptr);
  }

  template <class T>
  Offset root(const T& x) {
    Offset off = 0;
    StoredOf<T>* s = alloc<StoredOf<T>>(1, off);
    Compactable<T>::store(*this, x, *s);
    while (!tasks_.empty()) {
      Task t = tasks_.back();
      tasks_.pop_back();
      t.f(*this, t.src, t.slot);
    }
    return off;
  }

 private:
  struct Task {
    Step f;
    const void* src;
    void* slot;
  };
  static void endNode(Builder& b, const void* key, void*) { b.open_.erase(key); }

  Region& r_;
  bool sharing_;
  std::vector<Task> tasks_;
  std::unordered_map<const void*, Offset> nodes_;
  std::unordered_set<const void*> open_;
  std::vector<std::shared_ptr<const void>> kept_;
};

// Checks blocks from outside, run by run, in the order the copy wrote them.
// The runs are checked in that order; whether nodes reach themselves by eager
// links alone (loading them would never end) is decided afterwards, from the
// eager links out of every node met on the way, however it was first
// reached, since that order is not a walk along paths. A cycle with a lazy
// link on it loads one layer per demand, as a knot does.
class Checker {
 public:
  using Step = bool (*)(Checker&, const void* stored);

  explicit Checker(const Chain& c) {
    for (const auto& [b, n] : c.blocks()) {
      blocks_.push_back(b);
      used_.push_back(reinterpret_cast<const BlockHeader*>(b)->used);
    }
  }

  // A run of n S at off, past every run checked so far.
  template <class S>
  const S* run(Offset off, std::uint64_t n) {
    const std::uint32_t b = blockOf(off);
    const Word pos = posOf(off);
    if (b >= blocks_.size() || pos < kHeaderBytes || pos % alignof(S) != 0 || pos > used_[b] ||
        n > (used_[b] - pos) / sizeof(S) || off < cursor_)
      return nullptr;
    cursor_ = makeOffset(b, pos + n * sizeof(S));
    return at<S>(off);
  }
  template <class S>
  [[nodiscard]] const S* at(Offset off) const noexcept {
    return reinterpret_cast<const S*>(blocks_[blockOf(off)] + posOf(off));
  }

  // A node reference: a new node (checked now, its content later by
  // `content`) or one met before with the same type; false otherwise. A
  // link that is not lazy is an edge of the graph that must have no cycle,
  // and the node's own links are edges from it even when this one is lazy:
  // Lazy<X> and Ref<X> nodes are one kind of stored node, so content met
  // behind a lazy link may be reached eagerly too.
  template <class X>
  bool node(Offset off, bool lazyLink, Step content) {
    std::uint32_t id;
    if (off >= cursor_) {
      const StoredOf<X>* s = run<StoredOf<X>>(off, 1);
      if (!s || types_.size() >= kNone) return false;
      id = static_cast<std::uint32_t>(types_.size());
      types_.push_back(&detail::typeTag<X>);
      nodes_.emplace(off, id);
      tasks_.push_back({content, s, id});
    } else {
      const auto it = nodes_.find(off);
      if (it == nodes_.end() || types_[it->second] != &detail::typeTag<X>) return false;
      id = it->second;
    }
    if (!lazyLink && from_ != kNone) edges_.emplace_back(from_, id);
    return true;
  }
  // Content to check later, as part of the node being checked now.
  void push(Step f, const void* stored) { tasks_.push_back({f, stored, from_}); }

  template <class T>
  bool root(Offset off) {
    const StoredOf<T>* s = run<StoredOf<T>>(off, 1);
    if (!s || !Compactable<T>::check(*this, *s)) return false;
    while (!tasks_.empty()) {
      const Task t = tasks_.back();
      tasks_.pop_back();
      from_ = t.from;
      if (!t.f(*this, t.stored)) return false;
    }
    return acyclic();
  }

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  struct Task {
    Step f;
    const void* stored;
    std::uint32_t from;  // the node whose content this is, kNone outside every node
  };

  // Kahn's order over the eager links: every node leaves it unless it lies on a cycle.
  [[nodiscard]] bool acyclic() const {
    if (edges_.empty()) return true;
    const std::size_t n = types_.size();
    std::vector<std::uint32_t> first(n + 1, 0), into(n, 0), to(edges_.size());
    for (const auto& [a, b] : edges_) {
      ++first[a + 1];
      ++into[b];
    }
    for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    {
      std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
      for (const auto& [a, b] : edges_) to[next[a]++] = b;
    }
    std::vector<std::uint32_t> ready;
    for (std::uint32_t i = 0; i < n; ++i)
      if (into[i] == 0) ready.push_back(i);
    std::size_t left = n;
    while (!ready.empty()) {
      const std::uint32_t a = ready.back();
      ready.pop_back();
      --left;
      for (std::uint32_t e = first[a]; e < first[a + 1]; ++e)
        if (--into[to[e]] == 0) ready.push_back(to[e]);
    }
    return left == 0;
  }

  std::vector<const std::uint8_t*> blocks_;
  std::vector<Word> used_;
  Offset cursor_ = 0;
  std::vector<Task> tasks_;
  std::unordered_map<Offset, std::uint32_t> nodes_;  // offset -> node number
  std::vector<const void*> types_;                   // per node number
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;
  std::uint32_t from_ = kNone;
};

// Builds values back from a region; Ref nodes met twice are made once.
//
// Ref nodes, and the vectors between them, may nest without limit (a type
// reaches itself only through a Ref or a Lazy). They are loaded by
// recursion while it is shallow; below kRecursion levels, every vector and
// node under the one at hand is made first, bottom-up from an explicit stack
// (each `pushNested` names the ones directly inside a stored value), and kept
// until the level above takes it, so no depth of stored value reaches the
// C++ stack.
class Loader {
 public:
  using Step = void (*)(Loader&, const void* stored);
  static constexpr std::uint32_t kRecursion = 64;

  explicit Loader(const Region& r) noexcept : r_(r) {}
  [[nodiscard]] const Region& region() const noexcept { return r_; }
  template <class S>
  [[nodiscard]] const S* at(Offset off) const noexcept {
    return reinterpret_cast<const S*>(r_.at(off));
  }

  // make(), one level deeper; past the limit, after `below` has pushed the
  // vectors and nodes directly under it and they have all been made.
  template <class Below, class Make>
  auto descend(Below&& below, Make&& make) {
    if (depth_ < kRecursion) {
      ++depth_;
      struct Up {
        std::uint32_t& d;
        ~Up() { --d; }
      } up{depth_};
      return make();
    }
    const std::size_t base = tasks_.size();
    below();
    while (tasks_.size() > base) {
      const Task t = tasks_.back();
      tasks_.pop_back();
      t.f(*this, t.stored);
    }
    return make();
  }
  void push(Step f, const void* stored) { tasks_.push_back({f, stored}); }

  // A vector made ahead for the stored slot at key, and taken by the level above.
  template <class V>
  void keep(const void* key, V&& v) {
    made_.emplace(key, std::make_shared<std::remove_cvref_t<V>>(std::forward<V>(v)));
  }
  template <class V>
  [[nodiscard]] std::optional<V> take(const void* key) {
    if (made_.empty()) return std::nullopt;
    const auto it = made_.find(key);
    if (it == made_.end()) return std::nullopt;
    std::optional<V> v(std::move(*static_cast<V*>(it->second.get())));
    made_.erase(it);
    return v;
  }

  std::unordered_map<const void*, std::shared_ptr<void>> refs;

 private:
  struct Task {
    Step f;
    const void* stored;
  };
  const Region& r_;
  std::uint32_t depth_ = 0;
  std::vector<Task> tasks_;
  std::unordered_map<const void*, std::shared_ptr<void>> made_;
};

namespace detail {
// The vectors and nodes directly inside a stored T, for the loader's stack;
// forms that hold none have no pushNested.
template <class T>
void pushNested(Loader& l, const StoredOf<T>& s) {
  if constexpr (requires { Compactable<T>::pushNested(std::declval<Loader&>(), std::declval<const StoredOf<T>&>()); })
    Compactable<T>::pushNested(l, s);
}
}  // namespace detail

template <class T>
[[nodiscard]] T load(const Region& r, const StoredOf<T>& s) {
  Loader l(r);
  return Compactable<T>::load(l, s);
}

// The view of a stored value that has no view of its own: it converts to the value.
template <class T>
class ValueView {
 public:
  ValueView(const Region& r, const StoredOf<T>& s) noexcept : r_(&r), s_(&s) {}
  operator T() const { return load<T>(*r_, *s_); }
  [[nodiscard]] T value() const { return load<T>(*r_, *s_); }
  [[nodiscard]] const void* address() const noexcept { return s_; }

 private:
  const Region* r_;
  const StoredOf<T>* s_;
};

// The fingerprint of a type's stored form, for export headers.
template <class T>
[[nodiscard]] const Type::Fingerprint& fingerprint() {
  static constinit Kern::Once<const Type::Fingerprint> f;
  return f.get([] {
    std::string sig;
    Compactable<T>::signature(sig);
    return Type::fingerprintBytes(std::span(reinterpret_cast<const std::uint8_t*>(sig.data()), sig.size()));
  });
}

// ---- the forms ------------------------------------------------------------------

template <detail::PlainBytes T>
struct Compactable<T> {
  static constexpr bool defined = true;
  using Stored = T;
  using View = const T&;
  static void signature(std::string& out) {
    out += "b";
    out += typeid(T).name();
  }
  static void store(Builder&, const T& x, Stored& slot) { std::memcpy(&slot, &x, sizeof(T)); }
  static bool check(Checker&, const Stored& s) { return detail::bytesValid(s); }
  static T load(Loader&, const Stored& s) { return s; }
  static View view(const Region&, const Stored& s) { return s; }
};

namespace detail {
// A run of elements of one type: strings, byte strings.
template <class C, class V>
struct RunForm {
  static constexpr bool defined = true;
  using Stored = StoredSpan;
  static void store(Builder& b, const C* p, std::uint64_t n, Stored& slot) {
    slot.n = n;
    if (n == 0) return;
    C* q = b.alloc<C>(n, slot.off, false);
    std::memcpy(q, p, n * sizeof(C));
  }
  static bool check(Checker& c, const Stored& s) { return s.n == 0 ? s.off == 0 : c.run<C>(s.off, s.n) != nullptr; }
  static V view(const Region& r, const Stored& s) {
    if (s.n == 0) return V();
    return V(reinterpret_cast<const C*>(r.at(s.off)), s.n);
  }
};
}  // namespace detail

template <class C>
struct Compactable<std::basic_string<C>, std::enable_if_t<std::is_trivially_copyable_v<C>>>
    : detail::RunForm<C, std::basic_string_view<C>> {
  using View = std::basic_string_view<C>;
  static void signature(std::string& out) {
    out += "s";
    out += typeid(C).name();
  }
  static void store(Builder& b, const std::basic_string<C>& x, detail::StoredSpan& slot) {
    detail::RunForm<C, View>::store(b, x.data(), x.size(), slot);
  }
  static std::basic_string<C> load(Loader& l, const detail::StoredSpan& s) {
    return std::basic_string<C>(Compactable::view(l.region(), s));
  }
};

// A view of stored text that converts to a String.
class TextView : public StringView {
 public:
  using StringView::StringView;
  TextView() noexcept = default;
  TextView(StringView v) noexcept : StringView(v) {}
  operator String() const { return String(std::u32string(*this)); }
};

template <>
struct Compactable<String> : detail::RunForm<Char, TextView> {
  using View = TextView;
  static void signature(std::string& out) { out += "S"; }
  static void store(Builder& b, const String& x, detail::StoredSpan& slot) { RunForm::store(b, x.data(), x.size(), slot); }
  static String load(Loader& l, const detail::StoredSpan& s) { return String(std::u32string(view(l.region(), s))); }
};

template <>
struct Compactable<Data::ByteString::ByteString> : detail::RunForm<std::uint8_t, std::span<const std::uint8_t>> {
  using View = std::span<const std::uint8_t>;
  static void signature(std::string& out) { out += "B"; }
  static void store(Builder& b, const Data::ByteString::ByteString& x, detail::StoredSpan& slot) {
    RunForm::store(b, x.data(), x.size(), slot);
  }
  static Data::ByteString::ByteString load(Loader& l, const detail::StoredSpan& s) {
    return Data::ByteString::ByteString(view(l.region(), s));
  }
};

// UTF-8 text, viewed as its bytes; an import checks that they are UTF-8.
template <>
struct Compactable<::Data::Text::Text> : detail::RunForm<char, std::string_view> {
  using View = std::string_view;
  static void signature(std::string& out) { out += "T"; }
  static void store(Builder& b, const ::Data::Text::Text& x, detail::StoredSpan& slot) {
    RunForm::store(b, reinterpret_cast<const char*>(x.data()), x.size(), slot);
  }
  static bool check(Checker& c, const detail::StoredSpan& s) {
    if (!RunForm::check(c, s)) return false;
    return s.n == 0 || ::Data::Text::isValidUtf8(std::string_view(c.at<char>(s.off), s.n));
  }
  static ::Data::Text::Text load(Loader& l, const detail::StoredSpan& s) {
    const std::string_view v = view(l.region(), s);
    return ::Data::Text::Text::trusted(Data::ByteString::ByteString(v));
  }
};

// A stored vector: its elements' views by index, and as a span when they are
// their own bytes.
template <class E>
class VecView {
  using S = StoredOf<E>;

 public:
  VecView(const Region& r, const S* p, std::size_t n) noexcept : r_(&r), p_(p), n_(n) {}
  [[nodiscard]] std::size_t size() const noexcept { return n_; }
  [[nodiscard]] bool empty() const noexcept { return n_ == 0; }
  [[nodiscard]] decltype(auto) operator[](std::size_t i) const { return Compactable<E>::view(*r_, p_[i]); }
  [[nodiscard]] std::span<const E> span() const noexcept requires std::is_same_v<S, E> { return {p_, n_}; }
  [[nodiscard]] const void* address() const noexcept { return p_; }

  struct At {
    const VecView* v;
    decltype(auto) operator()(std::ptrdiff_t i) const { return (*v)[static_cast<std::size_t>(i)]; }
  };
  [[nodiscard]] Kern::detail::IndexIterator<At> begin() const noexcept { return {At{this}, 0}; }
  [[nodiscard]] Kern::detail::IndexIterator<At> end() const noexcept {
    return {At{this}, static_cast<std::ptrdiff_t>(n_)};
  }

  operator std::vector<E>() const {
    Loader l(*r_);
    std::vector<E> v;
    v.reserve(n_);
    for (std::size_t i = 0; i < n_; ++i) v.push_back(Compactable<E>::load(l, p_[i]));
    return v;
  }

 private:
  const Region* r_;
  const S* p_;
  std::size_t n_;
};

template <CanCompact E>
struct Compactable<std::vector<E>> {
  static constexpr bool defined = true;
  using Stored = detail::StoredSpan;
  using View = VecView<E>;
  using S = StoredOf<E>;
  static constexpr bool plain = std::is_same_v<S, E> && !std::is_same_v<E, bool>;
  static void signature(std::string& out) {
    out += "v(";
    Compactable<E>::signature(out);
    out += ")";
  }
  static void store(Builder& b, const std::vector<E>& x, Stored& slot) {
    slot.n = x.size();
    if (x.empty()) return;
    S* p = b.alloc<S>(x.size(), slot.off, !plain);
    if constexpr (plain)
      std::memcpy(p, x.data(), x.size() * sizeof(E));
    else
      b.push(&fill, &x, p);
  }
  static void fill(Builder& b, const void* src, void* slot) {
    const auto& x = *static_cast<const std::vector<E>*>(src);
    S* p = static_cast<S*>(slot);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const E& e = x[i];
      Compactable<E>::store(b, e, p[i]);
    }
  }
  static bool check(Checker& c, const Stored& s) {
    if (s.n == 0) return s.off == 0;
    const S* p = c.run<S>(s.off, s.n);
    if (!p) return false;
    if constexpr (plain) {
      if constexpr (std::is_arithmetic_v<E> || std::is_enum_v<E> || acceptsAnyBytes<E>) return true;
      for (std::uint64_t i = 0; i < s.n; ++i)
        if (!detail::bytesValid(p[i])) return false;
      return true;
    } else {
      c.push(&checkElements, &s);
      return true;
    }
  }
  static bool checkElements(Checker& c, const void* stored) {
    const auto& s = *static_cast<const Stored*>(stored);
    const S* p = c.at<S>(s.off);
    for (std::uint64_t i = 0; i < s.n; ++i)
      if (!Compactable<E>::check(c, p[i])) return false;
    return true;
  }
  static std::vector<E> load(Loader& l, const Stored& s) {
    if constexpr (plain) {
      return elements(l, s);
    } else {
      if (auto v = l.take<std::vector<E>>(&s)) return std::move(*v);
      return l.descend([&] { pushElements(l, s); }, [&] { return elements(l, s); });
    }
  }
  static std::vector<E> elements(Loader& l, const Stored& s) {
    std::vector<E> v;
    v.reserve(s.n);
    const S* p = s.n ? l.at<S>(s.off) : nullptr;
    for (std::uint64_t i = 0; i < s.n; ++i) v.push_back(Compactable<E>::load(l, p[i]));
    return v;
  }
  static void pushNested(Loader& l, const Stored& s) {
    if constexpr (!plain)
      if (s.n != 0) l.push(&expand, &s);
  }
  static void pushElements(Loader& l, const Stored& s) {
    const S* p = l.at<S>(s.off);
    for (std::uint64_t i = 0; i < s.n; ++i) detail::pushNested<E>(l, p[i]);
  }
  // On the loader's stack: the elements' vectors and nodes first, then this vector from them.
  static void expand(Loader& l, const void* stored) {
    l.push(&make, stored);
    pushElements(l, *static_cast<const Stored*>(stored));
  }
  static void make(Loader& l, const void* stored) {
    l.keep(stored, elements(l, *static_cast<const Stored*>(stored)));
  }
  static View view(const Region& r, const Stored& s) {
    return View(r, s.n ? reinterpret_cast<const S*>(r.at(s.off)) : nullptr, s.n);
  }
};

// A stored optional value: whether it holds one, and its view.
template <class E>
class OptView {
 public:
  OptView(const Region& r, const detail::StoredOpt<StoredOf<E>>& s) noexcept : r_(&r), s_(&s) {}
  [[nodiscard]] bool has_value() const noexcept { return s_->has != 0; }
  explicit operator bool() const noexcept { return has_value(); }
  [[nodiscard]] decltype(auto) operator*() const { return Compactable<E>::view(*r_, s_->value); }
  operator std::optional<E>() const { return load<std::optional<E>>(*r_, *s_); }
  [[nodiscard]] const void* address() const noexcept { return s_; }

 private:
  const Region* r_;
  const detail::StoredOpt<StoredOf<E>>* s_;
};

template <CanCompact E>
struct Compactable<std::optional<E>> {
  static constexpr bool defined = true;
  using Stored = detail::StoredOpt<StoredOf<E>>;
  using View = OptView<E>;
  static void signature(std::string& out) {
    out += "o(";
    Compactable<E>::signature(out);
    out += ")";
  }
  static void store(Builder& b, const std::optional<E>& x, Stored& slot) {
    slot.has = x.has_value();
    if (x) Compactable<E>::store(b, *x, slot.value);
  }
  static bool check(Checker& c, const Stored& s) {
    return s.has == 0 || (s.has == 1 && Compactable<E>::check(c, s.value));
  }
  static std::optional<E> load(Loader& l, const Stored& s) {
    if (!s.has) return std::nullopt;
    return Compactable<E>::load(l, s.value);
  }
  static void pushNested(Loader& l, const Stored& s) {
    if (s.has) detail::pushNested<E>(l, s.value);
  }
  static View view(const Region& r, const Stored& s) { return View(r, s); }
};

namespace detail {
template <class... Ts>
struct TupleForm {
  static constexpr bool defined = true;
  using Stored = StoredTuple<StoredOf<Ts>...>;
  static void signature(std::string& out) {
    out += "t(";
    (Compactable<Ts>::signature(out), ...);
    out += ")";
  }
  template <class X>
  static void store(Builder& b, const X& x, Stored& slot) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (Compactable<Ts>::store(b, std::get<I>(x), tupleAt<I>(slot)), ...);
    }(std::index_sequence_for<Ts...>());
  }
  static bool check(Checker& c, const Stored& s) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (Compactable<Ts>::check(c, tupleAt<I>(s)) && ...);
    }(std::index_sequence_for<Ts...>());
  }
  static void pushNested(Loader& l, const Stored& s) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (detail::pushNested<Ts>(l, tupleAt<I>(s)), ...);
    }(std::index_sequence_for<Ts...>());
  }
  template <class X>
  static X loadAs(Loader& l, const Stored& s) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return X(Compactable<Ts>::load(l, tupleAt<I>(s))...);
    }(std::index_sequence_for<Ts...>());
  }
};
}  // namespace detail

template <CanCompact A, CanCompact B>
struct Compactable<std::pair<A, B>> : detail::TupleForm<A, B> {
  using View = ValueView<std::pair<A, B>>;
  static std::pair<A, B> load(Loader& l, const typename Compactable::Stored& s) {
    return Compactable::template loadAs<std::pair<A, B>>(l, s);
  }
  static View view(const Region& r, const typename Compactable::Stored& s) { return View(r, s); }
};

template <CanCompact... Ts>
struct Compactable<std::tuple<Ts...>> : detail::TupleForm<Ts...> {
  using View = ValueView<std::tuple<Ts...>>;
  static std::tuple<Ts...> load(Loader& l, const typename Compactable::Stored& s) {
    return Compactable::template loadAs<std::tuple<Ts...>>(l, s);
  }
  static View view(const Region& r, const typename Compactable::Stored& s) { return View(r, s); }
};

template <CanCompact L, CanCompact R>
struct Compactable<Either<L, R>> {
  static constexpr bool defined = true;
  using Stored = detail::StoredSum<StoredOf<L>, StoredOf<R>>;
  using View = ValueView<Either<L, R>>;
  static void signature(std::string& out) {
    out += "e(";
    Compactable<L>::signature(out);
    Compactable<R>::signature(out);
    out += ")";
  }
  static void store(Builder& b, const Either<L, R>& x, Stored& slot) {
    slot.tag = static_cast<std::uint8_t>(x.index());
    if (x.isLeft())
      Compactable<L>::store(b, x.fromLeft(), slot.u.l);
    else
      Compactable<R>::store(b, x.fromRight(), slot.u.r);
  }
  static bool check(Checker& c, const Stored& s) {
    if (s.tag == 0) return Compactable<L>::check(c, s.u.l);
    return s.tag == 1 && Compactable<R>::check(c, s.u.r);
  }
  static Either<L, R> load(Loader& l, const Stored& s) {
    if (s.tag == 0) return Either<L, R>::left(Compactable<L>::load(l, s.u.l));
    return Either<L, R>::right(Compactable<R>::load(l, s.u.r));
  }
  static void pushNested(Loader& l, const Stored& s) {
    if (s.tag == 0)
      detail::pushNested<L>(l, s.u.l);
    else
      detail::pushNested<R>(l, s.u.r);
  }
  static View view(const Region& r, const Stored& s) { return View(r, s); }
};

// A stored node (of a Lazy or a Ref): the view of its value, and the node back.
template <class N, class X>
class NodeView {
 public:
  NodeView(const Region& r, const StoredOf<X>& s) noexcept : r_(&r), s_(&s) {}
  [[nodiscard]] decltype(auto) operator*() const { return Compactable<X>::view(*r_, *s_); }
  operator N() const {
    Loader l(*r_);
    return Compactable<N>::loadAt(l, s_);
  }
  [[nodiscard]] const void* address() const noexcept { return s_; }

 private:
  const Region* r_;
  const StoredOf<X>* s_;
};

namespace detail {
// What Lazy and Ref share: a reference to a node stored once per copy (or once
// in all with sharing).
template <class N, class X, bool LazyLink>
struct NodeForm {
  static constexpr bool defined = true;
  using Stored = StoredRef;
  using View = NodeView<N, X>;
  static void store(Builder& b, const void* key, const X& v, Stored& slot) {
    StoredOf<X>* s = b.beginNode<X>(key, slot.off);
    if (s) b.push(&fill, &v, s);
  }
  static void fill(Builder& b, const void* src, void* slot) {
    b.enterNode(src);
    Compactable<X>::store(b, *static_cast<const X*>(src), *static_cast<StoredOf<X>*>(slot));
  }
  static bool check(Checker& c, const Stored& s) { return c.node<X>(s.off, LazyLink, &checkContent); }
  static bool checkContent(Checker& c, const void* stored) {
    return Compactable<X>::check(c, *static_cast<const StoredOf<X>*>(stored));
  }
  static View view(const Region& r, const Stored& s) {
    return View(r, *reinterpret_cast<const StoredOf<X>*>(r.at(s.off)));
  }
};
}  // namespace detail

// Forced while copied; loaded back deferred, each demand building one layer
// (the region is kept alive by the deferred cell), so cyclic values load.
template <class X>
struct Compactable<Lazy<X>> : detail::NodeForm<Lazy<X>, X, true> {
  static void signature(std::string& out) {
    out += "L";
    out += typeid(X).name();
  }
  static void store(Builder& b, const Lazy<X>& x, detail::StoredRef& slot) {
    const X& v = x.value();
    Compactable::NodeForm::store(b, &v, v, slot);
  }
  static Lazy<X> loadAt(Loader& l, const void* stored) {
    const auto* s = static_cast<const StoredOf<X>*>(stored);
    Ref<Region> keep = Ref<Region>::retainRaw(const_cast<Region*>(&l.region()));
    return Lazy<X>::defer([keep = std::move(keep), s]() -> X {
      Loader inner(*keep);
      return Compactable<X>::load(inner, *s);
    });
  }
  static Lazy<X> load(Loader& l, const detail::StoredRef& s) { return loadAt(l, l.region().at(s.off)); }
};

template <class X>
requires std::is_base_of_v<RefCounted, X>
struct Compactable<Ref<X>> : detail::NodeForm<Ref<X>, X, false> {
  static void signature(std::string& out) {
    out += "R";
    out += typeid(X).name();
  }
  static void store(Builder& b, const Ref<X>& x, detail::StoredRef& slot) {
    if (!x) throw ErrorCall("Kern.Region.compactAdd: a null Kern::Ref has no compact form");
    Compactable::NodeForm::store(b, x.get(), *x, slot);
  }
  static Ref<X> loadAt(Loader& l, const void* key) {
    if (auto it = l.refs.find(key); it != l.refs.end()) return *static_cast<Ref<X>*>(it->second.get());
    return l.descend([&] { pushContent(l, key); }, [&] { return make(l, key); });
  }
  static Ref<X> load(Loader& l, const detail::StoredRef& s) { return loadAt(l, l.region().at(s.off)); }
  static void pushNested(Loader& l, const detail::StoredRef& s) {
    const void* key = l.region().at(s.off);
    if (!l.refs.contains(key)) l.push(&expand, key);
  }
  static Ref<X> make(Loader& l, const void* key) {
    Ref<X> r = makeRef<X>(Compactable<X>::load(l, *static_cast<const StoredOf<X>*>(key)));
    l.refs.emplace(key, std::make_shared<Ref<X>>(r));
    return r;
  }
  static void pushContent(Loader& l, const void* key) {
    detail::pushNested<X>(l, *static_cast<const StoredOf<X>*>(key));
  }
  // On the loader's stack: a node met on two paths is made once, for the first that gets there.
  static void expand(Loader& l, const void* key) {
    if (l.refs.contains(key)) return;
    l.push(&finish, key);
    pushContent(l, key);
  }
  static void finish(Loader& l, const void* key) {
    if (!l.refs.contains(key)) (void)make(l, key);
  }
};

// ---- generic representations: field by field ----------------------------------

template <>
struct Compactable<GenericRep::U1> {
  static constexpr bool defined = true;
  using Stored = detail::StoredTuple<>;
  static void signature(std::string& out) { out += "1"; }
  static void store(Builder&, const GenericRep::U1&, Stored&) {}
  static bool check(Checker&, const Stored&) { return true; }
  static GenericRep::U1 load(Loader&, const Stored&) { return {}; }
};

namespace detail {
// K1 and M1: one field, stored as it is.
template <class W, class X>
struct WrapForm {
  static constexpr bool defined = true;
  using Stored = StoredOf<X>;
  static void signature(std::string& out) { Compactable<X>::signature(out); }
  static void store(Builder& b, const W& x, Stored& slot) {
    const auto& [inner] = x;
    Compactable<X>::store(b, inner, slot);
  }
  static bool check(Checker& c, const Stored& s) { return Compactable<X>::check(c, s); }
  static W load(Loader& l, const Stored& s) { return W{Compactable<X>::load(l, s)}; }
  static void pushNested(Loader& l, const Stored& s) { detail::pushNested<X>(l, s); }
};
}  // namespace detail

template <CanCompact X>
struct Compactable<GenericRep::K1<X>> : detail::WrapForm<GenericRep::K1<X>, X> {};
template <CanCompact F, class Meta>
struct Compactable<GenericRep::M1<F, Meta>> : detail::WrapForm<GenericRep::M1<F, Meta>, F> {};

template <CanCompact F, CanCompact G>
struct Compactable<GenericRep::Prod<F, G>> {
  static constexpr bool defined = true;
  using Stored = detail::StoredTuple<StoredOf<F>, StoredOf<G>>;
  static void signature(std::string& out) {
    out += "p(";
    Compactable<F>::signature(out);
    Compactable<G>::signature(out);
    out += ")";
  }
  static void store(Builder& b, const GenericRep::Prod<F, G>& x, Stored& slot) {
    Compactable<F>::store(b, x.left, slot.head);
    Compactable<G>::store(b, x.right, slot.tail.head);
  }
  static bool check(Checker& c, const Stored& s) {
    return Compactable<F>::check(c, s.head) && Compactable<G>::check(c, s.tail.head);
  }
  static GenericRep::Prod<F, G> load(Loader& l, const Stored& s) {
    F f = Compactable<F>::load(l, s.head);
    return {std::move(f), Compactable<G>::load(l, s.tail.head)};
  }
  static void pushNested(Loader& l, const Stored& s) {
    detail::pushNested<F>(l, s.head);
    detail::pushNested<G>(l, s.tail.head);
  }
};

template <CanCompact F, CanCompact G>
struct Compactable<GenericRep::Sum<F, G>> {
  static constexpr bool defined = true;
  using Stored = detail::StoredSum<StoredOf<F>, StoredOf<G>>;
  static void signature(std::string& out) {
    out += "u(";
    Compactable<F>::signature(out);
    Compactable<G>::signature(out);
    out += ")";
  }
  static void store(Builder& b, const GenericRep::Sum<F, G>& x, Stored& slot) {
    slot.tag = x.isL1() ? 0 : 1;
    if (x.isL1())
      Compactable<F>::store(b, x.l1(), slot.u.l);
    else
      Compactable<G>::store(b, x.r1(), slot.u.r);
  }
  static bool check(Checker& c, const Stored& s) {
    if (s.tag == 0) return Compactable<F>::check(c, s.u.l);
    return s.tag == 1 && Compactable<G>::check(c, s.u.r);
  }
  static GenericRep::Sum<F, G> load(Loader& l, const Stored& s) {
    if (s.tag == 0) return GenericRep::Sum<F, G>::L1(Compactable<F>::load(l, s.u.l));
    return GenericRep::Sum<F, G>::R1(Compactable<G>::load(l, s.u.r));
  }
  static void pushNested(Loader& l, const Stored& s) {
    if (s.tag == 0)
      detail::pushNested<F>(l, s.u.l);
    else
      detail::pushNested<G>(l, s.u.r);
  }
};

template <class T>
requires(HasGeneric<T> && !detail::IsComposed<T>::value &&
         CanCompact<typename Generic<T>::Rep>) struct Compactable<T> {
  static constexpr bool defined = true;
  using Rep = typename Generic<T>::Rep;
  using Stored = StoredOf<Rep>;
  using View = ValueView<T>;
  static void signature(std::string& out) {
    out += "g";
    out += typeid(T).name();
    out += "(";
    Compactable<Rep>::signature(out);
    out += ")";
  }
  static void store(Builder& b, const T& x, Stored& slot) {
    Compactable<Rep>::store(b, b.keep(Generic<T>::from(x)), slot);
  }
  static bool check(Checker& c, const Stored& s) { return Compactable<Rep>::check(c, s); }
  static T load(Loader& l, const Stored& s) { return Generic<T>::to(Compactable<Rep>::load(l, s)); }
  static void pushNested(Loader& l, const Stored& s) { detail::pushNested<Rep>(l, s); }
  static View view(const Region& r, const Stored& s) { return View(r, s); }
};

// ---- copying in, checking, the fix-up ------------------------------------------------

// compactAdd# and compactAddWithSharing#: x copied into r, its offset. The
// caller serialises additions to r. A failure while copying (a Lazy that
// raises) propagates; what was allocated stays unreachable and r stays usable.
template <CanCompact T>
Offset add(Region& r, const T& x, bool sharing) {
  Builder b(r, sharing);
  return b.root(x);
}

// compactFixupPointers#: the chain's blocks as a region holding a T at the
// exported address `root`, once every header, run, length and tag has been
// checked; nothing when anything is wrong (the chain keeps its blocks then).
template <CanCompact T>
[[nodiscard]] std::optional<std::pair<Ref<Region>, Offset>> fixup(Chain& chain, std::uint64_t root) {
  if (!chain.headersValid(fingerprint<T>())) return std::nullopt;
  const Offset off = chain.mapAddress(root, sizeof(StoredOf<T>), alignof(StoredOf<T>));
  if (off == 0) return std::nullopt;
  {
    Checker c(chain);
    if (!c.root<T>(off)) return std::nullopt;
  }
  return std::pair<Ref<Region>, Offset>(chain.adopt(), off);
}

// The address of what a value or view refers to, for membership tests.
template <class X>
[[nodiscard]] const void* addressOf(const X& x) noexcept {
  if constexpr (requires { x.address(); })
    return x.address();
  else if constexpr (requires { x.data(); } && !detail::IsComposed<X>::value)
    return x.data();
  else
    return std::addressof(x);
}

}  // namespace Kern::Region
