// Handles of a terminal session and their one encoding: the environment's
// locale encoding, tolerant of bad input (U+FFFD a byte) and of characters
// it cannot write ("?").
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <Kern/Conc.hpp>
#include <Kern/TextCodec.hpp>
#include <System/IO.hpp>

namespace System::Console::Promptly::Backend::Posix::Encoder {

// CodingMode: put into promptlyEncoding when the editor opened it.
// OtherMode: someone else's; switched for each use and put back after.
enum class ExternalMode : std::uint8_t { CodingMode, OtherMode };

struct ExternalHandle {
  ExternalMode externalMode = ExternalMode::OtherMode;
  System::IO::Handle eH;
};

// Made once, on first use, from the locale encoding of that moment.
[[nodiscard]] const Kern::TextCodec::TextEncoding& promptlyEncoding();
[[nodiscard]] ExternalHandle externalHandle(System::IO::Handle h);
[[nodiscard]] ExternalHandle openInCodingMode(const std::string& path, System::IO::IOMode mode);

// Runs action with h in promptlyEncoding; an OtherMode handle gets its own
// encoding (or binary mode) back on every way out, as kern's bracket
// releases (masked; a failing put-back raises).
template <class F>
auto withCodingMode(const ExternalHandle& h, F&& action) {
  if (h.externalMode == ExternalMode::CodingMode) return std::forward<F>(action)();
  return Kern::Conc::bracket(
      [&] {
        auto saved = System::IO::hGetEncoding(h.eH);
        System::IO::hSetEncoding(h.eH, promptlyEncoding());
        return saved;
      },
      [&](const std::optional<Kern::TextCodec::TextEncoding>& saved) {
        if (saved)
          System::IO::hSetEncoding(h.eH, *saved);
        else
          System::IO::hSetBinaryMode(h.eH, true);
      },
      [&](const auto&) -> decltype(auto) { return std::forward<F>(action)(); });
}

}  // namespace System::Console::Promptly::Backend::Posix::Encoder
