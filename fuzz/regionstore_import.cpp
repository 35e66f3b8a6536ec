// Imports of arbitrary blocks and roots for stored types that between them
// hold every compact form: each either refuses or gives a value that loads
// in full without a fault, and what it gives comes back the same:
//   - its export imports again and exports to the same bytes;
//   - where the value has no cycle, the value loaded, copied into a new
//     region, exports bytes that import to a value that copies to the same
//     bytes again.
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
#include <string_view>
#include <vector>

#include "RegionFuzz.hpp"
#include "RoundTrip.hpp"

namespace {

namespace C = Kern::Compact;
namespace R = Kern::Region;

template <class T>
std::optional<C::Compact<T>> importAs(const regionfuzz::Input& in, bool patch) {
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
  return C::importCompactByteStrings(s, blocks);
}

// An export imports again, to a region that exports the same bytes.
template <class T>
C::Compact<T> reimported(const regionfuzz::Input& exported) {
  auto c = importAs<T>(exported, false);
  if (!c) fuzz::fail("an exported region does not import again", std::string_view());
  if (!(regionfuzz::inputOf(*c, exported.type) == exported))
    fuzz::fail("a reimported region exports other bytes", std::string_view());
  return std::move(*c);
}

template <class T>
void importAndCompare(const regionfuzz::Input& in, bool patch) {
  const auto c = importAs<T>(in, patch);
  if (!c) return;
  regionfuzz::use(*c);
  (void)reimported<T>(regionfuzz::inputOf(*c, in.type));
  if constexpr (!regionfuzz::mayBeCyclic<T>) {
    const regionfuzz::Input copied = regionfuzz::inputOf(C::compactWithSharing(T(C::getCompact(*c))), in.type);
    const C::Compact<T> back = reimported<T>(copied);
    if (!(regionfuzz::inputOf(C::compactWithSharing(T(C::getCompact(back))), in.type) == copied))
      fuzz::fail("a value loaded from a region copies to other bytes", std::string_view());
  }
}

struct Import {
  const regionfuzz::Input& in;
  bool patch;
  template <class T>
  void operator()() const {
    importAndCompare<T>(in, patch);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = regionfuzz::parse(data, size);
  if (!in) return 0;
  fuzz::withType<regionfuzz::Words, regionfuzz::Tagged, regionfuzz::Record, Kern::Lazy<regionfuzz::Cell>,
                 regionfuzz::Links, regionfuzz::Kinds, Kern::Lazy<regionfuzz::Knit>>(in->type,
                                                                                     Import{*in, (in->flags & 1) == 0});
  return 0;
}
