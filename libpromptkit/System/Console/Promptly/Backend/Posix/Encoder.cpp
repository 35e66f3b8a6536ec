/*
 * Supplies the tolerant locale encoding and tags handles by who set it: openInCodingMode sets it
 * once for good, while externalHandle leaves the switching to withCodingMode.
 */
#include <System/Console/Promptly/Backend/Posix/Encoder.hpp>

#include <System/Console/Promptly/Recover.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Backend::Posix::Encoder {

const Kern::TextCodec::TextEncoding& promptlyEncoding() {
  static constinit Kern::Once<const Kern::TextCodec::TextEncoding> e;
  return e.get([] { return Recover::transliterateFailure(Kern::TextCodec::localeEncoding()); });
}

ExternalHandle externalHandle(System::IO::Handle h) { return {ExternalMode::OtherMode, std::move(h)}; }

ExternalHandle openInCodingMode(const std::string& path, System::IO::IOMode mode) {
  System::IO::Handle h = System::IO::openFile(path, mode);
  // Set before the handle is tagged CodingMode, because withCodingMode then runs its action
  // without touching the encoding.
  System::IO::hSetEncoding(h, promptlyEncoding());
  return {ExternalMode::CodingMode, std::move(h)};
}

}  // namespace System::Console::Promptly::Backend::Posix::Encoder
