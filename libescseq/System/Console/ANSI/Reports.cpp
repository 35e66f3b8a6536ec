// The queries of System/Console/ANSI.hpp and their report parsers.
#include <System/Console/ANSI.hpp>

#include <termios.h>

#include <cerrno>
#include <optional>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <System/Signals/TerminalRestore.hpp>
#include <Kern/Once.hpp>

namespace System::Console::ANSI {

namespace {

using Position = std::pair<std::int64_t, std::int64_t>;

bool isDigit(Kern::Char c) { return c >= U'0' && c <= U'9'; }
int hexValue(Kern::Char c) {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  return -1;
}
// The decimal value, wrapping as a machine integer does.
std::int64_t decimal(const Kern::String& s) {
  std::uint64_t v = 0;
  for (Kern::Char c : s) v = v * 10 + std::uint64_t(c - U'0');
  return std::int64_t(v);
}

// The one value of a parser that completes in exactly one way on text.
template <class T>
std::optional<T> only(const Kern::ReadP<T>& p, const Kern::String& text) {
  auto rs = Kern::readP_to_S(p, text);
  if (rs.size() != 1) return std::nullopt;
  return std::move(rs[0].first);
}

// The terminal's modes as they are, put back exactly: a handle's buffering
// mode says nothing of a terminal its program set raw by itself.
struct FoundModes {
  System::IO::BufferMode buffering;
  std::optional<termios> modes;
};
std::optional<termios> modesOf(int fd) {
  const System::Signals::ModesChange reading;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return std::nullopt;
  return t;
}
void putModes(const Handle& in, const termios& t) {
  const System::Signals::ModesChange change;
  int r;
  do r = ::tcsetattr(in.fd(), TCSANOW, &t);
  while (r != 0 && errno == EINTR);
  if (r != 0) throw Kern::errnoToIOError("tcsetattr", errno, in.name());
}
// The buffering found, then the modes found exactly, also where putting
// back the buffering throws.
void putBack(const Handle& in, const FoundModes& found) {
  Kern::Conc::finally([&] { System::IO::hSetBuffering(in, found.buffering); },
                      [&] {
                        if (found.modes) putModes(in, *found.modes);
                      });
}

// Standard input unbuffered and without echo around f, both restored in the
// reverse order on every path, then the terminal's modes found here set
// again exactly; the saving and restoring run masked. A signal that ends or
// stops the process while the modes are changed puts the modes found here
// back first. Guarded before the first change, armed after the last and
// released before the first is undone: a stop at any step is cooked while
// stopped and goes on with the modes of that step, and no signal sets the
// query's modes again once they are being put back.
template <class F>
auto withReplyMode(F&& f) {
  const Handle& in = System::IO::stdinHandle();
  System::Signals::TerminalRestore onSignal(in.fd());
  return Kern::Conc::bracket(
      [&] {
        FoundModes found{System::IO::hGetBuffering(in), modesOf(in.fd())};
        onSignal.guard();
        Kern::Conc::onException([&] { System::IO::hSetBuffering(in, System::IO::NoBuffering); },
                                [&] { putBack(in, found); });
        return found;
      },
      [&](const FoundModes& found) {
        onSignal.release();
        putBack(in, found);
      },
      [&](const FoundModes&) {
        return Kern::Conc::bracket(
            [&] {
              bool e = System::IO::hGetEcho(in);
              System::IO::hSetEcho(in, false);
              onSignal.arm();
              return e;
            },
            [&](bool e) {
              onSignal.release();
              System::IO::hSetEcho(in, e);
            },
            [&](bool) { return f(); });
      });
}

// Drops what was typed before the query.
void discardPending() {
  const Handle& in = System::IO::stdinHandle();
  while (System::IO::hWaitForInput(in, 0)) (void)System::IO::hGetChar(in);
}

bool stdinIsTerminal() { return System::IO::hIsTerminalDevice(System::IO::stdinHandle()); }

void send(const Handle& h, const std::string& query) {
  System::IO::hPutStr(h, std::string_view(query));
  System::IO::hFlush(h);
}

}  // namespace

const Kern::ReadP<Position>& cursorPosition() {
  static constinit Kern::Once<const Kern::ReadP<Position>> p;
  return p.get([] {
    return Kern::char_(U'\x1b').then(Kern::char_(U'[')).then(Kern::munch1(isDigit)).bind([](Kern::String row) {
      return Kern::char_(U';').then(Kern::munch1(isDigit)).followedBy(Kern::char_(U'R')).map([row](Kern::String col) {
        return Position{decimal(row), decimal(col)};
      });
    });
  });
}

Kern::ReadP<Data::Colour::RGB::RGB<std::uint16_t>> layerColor(Layer layer) {
  using C = Data::Colour::RGB::RGB<std::uint16_t>;
  const Kern::String code = layer == LayerForeground ? U"10" : layer == LayerBackground ? U"11" : U"";
  auto hex = Kern::munch1([](Kern::Char c) { return hexValue(c) >= 0; });
  auto end = Kern::alt(Kern::string(U"\x07"), Kern::string(U"\x1b\\"));
  return Kern::string(Kern::String(U"\x1b]") + code + U";rgb:")
      .then(hex)
      .bind([hex, end](Kern::String r) {
        return Kern::char_(U'/').then(hex).bind([hex, end, r](Kern::String g) {
          return Kern::char_(U'/').then(hex).followedBy(end).bind([r, g](Kern::String b) -> Kern::ReadP<C> {
            if (g.size() != r.size() || b.size() != g.size() || r.empty() || r.size() > 4) return Kern::pfail<C>();
            auto value = [n = r.size()](const Kern::String& s) {
              unsigned v = 0;
              for (Kern::Char c : s) v = v * 16 + unsigned(hexValue(c));
              return std::uint16_t(v << (4 * (4 - n)));
            };
            return Kern::pureP(C{value(r), value(g), value(b)});
          });
        });
      });
}

std::optional<Position> hGetCursorPosition(const Handle& h) {
  if (!stdinIsTerminal()) return std::nullopt;
  const Kern::String reply = withReplyMode([&] {
    discardPending();
    send(h, reportCursorPositionCode());
    return getReportedCursorPosition();
  });
  auto p = only(cursorPosition(), reply);
  if (!p) return std::nullopt;
  return Position{p->first - 1, p->second - 1};
}
std::optional<Position> getCursorPosition() { return hGetCursorPosition(System::IO::stdoutHandle()); }

std::optional<Data::Colour::RGB::RGB<std::uint16_t>> hGetLayerColor(const Handle& h, Layer layer) {
  if (!stdinIsTerminal()) return std::nullopt;
  const Kern::String reply = withReplyMode([&] {
    discardPending();
    send(h, reportLayerColorCode(layer));
    return getReportedLayerColor(layer);
  });
  return only(layerColor(layer), reply);
}
std::optional<Data::Colour::RGB::RGB<std::uint16_t>> getLayerColor(Layer layer) {
  return hGetLayerColor(System::IO::stdoutHandle(), layer);
}

std::optional<Position> hGetTerminalSize(const Handle& h) {
  if (!stdinIsTerminal()) return std::nullopt;
  System::IO::hPutStr(h, std::string_view(saveCursorCode()));
  System::IO::hPutStr(h, std::string_view(csi({10000, 10000}, "H")));
  const auto p = hGetCursorPosition(h);
  send(h, restoreCursorCode());
  if (!p) return std::nullopt;
  return Position{p->first + 1, p->second + 1};
}
std::optional<Position> getTerminalSize() { return hGetTerminalSize(System::IO::stdoutHandle()); }

std::optional<bool> hSupportsANSIWithoutEmulation(const Handle& h) { return hSupportsANSI(h); }

}  // namespace System::Console::ANSI
