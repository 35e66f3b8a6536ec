// Runs the request log program on the family (examples/log/log.cpp), on the
// standard library alone and on the peers over one generated log, in
// alternate rounds, checks that the three print the same text, and prints
// each one's time and peak memory with the family's ratios to the others.
//
// Of the benchmark flags it honours --benchmark_filter (the case is named
// "log_program") and --benchmark_min_time (below 0.5 s: one round only).
// FAMILY_LOG_LINES sets the log's length (default 200000).
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runs.hpp"

namespace {

using bench_runs::median;
using bench_runs::selected;

struct Program {
  std::string name, path;
  std::vector<double> seconds, megabytes;
  std::string output;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs argv with stdout to `out`; its wall time and peak resident size, or false.
bool runOnce(const std::vector<std::string>& argv, const std::string& out, double& seconds, double& megabytes) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return false;
  const auto t1 = std::chrono::steady_clock::now();
  seconds = std::chrono::duration<double>(t1 - t0).count();
  megabytes = double(ru.ru_maxrss) / 1024;  // kilobytes on Linux
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string note = std::string(FAMILY_BENCH_RESULTS) + "/log.txt";
  std::remove(note.c_str());
  const auto [rounds, filter] = bench_runs::flags(argc, argv);
  if (!selected(filter, "family:log_program") && !selected(filter, "std:log_program") &&
      !selected(filter, "peers:log_program"))
    return 0;

  const char* env = std::getenv("FAMILY_LOG_LINES");
  const std::string lines = env && *env ? env : "200000";
  const std::string dir = FAMILY_LOG_DIR, log = dir + "/requests.log";
  double s, mb;
  if (!runOnce({FAMILY_LOG_GEN, lines}, log, s, mb)) {
    std::fprintf(stderr, "log_ratio: the generator failed\n");
    return 1;
  }

  std::vector<Program> programs{{"family", FAMILY_LOG_FAMILY, {}, {}, {}},
                                {"std", FAMILY_LOG_STD, {}, {}, {}},
                                {"peers", FAMILY_LOG_PEERS, {}, {}, {}}};
  // Alternate, so that a slow spell of the machine falls on every program.
  for (int r = 0; r < rounds; ++r)
    for (Program& p : programs) {
      const std::string out = dir + "/" + p.name + ".out";
      if (!runOnce({p.path, log, dir + "/" + p.name + ".counts"}, out, s, mb)) {
        std::fprintf(stderr, "log_ratio: %s failed\n", p.path.c_str());
        return 1;
      }
      p.seconds.push_back(s);
      p.megabytes.push_back(mb);
      p.output = slurp(out);
    }
  for (const Program& p : programs)
    if (p.output != programs[0].output) {
      std::fprintf(stderr, "log_ratio: %s prints other text than the family program (see %s)\n", p.name.c_str(),
                   dir.c_str());
      return 1;
    }

  const double ft = median(programs[0].seconds), fm = median(programs[0].megabytes);
  std::ostringstream out;
  out << "the request log program over " << lines << " lines (median of " << rounds << " alternate round"
      << (rounds == 1 ? "" : "s") << "; the same output)\n"
      << std::fixed;
  for (const Program& p : programs) {
    const double t = median(p.seconds), m = median(p.megabytes);
    out << "  " << std::left << std::setw(8) << p.name << std::right << std::setprecision(3) << std::setw(7) << t
        << " s " << std::setprecision(1) << std::setw(7) << m << " MB";
    if (&p != &programs[0])
      out << "   family / " << p.name << ": time " << std::setprecision(2) << ft / t << ", memory " << fm / m;
    out << "\n";
  }
  out << "  goals: time within 1.3 of std and 1.0 of peers, memory within 1.5 of std\n";
  std::fputs(out.str().c_str(), stdout);
  std::ofstream(note) << out.str();
  return 0;
}
