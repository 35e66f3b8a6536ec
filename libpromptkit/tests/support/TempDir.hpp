// A fresh directory under /tmp for one test, removed with its contents.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace promptkit_test {

struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/promptkitXXXXXX";
    path = ::mkdtemp(t);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  [[nodiscard]] std::string file(const std::string& n) const { return path + "/" + n; }
  void write(const std::string& n, const std::string& bytes) const {
    std::ofstream(file(n), std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string read(const std::string& n) const {
    std::ifstream in(file(n), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace promptkit_test
