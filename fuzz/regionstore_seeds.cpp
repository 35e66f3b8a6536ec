// Writes seeds of the region import target into a directory: exports of
// values of the kinds the target imports, and copies of them with links
// moved to close cycles (hostile_* where loading would never end, and so
// import must refuse; the others load one layer per demand). Run it
// as `regionstore_seeds fuzz/corpus/regionstore_import`.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "RegionFuzz.hpp"

namespace {

namespace C = Kern::Compact;
namespace R = Kern::Region;
using regionfuzz::Input;

std::string directory;

// Written with flag bit 0 clear, so that the target puts right the headers
// of the inputs the fuzzer makes from the seed.
void seed(const std::string& name, Input in) {
  in.flags = 0;
  const std::vector<std::uint8_t> bytes = regionfuzz::write(in);
  std::ofstream(directory + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class S>
S& at(Input& in, R::Offset off) {
  return *reinterpret_cast<S*>(in.blocks.at(R::blockOf(off)).data() + R::posOf(off));
}

regionfuzz::Kinds kinds(bool full) {
  regionfuzz::Kinds k;
  if (full) {
    k.texts = {U"\u00e9t\u00e9 \U0001F600", u"\u00e9t\u00e9", Data::ByteString::ByteString("\x00\xff bytes")};
    k.plain = {
        {true, false, true}, {{true, false}, {false, true}}, {regionfuzz::Colour::Blue, {1, -2, 3}}, {{4, -5}, {6, 7}}};
    k.shapes = {{}, {2.5}, {std::pair<std::u16string, std::int32_t>(u"label", 9)}};
    k.later.first = {Kern::Lazy<std::string>(std::string("deferred")), Kern::Lazy<std::string>(std::string())};
    const auto leaf = Kern::makeRef<regionfuzz::Link>(1, regionfuzz::Links{});
    k.later.second =
        Kern::Lazy<Kern::Ref<regionfuzz::Link>>(Kern::makeRef<regionfuzz::Link>(2, regionfuzz::Links{leaf, leaf}));
  } else {
    k.later.second = std::nullopt;
  }
  return k;
}

// The knit's export with node `from`'s last eager or lazy link moved to node `to`.
Input knitLinkMoved(const Input& clean, std::int64_t from, bool eager, std::int64_t to) {
  Input in = clean;
  RegionTest::moveKnitLink([&](R::Offset off) { return &at<std::uint8_t>(in, off); },
                           R::makeOffset(in.rootBlock, in.rootPos), from, eager, to);
  return in;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: regionstore_seeds DIRECTORY\n");
    return 2;
  }
  directory = argv[1];
  seed("kinds", regionfuzz::inputOf(C::compactSized(512, true, kinds(true)), 5));
  seed("kinds_empty", regionfuzz::inputOf(C::compactSized(256, false, kinds(false)), 5));
  const Input k = regionfuzz::inputOf(C::compactSized(1024, true, RegionTest::knitChain()), 6);
  seed("knit", k);
  struct Moved {
    const char* name;
    std::int64_t from;
    bool eager;
    std::int64_t to;
  };
  const Moved moved[] = {
      {"hostile_knit_root_lazy_node_eagerly_to_itself", 1, true, 1},
      {"hostile_knit_eagerly_back_to_the_root_lazy_node", 2, true, 1},
      {"hostile_knit_lazy_node_at_depth_eagerly_to_itself", 3, true, 3},
      {"hostile_knit_eagerly_back_to_a_lazy_node_at_depth", 4, true, 3},
      {"hostile_knit_after_alternating_links_eagerly_to_itself", 5, true, 5},
      {"knit_lazily_to_itself", 3, false, 3},
      {"knit_lazily_back_to_the_root", 5, false, 1},
      {"knit_eagerly_back_to_the_root_over_a_lazy_link", 4, true, 1},
  };
  for (const auto& m : moved) seed(m.name, knitLinkMoved(k, m.from, m.eager, m.to));
  return 0;
}
