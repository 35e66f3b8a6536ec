/*
 * Moves bytes between chunked byte strings and files on behalf of the header's templates. Writing
 * hands the chunks in order to the file replacement helper, while reading goes through a
 * descriptor that FileReader holds from construction to destruction.
 */
#include <Data/Binary.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <Kern/Exception.hpp>
#include <System/ReplaceFile.hpp>

namespace Data::Binary::detail {

void raiseMessage(const std::string& message) { throw Kern::ErrorCall(message); }

namespace {

[[noreturn]] void raiseErrno(const char* location, const std::string& path, int e) {
  throw Kern::errnoToIOError(location, e, path);
}

}  // namespace

void writeFileChunks(const std::string& path, const LazyBytes& bytes) {
  System::ReplaceFile::replaceFileWith(
      path,
      [&](const System::ReplaceFile::Write& write) {
        for (const Strict& c : bytes.chunks()) write({reinterpret_cast<const char*>(c.data()), c.size()});
      },
      {.newMode = 0666, .sync = true});
}

FileReader::FileReader(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) raiseErrno("openBinaryFile", path, errno);
}

FileReader::~FileReader() { ::close(fd_); }

Strict FileReader::next() {
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[defaultChunkSize]);
  for (;;) {
    const ssize_t k = ::read(fd_, buf.get(), defaultChunkSize);
    if (k < 0) {
      if (errno == EINTR) continue;
      raiseErrno("hGetSome", path_, errno);
    }
    // Taken before the move below, which leaves buf null. At the end of the file k is 0, and that
    // empty chunk is what tells decodeFileOrFail to feed the end of input.
    const std::uint8_t* p = buf.get();
    return Strict::fromShared(std::move(buf), p, static_cast<std::size_t>(k));
  }
}

}  // namespace Data::Binary::detail
