// Short byte strings: an immutable array that holds exactly the string's bytes.
//
// A ShortByteString is one reference-counted array (a count, a size and the
// bytes in one allocation): no offset, no spare capacity, no terminator.
// Copies share the array. The empty string is one shared value: the default
// constructor, an empty copy and a zero-size array frozen by a builder all
// name it.
//
// Building: a `MutableShort` is a fresh array of a given size, written
// through `data()` by its one owner; `freeze()` turns it into the string in
// place, without copying, and leaves the builder empty.
//
// Equality and order are by bytes (unsigned, a proper prefix first); two
// handles of the same array are equal without reading it. The text form is
// the string literal of the bytes read as U+0000..U+00FF, as for the strict
// byte strings.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Show.hpp>

namespace Data::ByteString::Short {

namespace detail {
// The one allocation: header, then the bytes. The shared empty array is a
// static that is never counted or freed (refs of 0 marks it).
struct Array {
  std::size_t refs;
  std::size_t size;
  [[nodiscard]] std::uint8_t* bytes() noexcept { return reinterpret_cast<std::uint8_t*>(this + 1); }
  [[nodiscard]] const std::uint8_t* bytes() const noexcept {
    return reinterpret_cast<const std::uint8_t*>(this + 1);
  }
};
extern Array emptyArray;
// A fresh array of n bytes, count 1, contents undefined; n == 0 gives the empty one.
Array* allocate(std::size_t n);
void release(Array* a) noexcept;
inline void retain(Array* a) noexcept {
  if (a->refs != 0) __atomic_fetch_add(&a->refs, 1, __ATOMIC_RELAXED);
}
}  // namespace detail

class MutableShort;

class ShortByteString {
 public:
  using value_type = std::uint8_t;
  using const_iterator = const std::uint8_t*;
  using iterator = const_iterator;

  // The shared empty value.
  ShortByteString() noexcept : a_(&detail::emptyArray) {}
  explicit ShortByteString(std::span<const std::uint8_t> bytes) : a_(copyOf(bytes.data(), bytes.size())) {}
  ShortByteString(std::initializer_list<std::uint8_t> bytes) : a_(copyOf(bytes.begin(), bytes.size())) {}
  // The bytes of s as they are (no encoding is applied).
  explicit ShortByteString(std::string_view s)
      : a_(copyOf(reinterpret_cast<const std::uint8_t*>(s.data()), s.size())) {}

  ShortByteString(const ShortByteString& o) noexcept : a_(o.a_) { detail::retain(a_); }
  ShortByteString(ShortByteString&& o) noexcept : a_(o.a_) { o.a_ = &detail::emptyArray; }
  ShortByteString& operator=(const ShortByteString& o) noexcept {
    detail::retain(o.a_);
    detail::release(a_);
    a_ = o.a_;
    return *this;
  }
  ShortByteString& operator=(ShortByteString&& o) noexcept {
    if (this != &o) {
      detail::release(a_);
      a_ = o.a_;
      o.a_ = &detail::emptyArray;
    }
    return *this;
  }
  ~ShortByteString() { detail::release(a_); }

  [[nodiscard]] const std::uint8_t* data() const noexcept { return a_->bytes(); }
  [[nodiscard]] std::size_t size() const noexcept { return a_->size; }
  [[nodiscard]] bool empty() const noexcept { return a_->size == 0; }
  [[nodiscard]] const_iterator begin() const noexcept { return data(); }
  [[nodiscard]] const_iterator end() const noexcept { return data() + size(); }
  [[nodiscard]] std::uint8_t operator[](std::size_t i) const noexcept { return data()[i]; }
  [[nodiscard]] std::span<const std::uint8_t> bytes() const noexcept { return {data(), size()}; }
  [[nodiscard]] std::string_view chars() const noexcept {
    return {reinterpret_cast<const char*>(data()), size()};
  }
  // Whether both handles name the very same array.
  [[nodiscard]] bool sameArray(const ShortByteString& o) const noexcept { return a_ == o.a_; }

  friend bool operator==(const ShortByteString& a, const ShortByteString& b) noexcept {
    if (a.a_ == b.a_) return true;
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
  }
  friend std::strong_ordering operator<=>(const ShortByteString& a, const ShortByteString& b) noexcept {
    if (a.a_ == b.a_) return std::strong_ordering::equal;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.size() <=> b.size();
  }
  // Concatenation; an empty side gives the other string itself.
  friend ShortByteString operator+(const ShortByteString& a, const ShortByteString& b);

 private:
  friend class MutableShort;
  explicit ShortByteString(detail::Array* adopted) noexcept : a_(adopted) {}
  static detail::Array* copyOf(const std::uint8_t* p, std::size_t n) {
    detail::Array* a = detail::allocate(n);
    if (n != 0) std::memcpy(a->bytes(), p, n);
    return a;
  }

  detail::Array* a_;
};

// A fresh array of one owner, frozen into a ShortByteString in place.
class MutableShort {
 public:
  explicit MutableShort(std::size_t n) : a_(detail::allocate(n)) {}
  MutableShort(const MutableShort&) = delete;
  MutableShort& operator=(const MutableShort&) = delete;
  MutableShort(MutableShort&& o) noexcept : a_(o.a_) { o.a_ = &detail::emptyArray; }
  MutableShort& operator=(MutableShort&& o) noexcept {
    if (this != &o) {
      detail::release(a_);
      a_ = o.a_;
      o.a_ = &detail::emptyArray;
    }
    return *this;
  }
  ~MutableShort() { detail::release(a_); }

  [[nodiscard]] std::uint8_t* data() noexcept { return a_->bytes(); }
  [[nodiscard]] const std::uint8_t* data() const noexcept { return a_->bytes(); }
  [[nodiscard]] std::size_t size() const noexcept { return a_->size; }
  // The string of this array, without copying; the builder is empty afterwards.
  [[nodiscard]] ShortByteString freeze() noexcept {
    detail::Array* a = a_;
    a_ = &detail::emptyArray;
    return ShortByteString(a);
  }

 private:
  detail::Array* a_;
};

// The platform's names.
[[nodiscard]] inline ShortByteString empty() noexcept { return ShortByteString(); }
[[nodiscard]] inline ShortByteString pack(const std::vector<std::uint8_t>& bytes) { return ShortByteString(bytes); }
[[nodiscard]] inline std::vector<std::uint8_t> unpack(const ShortByteString& s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}
[[nodiscard]] inline std::int64_t length(const ShortByteString& s) noexcept {
  return static_cast<std::int64_t>(s.size());
}
[[nodiscard]] inline bool null(const ShortByteString& s) noexcept { return s.empty(); }
[[nodiscard]] ShortByteString append(const ShortByteString& a, const ShortByteString& b);
[[nodiscard]] ShortByteString concat(std::span<const ShortByteString> parts);

namespace detail {
void showShort(const ShortByteString& s, Kern::String& out);
}  // namespace detail

}  // namespace Data::ByteString::Short

namespace Kern {

template <>
struct Show<Data::ByteString::Short::ShortByteString> : ShowDefaults<Data::ByteString::Short::ShortByteString> {
  static void showsPrec(int, const Data::ByteString::Short::ShortByteString& s, String& out) {
    Data::ByteString::Short::detail::showShort(s, out);
  }
};

template <>
struct Hashable<Data::ByteString::Short::ShortByteString>
    : HashableBase<Data::ByteString::Short::ShortByteString, Hashable<Data::ByteString::Short::ShortByteString>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::ByteString::Short::ShortByteString& s) noexcept {
    return Hashable<std::string_view>::hashWithSalt(salt, s.chars());
  }
};

template <>
struct PtrEq<Data::ByteString::Short::ShortByteString> {
  static bool same(const Data::ByteString::Short::ShortByteString& a,
                   const Data::ByteString::Short::ShortByteString& b) noexcept {
    return a.sameArray(b);
  }
};

}  // namespace Kern

namespace Data::ByteString::Short {
inline std::ostream& operator<<(std::ostream& os, const ShortByteString& s) { return Kern::showTo(os, s); }
}  // namespace Data::ByteString::Short

KERN_STD_HASH(Data::ByteString::Short::ShortByteString);
KERN_STD_FORMATTER(Data::ByteString::Short::ShortByteString);
