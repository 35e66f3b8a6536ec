// A fresh directory under /tmp for one test, removed with its contents.
#pragma once

#include "TempDirectory.hpp"

namespace promptkit_test {

struct TempDir : KernTest::TempDirectory {
  TempDir() : TempDirectory("promptkit") {}
};

}  // namespace promptkit_test
