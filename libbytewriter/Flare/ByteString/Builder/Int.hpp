// Int writes of every width in big-endian, little-endian and host
// order (host is little-endian on the builds of this library): a Write of
// one value, a builder of one value, a builder of a list.
#pragma once

#include <cstdint>
#include <vector>

#include <Flare/ByteString/Builder/Compat/Write.hpp>
#include <Flare/ByteString/Builder/detail/Store.hpp>

namespace Flare::ByteString::Builder::Int {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

// The 1 is the exact byte count the primitive claims and must match what the store writes, since a
// Write takes its bound from it. One byte has no order, so int8 has a single form and StoreLE
// serves it.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int8_t, detail::StoreLE<std::int8_t>> fpInt8{1, {}};
// The same store once more as a bounded primitive, the form primBounded and primMapListBounded are
// given below. Its bound repeats the fixed size, so both numbers change together.
inline constexpr auto bpInt8 = ::Data::ByteString::Builder::Internal::boundedPrim<std::int8_t>(1, detail::Bounded<std::int8_t, detail::StoreLE<std::int8_t>>{});
// Gives a Write, which can be joined to others with + before fromWrite turns the sum into a
// builder with a single room check.
[[nodiscard]] inline Internal::Write::Write writeInt8(std::int8_t x) { return Compat::Write::writePrimFixed(fpInt8, x); }
// Takes the value unevaluated, so getBoundPrime can read the bound 1 through a placeholder that
// raises when forced; the value is needed only when the poke runs.
[[nodiscard]] inline Internal::Write::Write writeInt8(const Kern::Lazy<std::int8_t>& x) { return Compat::Write::writePrimFixed(fpInt8, x); }
[[nodiscard]] inline Builder fromInt8(std::int8_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt8, x); }
// Takes the vector by value and moves it on, so a caller passing an rvalue does not copy the
// elements on the way in.
[[nodiscard]] inline Builder fromInt8s(std::vector<std::int8_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt8, std::move(xs)); }

// Most significant byte first: 258 (0x0102) is stored as 01 02, and -2 (0xFFFE) as FF FE.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int16_t, detail::StoreBE<std::int16_t>> fpInt16be{2, {}};
inline constexpr auto bpInt16be = ::Data::ByteString::Builder::Internal::boundedPrim<std::int16_t>(2, detail::Bounded<std::int16_t, detail::StoreBE<std::int16_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt16be(std::int16_t x) { return Compat::Write::writePrimFixed(fpInt16be, x); }
[[nodiscard]] inline Internal::Write::Write writeInt16be(const Kern::Lazy<std::int16_t>& x) { return Compat::Write::writePrimFixed(fpInt16be, x); }
[[nodiscard]] inline Builder fromInt16be(std::int16_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt16be, x); }
// The order suffix follows the plural s: fromInt16sbe is the list form of fromInt16be. Elements
// are put end to end with no count or separator, so {1, 2} gives 00 01 00 02.
[[nodiscard]] inline Builder fromInt16sbe(std::vector<std::int16_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt16be, std::move(xs)); }

// Four bytes, high byte first: 1 becomes 00 00 00 01 and -1 becomes FF FF FF FF.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int32_t, detail::StoreBE<std::int32_t>> fpInt32be{4, {}};
inline constexpr auto bpInt32be = ::Data::ByteString::Builder::Internal::boundedPrim<std::int32_t>(4, detail::Bounded<std::int32_t, detail::StoreBE<std::int32_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt32be(std::int32_t x) { return Compat::Write::writePrimFixed(fpInt32be, x); }
[[nodiscard]] inline Internal::Write::Write writeInt32be(const Kern::Lazy<std::int32_t>& x) { return Compat::Write::writePrimFixed(fpInt32be, x); }
[[nodiscard]] inline Builder fromInt32be(std::int32_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt32be, x); }
[[nodiscard]] inline Builder fromInt32sbe(std::vector<std::int32_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt32be, std::move(xs)); }

// Eight bytes, high byte first: 258 becomes six 00 bytes, then 01 02.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int64_t, detail::StoreBE<std::int64_t>> fpInt64be{8, {}};
inline constexpr auto bpInt64be = ::Data::ByteString::Builder::Internal::boundedPrim<std::int64_t>(8, detail::Bounded<std::int64_t, detail::StoreBE<std::int64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt64be(std::int64_t x) { return Compat::Write::writePrimFixed(fpInt64be, x); }
// The bound is 8 whatever the value, which is what lets writeLiftIO take this form: it fixes the
// bound before its action has run.
[[nodiscard]] inline Internal::Write::Write writeInt64be(const Kern::Lazy<std::int64_t>& x) { return Compat::Write::writePrimFixed(fpInt64be, x); }
[[nodiscard]] inline Builder fromInt64be(std::int64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt64be, x); }
[[nodiscard]] inline Builder fromInt64sbe(std::vector<std::int64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt64be, std::move(xs)); }

// Least significant byte first: 258 (0x0102) is stored as 02 01, the reverse of fpInt16be; only
// the store type differs between the two.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int16_t, detail::StoreLE<std::int16_t>> fpInt16le{2, {}};
// The element type is named three times here; a change of width has to touch each of them as well
// as the bound.
inline constexpr auto bpInt16le = ::Data::ByteString::Builder::Internal::boundedPrim<std::int16_t>(2, detail::Bounded<std::int16_t, detail::StoreLE<std::int16_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt16le(std::int16_t x) { return Compat::Write::writePrimFixed(fpInt16le, x); }
[[nodiscard]] inline Internal::Write::Write writeInt16le(const Kern::Lazy<std::int16_t>& x) { return Compat::Write::writePrimFixed(fpInt16le, x); }
[[nodiscard]] inline Builder fromInt16le(std::int16_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt16le, x); }
// {1, 2} gives 01 00 02 00: byte order applies inside an element, while the elements keep the
// vector's order.
[[nodiscard]] inline Builder fromInt16sle(std::vector<std::int16_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt16le, std::move(xs)); }

// 1 becomes 01 00 00 00, and -2 becomes FE FF FF FF.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int32_t, detail::StoreLE<std::int32_t>> fpInt32le{4, {}};
inline constexpr auto bpInt32le = ::Data::ByteString::Builder::Internal::boundedPrim<std::int32_t>(4, detail::Bounded<std::int32_t, detail::StoreLE<std::int32_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt32le(std::int32_t x) { return Compat::Write::writePrimFixed(fpInt32le, x); }
[[nodiscard]] inline Internal::Write::Write writeInt32le(const Kern::Lazy<std::int32_t>& x) { return Compat::Write::writePrimFixed(fpInt32le, x); }
// A wider integer argument converts implicitly to std::int32_t and keeps its low 32 bits: 2^32 + 1
// would be written as 1.
[[nodiscard]] inline Builder fromInt32le(std::int32_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt32le, x); }
[[nodiscard]] inline Builder fromInt32sle(std::vector<std::int32_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt32le, std::move(xs)); }

inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int64_t, detail::StoreLE<std::int64_t>> fpInt64le{8, {}};
inline constexpr auto bpInt64le = ::Data::ByteString::Builder::Internal::boundedPrim<std::int64_t>(8, detail::Bounded<std::int64_t, detail::StoreLE<std::int64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt64le(std::int64_t x) { return Compat::Write::writePrimFixed(fpInt64le, x); }
[[nodiscard]] inline Internal::Write::Write writeInt64le(const Kern::Lazy<std::int64_t>& x) { return Compat::Write::writePrimFixed(fpInt64le, x); }
[[nodiscard]] inline Builder fromInt64le(std::int64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt64le, x); }
// An empty vector stores no bytes, so a reader that needs the element count must be given it
// separately.
[[nodiscard]] inline Builder fromInt64sle(std::vector<std::int64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt64le, std::move(xs)); }

// Int here is 64 bits wide whatever the C++ int is, so a value takes 8 bytes. Host order is
// spelled out as StoreLE rather than detected, so a build for a big-endian host would need StoreBE
// in this and the other host primitives.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int64_t, detail::StoreLE<std::int64_t>> fpInthost{8, {}};
inline constexpr auto bpInthost = ::Data::ByteString::Builder::Internal::boundedPrim<std::int64_t>(8, detail::Bounded<std::int64_t, detail::StoreLE<std::int64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInthost(std::int64_t x) { return Compat::Write::writePrimFixed(fpInthost, x); }
[[nodiscard]] inline Internal::Write::Write writeInthost(const Kern::Lazy<std::int64_t>& x) { return Compat::Write::writePrimFixed(fpInthost, x); }
[[nodiscard]] inline Builder fromInthost(std::int64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInthost, x); }
[[nodiscard]] inline Builder fromIntshost(std::vector<std::int64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInthost, std::move(xs)); }

// Same size and store as fpInt16le, so host and little-endian output are identical: 258 is 02 01
// in both.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int16_t, detail::StoreLE<std::int16_t>> fpInt16host{2, {}};
// Has to name the same store as fpInt16host; otherwise writeInt16host and fromInt16host would put
// out different bytes for one value.
inline constexpr auto bpInt16host = ::Data::ByteString::Builder::Internal::boundedPrim<std::int16_t>(2, detail::Bounded<std::int16_t, detail::StoreLE<std::int16_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt16host(std::int16_t x) { return Compat::Write::writePrimFixed(fpInt16host, x); }
[[nodiscard]] inline Internal::Write::Write writeInt16host(const Kern::Lazy<std::int16_t>& x) { return Compat::Write::writePrimFixed(fpInt16host, x); }
[[nodiscard]] inline Builder fromInt16host(std::int16_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt16host, x); }
[[nodiscard]] inline Builder fromInt16shost(std::vector<std::int16_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt16host, std::move(xs)); }

inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int32_t, detail::StoreLE<std::int32_t>> fpInt32host{4, {}};
inline constexpr auto bpInt32host = ::Data::ByteString::Builder::Internal::boundedPrim<std::int32_t>(4, detail::Bounded<std::int32_t, detail::StoreLE<std::int32_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt32host(std::int32_t x) { return Compat::Write::writePrimFixed(fpInt32host, x); }
[[nodiscard]] inline Internal::Write::Write writeInt32host(const Kern::Lazy<std::int32_t>& x) { return Compat::Write::writePrimFixed(fpInt32host, x); }
[[nodiscard]] inline Builder fromInt32host(std::int32_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt32host, x); }
[[nodiscard]] inline Builder fromInt32shost(std::vector<std::int32_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt32host, std::move(xs)); }

// Has the same type and value as fpInthost, so writeInt64host and writeInthost give the same 8
// bytes.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::int64_t, detail::StoreLE<std::int64_t>> fpInt64host{8, {}};
inline constexpr auto bpInt64host = ::Data::ByteString::Builder::Internal::boundedPrim<std::int64_t>(8, detail::Bounded<std::int64_t, detail::StoreLE<std::int64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeInt64host(std::int64_t x) { return Compat::Write::writePrimFixed(fpInt64host, x); }
[[nodiscard]] inline Internal::Write::Write writeInt64host(const Kern::Lazy<std::int64_t>& x) { return Compat::Write::writePrimFixed(fpInt64host, x); }
[[nodiscard]] inline Builder fromInt64host(std::int64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpInt64host, x); }
// Host order suits bytes read back on the same kind of machine; data that crosses machines needs
// the be or le form, whose name fixes the order.
[[nodiscard]] inline Builder fromInt64shost(std::vector<std::int64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpInt64host, std::move(xs)); }

}  // namespace Flare::ByteString::Builder::Int
