// Directory queries over operating-system paths (bytes, as the file-system
// encoding made them). A path holding NUL is refused with the IOError of kind
// InvalidArgument: the system would act on a shorter path than the one asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace System::Directory {

// HOME when set (even empty), else the home of the user's passwd entry;
// neither raises the IOError of kind NoSuchThing at "getHomeDirectory".
[[nodiscard]] std::string getHomeDirectory();
// Whether the path names a directory (links followed); false when it cannot
// be examined.
[[nodiscard]] bool doesDirectoryExist(std::string_view path);
// Whether the path names something that is not a directory.
[[nodiscard]] bool doesFileExist(std::string_view path);
// The directory's entries, "." and ".." included, in the system's order;
// failures raise the IOError of the system's error.
[[nodiscard]] std::vector<std::string> getDirectoryContents(std::string_view path);

}  // namespace System::Directory
