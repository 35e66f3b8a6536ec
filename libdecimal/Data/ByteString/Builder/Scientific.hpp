// Rendering a Scientific straight into byte buffers: the bytes of
// formatScientific for the same arguments, one ASCII byte per character.
//
// The builder is the least the rendering needs: its pieces (computed once,
// shared by every run) are written into buffers handed out by a driver. A
// single character needs room for 1 byte and an exponent room for 20 before
// it is written, so neither is split; runs of digits and zeros are copied
// into as many buffers as they take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Render.hpp>

namespace Data::ByteString::Builder::Scientific {

using ::Data::Scientific::FormatStyle;

// Hands out buffers: next(filled, atLeast) takes the bytes written into the
// current buffer and gives a new one of at least atLeast bytes; done(filled)
// takes the last bytes.
class BufferDriver {
 public:
  virtual ~BufferDriver() = default;
  virtual std::span<std::uint8_t> next(std::span<const std::uint8_t> filled, std::size_t atLeast) = 0;
  virtual void done(std::span<const std::uint8_t> filled) = 0;
};

class Builder {
 public:
  explicit Builder(std::vector<::Data::Scientific::detail::Piece> pieces)
      : pieces_(std::make_shared<const std::vector<::Data::Scientific::detail::Piece>>(std::move(pieces))) {}
  // Writes the bytes through the driver, starting with an empty buffer.
  void run(BufferDriver& driver) const;

 private:
  std::shared_ptr<const std::vector<::Data::Scientific::detail::Piece>> pieces_;
};

[[nodiscard]] Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                              const ::Data::Scientific::Scientific& s);
// The Generic form without a number of decimals: the bytes of show.
[[nodiscard]] Builder scientificBuilder(const ::Data::Scientific::Scientific& s);
// The bytes in chunks of chunkSize (the default a little under 4 KiB).
[[nodiscard]] ::Data::ByteString::Lazy::ByteString toLazyByteString(const Builder& b, std::size_t chunkSize = 4080);

}  // namespace Data::ByteString::Builder::Scientific
