// Byte strings into builders: copied into the current buffer, or inserted
// as chunks of their own (no copy). The default operations copy up to 8160
// bytes and insert longer strings.
#pragma once

#include <Flare/ByteString/Builder/Internal/Write.hpp>

namespace Flare::ByteString::Builder::ByteString {

using Builder = ::Data::ByteString::Builder::Internal::Builder;
using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;
inline constexpr std::size_t defaultCopyLimit = 8160;

[[nodiscard]] Internal::Write::Write writeByteString(const Strict& s);
[[nodiscard]] Builder fromByteString(const Strict& s);
[[nodiscard]] Builder fromByteStringWith(std::size_t maxCopy, const Strict& s);
[[nodiscard]] Builder copyByteString(const Strict& s);
[[nodiscard]] Builder insertByteString(const Strict& s);
[[nodiscard]] Builder fromLazyByteString(const LazyBytes& s);
[[nodiscard]] Builder fromLazyByteStringWith(std::size_t maxCopy, const LazyBytes& s);
[[nodiscard]] Builder copyLazyByteString(const LazyBytes& s);
[[nodiscard]] Builder insertLazyByteString(const LazyBytes& s);

}  // namespace Flare::ByteString::Builder::ByteString
