// Replacing a file whole, so that no reader and no crash ever sees half of it.
//
// A regular file (through any symbolic links, the file they name; a dangling
// link names the file it would point to) is replaced by an unnamed file made
// beside it (O_TMPFILE), named only just before it is renamed over the
// target: a write that fails leaves the old file as it was, and a process
// killed while writing leaves nothing behind (killed in the moment between
// naming and renaming, it leaves the name, which the next write of the same
// file, through any of its names in that directory, removes). Where the file
// system has no unnamed files, or the unnamed file cannot be linked (no
// /proc), a named temporary file beside the target takes its place, and it is
// removed again on every failure. The contents are produced once, whichever
// way is taken.
//
// Links are followed no further than the kernel's protection of sticky
// directories would let this process follow them: in a sticky directory
// that anyone may write in, a link owned by neither this process's user nor
// the directory's owner is refused (PermissionDenied, naming the link).
// What to do is decided from the file opened under the name, never from a
// second look at the name; a file replaced under the name while the
// contents are made is looked at again, and one replaced by something other
// than a regular file (a pipe, a device) is refused.
//
// Temporary files are named ".<name>.replacing-" and 16 random hexadecimal
// digits, and their writer holds a lock on each (an open file description
// lock) from before it has a name until it is renamed: the cleanup removes
// only files of that exact form whose lock it can take, so never a file of
// the user's, nor one of a writer still running (in another pid namespace or
// on another host of a shared file system). A name too long to take whole
// (past 227 bytes in a temporary's name, 214 in a copy's, below) is cut
// there and a hash of it appended, so that these names stay within the file
// system's limit of 255.
//
// The new file keeps the old one's owner, group, permissions (but the kernel
// clears the setgid bit of a file whose group the writer is not in, where it
// lacks CAP_FSETID, as on any chmod) and access ACL (the owner and group are
// given first, while the staged file is still the writer's alone, so that
// one with a name lets no one in meanwhile; the ACL is given before the
// mode, so the ACL's mask, which the mode shows in the group's bits,
// never becomes the group's rights, and a file without an ACL gets none from
// its directory's default ACL); a file made afresh gets newMode less the
// umask (the umask is never read by setting it), or what its directory's
// default ACL gives. Other extended attributes (a file capability, a security
// label, user.* attributes) are not carried over by the rename: the new file
// has what its directory gives any new file. Where the replacement could not
// keep them (an owner, group or ACL this writer may not give a file, a mode
// it may not set once the file is the owner's, as set-id bits for a writer
// that may give files away but not change another's, or a file with more than
// one link, which a rename would split), the old file is written in place
// instead: its owner, group, permissions, ACL, attributes and links stay (but
// the kernel clears its set-id bits where the writer lacks CAP_FSETID, as on
// any write), the producer still runs before the file is touched, but a
// reader may then see the file half written. A write in place takes an open
// file description lock on the whole file, so that one such writer writes it
// at a time (where this process holds a record lock on the file, lockf or
// F_SETLK, which it would wait for for good, it writes under that lock
// instead: it keeps out other processes' writers but not this process's other
// threads, and closing the write's descriptor at the end releases it, as any
// close of a descriptor of the file releases this process's record locks on
// it; an open file description lock the caller holds on the file is waited
// for like another writer's; a child forked meanwhile, by another thread or
// by the producer, does not keep the lock), and reserves the space first
// (fallocate), so that a full disk fails before a byte changes. From then
// until its last byte is written, the whole new contents are also beside it
// in a copy of the writer's own (mode 0600, no ACL) named ".<name>.whole-",
// the file's inode number in 16 hexadecimal digits, "-" and 16 random ones: a
// fresh name that no entry anyone put there ahead can take. A writer killed
// or failing meanwhile leaves the file torn and that copy, to be copied over
// it. The copy is removed by the next write of the same file, through any of
// its names in that directory, that completes (in place, or by a rename over
// it), where that writer is of the same user; a copy of another user's, which
// it may not remove (as in a sticky directory), stays, and is stale once the
// file has been written since. Anything else (a pipe, a device) is opened
// without waiting (a named pipe no process reads raises NoSuchThing at once)
// and written as the producer gives the bytes, SIGPIPE held back: a reader
// that goes away raises ResourceVanished.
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
// exception passes on). Raises the IOError of the call that failed. The
// write is its process's: a child the producer forks that writes or returns
// into it raises InvalidArgument (EBADF) and leaves the file to its parent.
using Write = std::function<void(std::string_view)>;
void replaceFileWith(const std::string& path, const std::function<void(const Write&)>& produce,
                     const Options& options = {});
// The chunks in order.
void replaceFile(const std::string& path, std::span<const std::string_view> chunks, const Options& options = {});

}  // namespace System::ReplaceFile
