#include <System/Console/ANSI/Codes.hpp>

#include <Data/Colour/SRGB.hpp>
#include <Kern/Unicode.hpp>

namespace System::Console::ANSI::Codes {

namespace detail {

void appendDecimal(std::int64_t n, std::string& out) {
  char buf[24];
  char* p = buf + sizeof buf;
  std::uint64_t m = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
  do {
    *--p = char('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) *--p = '-';
  out.append(p, buf + sizeof buf);
}

void appendParameter(const Parameter& p, std::string& out) {
  appendDecimal(p.value, out);
  for (const auto& s : p.subs) {
    out.push_back(':');
    if (s) appendDecimal(*s, out);
  }
}

}  // namespace detail

namespace {

std::string counted(std::int64_t n, char final) {
  if (n == 0) return {};
  std::string out = "\x1b[";
  detail::appendDecimal(n, out);
  out.push_back(final);
  return out;
}

// Characters the title filter keeps, appended as UTF-8; `also` names ASCII
// characters to drop besides.
void appendFiltered(Kern::StringView s, std::string_view also, std::string& out) {
  Kern::String kept;
  kept.reserve(s.size());
  for (Kern::Char c : s)
    if (Kern::isPrint(c) && (c >= 0x80 || also.find(char(c)) == std::string_view::npos)) kept.push_back(c);
  out += Kern::toUtf8(kept);
}

}  // namespace

std::string csi(const std::vector<std::int64_t>& params, std::string_view final) {
  return renderCsi([](std::int64_t n, std::string& out) { detail::appendDecimal(n, out); }, params, final);
}
std::string csiPrime(const std::vector<Parameter>& params, std::string_view final) {
  return renderCsi([](const Parameter& p, std::string& out) { detail::appendParameter(p, out); }, params, final);
}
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
std::string cursorDownLineCode(std::int64_t n) { return n == 0 ? csi({1}, "G") : csi({n}, "E"); }
std::string cursorUpLineCode(std::int64_t n) { return n == 0 ? csi({1}, "G") : csi({n}, "F"); }
// n + 1 wraps as the machine integer does.
std::string setCursorColumnCode(std::int64_t n) { return csi({std::int64_t(std::uint64_t(n) + 1)}, "G"); }
std::string setCursorPositionCode(std::int64_t row, std::int64_t column) {
  return csi({std::int64_t(std::uint64_t(row) + 1), std::int64_t(std::uint64_t(column) + 1)}, "H");
}

#define ESCSEQ_CONSTANT(name, text)   \
  const std::string& name() {         \
    static const std::string s(text); \
    return s;                         \
  }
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

std::string hyperlinkWithParamsCode(const std::vector<std::pair<Kern::String, Kern::String>>& params,
                                    Kern::StringArg target, Kern::StringArg text) {
  std::string out = "\x1b]8;";
  bool first = true;
  for (const auto& [k, v] : params) {
    if (!first) out.push_back(':');
    first = false;
    appendFiltered(k, ":;=", out);
    out.push_back('=');
    appendFiltered(v, ":;", out);
  }
  out.push_back(';');
  appendFiltered(target, {}, out);
  out.append("\x1b\\");
  out += Kern::toUtf8(text);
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
  static const std::string fg("\x1b]10;?\x1b\\"), bg("\x1b]11;?\x1b\\"), none;
  return layer == LayerForeground ? fg : layer == LayerBackground ? bg : none;
}

namespace {

// One command's parameters: plain numbers to `plain`, or the one parameter
// with sub-parameters to `sub` (returning true).
struct SgrParams {
  std::int64_t plain[5];
  int count = 0;
  std::int64_t main = 0;
  std::optional<std::int64_t> subs[5];
  int subCount = 0;
  bool isSub = false;
  void add(std::int64_t n) { plain[count++] = n; }
  void sub(std::int64_t m, std::initializer_list<std::optional<std::int64_t>> s) {
    isSub = true;
    main = m;
    for (auto x : s) subs[subCount++] = x;
  }
};

SgrParams sgrParams(const SGR& sgr) {
  SgrParams p;
  std::visit(
      [&p](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, ResetAttributes>) {
          p.add(0);
        } else if constexpr (std::is_same_v<C, SetIntensity>) {
          p.add(c.intensity == IntensityBold ? 1 : c.intensity == IntensityFaint ? 2 : 22);
        } else if constexpr (std::is_same_v<C, SetItalic>) {
          p.add(c.on ? 3 : 23);
        } else if constexpr (std::is_same_v<C, SetUnderline>) {
          switch (c.underline) {
            case UnderlineSingle: p.add(4); break;
            case UnderlineDouble: p.add(21); break;
            case UnderlineCurly: p.sub(4, {3}); break;
            case UnderlineDotted: p.sub(4, {4}); break;
            case UnderlineDashed: p.sub(4, {5}); break;
            case UnderlineNone: p.add(24); break;
          }
        } else if constexpr (std::is_same_v<C, SetBlink>) {
          p.add(c.blink == BlinkSlow ? 5 : c.blink == BlinkRapid ? 6 : 25);
        } else if constexpr (std::is_same_v<C, SetVisibility>) {
          p.add(c.visible ? 28 : 8);
        } else if constexpr (std::is_same_v<C, SetReverse>) {
          p.add(c.on ? 7 : 27);
        } else if constexpr (std::is_same_v<C, SetNamedColor>) {
          const std::int64_t i = colorToCode(c.color);
          const bool bright = c.tone == ToneBright;
          if (c.layer == LayerForeground)
            p.add((bright ? 90 : 30) + i);
          else if (c.layer == LayerBackground)
            p.add((bright ? 100 : 40) + i);
          else
            p.sub(58, {5, bright ? 8 + i : i});
        } else if constexpr (std::is_same_v<C, SetTrueColor>) {
          const auto v = Data::Colour::SRGB::toSRGBBounded<std::uint8_t>(c.colour);
          if (c.layer == LayerUnderline) {
            p.sub(58, {2, std::nullopt, v.channelRed, v.channelGreen, v.channelBlue});
          } else {
            p.add(c.layer == LayerForeground ? 38 : 48);
            p.add(2);
            p.add(v.channelRed);
            p.add(v.channelGreen);
            p.add(v.channelBlue);
          }
        } else if constexpr (std::is_same_v<C, SetIndexedColor>) {
          if (c.layer == LayerUnderline) {
            p.sub(58, {5, c.index});
          } else {
            p.add(c.layer == LayerForeground ? 38 : 48);
            p.add(5);
            p.add(c.index);
          }
        } else {
          p.add(c.layer == LayerForeground ? 39 : c.layer == LayerBackground ? 49 : 59);
        }
      },
      sgr);
  return p;
}

}  // namespace

Kern::Either<Parameter, std::vector<std::int64_t>> sgrToCodePrime(const SGR& sgr) {
  const SgrParams p = sgrParams(sgr);
  if (p.isSub) return Kern::Left(Parameter{p.main, {p.subs, p.subs + p.subCount}});
  return Kern::Right(std::vector<std::int64_t>(p.plain, p.plain + p.count));
}
std::vector<std::int64_t> sgrToCode(const SGR& sgr) {
  const SgrParams p = sgrParams(sgr);
  if (p.isSub) return {};
  return {p.plain, p.plain + p.count};
}

void appendSGRCode(const std::vector<SGR>& sgrs, std::string& out) {
  out.append("\x1b[");
  bool first = true;
  auto sep = [&] {
    if (!first) out.push_back(';');
    first = false;
  };
  for (const SGR& s : sgrs) {
    const SgrParams p = sgrParams(s);
    if (p.isSub) {
      sep();
      detail::appendDecimal(p.main, out);
      for (int i = 0; i < p.subCount; ++i) {
        out.push_back(':');
        if (p.subs[i]) detail::appendDecimal(*p.subs[i], out);
      }
    } else {
      for (int i = 0; i < p.count; ++i) {
        sep();
        detail::appendDecimal(p.plain[i], out);
      }
    }
  }
  out.push_back('m');
}
std::string setSGRCode(const std::vector<SGR>& sgrs) {
  std::string out;
  out.reserve(2 + 8 * sgrs.size() + 1);
  appendSGRCode(sgrs, out);
  return out;
}

}  // namespace System::Console::ANSI::Codes
