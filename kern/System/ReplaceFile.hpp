// Replacing a file whole, so that no reader and no crash ever sees half of it.
//
// A regular file (through any symbolic links, the file they name; a dangling
// link names the file it would point to) is replaced by an unnamed file made
// beside it (O_TMPFILE), named only just before it is renamed over the
// target: a write that fails leaves the old file as it was, and a process
// killed while writing leaves nothing behind (killed in the moment between
// naming and renaming, it leaves the name, which the next write of the same
// target removes). Where the file system has no unnamed files, or the
// unnamed file cannot be linked (no /proc), a named temporary file beside the
// target takes its place, and it is removed again on every failure. The
// contents are produced once, whichever way is taken.
//
// Temporary files are named ".<name>.replacing-" and 16 random hexadecimal
// digits, and their writer holds a lock on each (an open file description
// lock) from before it has a name until it is renamed: the cleanup removes
// only files of that exact form whose lock it can take, so never a file of
// the user's, nor one of a writer still running (in another pid namespace or
// on another host of a shared file system).
//
// The new file keeps the old one's owner, group and permissions; a file made
// afresh gets newMode less the umask (the umask is never read by setting it).
// Where the replacement could not keep them (an owner or group this writer
// may not give a file, or a file with more than one link, which a rename
// would split), the old file is written in place instead: its owner, group,
// permissions and links stay, the producer still runs before the file is
// touched, but a reader may then see the file half written. Anything else (a
// pipe, a device) is written in place as the producer gives it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace System::ReplaceFile {

struct Options {
  mode_t newMode = 0666;
  // fsync before the rename, for a replacement that must outlive a power cut.
  bool sync = false;
};

// produce(write) gives the new contents through write, piece by piece (a
// producer that raises leaves the old file, and nothing else, behind: its
// exception passes on). Raises the IOError of the call that failed.
using Write = std::function<void(std::string_view)>;
void replaceFileWith(const std::string& path, const std::function<void(const Write&)>& produce,
                     const Options& options = {});
// The chunks in order.
void replaceFile(const std::string& path, std::span<const std::string_view> chunks, const Options& options = {});

}  // namespace System::ReplaceFile
