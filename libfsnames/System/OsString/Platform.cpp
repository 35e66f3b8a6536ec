/*
 * Forwards the platform string operations to the Posix module, unwrapping each OsString argument
 * with getOsString and wrapping string results in OsString again. Of the two encodings given to
 * encodeWith and decodeWith only the first takes effect; the second parameter is unnamed and
 * ignored.
 */
#include <System/OsString.hpp>

namespace System::OsString {

Kern::Either<EncodingException, OsString> encodeWith(const Kern::TextCodec::TextEncoding& posix,
                                                     const Kern::TextCodec::TextEncoding&, Kern::StringArg s) {
  auto r = Posix::encodeWith(posix, s);
  if (r.isLeft()) return Kern::Left(r.fromLeft());
  return Kern::Right(OsString(r.fromRight()));
}
Kern::Either<EncodingException, Kern::String> decodeWith(const Kern::TextCodec::TextEncoding& posix,
                                                        const Kern::TextCodec::TextEncoding&, const OsString& s) {
  return Posix::decodeWith(posix, s.getOsString());
}
OsString encodeFS(Kern::StringArg s) { return OsString(Posix::encodeFS(s)); }
Kern::String decodeFS(const OsString& s) { return Posix::decodeFS(s.getOsString()); }
OsString pack(const std::vector<OsChar>& cs) {
  // Posix::pack takes PosixChar, so the byte inside each OsChar is copied to a list of that type
  // first.
  std::vector<Internal::Types::PosixChar> bytes;
  bytes.reserve(cs.size());
  for (OsChar c : cs) bytes.push_back(c.value);
  return OsString(Posix::pack(bytes));
}
std::vector<OsChar> unpack(const OsString& s) {
  std::vector<OsChar> out;
  for (Internal::Types::PosixChar c : Posix::unpack(s.getOsString())) out.emplace_back(c);
  return out;
}

}  // namespace System::OsString
