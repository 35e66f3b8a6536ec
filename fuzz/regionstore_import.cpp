// Imports of arbitrary blocks and roots for a few stored types: each either
// refuses or gives a value that loads in full without a fault.
//
// Input: a type number, a flag byte, the root's block and position, then
// blocks as a 32-bit length and the bytes. Unless flag bit 0 is set, each
// block's recorded address and the first block's fingerprint are put right
// first, so that the search reaches the checks behind the headers.
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "RegionFuzz.hpp"

namespace {

namespace C = Kern::Compact;
namespace R = Kern::Region;

template <class T>
void importAs(const regionfuzz::Input& in, bool patch) {
  C::SerializedCompact<T> s;
  std::vector<Data::ByteString::ByteString> blocks;
  for (std::size_t i = 0; i < in.blocks.size(); ++i) {
    std::vector<std::uint8_t> b = in.blocks[i];
    const std::uint64_t address = regionfuzz::addressOf(i);
    if (patch && b.size() >= R::kHeaderBytes) {
      auto* h = reinterpret_cast<R::BlockHeader*>(b.data());
      h->address = address;
      if (i == 0) {
        const auto f = R::fingerprint<T>();
        h->rootHigh = f.high;
        h->rootLow = f.low;
      }
    }
    s.serializedCompactBlockList.emplace_back(reinterpret_cast<const std::uint8_t*>(address), b.size());
    blocks.emplace_back(std::span<const std::uint8_t>(b));
  }
  s.serializedCompactRoot = reinterpret_cast<const std::uint8_t*>(regionfuzz::addressOf(in.rootBlock) + in.rootPos);
  auto c = C::importCompactByteStrings(s, blocks);
  if (c) regionfuzz::use(*c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = regionfuzz::parse(data, size);
  if (!in) return 0;
  const bool patch = (in->flags & 1) == 0;
  switch (in->type % 5) {
    case 0:
      importAs<regionfuzz::Words>(*in, patch);
      break;
    case 1:
      importAs<regionfuzz::Tagged>(*in, patch);
      break;
    case 2:
      importAs<regionfuzz::Record>(*in, patch);
      break;
    case 3:
      importAs<Kern::Lazy<regionfuzz::Cell>>(*in, patch);
      break;
    default:
      importAs<regionfuzz::Links>(*in, patch);
      break;
  }
  return 0;
}
