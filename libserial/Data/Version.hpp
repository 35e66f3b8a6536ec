// Versions: a branch of numbers and a list of tags.
#pragma once

#include <cstdint>
#include <vector>

#include <Kern/Char.hpp>

namespace Data::Version {

struct Version {
  std::vector<std::int64_t> versionBranch;
  std::vector<Kern::String> versionTags;
  friend bool operator==(const Version&, const Version&) = default;
};

}  // namespace Data::Version
