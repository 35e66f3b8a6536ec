// Requests per host from a log of lines "<ISO 8601 time> <URL>": each host's
// count and its first and last time, in host order; then the counts saved
// in the binary format and read back.
//
//   log <log file> [<counts file>]
//
// The counts file defaults to <log file>.counts beside a regular log file;
// a log read from anything else (a device, a pipe) needs it named. Every
// failure is one line on stderr naming the file, and exit status 1.
//
// The ISO 8601 text goes in as it is read (UTF-8) and the host and times
// print with <<; the counts are saved as a std::map<std::string, ...>. The
// map is handed to insertWith with std::move, so that its nodes are updated
// in place.
#include <Data/Binary.hpp>
#include <Data/Binary/Containers.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Network/URI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace HM = Data::HashMap::Strict;
using Data::Time::UTCTime;

namespace {
struct Span {
  std::int64_t count;
  UTCTime first, last;
};

// Every failure ends the program the same way: one line, exit status 1.
int fail(const std::string& what) {
  std::cerr << "log: " << what << '\n';
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: log <log file> [<counts file>]\n";
    return 2;
  }
  const std::string logPath = argv[1];
  std::error_code ec;
  const auto type = std::filesystem::status(logPath, ec).type();
  if (ec) return fail(logPath + ": " + ec.message());
  if (type == std::filesystem::file_type::directory) return fail(logPath + ": is a directory");
  if (argc < 3 && type != std::filesystem::file_type::regular)
    return fail(logPath +
                ": not a regular file, so no counts file goes beside it (name one: log <log file> <counts file>)");
  const std::string countsPath = argc > 2 ? argv[2] : logPath + ".counts";
  std::ifstream in(logPath);
  if (!in) return fail(logPath + ": " + std::strerror(errno));

  HM::HashMap<Kern::String, Span> hosts;
  std::int64_t lines = 0, unread = 0;
  for (std::string line; std::getline(in, line);) {
    ++lines;
    const std::string_view text = line;
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
      ++unread;
      continue;
    }
    auto time = Data::Time::Format::iso8601ParseM<UTCTime>(text.substr(0, space));
    auto uri = Network::URI::parseURI(text.substr(space + 1));
    if (!time.isRight() || !uri || !uri->uriAuthority) {
      ++unread;
      continue;
    }
    const UTCTime& t = time.fromRight();
    hosts = HM::insertWith(
        [](const Span& added, const Span& old) {
          return Span{old.count + 1, std::min(old.first, added.first), std::max(old.last, added.last)};
        },
        uri->uriAuthority->uriRegName, Span{1, t, t}, std::move(hosts));
  }

  std::vector<std::pair<Kern::String, Span>> byHost = HM::toList(hosts);
  std::sort(byHost.begin(), byHost.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::cout << lines << " lines, " << unread << " unreadable, " << hosts.size() << " hosts\n";
  std::map<std::string, std::int64_t> counts;
  for (const auto& [host, s] : byHost) {
    const std::string name = Kern::toUtf8(host);
    std::cout << host << ' ' << s.count << ' ' << Data::Time::Format::iso8601Show(s.first) << ' '
              << Data::Time::Format::iso8601Show(s.last) << '\n';
    counts.emplace(name, s.count);
  }

  std::map<std::string, std::int64_t> back;
  try {
    Data::Binary::encodeFile(countsPath, counts);
    auto read = Data::Binary::decodeFileOrFail<std::map<std::string, std::int64_t>>(countsPath);
    if (read.isLeft()) return fail(countsPath + ": the counts do not read back: " + read.fromLeft().second);
    back = std::move(read.fromRight());
  } catch (const Kern::IOError& e) {
    return fail(e.what());  // names the file and the reason
  }
  std::cout << "saved " << counts.size() << " counts, read back " << back.size() << ": "
            << (back == counts ? "the same" : "different") << "\n";
  return back == counts ? 0 : 1;
}
