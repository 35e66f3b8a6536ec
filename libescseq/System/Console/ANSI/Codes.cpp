/*
 * Builds the terminal control sequences as strings and performs no output. Sequences with numbers
 * are assembled in stack buffers from writeDecimal, fixed ones are created through a Once and
 * handed out by reference, and titles and links pass through a character filter first. Colour and
 * style commands go through emitSgr, which holds the mapping to numbers in one place and feeds a
 * sink: Collect returns the numbers as data, Write renders them as text. Buffer sizes rest on the
 * longest number each path can write, so new numbers or parameters need those sizes checked again.
 */
#include <System/Console/ANSI/Codes.hpp>

#include <Data/Colour/SRGB.hpp>
#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

namespace System::Console::ANSI::Codes {

namespace detail {

// Writes at p without a terminating zero and returns the position after the last character. The
// caller provides room for up to 20 characters, the length of the smallest 64-bit value with its
// sign.
char* writeDecimal(std::int64_t n, char* p) {
  char buf[24];
  char* q = buf + sizeof buf;
  // Negating in unsigned arithmetic also covers the smallest value, whose magnitude 2^63 does not
  // fit in std::int64_t.
  std::uint64_t m = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
  // Digits come out lowest first, so the buffer is filled from its end; do-while makes 0 yield one
  // digit.
  do {
    *--q = char('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) *--q = '-';
  for (; q != buf + sizeof buf; ++q) *p++ = *q;
  return p;
}

void appendDecimal(std::int64_t n, std::string& out) {
  char buf[24];
  out.append(buf, writeDecimal(n, buf));
}

void appendParameter(const Parameter& p, std::string& out) {
  appendDecimal(p.value, out);
  // An absent sub-parameter still gets its colon, which keeps later ones in position: 58 with {2,
  // absent, 7} reads 58:2::7.
  for (const auto& s : p.subs) {
    out.push_back(':');
    if (s) appendDecimal(*s, out);
  }
}

}  // namespace detail

namespace {

// CSI, the numbers joined by ";", the final character: built on the stack,
// so that a short sequence costs no allocation.
std::string csiOf(std::initializer_list<std::int64_t> ns, char final) {
  // Callers pass at most two numbers: 2 + 20 + 1 + 20 + 1 = 44 characters. A longer list would
  // need a larger buffer.
  char buf[64];
  char* p = buf;
  *p++ = '\x1b';
  *p++ = '[';
  bool first = true;
  for (std::int64_t n : ns) {
    if (!first) *p++ = ';';
    first = false;
    p = detail::writeDecimal(n, p);
  }
  *p++ = final;
  return std::string(buf, p);
}
std::string counted(std::int64_t n, char final) {
  // Terminals take a parameter of 0 as 1 for these moves, so a count of 0 has to produce no
  // sequence at all.
  if (n == 0) return {};
  return csiOf({n}, final);
}

// Characters the title filter keeps, appended as UTF-8; `also` names ASCII
// characters to drop besides.
void appendFiltered(Kern::StringView s, std::string_view also, std::string& out) {
  Kern::String kept;
  kept.reserve(s.size());
  // The test against 0x80 must come before the cast to char: U+013A would otherwise be cut to 0x3A
  // and dropped as a colon.
  for (Kern::Char c : s)
    if (Kern::isPrint(c) && (c >= 0x80 || also.find(char(c)) == std::string_view::npos)) kept.push_back(c);
  out += Kern::toUtf8(kept);
}

}  // namespace

// Differs from csiPrime only in the function that writes one parameter; the framing is left to
// renderCsi.
std::string csi(const std::vector<std::int64_t>& params, std::string_view final) {
  return renderCsi([](std::int64_t n, std::string& out) { detail::appendDecimal(n, out); }, params, final);
}
std::string csiPrime(const std::vector<Parameter>& params, std::string_view final) {
  return renderCsi([](const Parameter& p, std::string& out) { detail::appendParameter(p, out); }, params, final);
}
// The payload is encoded but not filtered, unlike titles and link targets.
std::string osc(std::string_view code, Kern::StringArg payload) {
  std::string out = "\x1b]";
  out.append(code);
  out.push_back(';');
  out += Kern::toUtf8(payload);
  out.append("\x1b\\");
  return out;
}

std::string cursorUpCode(std::int64_t n) { return counted(n, 'A'); }
std::string cursorDownCode(std::int64_t n) { return counted(n, 'B'); }
std::string cursorForwardCode(std::int64_t n) { return counted(n, 'C'); }
std::string cursorBackwardCode(std::int64_t n) { return counted(n, 'D'); }
// Moving by 0 lines must still reach the start of the line, so that case becomes "go to column 1".
std::string cursorDownLineCode(std::int64_t n) { return n == 0 ? csiOf({1}, 'G') : csiOf({n}, 'E'); }
std::string cursorUpLineCode(std::int64_t n) { return n == 0 ? csiOf({1}, 'G') : csiOf({n}, 'F'); }
// n + 1 wraps as the machine integer does.
std::string setCursorColumnCode(std::int64_t n) { return csiOf({std::int64_t(std::uint64_t(n) + 1)}, 'G'); }
// Turns positions from 0 into the terminal's positions from 1: (0, 0) gives ESC [1;1H. The
// unsigned addition wraps where a signed one would be undefined.
std::string setCursorPositionCode(std::int64_t row, std::int64_t column) {
  return csiOf({std::int64_t(std::uint64_t(row) + 1), std::int64_t(std::uint64_t(column) + 1)}, 'H');
}

// Each expansion has its own s, and constinit makes the compiler reject any run-time
// initialisation of it, so these functions do not depend on the start-up order of other statics.
#define ESCSEQ_CONSTANT(name, text)                   \
  const std::string& name() {                         \
    static constinit Kern::Once<const std::string> s; \
    return s.get([] { return std::string(text); });   \
  }
// The literal is split because a hexadecimal escape takes in every hex digit after it; "\x1b7"
// would be read as one escape.
ESCSEQ_CONSTANT(saveCursorCode, "\x1b" "7")
ESCSEQ_CONSTANT(restoreCursorCode, "\x1b" "8")
ESCSEQ_CONSTANT(reportCursorPositionCode, "\x1b[6n")
ESCSEQ_CONSTANT(clearFromCursorToScreenEndCode, "\x1b[0J")
ESCSEQ_CONSTANT(clearFromCursorToScreenBeginningCode, "\x1b[1J")
ESCSEQ_CONSTANT(clearScreenCode, "\x1b[2J")
ESCSEQ_CONSTANT(clearFromCursorToLineEndCode, "\x1b[0K")
ESCSEQ_CONSTANT(clearFromCursorToLineBeginningCode, "\x1b[1K")
ESCSEQ_CONSTANT(clearLineCode, "\x1b[2K")
ESCSEQ_CONSTANT(useAlternateScreenBufferCode, "\x1b[?1049h")
ESCSEQ_CONSTANT(useNormalScreenBufferCode, "\x1b[?1049l")
ESCSEQ_CONSTANT(hideCursorCode, "\x1b[?25l")
ESCSEQ_CONSTANT(showCursorCode, "\x1b[?25h")
#undef ESCSEQ_CONSTANT

std::string scrollPageUpCode(std::int64_t n) { return counted(n, 'S'); }
std::string scrollPageDownCode(std::int64_t n) { return counted(n, 'T'); }

std::string setTitleCode(Kern::StringArg title) {
  std::string out = "\x1b]0;";
  appendFiltered(title, {}, out);
  out.append("\x1b\\");
  return out;
}

// One parameter ("id", "a:b") gives ESC ]8;id=ab; then the target and ESC \, then the text, then
// the closing sequence.
std::string hyperlinkWithParamsCode(const std::vector<std::pair<Kern::String, Kern::String>>& params,
                                    Kern::StringArg target, Kern::StringArg text) {
  std::string out = "\x1b]8;";
  bool first = true;
  for (const auto& [k, v] : params) {
    if (!first) out.push_back(':');
    first = false;
    // ":", ";" and "=" separate the fields, so they are dropped from keys. Values keep "=", since
    // only the first one in a pair divides it.
    appendFiltered(k, ":;=", out);
    out.push_back('=');
    appendFiltered(v, ":;", out);
  }
  out.push_back(';');
  appendFiltered(target, {}, out);
  out.append("\x1b\\");
  out += Kern::toUtf8(text);
  // A link sequence with empty parameters and target ends the link; without it the text that
  // follows would belong to the link too.
  out.append("\x1b]8;;\x1b\\");
  return out;
}
std::string hyperlinkCode(Kern::StringArg target, Kern::StringArg text) {
  return hyperlinkWithParamsCode({}, target, text);
}
std::string hyperlinkWithIdCode(Kern::StringArg id, Kern::StringArg target, Kern::StringArg text) {
  return hyperlinkWithParamsCode({{Kern::String(U"id"), Kern::String(id)}}, target, text);
}

const std::string& reportLayerColorCode(Layer layer) {
  static constinit Kern::Once<const std::string> fg, bg, none;
  if (layer == LayerForeground) return fg.get([] { return std::string("\x1b]10;?\x1b\\"); });
  if (layer == LayerBackground) return bg.get([] { return std::string("\x1b]11;?\x1b\\"); });
  // Covers the underline layer; the result is a reference, so even the empty text needs a string
  // that outlives the call.
  return none.get([] { return std::string(); });
}

namespace {

// The parameters of one command, given to a sink: plain numbers one by one
// (sink.plain(n)), or the one parameter with sub-parameters
// (sink.sub(main, {subs...}), an absent one as -1).
template <class Sink>
void emitSgr(const SGR& sgr, Sink& sink) {
  // Each command uses either plain calls or exactly one sub call, never both; Collect and its
  // callers rely on this.
  std::visit(
      [&sink](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, ResetAttributes>) {
          sink.plain(0);
        } else if constexpr (std::is_same_v<C, SetIntensity>) {
          sink.plain(c.intensity == IntensityBold ? 1 : c.intensity == IntensityFaint ? 2 : 22);
        } else if constexpr (std::is_same_v<C, SetItalic>) {
          sink.plain(c.on ? 3 : 23);
        } else if constexpr (std::is_same_v<C, SetUnderline>) {
          switch (c.underline) {
            case UnderlineSingle: sink.plain(4); break;
            case UnderlineDouble: sink.plain(21); break;
            // The styled underlines are variants of parameter 4, written with a colon: curly is
            // 4:3.
            case UnderlineCurly: sink.sub(4, {3}); break;
            case UnderlineDotted: sink.sub(4, {4}); break;
            case UnderlineDashed: sink.sub(4, {5}); break;
            case UnderlineNone: sink.plain(24); break;
          }
        } else if constexpr (std::is_same_v<C, SetBlink>) {
          sink.plain(c.blink == BlinkSlow ? 5 : c.blink == BlinkRapid ? 6 : 25);
        } else if constexpr (std::is_same_v<C, SetVisibility>) {
          sink.plain(c.visible ? 28 : 8);
        } else if constexpr (std::is_same_v<C, SetReverse>) {
          sink.plain(c.on ? 7 : 27);
        } else if constexpr (std::is_same_v<C, SetNamedColor>) {
          // With i = 1, the foreground is 31 or bright 91, the background 41 or 101, and the
          // underline 58:5:1 or bright 58:5:9.
          const int i = int(colorToCode(c.color));
          const bool bright = c.tone == ToneBright;
          if (c.layer == LayerForeground)
            sink.plain((bright ? 90 : 30) + i);
          else if (c.layer == LayerBackground)
            sink.plain((bright ? 100 : 40) + i);
          else
            sink.sub(58, {5, bright ? 8 + i : i});
        } else if constexpr (std::is_same_v<C, SetTrueColor>) {
          const auto v = Data::Colour::SRGB::toSRGBBounded<std::uint8_t>(c.colour);
          if (c.layer == LayerUnderline) {
            // The -1 leaves the colour-space field empty, giving 58:2::r:g:b.
            sink.sub(58, {2, -1, v.channelRed, v.channelGreen, v.channelBlue});
          } else {
            sink.plain(c.layer == LayerForeground ? 38 : 48);
            sink.plain(2);
            sink.plain(v.channelRed);
            sink.plain(v.channelGreen);
            sink.plain(v.channelBlue);
          }
        } else if constexpr (std::is_same_v<C, SetIndexedColor>) {
          if (c.layer == LayerUnderline) {
            sink.sub(58, {5, c.index});
          } else {
            sink.plain(c.layer == LayerForeground ? 38 : 48);
            sink.plain(5);
            sink.plain(c.index);
          }
        } else {
          // Takes whatever alternative is left over, so a new command type needs its own branch
          // above or it will land here.
          sink.plain(c.layer == LayerForeground ? 39 : c.layer == LayerBackground ? 49 : 59);
        }
      },
      sgr);
}

// Collects one command's parameters.
struct Collect {
  std::vector<std::int64_t> plains;
  std::optional<Parameter> param;
  void plain(int n) { plains.push_back(n); }
  void sub(int m, std::initializer_list<int> subs) {
    // Turns the sink's -1 marker into an absent sub-parameter.
    Parameter p{m, {}};
    for (int x : subs) p.subs.push_back(x < 0 ? std::nullopt : std::optional<std::int64_t>(x));
    param = std::move(p);
  }
};

// Writes the parameters of many commands into a buffer, ";" between them.
// Every number here is below 1000, and a command writes at most 20 characters.
struct Write {
  char* p;
  // Lives as long as the whole sequence, so ";" separates numbers within a command and between
  // commands alike.
  bool first = true;
  void number(int n) {
    if (n >= 100) *p++ = char('0' + n / 100);
    // Tests n rather than the digit, so that inner zeros survive: 105 writes 1, 0, 5.
    if (n >= 10) *p++ = char('0' + n / 10 % 10);
    *p++ = char('0' + n % 10);
  }
  void plain(int n) {
    if (!first) *p++ = ';';
    first = false;
    number(n);
  }
  void sub(int m, std::initializer_list<int> subs) {
    plain(m);
    for (int x : subs) {
      *p++ = ':';
      if (x >= 0) number(x);
    }
  }
};

}  // namespace

Kern::Either<Parameter, std::vector<std::int64_t>> sgrToCodePrime(const SGR& sgr) {
  Collect c;
  emitSgr(sgr, c);
  // A present param means the command cannot be expressed as plain numbers, so it goes out on the
  // Left.
  if (c.param) return Kern::Left(std::move(*c.param));
  return Kern::Right(std::move(c.plains));
}
std::vector<std::int64_t> sgrToCode(const SGR& sgr) {
  Collect c;
  emitSgr(sgr, c);
  // The empty list stands for commands that need sub-parameters: a single underline gives {4}, a
  // curly one {}.
  if (c.param) return {};
  return std::move(c.plains);
}

void appendSGRCode(const std::vector<SGR>& sgrs, std::string& out) {
  char small[128];
  std::string big;
  char* buf = small;
  // Six commands of 20 characters plus the 3 of the frame make 123, which fits in 128; seven would
  // not.
  if (sgrs.size() > 6) {
    big.resize(3 + 24 * sgrs.size());
    buf = big.data();
  }
  Write w{buf + 2};
  buf[0] = '\x1b';
  buf[1] = '[';
  // One Write serves all commands: bold and then single underline give ESC [1;4m.
  for (const SGR& s : sgrs) emitSgr(s, w);
  *w.p++ = 'm';
  out.append(buf, w.p);
}
std::string setSGRCode(const std::vector<SGR>& sgrs) {
  std::string out;
  appendSGRCode(sgrs, out);
  return out;
}

}  // namespace System::Console::ANSI::Codes
