// The editor's own files (preferences, history) read whole, and only when
// they are regular files of bounded size: a FIFO in their place would block
// the open for good, a link to a device such as /dev/zero would never end.
#pragma once

#include <cstddef>
#include <string>

namespace System::Console::Promptly::detail {

// The bytes of the regular file at path (an operating-system path), at most
// limit of them. Opened without blocking and checked after the open (so a
// link is judged by what it leads to); raises Kern::IOError: the open's
// (NoSuchThing for a missing file), InappropriateType for anything but a
// regular file, ResourceExhausted for more than limit bytes, the read's.
[[nodiscard]] std::string readRegularFile(const std::string& path, std::size_t limit);

}  // namespace System::Console::Promptly::detail
