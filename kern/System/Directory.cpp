/*
 * Answers questions about the file system and the user's home through POSIX calls. Paths from
 * callers first pass through checked, which yields the NUL-terminated copy that stat or opendir
 * reads. The existence tests turn a failed stat into false, while the home look-up and the listing
 * throw.
 */
#include <System/Directory.hpp>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>

namespace System::Directory {

namespace {
std::string checked(std::string_view path, const char* where) {
  if (path.find('\0') != std::string_view::npos)
    throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, where, "embedded NUL in path", std::string(path));
  return std::string(path);
}

bool statOf(std::string_view path, const char* where, struct stat& st) {
  const std::string p = checked(path, where);
  // A missing entry and one that may not be examined both give false; errno is not looked at.
  return ::stat(p.c_str(), &st) == 0;
}
}  // namespace

std::string getHomeDirectory() {
  if (const char* home = std::getenv("HOME")) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, so 16384 bytes are the first try; ERANGE below
  // doubles them to 32768 and so on.
  std::string buf(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  int e;
  // The look-up takes the C library's own locks (and loads its modules), and
  // may wait on a networked directory.
  const Kern::ForkLookupHold hold;
  if (!hold)
    throw Kern::IOError(Kern::IOError::Kind::ResourceBusy, "getHomeDirectory",
                        "no user look-up in a process forked amid another thread's");
  while ((e = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found)) == ERANGE) buf.resize(buf.size() * 2);
  // A user without an entry gives e == 0 with found null. pw_dir points into buf, so the returned
  // string must copy it.
  if (e == 0 && found != nullptr && found->pw_dir != nullptr) return found->pw_dir;
  throw Kern::IOError(Kern::IOError::Kind::NoSuchThing, "getHomeDirectory", "no home directory");
}

bool doesDirectoryExist(std::string_view path) {
  struct stat st {};
  return statOf(path, "doesDirectoryExist", st) && S_ISDIR(st.st_mode);
}

bool doesFileExist(std::string_view path) {
  struct stat st {};
  return statOf(path, "doesFileExist", st) && !S_ISDIR(st.st_mode);
}

std::vector<std::string> getDirectoryContents(std::string_view path) {
  const std::string p = checked(path, "getDirectoryContents");
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(p.c_str()), ::closedir);
  if (!d) throw Kern::errnoToIOError("getDirectoryContents", errno, p);
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on failure; only an errno cleared before each call
    // tells them apart.
    errno = 0;
    dirent* ent = ::readdir(d.get());
    if (ent == nullptr) {
      if (errno != 0) throw Kern::errnoToIOError("getDirectoryContents", errno, p);
      return names;
    }
    names.emplace_back(ent->d_name);
  }
}

}  // namespace System::Directory
