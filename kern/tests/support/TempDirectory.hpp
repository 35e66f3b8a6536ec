// A fresh directory under /tmp for one test, removed with its contents.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace KernTest {

// Makes a uniquely named directory when constructed and deletes the whole tree when destroyed,
// while file, write, read and names work on entries directly beneath path.
struct TempDirectory {
  std::string path;
  explicit TempDirectory(const std::string& prefix = "family") {
    std::string t = "/tmp/" + prefix + "XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs t's own writable buffer.
    path = ::mkdtemp(t.data());
  }
  // A copy's destructor would delete the directory while the other object still used it.
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory() {
    std::error_code ec;
    // The error_code overload reports failure without a filesystem_error, which would end the
    // program if it left this destructor.
    std::filesystem::remove_all(path, ec);
  }
  [[nodiscard]] std::string file(const std::string& n) const { return path + "/" + n; }
  void write(const std::string& n, const std::string& bytes) const {
    // Replaces any earlier content; the temporary stream closes at the semicolon, so a following
    // read sees the bytes.
    std::ofstream(file(n), std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string read(const std::string& n) const {
    std::ifstream in(file(n), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in it, sorted.
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order.
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace KernTest
