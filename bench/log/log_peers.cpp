// The request log program of examples/log/log.cpp over the usual peers:
// Hinnant's date for the time, Boost.URL for the host, Abseil's flat hash
// map for the counts and cereal's binary archive to save them. It prints the
// same text.
#include <absl/container/flat_hash_map.h>
#include <absl/strings/string_view.h>
#include <boost/url/parse.hpp>
#include <cereal/archives/binary.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>
#include <date/date.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
using Seconds = date::sys_seconds;

struct Span {
  std::int64_t count;
  Seconds first, last;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: log_peers <log file> [<counts file>]\n";
    return 2;
  }
  const std::string countsPath = argc > 2 ? argv[2] : std::string(argv[1]) + ".counts";
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "log_peers: cannot open " << argv[1] << "\n";
    return 1;
  }

  absl::flat_hash_map<std::string, Span> hosts;
  std::int64_t lines = 0, unread = 0;
  std::istringstream timeText;
  for (std::string line; std::getline(in, line);) {
    ++lines;
    const std::string_view text = line;
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
      ++unread;
      continue;
    }
    timeText.clear();
    timeText.str(std::string(text.substr(0, space)));
    Seconds t;
    timeText >> date::parse("%FT%TZ", t);
    auto url = boost::urls::parse_uri(text.substr(space + 1));
    if (timeText.fail() || !url || !url->has_authority()) {
      ++unread;
      continue;
    }
    const std::string_view host = url->encoded_host();
    // Debian's Abseil has its own string_view, which the lookup takes without building a key.
    auto [it, fresh] = hosts.try_emplace(absl::string_view(host.data(), host.size()), Span{1, t, t});
    if (!fresh) {
      Span& s = it->second;
      ++s.count;
      s.first = std::min(s.first, t);
      s.last = std::max(s.last, t);
    }
  }

  std::vector<std::pair<std::string, Span>> byHost(hosts.begin(), hosts.end());
  std::sort(byHost.begin(), byHost.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::cout << lines << " lines, " << unread << " unreadable, " << byHost.size() << " hosts\n";
  std::map<std::string, std::int64_t> counts;
  for (const auto& [host, s] : byHost) {
    std::cout << host << ' ' << s.count << ' ' << date::format("%FT%TZ", s.first) << ' '
              << date::format("%FT%TZ", s.last) << '\n';
    counts.emplace(host, s.count);
  }

  {
    std::ofstream out(countsPath, std::ios::binary);
    cereal::BinaryOutputArchive archive(out);
    archive(counts);
  }
  std::map<std::string, std::int64_t> back;
  {
    std::ifstream saved(countsPath, std::ios::binary);
    cereal::BinaryInputArchive archive(saved);
    archive(back);
  }
  std::cout << "saved " << counts.size() << " counts, read back " << back.size() << ": "
            << (back == counts ? "the same" : "different") << "\n";
  return back == counts ? 0 : 1;
}
