// Writes a request log of n lines (default 200000): an ISO 8601 time and a
// URL per line, over 64 hosts, the times mostly rising with some lines out
// of order, and a line in a thousand that is not a request. The same n
// gives the same log.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// A fixed 64-bit generator, so that the log does not depend on the library.
std::uint64_t next(std::uint64_t& s) {
  s += 0x9e3779b97f4a7c15u;
  std::uint64_t z = s;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

// The civil date of a count of days since 1970-01-01.
void civil(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
  const char* schemes[] = {"https", "http"};
  const char* paths[] = {"/", "/index.html", "/api/v1/items", "/api/v1/users", "/static/app.js", "/search"};
  std::uint64_t s = 20260301;
  std::int64_t t = 1767225600;  // 2026-01-01T00:00:00Z
  for (long i = 0; i < n; ++i) {
    // Now and then a line that is not a request.
    if (i % 1000 == 999) {
      std::puts("-- log rotated --");
      continue;
    }
    t += static_cast<std::int64_t>(next(s) % 20);
    // One line in eight is up to an hour early.
    const std::int64_t at = next(s) % 8 == 0 ? t - static_cast<std::int64_t>(next(s) % 3600) : t;
    int y;
    unsigned mo, d;
    const std::int64_t days = at / 86400, secs = at % 86400;
    civil(days, y, mo, d);
    const std::uint64_t r = next(s);
    const unsigned host = static_cast<unsigned>(r % 64);
    std::printf("%04d-%02u-%02uT%02d:%02d:%02dZ %s://%shost%u.example.org%s%s?id=%" PRIu64 "\n", y, mo, d,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                schemes[(r >> 8) % 2], host % 3 == 0 ? "www." : "", host, (r >> 12) % 5 == 0 ? ":8080" : "",
                paths[(r >> 16) % 6], (r >> 24) % 100000);
  }
  return 0;
}
