// The failures of the stream operations. They are built in the library, on
// the cold path, only when they happen.
#pragma once

#include <cstdint>
#include <string>

#include <Kern/Exception.hpp>

namespace Data::Stream::Monadic {

// The one message of every empty-stream failure: "empty stream".
[[nodiscard]] const std::string& emptyStream() noexcept;

// The call-site entry `error` in this module's source file, at the given
// line and columns.
[[nodiscard]] Kern::CallSite errorSite(int line, int startCol, int endCol);

namespace detail {

// "empty stream", with `error` at line:c1-c2 pushed onto the caller's chain.
[[noreturn, gnu::cold]] void emptyStreamAt(const Kern::CallStack& caller, int line, int c1, int c2);
// "negative index (i)", with `error` at 296:34-39 pushed onto the caller's chain.
[[noreturn, gnu::cold]] void negativeIndex(const Kern::CallStack& caller, std::int64_t i);

// The first-element folds that take no chain fail with a fixed one.
enum class FixedChain : unsigned char { Foldl1, Fold1M, Foldl1Prime, Fold1MPrime, Foldr1 };
[[noreturn, gnu::cold]] void emptyStreamFixed(FixedChain which);

// indexedR met more elements than its count.
[[noreturn, gnu::cold]] void indexedRBelowZero();

}  // namespace detail
}  // namespace Data::Stream::Monadic
