// The request log program of examples/log/log.cpp over the standard library
// alone: the time and the host cut out by hand, std::chrono for the time, an
// unordered_map for the counts, and the counts saved as length-prefixed
// records. It prints the same text.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Seconds = std::chrono::sys_seconds;

struct Span {
  std::int64_t count;
  Seconds first, last;
};

bool number(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// YYYY-MM-DDThh:mm:ssZ
std::optional<Seconds> parseTime(std::string_view s) {
  int y, mo, d, h, mi, se;
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
    return std::nullopt;
  if (!number(s.substr(0, 4), y) || !number(s.substr(5, 2), mo) || !number(s.substr(8, 2), d) ||
      !number(s.substr(11, 2), h) || !number(s.substr(14, 2), mi) || !number(s.substr(17, 2), se))
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                                        std::chrono::day(unsigned(d))};
  if (!ymd.ok() || h > 23 || mi > 59 || se > 60) return std::nullopt;
  return std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(se);
}

std::string showTime(Seconds t) {
  const auto day = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day ymd(day);
  const std::chrono::hh_mm_ss hms(t - day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                int(hms.seconds().count()));
  return buf;
}

// scheme "://" [userinfo "@"] host [":" port] ...
std::optional<std::string_view> hostOf(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view rest = url.substr(colon + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (const auto port = rest.rfind(':'); port != std::string_view::npos && rest.find(']') == std::string_view::npos)
    rest = rest.substr(0, port);
  return rest;
}

void save(const std::string& path, const std::map<std::string, std::int64_t>& counts) {
  std::ofstream out(path, std::ios::binary);
  const std::uint64_t n = counts.size();
  out.write(reinterpret_cast<const char*>(&n), sizeof n);
  for (const auto& [k, v] : counts) {
    const std::uint64_t len = k.size();
    out.write(reinterpret_cast<const char*>(&len), sizeof len);
    out.write(k.data(), std::streamsize(len));
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
  }
}

std::map<std::string, std::int64_t> load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, std::int64_t> counts;
  std::uint64_t n = 0;
  in.read(reinterpret_cast<char*>(&n), sizeof n);
  for (std::uint64_t i = 0; i < n && in; ++i) {
    std::uint64_t len = 0;
    in.read(reinterpret_cast<char*>(&len), sizeof len);
    std::string k(len, '\0');
    in.read(k.data(), std::streamsize(len));
    std::int64_t v = 0;
    in.read(reinterpret_cast<char*>(&v), sizeof v);
    counts.emplace(std::move(k), v);
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: log_std <log file> [<counts file>]\n";
    return 2;
  }
  const std::string countsPath = argc > 2 ? argv[2] : std::string(argv[1]) + ".counts";
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "log_std: cannot open " << argv[1] << "\n";
    return 1;
  }

  std::unordered_map<std::string, Span> hosts;
  std::int64_t lines = 0, unread = 0;
  for (std::string line; std::getline(in, line);) {
    ++lines;
    const std::string_view text = line;
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
      ++unread;
      continue;
    }
    const auto time = parseTime(text.substr(0, space));
    const auto host = hostOf(text.substr(space + 1));
    if (!time || !host) {
      ++unread;
      continue;
    }
    auto [it, fresh] = hosts.try_emplace(std::string(*host), Span{1, *time, *time});
    if (!fresh) {
      Span& s = it->second;
      ++s.count;
      s.first = std::min(s.first, *time);
      s.last = std::max(s.last, *time);
    }
  }

  std::vector<std::pair<std::string, Span>> byHost(hosts.begin(), hosts.end());
  std::sort(byHost.begin(), byHost.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::cout << lines << " lines, " << unread << " unreadable, " << byHost.size() << " hosts\n";
  std::map<std::string, std::int64_t> counts;
  for (const auto& [host, s] : byHost) {
    std::cout << host << ' ' << s.count << ' ' << showTime(s.first) << ' ' << showTime(s.last) << '\n';
    counts.emplace(host, s.count);
  }

  save(countsPath, counts);
  const auto back = load(countsPath);
  std::cout << "saved " << counts.size() << " counts, read back " << back.size() << ": "
            << (back == counts ? "the same" : "different") << "\n";
  return back == counts ? 0 : 1;
}
