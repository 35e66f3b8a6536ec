#include <System/Console/Promptly/Recover.hpp>

namespace System::Console::Promptly::Recover {

using namespace Kern::TextCodec;

namespace {

// The driver calls a recovery only when the step stopped on bad input with
// room left in the output, so one element always fits.
void recoverDecoding(ByteBuffer& in, CharBuffer& out) {
  out.raw[out.wr++] = 0xFFFD;
  ++in.rd;
}

// The question mark goes out through a codec of its own rather than into the
// caller's input, which stays as the caller wrote it.
void recoverEncoding(const TextEncoding& e, CharBuffer& in, ByteBuffer& out) {
  const Kern::Char bad = in.raw[in.rd];
  if (bad != U'?') {
    TextEncoder q = e.mkTextEncoder();
    Kern::Char mark = U'?';
    CharBuffer one{&mark, 1, 0, 1};
    ByteBuffer trial = out;
    q.encode(one, trial);
    q.close();
    if (one.isEmpty()) {
      out.wr = trial.wr;
    } else if (trial.room() == 0) {
      return;  // no room yet: the caller makes room and recovers again
    }
  }
  ++in.rd;
}

}  // namespace

TextEncoding transliterateFailure(const TextEncoding& e) {
  TextEncoding r;
  r.textEncodingName = e.textEncodingName;
  r.mkTextDecoder = [e] {
    TextDecoder d = e.mkTextDecoder();
    d.recover = recoverDecoding;
    return d;
  };
  r.mkTextEncoder = [e] {
    TextEncoder c = e.mkTextEncoder();
    c.recover = [e](CharBuffer& in, ByteBuffer& out) { recoverEncoding(e, in, out); };
    return c;
  };
  return r;
}

}  // namespace System::Console::Promptly::Recover
