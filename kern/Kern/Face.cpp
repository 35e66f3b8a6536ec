/*
 * Writes text to byte streams as UTF-8, and reads one line of input word by word until a caller's
 * callback accepts what has been gathered.
 */
#include <Kern/Face.hpp>
#include <Kern/ReadFace.hpp>

#include <istream>
#include <ostream>
#include <string>

namespace Kern::detail {

// write() is unformatted output, so the stream's width and fill are not applied.
std::ostream& writeText(std::ostream& os, StringView s) {
  const std::string u = toUtf8(s);
  return os.write(u.data(), static_cast<std::streamsize>(u.size()));
}

namespace {
// White space inside a line; '\n' ends the line.
bool lineSpace(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

// Calls accept with a growing run: for "a b" first "a", then "a b". On success the stream stands
// right after the accepted word; at the end of the line it gets failbit, with the newline left
// unread.
void readWords(std::istream& is, bool (*accept)(void*, std::string_view), void* ctx) {
  // The true argument turns off the sentry's own skipping of white space, which the loop below
  // does by hand.
  std::istream::sentry ok(is, true);
  if (!ok) return;
  using Tr = std::istream::traits_type;
  std::streambuf* sb = is.rdbuf();
  std::ios_base::iostate state = std::ios_base::goodbit;
  int c = sb->sgetc();
  while (c != Tr::eof() && (lineSpace(c) || c == '\n')) c = sb->snextc();
  std::string run;
  while (c != Tr::eof()) {
    while (c != Tr::eof() && c != '\n' && !lineSpace(c)) {
      run.push_back(Tr::to_char_type(c));
      c = sb->snextc();
    }
    if (c == Tr::eof()) state |= std::ios_base::eofbit;
    if (accept(ctx, run)) {
      is.setstate(state);
      return;
    }
    // The blanks are kept as they were typed, so the next attempt sees the exact text.
    while (c != Tr::eof() && lineSpace(c)) {
      run.push_back(Tr::to_char_type(c));
      c = sb->snextc();
    }
    if (c == '\n') break;
  }
  if (c == Tr::eof()) state |= std::ios_base::eofbit;
  is.setstate(state | std::ios_base::failbit);
}

}  // namespace Kern::detail

namespace Kern {
std::istream& operator>>(std::istream& is, Ordering& o) { return readFrom(is, o); }
}  // namespace Kern
