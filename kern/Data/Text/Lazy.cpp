#include <Data/Text/Lazy.hpp>

#include <ostream>

namespace Data::Text::Lazy {

Text::Text(const std::vector<Strict>& chunks) {
  std::vector<::Data::ByteString::ByteString> bytes;
  bytes.reserve(chunks.size());
  for (const Strict& c : chunks) bytes.push_back(c.byteString());
  b_ = ::Data::ByteString::Lazy::ByteString(std::move(bytes));
}

std::vector<Strict> Text::chunks() const {
  std::vector<Strict> out;
  out.reserve(b_.chunks().size());
  for (const auto& c : b_.chunks()) out.push_back(Strict::trusted(c));
  return out;
}

Kern::String unpack(const Text& t) { return ::Data::Text::unpack(t.toStrict()); }

std::ostream& operator<<(std::ostream& os, const Text& t) {
  for (const auto& c : t.byteString().chunks()) os.write(reinterpret_cast<const char*>(c.data()), std::streamsize(c.size()));
  return os;
}

}  // namespace Data::Text::Lazy
