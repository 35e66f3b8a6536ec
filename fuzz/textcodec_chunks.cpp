// Kern's text codecs fed as a handle feeds them. The first byte picks the
// codec (below), the second how many cuts follow, then one byte a cut (the
// length of a piece); the rest is the input. The pieces go as messages of
// their own down a packet socket to a handle of that encoding, which reads
// characters until the end: it gives the characters of the one-shot decode
// (decodeAll), and where that fails, the characters before the failure and
// then the same error. Where the decode is canonical (the strict and
// round-trip modes), encoding the characters gives the input back; where it
// is not (skip, replace), they encode and decode to themselves. The encoder
// fed a piece at a time with little room gives encodeAll's bytes.
//
// Codecs: 0-3 UTF-8 and 4-7 UTF-16LE in the modes error, skip, replace,
// round trip; 8 the locale's codec under C (ASCII), 9 under C.UTF-8,
// 10 under an ISO-8859-1 locale (built at start in a scratch directory;
// ASCII where the locale tools are missing).
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Kern/Exception.hpp>
#include <Kern/TextCodec.hpp>
#include <System/IO.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "RoundTrip.hpp"

extern char** environ;

namespace {

namespace TC = Kern::TextCodec;
using Kern::String;

std::vector<TC::TextEncoding> codecs;

TC::TextEncoding localeCodec(const char* name) {
  ::setenv("LC_ALL", name, 1);
  TC::TextEncoding e = TC::localeEncoding();
  ::unsetenv("LC_ALL");
  return e;
}

// An ISO-8859-1 locale compiled into a scratch directory, where localedef
// and the locale sources are there.
std::optional<TC::TextEncoding> latin1Codec() {
  char dir[] = "/tmp/fuzz-locale-XXXXXX";
  if (!::mkdtemp(dir)) return std::nullopt;
  const std::string out = std::string(dir) + "/en_US.ISO-8859-1";
  const char* argv[] = {"localedef", "-i", "en_US", "-f", "ISO-8859-1", out.c_str(), nullptr};
  pid_t pid;
  int status = 0;
  std::optional<TC::TextEncoding> e;
  if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
      ::waitpid(pid, &status, 0) == pid) {
    ::setenv("LOCPATH", dir, 1);
    TC::TextEncoding l = localeCodec("en_US.ISO-8859-1");
    ::unsetenv("LOCPATH");
    if (l.textEncodingName == "ISO-8859-1") e = std::move(l);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return e;
}

struct Outcome {
  String chars;
  std::optional<std::string> error;  // location and description
};

std::string errorOf(const Kern::IOError& e) { return e.location() + ": " + e.description(); }

// The decoder over all of the input at once, with room for every character.
Outcome oneShot(const TC::TextEncoding& e, const std::vector<std::uint8_t>& bytes) {
  TC::TextDecoder d = e.mkTextDecoder();
  std::vector<std::uint8_t> copy = bytes;
  TC::ByteBuffer in{copy.data(), copy.size(), 0, copy.size()};
  String area(copy.size() + 1, U'\0');
  TC::CharBuffer out{area.data(), area.size(), 0, 0};
  Outcome r;
  try {
    while (true) {
      (void)d.encode(in, out);
      if (in.isEmpty()) break;
      const std::size_t rd = in.rd, wr = out.wr;
      d.recover(in, out);
      if (in.rd == rd && out.wr == wr) fuzz::fail("recovery with room made no progress", std::string_view());
    }
  } catch (const Kern::IOError& x) {
    r.error = errorOf(x);
  }
  d.close();
  r.chars.assign(area.data(), out.wr);
  return r;
}

Outcome throughHandle(const TC::TextEncoding& e, const std::vector<std::uint8_t>& bytes,
                      const std::vector<std::size_t>& cuts) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) fuzz::fail("no socket pair", std::string_view());
  // Each piece one message, no longer than the handle reads at once.
  std::size_t at = 0;
  auto send = [&](std::size_t n) {
    while (n > 0) {
      const std::size_t k = std::min<std::size_t>(n, 4096);
      if (::write(fds[1], bytes.data() + at, k) != ssize_t(k)) fuzz::fail("a piece not sent", std::string_view());
      at += k;
      n -= k;
    }
  };
  for (std::size_t c : cuts) send(std::min(c, bytes.size() - at));
  send(bytes.size() - at);
  ::shutdown(fds[1], SHUT_WR);
  ::close(fds[1]);
  Outcome r;
  {
    const System::IO::Handle h = System::IO::Handle::fromFd(fds[0], "<pieces>");
    System::IO::hSetEncoding(h, e);
    try {
      while (!System::IO::hIsEOF(h)) r.chars.push_back(System::IO::hGetChar(h));
    } catch (const Kern::IOError& x) {
      r.error = errorOf(x);
    }
    h.close();
  }
  return r;
}

// The encoder a piece of the text at a time into an area of `room` bytes,
// drained whenever it fills.
std::optional<std::vector<std::uint8_t>> encodeInPieces(const TC::TextEncoding& e, const String& text,
                                                        const std::vector<std::size_t>& cuts, std::size_t room) {
  TC::TextEncoder enc = e.mkTextEncoder();
  String chars = text;
  std::vector<std::uint8_t> result, area(room);
  std::size_t end = 0, cut = 0;
  TC::CharBuffer in{chars.data(), chars.size(), 0, 0};
  try {
    while (true) {
      if (in.isEmpty()) {
        if (end == chars.size()) break;
        end = std::min(chars.size(), end + (cut < cuts.size() ? cuts[cut++] : chars.size()));
        in.wr = end;
      }
      TC::ByteBuffer out{area.data(), room, 0, 0};
      const TC::CodingProgress p = enc.encode(in, out);
      if (p == TC::CodingProgress::InvalidSequence) enc.recover(in, out);
      result.insert(result.end(), area.begin(), area.begin() + std::ptrdiff_t(out.wr));
    }
  } catch (const Kern::IOError&) {
    enc.close();
    return std::nullopt;
  }
  enc.close();
  return result;
}

// The input in hexadecimal, its first 256 bytes.
std::string describe(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  char hex[4];
  for (std::uint8_t b : std::span(bytes).first(std::min<std::size_t>(bytes.size(), 256))) {
    std::snprintf(hex, sizeof hex, "%02x ", b);
    s += hex;
  }
  return s;
}

}  // namespace

// The C library keeps the search path of a LOCPATH locale for good.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (TC::CodingFailureMode m :
       {TC::CodingFailureMode::ErrorOnCodingFailure, TC::CodingFailureMode::IgnoreCodingFailure,
        TC::CodingFailureMode::TransliterateCodingFailure, TC::CodingFailureMode::RoundtripFailure})
    codecs.push_back(TC::mkUTF8(m));
  for (TC::CodingFailureMode m :
       {TC::CodingFailureMode::ErrorOnCodingFailure, TC::CodingFailureMode::IgnoreCodingFailure,
        TC::CodingFailureMode::TransliterateCodingFailure, TC::CodingFailureMode::RoundtripFailure})
    codecs.push_back(TC::mkUTF16LE(m));
  codecs.push_back(localeCodec("C"));
  codecs.push_back(localeCodec("C.UTF-8"));
  if (std::optional<TC::TextEncoding> l = latin1Codec())
    codecs.push_back(std::move(*l));
  else
    codecs.push_back(codecs[8]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t which = data[0] % codecs.size();
  const TC::TextEncoding& e = codecs[which];
  const bool canonical = which % 4 == 0 || which % 4 == 3 || which >= 8;
  std::size_t ncuts = data[1] % 16, at = 2;
  std::vector<std::size_t> cuts;
  for (; ncuts > 0 && at < size; --ncuts) cuts.push_back(data[at++]);
  const std::vector<std::uint8_t> bytes(data + at, data + size);
  const std::string described = describe(bytes);
  const std::string_view shown = described;

  const Outcome want = oneShot(e, bytes);
  const Outcome got = throughHandle(e, bytes, cuts);
  if (got.chars != want.chars) {
    std::fprintf(stderr, "the handle read %zu characters, one pass %zu\n", got.chars.size(), want.chars.size());
    fuzz::fail("the handle decodes other characters than one pass", shown);
  }
  if (got.error != want.error) fuzz::fail("the handle fails otherwise than one pass", shown);
  if (want.error) {
    try {
      (void)TC::decodeAll(e, bytes.data(), bytes.size());
      fuzz::fail("decodeAll succeeds where one pass fails", shown);
    } catch (const Kern::IOError& x) {
      fuzz::check(errorOf(x) == *want.error, "decodeAll fails otherwise than one pass", shown);
    }
    return 0;
  }
  fuzz::check(TC::decodeAll(e, bytes.data(), bytes.size()) == want.chars, "decodeAll differs from one pass", shown);

  std::vector<std::uint8_t> back;
  try {
    back = TC::encodeAll(e, want.chars);
  } catch (const Kern::IOError&) {
    fuzz::fail("decoded characters do not encode", shown);
  }
  if (canonical)
    fuzz::check(back == bytes, "encoding the decoded characters gives other bytes", shown);
  else
    fuzz::check(TC::decodeAll(e, back.data(), back.size()) == want.chars, "the decoded characters do not decode to themselves", shown);
  for (std::size_t room : {std::size_t(4), std::size_t(5), std::size_t(64)}) {
    const auto pieces = encodeInPieces(e, want.chars, cuts, room);
    fuzz::check(pieces && *pieces == back, "the encoder in pieces differs from encodeAll", shown);
  }
  return 0;
}
