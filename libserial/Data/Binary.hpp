// Whole values to and from chunked byte strings and files.
//
// `encode` runs a type's writer into a chunked byte string; `decode` runs
// its reader over one (bytes after the value are ignored, as the format
// does), raising "Data.Binary.Get.runGet at position <offset>: <message>" on
// a failure; `decodeOrFail` returns the failure instead. The file forms read
// in chunks through the incremental decoder. `encodeFile` to a regular file
// (through any symbolic links, to the file they name) writes an unnamed file
// beside it and names it only to rename it into place, so a write that fails
// leaves the old file as it was and a process killed while writing leaves
// nothing behind; where the file system has no unnamed files, a named
// temporary file takes its place. To anything else (a pipe, a device) it
// writes in place.
#pragma once

#include <string>
#include <tuple>

#include <Data/Binary/Class.hpp>
#include <Data/Binary/Get.hpp>
#include <Data/Binary/Put.hpp>
#include <Kern/Either.hpp>

namespace Data::Binary {

template <class T>
[[nodiscard]] LazyBytes encode(const T& x) {
  BuildState b;
  Binary<T>::write(b, x);
  return b.finish();
}

namespace detail {
// Runs the reader over the chunks, then the end of input.
template <class T>
Decoder<T> decodeAll(const LazyBytes& s, LazyBytes& next) {
  return feedAll(get<T>(), s, next);
}
}  // namespace detail

template <class T>
[[nodiscard]] T decode(const LazyBytes& s) {
  LazyBytes next;
  Decoder<T> d = detail::decodeAll<T>(s, next);
  if (d.isFail()) detail::raiseAt("Data.Binary.Get.runGet", d.offset(), d.message());
  return std::move(d).takeValue();
}

template <class T>
[[nodiscard]] Kern::Either<GetFailure<T>, GetSuccess<T>> decodeOrFail(const LazyBytes& s) {
  return runGetOrFail(get<T>(), s);
}

namespace detail {
[[noreturn]] void raiseMessage(const std::string& message);
// Writes the chunks to path (see above); raises the I/O error of the call that failed.
void writeFileChunks(const std::string& path, const LazyBytes& bytes);
// Opens path for reading; each call of next gives the next chunk (empty at the end).
class FileReader {
 public:
  explicit FileReader(const std::string& path);
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();
  [[nodiscard]] Strict next();

 private:
  std::string path_;
  int fd_;
};
inline constexpr std::size_t defaultChunkSize = 32768 - 16;
}  // namespace detail

template <class T>
void encodeFile(const std::string& path, const T& x) {
  detail::writeFileChunks(path, encode(x));
}

// Left (offset, message) or Right value; the rest of the file is not read.
template <class T>
[[nodiscard]] Kern::Either<std::pair<std::int64_t, std::string>, T> decodeFileOrFail(const std::string& path) {
  detail::FileReader f(path);
  Decoder<T> d = runGetIncremental(get<T>());
  while (d.isPartial()) {
    Strict s = f.next();
    d = s.empty() ? std::move(d).feed(std::nullopt) : std::move(d).feed(s);
  }
  if (d.isFail()) return Kern::Left(std::pair<std::int64_t, std::string>{d.offset(), d.message()});
  return Kern::Right(std::move(d).takeValue());
}

// The value; a failure raises an error whose text is the decoder's message.
template <class T>
[[nodiscard]] T decodeFile(const std::string& path) {
  auto r = decodeFileOrFail<T>(path);
  if (r.isLeft()) detail::raiseMessage(r.fromLeft().second);
  return std::move(r.fromRight());
}

}  // namespace Data::Binary
