// The binary encoding of These over libserial: the constructor number as an
// 8-byte big-endian Int (0 This, 1 That, 2 These), then the sides present,
// the left one first. Any other number fails with "Invalid These index",
// the failure placed just after the 8 bytes of the number; input that ends
// early fails as libserial's readers do. Lists are the default list frame.
#pragma once

#include <cstdint>
#include <utility>

#include <Data/Binary/Class.hpp>
#include <Data/These.hpp>

namespace Data::These::detail {
inline constexpr const char* invalidTheseIndex = "Invalid These index";
}  // namespace Data::These::detail

template <class A, class B>
struct Data::Binary::detail::Blank<::Data::These::These<A, B>> {
  static ::Data::These::These<A, B> make() { return ::Data::These::This(Blank<A>::make()); }
};

template <class A, class B>
requires Data::Binary::HasBinary<A> && Data::Binary::HasBinary<B>
struct Data::Binary::Binary<::Data::These::These<A, B>> {
  using T = ::Data::These::These<A, B>;
  static void write(BuildState& b, const T& x) {
    detail::writeBE(b, static_cast<std::int64_t>(x.kind()));
    if (x.hasLeft()) Binary<A>::write(b, x.left());
    if (x.hasRight()) Binary<B>::write(b, x.right());
  }
  // The tag in place when the chunk holds it, else through the Int reader,
  // which gathers it across chunks.
  static bool read(Cursor& c, T& out) {
    if (c.avail() >= 8) [[likely]] {
      const auto tag = static_cast<std::int64_t>(detail::loadBE<std::uint64_t>(c.p));
      c.p += 8;
      return readSides(c, tag, out);
    }
    return detail::readThen<std::int64_t>(c, out,
                                          [](Cursor& c2, std::int64_t&& tag, T& o, bool) { return readSides(c2, tag, o); });
  }

 private:
  static bool readSides(Cursor& c, std::int64_t tag, T& out) {
    switch (tag) {
      case 0:
        return detail::readThen<A>(c, out, [](Cursor&, A&& a, T& o, bool) {
          o = T(::Data::These::This(std::move(a)));
          return true;
        });
      case 1:
        return detail::readThen<B>(c, out, [](Cursor&, B&& b, T& o, bool) {
          o = T(::Data::These::That(std::move(b)));
          return true;
        });
      case 2:
        return detail::readThen<A>(c, out, [](Cursor& c2, A&& a, T& o, bool) {
          return detail::readThen<B>(c2, o, [a = std::move(a)](Cursor&, B&& b, T& o2, bool) {
            o2 = T(a, std::move(b));
            return true;
          });
        });
      default:
        return c.fail(::Data::These::detail::invalidTheseIndex);
    }
  }
};
