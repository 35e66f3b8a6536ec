// Resolution of references against a base, dot-segment removal, path
// splitting, and the inverse: a reference that expresses a URI relative to
// a base. All texts are compared exactly; nothing is parsed or decoded.
#pragma once

#include <Network/URI/Record.hpp>

#include <utility>
#include <vector>

namespace Network::URI {

// The reference resolved against the base (which need not be absolute).
[[nodiscard]] URI relativeTo(const URI& ref, const URI& base);
// The same after dropping the reference's scheme when it equals the base's.
[[nodiscard]] URI nonStrictRelativeTo(const URI& ref, const URI& base);

[[nodiscard]] String removeDotSegments(Kern::StringArg path);
// The dot-segment loop over the rest of a path, given the segments kept so
// far (oldest first).
[[nodiscard]] String elimDots(Kern::StringArg rest, std::vector<String> kept);
// (everything up to and including the last '/', the rest).
[[nodiscard]] std::pair<String, String> splitLast(Kern::StringArg path);
// The path's segments without their '/'.
[[nodiscard]] std::vector<String> pathSegments(const URI& u);

// A reference that resolves against base to target (see the page of the
// library for the cases where it does not).
[[nodiscard]] URI relativeFrom(const URI& target, const URI& base);

}  // namespace Network::URI
