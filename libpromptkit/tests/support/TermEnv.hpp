// Environment variables set for one test, and terminal descriptions compiled
// into a scratch terminfo directory that TERMINFO names.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempDir.hpp"

namespace promptkit_test {

// Sets (or, with nullptr, unsets) the variable and puts the old value back.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(const char* n, const char* v) : name(n) {
    if (const char* o = ::getenv(n)) old = o;
    if (v != nullptr)
      ::setenv(n, v, 1);
    else
      ::unsetenv(n);
  }
  ~ScopedEnv() {
    if (old)
      ::setenv(name.c_str(), old->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
};

// The descriptions of source (terminfo source text) compiled with tic into
// a scratch directory, which TERMINFO names while this lives.
struct ScratchTerminfo {
  TempDir dir;
  std::optional<ScopedEnv> env;
  bool ok = false;
  explicit ScratchTerminfo(const std::string& source) {
    dir.write("src.ti", source);
    const std::string cmd = "tic -x -o '" + dir.file("db") + "' '" + dir.file("src.ti") + "' 2>/dev/null";
    ok = std::system(cmd.c_str()) == 0;
    env.emplace("TERMINFO", dir.file("db").c_str());
  }
};

}  // namespace promptkit_test
