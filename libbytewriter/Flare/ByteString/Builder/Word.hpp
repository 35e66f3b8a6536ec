// Word writes of every width in big-endian, little-endian and host
// order (host is little-endian on the builds of this library): a Write of
// one value, a builder of one value, a builder of a list.
#pragma once

#include <cstdint>
#include <vector>

#include <Flare/ByteString/Builder/Compat/Write.hpp>
#include <Flare/ByteString/Builder/detail/Store.hpp>

namespace Flare::ByteString::Builder::Word {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

// The size sits by hand beside the store, here and again in the bounded form, and must equal
// sizeof the element, since the store copies that many bytes. A larger number would leave bytes
// unset and a smaller one would let the store run past its room. A single byte has no order, so
// the little-endian store does for this width.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint8_t, detail::StoreLE<std::uint8_t>> fpWord8{1, {}};
// Wraps the same store so that it returns the position after the bytes, which is how a bounded
// prim reports its output. The 1 is the room to ask for before an element is stored; for the
// integers here the bound is also the exact length.
inline constexpr auto bpWord8 = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint8_t>(1, detail::Bounded<std::uint8_t, detail::StoreLE<std::uint8_t>>{});
// The result only describes the store: a bound and a poke. Joining it to others with + sums the
// bounds, so writeWord8 plus writeWord32be has bound 5 and needs one check for room instead of
// two.
[[nodiscard]] inline Internal::Write::Write writeWord8(std::uint8_t x) { return Compat::Write::writePrimFixed(fpWord8, x); }
// Takes the value unevaluated. The bound comes from the fixed size in the prim, so asking for it
// does not force x; the poke does that when it runs. getBoundPrime and writeLiftIO call a write in
// this form and raise an error if the bound needs the value.
[[nodiscard]] inline Internal::Write::Write writeWord8(const Kern::Lazy<std::uint8_t>& x) { return Compat::Write::writePrimFixed(fpWord8, x); }
// Builds straight from the bounded prim, without making a Write first. No byte is stored until a
// runner gives the builder a range.
[[nodiscard]] inline Builder fromWord8(std::uint8_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord8, x); }
// Takes the list by value and moves it on, so a caller that hands over its vector with std::move
// avoids a copy.
[[nodiscard]] inline Builder fromWord8s(std::vector<std::uint8_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord8, std::move(xs)); }

// High byte first: 65534 is 0xFFFE and comes out as FF FE. The 2 here and in the bounded form must
// change together with the element type.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint16_t, detail::StoreBE<std::uint16_t>> fpWord16be{2, {}};
inline constexpr auto bpWord16be = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint16_t>(2, detail::Bounded<std::uint16_t, detail::StoreBE<std::uint16_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord16be(std::uint16_t x) { return Compat::Write::writePrimFixed(fpWord16be, x); }
[[nodiscard]] inline Internal::Write::Write writeWord16be(const Kern::Lazy<std::uint16_t>& x) { return Compat::Write::writePrimFixed(fpWord16be, x); }
[[nodiscard]] inline Builder fromWord16be(std::uint16_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord16be, x); }
// The s for a list comes before the order suffix, as in fromWord16sbe next to fromWord16be; the
// other ordered lists are named the same way.
[[nodiscard]] inline Builder fromWord16sbe(std::vector<std::uint16_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord16be, std::move(xs)); }

// 0x41424344 is stored as 41 42 43 44, the order in which the hex digits are read.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint32_t, detail::StoreBE<std::uint32_t>> fpWord32be{4, {}};
inline constexpr auto bpWord32be = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint32_t>(4, detail::Bounded<std::uint32_t, detail::StoreBE<std::uint32_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord32be(std::uint32_t x) { return Compat::Write::writePrimFixed(fpWord32be, x); }
[[nodiscard]] inline Internal::Write::Write writeWord32be(const Kern::Lazy<std::uint32_t>& x) { return Compat::Write::writePrimFixed(fpWord32be, x); }
// A value is stored whole or not at all: with 3 bytes free nothing is written and the step asks
// for a range of 4.
[[nodiscard]] inline Builder fromWord32be(std::uint32_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord32be, x); }
// Room is tested for one element at a time, not for the whole list. With 5 bytes free, {1, 2}
// stores the first word, leaves the fifth byte unused and asks for 4 more before going on with the
// second.
[[nodiscard]] inline Builder fromWord32sbe(std::vector<std::uint32_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord32be, std::move(xs)); }

// 0x0102030405060708 is stored as 01 02 03 04 05 06 07 08.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint64_t, detail::StoreBE<std::uint64_t>> fpWord64be{8, {}};
inline constexpr auto bpWord64be = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint64_t>(8, detail::Bounded<std::uint64_t, detail::StoreBE<std::uint64_t>>{});
// Writes joined with + count as one indivisible piece: four of these have bound 32 and need 32
// bytes in a single range, while fromWord64sbe over the same values needs only 8 at a time.
[[nodiscard]] inline Internal::Write::Write writeWord64be(std::uint64_t x) { return Compat::Write::writePrimFixed(fpWord64be, x); }
[[nodiscard]] inline Internal::Write::Write writeWord64be(const Kern::Lazy<std::uint64_t>& x) { return Compat::Write::writePrimFixed(fpWord64be, x); }
[[nodiscard]] inline Builder fromWord64be(std::uint64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord64be, x); }
[[nodiscard]] inline Builder fromWord64sbe(std::vector<std::uint64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord64be, std::move(xs)); }

// Low byte first: 0x0102 comes out as 02 01. Apart from the store, this group is built like the
// big-endian one of the same width.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint16_t, detail::StoreLE<std::uint16_t>> fpWord16le{2, {}};
inline constexpr auto bpWord16le = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint16_t>(2, detail::Bounded<std::uint16_t, detail::StoreLE<std::uint16_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord16le(std::uint16_t x) { return Compat::Write::writePrimFixed(fpWord16le, x); }
[[nodiscard]] inline Internal::Write::Write writeWord16le(const Kern::Lazy<std::uint16_t>& x) { return Compat::Write::writePrimFixed(fpWord16le, x); }
[[nodiscard]] inline Builder fromWord16le(std::uint16_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord16le, x); }
[[nodiscard]] inline Builder fromWord16sle(std::vector<std::uint16_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord16le, std::move(xs)); }

// The value 1 comes out as 01 00 00 00.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint32_t, detail::StoreLE<std::uint32_t>> fpWord32le{4, {}};
inline constexpr auto bpWord32le = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint32_t>(4, detail::Bounded<std::uint32_t, detail::StoreLE<std::uint32_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord32le(std::uint32_t x) { return Compat::Write::writePrimFixed(fpWord32le, x); }
[[nodiscard]] inline Internal::Write::Write writeWord32le(const Kern::Lazy<std::uint32_t>& x) { return Compat::Write::writePrimFixed(fpWord32le, x); }
[[nodiscard]] inline Builder fromWord32le(std::uint32_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord32le, x); }
// The order applies inside each element, not to the list: {1, 2} gives 01 00 00 00 02 00 00 00.
[[nodiscard]] inline Builder fromWord32sle(std::vector<std::uint32_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord32le, std::move(xs)); }

// 0x0102030405060708 comes out as 08 07 06 05 04 03 02 01, the reverse of fpWord64be.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint64_t, detail::StoreLE<std::uint64_t>> fpWord64le{8, {}};
inline constexpr auto bpWord64le = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint64_t>(8, detail::Bounded<std::uint64_t, detail::StoreLE<std::uint64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord64le(std::uint64_t x) { return Compat::Write::writePrimFixed(fpWord64le, x); }
[[nodiscard]] inline Internal::Write::Write writeWord64le(const Kern::Lazy<std::uint64_t>& x) { return Compat::Write::writePrimFixed(fpWord64le, x); }
[[nodiscard]] inline Builder fromWord64le(std::uint64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord64le, x); }
[[nodiscard]] inline Builder fromWord64sle(std::vector<std::uint64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord64le, std::move(xs)); }

// The element is a fixed 64-bit integer, not a type that follows the platform's word, so 8 bytes
// come out wherever this compiles. Host order is spelled as the little-endian store, which is
// right only because detail/Store.hpp refuses to compile on other hosts; a big-endian port would
// have to change this and the other host prims.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint64_t, detail::StoreLE<std::uint64_t>> fpWordhost{8, {}};
inline constexpr auto bpWordhost = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint64_t>(8, detail::Bounded<std::uint64_t, detail::StoreLE<std::uint64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWordhost(std::uint64_t x) { return Compat::Write::writePrimFixed(fpWordhost, x); }
[[nodiscard]] inline Internal::Write::Write writeWordhost(const Kern::Lazy<std::uint64_t>& x) { return Compat::Write::writePrimFixed(fpWordhost, x); }
[[nodiscard]] inline Builder fromWordhost(std::uint64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWordhost, x); }
[[nodiscard]] inline Builder fromWordshost(std::vector<std::uint64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWordhost, std::move(xs)); }

// Same size and store as fpWord16le, kept under its own name so that callers who want host order
// do not depend on which order that is.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint16_t, detail::StoreLE<std::uint16_t>> fpWord16host{2, {}};
inline constexpr auto bpWord16host = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint16_t>(2, detail::Bounded<std::uint16_t, detail::StoreLE<std::uint16_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord16host(std::uint16_t x) { return Compat::Write::writePrimFixed(fpWord16host, x); }
[[nodiscard]] inline Internal::Write::Write writeWord16host(const Kern::Lazy<std::uint16_t>& x) { return Compat::Write::writePrimFixed(fpWord16host, x); }
[[nodiscard]] inline Builder fromWord16host(std::uint16_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord16host, x); }
[[nodiscard]] inline Builder fromWord16shost(std::vector<std::uint16_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord16host, std::move(xs)); }

// Gives the bytes of fpWord32le for as long as the host is little-endian; data meant for another
// machine should use a form that names its order.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint32_t, detail::StoreLE<std::uint32_t>> fpWord32host{4, {}};
inline constexpr auto bpWord32host = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint32_t>(4, detail::Bounded<std::uint32_t, detail::StoreLE<std::uint32_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord32host(std::uint32_t x) { return Compat::Write::writePrimFixed(fpWord32host, x); }
[[nodiscard]] inline Internal::Write::Write writeWord32host(const Kern::Lazy<std::uint32_t>& x) { return Compat::Write::writePrimFixed(fpWord32host, x); }
[[nodiscard]] inline Builder fromWord32host(std::uint32_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord32host, x); }
[[nodiscard]] inline Builder fromWord32shost(std::vector<std::uint32_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord32host, std::move(xs)); }

// Same width and store as fpWordhost, so the two groups give identical bytes: the value 1 is 01
// followed by seven zero bytes in both.
inline constexpr ::Data::ByteString::Builder::Internal::FP<std::uint64_t, detail::StoreLE<std::uint64_t>> fpWord64host{8, {}};
inline constexpr auto bpWord64host = ::Data::ByteString::Builder::Internal::boundedPrim<std::uint64_t>(8, detail::Bounded<std::uint64_t, detail::StoreLE<std::uint64_t>>{});
[[nodiscard]] inline Internal::Write::Write writeWord64host(std::uint64_t x) { return Compat::Write::writePrimFixed(fpWord64host, x); }
[[nodiscard]] inline Internal::Write::Write writeWord64host(const Kern::Lazy<std::uint64_t>& x) { return Compat::Write::writePrimFixed(fpWord64host, x); }
[[nodiscard]] inline Builder fromWord64host(std::uint64_t x) { return ::Data::ByteString::Builder::Internal::primBounded(bpWord64host, x); }
// An empty list gives no bytes and, like the other lists, no length is stored in front of the
// elements; a reader has to learn the count another way.
[[nodiscard]] inline Builder fromWord64shost(std::vector<std::uint64_t> xs) { return ::Data::ByteString::Builder::Internal::primMapListBounded(bpWord64host, std::move(xs)); }

}  // namespace Flare::ByteString::Builder::Word
