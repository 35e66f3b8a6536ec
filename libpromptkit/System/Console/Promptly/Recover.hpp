// Encodings that never fail: an undecodable byte becomes U+FFFD, an
// unencodable character a question mark (dropped when the encoding cannot
// write a question mark either).
#pragma once

#include <Kern/TextCodec.hpp>

namespace System::Console::Promptly::Recover {

// E's codecs with these two recovery steps; name, steps, close and state as E's.
[[nodiscard]] Kern::TextCodec::TextEncoding transliterateFailure(const Kern::TextCodec::TextEncoding& e);

}  // namespace System::Console::Promptly::Recover
