// The byte-string and text builder renderings.
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>

#include <algorithm>
#include <cstring>

namespace Data::ByteString::Builder::Scientific {

using ::Data::Scientific::detail::Piece;

namespace {

class Writer {
 public:
  explicit Writer(BufferDriver& d) : d_(d), buf_(d.next({}, 0)) {}
  // Room for n bytes in the current buffer, asking for a new one if needed.
  void room(std::size_t n) {
    if (buf_.size() - at_ < n) {
      buf_ = d_.next(std::span<const std::uint8_t>(buf_.data(), at_), n);
      at_ = 0;
    }
  }
  void put(std::uint8_t b) {
    room(1);
    buf_[at_++] = b;
  }
  // Copies across as many buffers as it takes.
  void copy(const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
      room(1);
      const std::size_t k = std::min(n, buf_.size() - at_);
      std::memcpy(buf_.data() + at_, p, k);
      at_ += k;
      p += k;
      n -= k;
    }
  }
  void fill(std::uint8_t b, std::uint64_t n) {
    while (n > 0) {
      room(1);
      const std::size_t k = std::size_t(std::min<std::uint64_t>(n, buf_.size() - at_));
      std::memset(buf_.data() + at_, b, k);
      at_ += k;
      n -= k;
    }
  }
  void finish() { d_.done(std::span<const std::uint8_t>(buf_.data(), at_)); }

 private:
  BufferDriver& d_;
  std::span<std::uint8_t> buf_;
  std::size_t at_ = 0;
};

constexpr const char* kEmptyDigits = "Data.ByteString.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []";

// Gathers full buffers of one size into strict chunks.
class ChunkDriver final : public BufferDriver {
 public:
  explicit ChunkDriver(std::size_t size) : size_(size) {}
  std::span<std::uint8_t> next(std::span<const std::uint8_t> filled, std::size_t atLeast) override {
    keep(filled);
    buf_.assign(std::max(size_, atLeast), 0);
    return buf_;
  }
  void done(std::span<const std::uint8_t> filled) override { keep(filled); }
  std::vector<::Data::ByteString::ByteString> chunks;

 private:
  void keep(std::span<const std::uint8_t> filled) {
    if (!filled.empty()) chunks.emplace_back(filled);
  }
  std::size_t size_;
  std::vector<std::uint8_t> buf_;
};

}  // namespace

void Builder::run(BufferDriver& driver) const {
  Writer w(driver);
  for (const Piece& p : *pieces_) {
    switch (p.kind) {
      case Piece::Kind::Text:
        w.copy(reinterpret_cast<const std::uint8_t*>(p.text.data()), p.text.size());
        break;
      case Piece::Kind::Char:
        w.put(std::uint8_t(p.text[0]));
        break;
      case Piece::Kind::Zeros:
        w.fill('0', std::uint64_t(p.count));
        break;
      case Piece::Kind::Exponent:
        w.room(20);
        w.copy(reinterpret_cast<const std::uint8_t*>(p.text.data()), p.text.size());
        break;
    }
  }
  w.finish();
}

Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                const ::Data::Scientific::Scientific& s) {
  return Builder(::Data::Scientific::detail::render(style, decs, s, kEmptyDigits));
}

Builder scientificBuilder(const ::Data::Scientific::Scientific& s) {
  return formatScientificBuilder(FormatStyle::Generic, std::nullopt, s);
}

::Data::ByteString::Lazy::ByteString toLazyByteString(const Builder& b, std::size_t chunkSize) {
  ChunkDriver d(chunkSize == 0 ? 1 : chunkSize);
  b.run(d);
  return ::Data::ByteString::Lazy::fromChunks(std::move(d.chunks));
}

}  // namespace Data::ByteString::Builder::Scientific

namespace Data::Text::Lazy::Builder::Scientific {

namespace {
constexpr const char* kEmptyDigits = "Data.Text.Lazy.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []";
}

void Builder::runTo(std::string& utf8) const { utf8 += ::Data::Scientific::detail::concat(pieces_); }

void Builder::runTo(Kern::String& out) const {
  const std::string t = ::Data::Scientific::detail::concat(pieces_);
  out.append(t.begin(), t.end());
}

Builder formatScientificBuilder(FormatStyle style, std::optional<std::int64_t> decs,
                                const ::Data::Scientific::Scientific& s) {
  return Builder(::Data::Scientific::detail::render(style, decs, s, kEmptyDigits));
}

Builder scientificBuilder(const ::Data::Scientific::Scientific& s) {
  return formatScientificBuilder(FormatStyle::Generic, std::nullopt, s);
}

Kern::String toLazyText(const Builder& b) {
  Kern::String out;
  b.runTo(out);
  return out;
}

}  // namespace Data::Text::Lazy::Builder::Scientific
