// The literals' refusals, as the rules give them at run time.
#include <System/OsPath/Posix.hpp>
#include <System/OsPath/Windows.hpp>

#include <Kern/Show.hpp>

namespace System::OsPath {

namespace {
// An empty optional means the text is accepted. The left case must be handled first, since only a
// right value holds a path for valid to judge.
template <class Str, class Valid>
std::optional<std::string> pathMessage(Kern::Either<Encoding::Internal::EncodingException, Str> r, Valid valid) {
  if (r.isLeft()) return std::string(r.fromLeft().what());
  if (valid(r.fromRight())) return std::nullopt;
  return "filepath not valid: " + Kern::showUtf8(r.fromRight());
}
}  // namespace

std::optional<std::string> Posix::pstrMessage(Kern::StringArg text) {
  return pathMessage(OsString::Posix::encodeWith(Kern::TextCodec::utf8(), text), Posix::isValid);
}
// UTF-16LE yields two or four bytes per character, so a refused path has an even byte count and
// can be shown.
std::optional<std::string> Windows::pstrMessage(Kern::StringArg text) {
  return pathMessage(OsString::Windows::encodeWith(Kern::TextCodec::utf16le(), text), Windows::isValid);
}

}  // namespace System::OsPath
