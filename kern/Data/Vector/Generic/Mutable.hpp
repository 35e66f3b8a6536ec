// The mutable-vector interface shared by the boxed, unboxed and storable
// vectors, and the storage they are built on.
//
// A vector is a view (start, length) into one reference-counted buffer;
// slices share the buffer. Every operation named basicUnsafe... checks
// nothing: indexes and lengths are the caller's to keep in range.
#pragma once

#include <Kern/Exception.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace Data::Vector::Generic::Mutable {

using Int = std::int64_t;

// The kinds of checks of the vector facility.
enum class Checks : std::uint8_t { Bounds, Unsafe, Internal };

// A failed check: the message, its kind and where it was made.
class CheckError : public Kern::ErrorCall {
 public:
  CheckError(Checks kind, std::string message, Kern::CallStack stack)
      : Kern::ErrorCall(std::move(message), std::move(stack)), kind_(kind) {}
  Checks kind() const noexcept { return kind_; }

 private:
  Checks kind_;
};

// "negative length <n>"
std::string checkLength_msg(Int n);

[[noreturn]] void checkError(Kern::CallStack stack, Checks kind, std::string message);

namespace detail {

// Header and elements in one allocation. Trivially copyable elements are
// left uninitialised by make; others are value-initialised and destroyed
// with the buffer.
template <class E>
class Buffer : public Kern::RefCounted {
 public:
  static constexpr std::size_t kAlign = alignof(E) > 16 ? alignof(E) : 16;
  static constexpr bool kFlat = std::is_trivially_copyable_v<E>;

  static Kern::Ref<Buffer> make(Int n) {
    if constexpr (kFlat) {
      return Kern::Ref<Buffer>(allocate(n), Kern::adoptRef);
    } else {
      auto valueInit = [](void* at, Int) { ::new (at) E(); };
      return makeWith(n, valueInit);
    }
  }
  // Element i made in place by construct(address, i), first to last; when
  // one throws, those made go and so does the buffer.
  template <class Construct>
  static Kern::Ref<Buffer> makeWith(Int n, Construct& construct) {
    Buffer* b = allocate(n);
    Int i = 0;
    try {
      for (; i < n; ++i) construct(static_cast<void*>(b->data() + i), i);
    } catch (...) {
      for (Int j = 0; j < i; ++j) b->data()[j].~E();
      b->~Buffer();
      ::operator delete(static_cast<void*>(b), std::align_val_t(kAlign));
      throw;
    }
    return Kern::Ref<Buffer>(b, Kern::adoptRef);
  }

  static void destroy(Buffer* b) noexcept {
    if constexpr (!kFlat)
      if (!b->plain)
        for (Int i = 0; i < b->n_; ++i) b->data()[i].~E();
    b->~Buffer();
    ::operator delete(static_cast<void*>(b), std::align_val_t(kAlign));
  }

  // Set by a vector kind that knows none of the elements needs its
  // destructor run (boxed slots of a trivially destructible type while none
  // holds a failure), so that freeing skips them.
  bool plain = false;

  E* data() noexcept { return reinterpret_cast<E*>(reinterpret_cast<char*>(this) + header()); }
  Int size() const noexcept { return n_; }

 private:
  explicit Buffer(Int n) noexcept : n_(n) {}
  static Buffer* allocate(Int n) {
    if (n < 0) throw std::bad_alloc();
    if (static_cast<std::uint64_t>(n) > (static_cast<std::uint64_t>(INT64_MAX) - header()) / sizeof(E))
      Kern::raiseOverflow();
    void* mem = ::operator new(header() + static_cast<std::size_t>(n) * sizeof(E), std::align_val_t(kAlign));
    return ::new (mem) Buffer(n);
  }
  static constexpr std::size_t header() { return (sizeof(Buffer) + kAlign - 1) / kAlign * kAlign; }
  Int n_;
};

// The part every vector kind has: a buffer, a start and a length. Only a
// moved-from view (empty) holds no buffer.
template <class E>
struct View {
  Kern::Ref<Buffer<E>> buf;
  E* ptr = nullptr;
  Int len = 0;

  View() = default;
  View(Kern::Ref<Buffer<E>> b, E* p, Int n) noexcept : buf(std::move(b)), ptr(p), len(n) {}
  View(const View&) = default;
  View& operator=(const View&) = default;
  // A moved-from view is empty and holds no buffer: no start into storage
  // it no longer keeps alive.
  View(View&& o) noexcept
      : buf(std::move(o.buf)), ptr(std::exchange(o.ptr, nullptr)), len(std::exchange(o.len, 0)) {}
  View& operator=(View&& o) noexcept {
    if (this != &o) {
      buf = std::move(o.buf);
      ptr = std::exchange(o.ptr, nullptr);
      len = std::exchange(o.len, 0);
    }
    return *this;
  }
  [[nodiscard]] static View fresh(Int n) {
    auto b = Buffer<E>::make(n);
    E* p = b->data();
    return View(std::move(b), p, n);
  }
  [[nodiscard]] View slice(Int off, Int n) const noexcept { return View(buf, ptr + off, n); }
  // The buffer is held by this view alone (no slice, copy or frozen view).
  [[nodiscard]] bool sole() const noexcept { return buf && buf->refCount() == 1; }
};

// Identity of vectors of every kind (Kern::PtrEq): the same storage, the same
// start and the same length.
template <class V>
struct SameView {
  static bool same(const V& a, const V& b) noexcept {
    return a.view().ptr == b.view().ptr && a.view().len == b.view().len;
  }
};

}  // namespace detail

namespace detail {

// The common body of the unboxed and storable kinds: elements are plain
// bytes, copied with memcpy, new storage is not initialised until
// basicInitialize zeroes it.
template <class Self, class T, class FrozenT>
class FlatMVector {
  static_assert(std::is_trivially_copyable_v<T>, "unboxed and storable elements are plain bytes");

 public:
  using value_type = T;
  using Frozen = FrozenT;

  [[nodiscard]] static Self basicUnsafeNew(Int n) { return Self(View<T>::fresh(n)); }
  [[nodiscard]] Int basicLength() const noexcept { return v_.len; }
  [[nodiscard]] T basicUnsafeRead(Int i) const noexcept { return v_.ptr[i]; }
  // A hint that element i is about to be read; reads nothing itself.
  void basicUnsafePrefetch(Int i) const noexcept {
    // Both ends, for an element that straddles two cache lines.
    __builtin_prefetch(v_.ptr + i);
    __builtin_prefetch(reinterpret_cast<const char*>(v_.ptr + i + 1) - 1);
  }
  void basicUnsafeWrite(Int i, const T& x) const noexcept { v_.ptr[i] = x; }
  void basicInitialize() const noexcept {
    if (v_.len > 0) std::memset(static_cast<void*>(v_.ptr), 0, static_cast<std::size_t>(v_.len) * sizeof(T));
  }
  [[nodiscard]] Self basicUnsafeSlice(Int off, Int n) const noexcept { return Self(v_.slice(off, n)); }
  // Target first; both of the same length.
  static void basicUnsafeCopy(const Self& dst, const Self& src) noexcept {
    if (src.v_.len > 0)
      std::memmove(static_cast<void*>(dst.v_.ptr), static_cast<const void*>(src.v_.ptr),
                   static_cast<std::size_t>(src.v_.len) * sizeof(T));
  }
  static void basicUnsafeMove(const Self& dst, const Self& src) noexcept { basicUnsafeCopy(dst, src); }
  // A new vector by more elements, the old ones copied over, the new ones
  // not initialised. The argument stays valid.
  [[nodiscard]] Self basicUnsafeGrow(Int by) const {
    Self r(View<T>::fresh(v_.len + by));
    if (v_.len > 0)
      std::memcpy(static_cast<void*>(r.v_.ptr), static_cast<const void*>(v_.ptr),
                  static_cast<std::size_t>(v_.len) * sizeof(T));
    return r;
  }
  [[nodiscard]] Frozen basicUnsafeFreeze() const noexcept { return Frozen(v_); }
  [[nodiscard]] static Self basicUnsafeThaw(const Frozen& f) noexcept { return Self(f.view()); }

  [[nodiscard]] T* data() const noexcept { return v_.ptr; }
  [[nodiscard]] const View<T>& view() const noexcept { return v_; }

 protected:
  FlatMVector() = default;
  explicit FlatMVector(View<T> v) noexcept : v_(std::move(v)) {}
  View<T> v_;
};

// The immutable counterpart.
template <class Self, class T>
class FlatVector {
 public:
  using value_type = T;

  [[nodiscard]] Int length() const noexcept { return v_.len; }
  [[nodiscard]] std::size_t size() const noexcept { return static_cast<std::size_t>(v_.len); }
  [[nodiscard]] bool empty() const noexcept { return v_.len == 0; }
  [[nodiscard]] Int basicLength() const noexcept { return v_.len; }
  [[nodiscard]] T basicUnsafeIndexM(Int i) const noexcept { return v_.ptr[i]; }
  [[nodiscard]] T operator[](Int i) const noexcept { return v_.ptr[i]; }
  [[nodiscard]] Self basicUnsafeSlice(Int off, Int n) const noexcept { return Self(v_.slice(off, n)); }
  [[nodiscard]] Self slice(Int off, Int n) const noexcept { return Self(v_.slice(off, n)); }
  [[nodiscard]] const T* data() const noexcept { return v_.ptr; }
  [[nodiscard]] const T* begin() const noexcept { return v_.ptr; }
  [[nodiscard]] const T* end() const noexcept { return v_.ptr + v_.len; }
  [[nodiscard]] const View<T>& view() const noexcept { return v_; }

 protected:
  FlatVector() { v_ = View<T>::fresh(0); }
  explicit FlatVector(View<T> v) noexcept : v_(std::move(v)) {}
  View<T> v_;
};

}  // namespace detail

// What the table code needs of a mutable vector kind.
template <class V>
concept MVector = requires(const V& v, Int i) {
  typename V::value_type;
  typename V::Frozen;
  { V::basicUnsafeNew(i) } -> std::same_as<V>;
  { v.basicLength() } -> std::same_as<Int>;
  v.basicUnsafeRead(i);
  v.basicInitialize();
  { v.basicUnsafeSlice(i, i) } -> std::same_as<V>;
  { v.basicUnsafeGrow(i) } -> std::same_as<V>;
  { v.basicUnsafeFreeze() } -> std::same_as<typename V::Frozen>;
};

}  // namespace Data::Vector::Generic::Mutable
