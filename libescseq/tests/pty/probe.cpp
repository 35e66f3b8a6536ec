// Runs one terminal action or query on its standard streams, for the
// pseudo-terminal harness, and writes what it found to the file named by
// its second argument.
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <Data/Colour/Internal.hpp>
#include <Kern/Conc.hpp>
#include <System/Console/ANSI.hpp>

namespace A = System::Console::ANSI;

namespace {

// Without a terminal on standard input the answer is a fixed string, so the comparison of before
// and after at the end of `main` still holds.
std::string termiosState() {
  termios t{};
  if (tcgetattr(0, &t) != 0) return "no terminal";
  return std::string((t.c_lflag & ECHO) ? "echo" : "noecho") + " " + ((t.c_lflag & ICANON) ? "icanon" : "raw");
}

// Every mode of the terminal, for an exact comparison.
std::string allModes() {
  termios t{};
  if (tcgetattr(0, &t) != 0) return "no terminal";
  std::string s = std::to_string(t.c_iflag) + " " + std::to_string(t.c_oflag) + " " + std::to_string(t.c_cflag) +
                  " " + std::to_string(t.c_lflag) + " " + std::to_string(cfgetispeed(&t)) + " " +
                  std::to_string(cfgetospeed(&t));
  // The control characters include VMIN and VTIME, which a query could leave changed while the
  // echo and line flags look right.
  for (cc_t c : t.c_cc) s += " " + std::to_string(c);
  return s;
}

// Sets the terminal as a program of that kind would, by itself.
bool setModes(const std::string& kind) {
  termios t{};
  if (tcgetattr(0, &t) != 0) return false;
  if (kind == "raw") {
    cfmakeraw(&t);
  } else if (kind == "cbreak") {
    t.c_lflag &= ~tcflag_t(ICANON | ECHO);
    // With VMIN 0 and VTIME 3 a read returns after at most 0.3 seconds, perhaps with no bytes, so
    // a query started in this mode can't count on a read that blocks.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 3;
  } else if (kind != "cooked") {
    return false;
  }
  return tcsetattr(0, TCSANOW, &t) == 0;
}

// What is left to read on standard input, control characters shown as ^X.
std::string rest() {
  const auto& in = System::IO::stdinHandle();
  std::string s;
  // Reading ends at the first gap of 400 ms without input, so that wait is part of the elapsed
  // time in the modes that call this.
  while (System::IO::hWaitForInput(in, 400)) {
    const Kern::Char c = System::IO::hGetChar(in);
    if (c < 0x20) {
      s += '^';
      // Adding 0x40 gives the usual caret letter: escape, 0x1b, becomes 0x5b and shows as `^[`.
      s += char(c + 0x40);
    } else {
      s += char(c);
    }
  }
  return s;
}

template <class P>
std::string pos(const std::optional<P>& p) {
  if (!p) return "none";
  return std::to_string(p->first) + " " + std::to_string(p->second);
}
std::string colour(const std::optional<Data::Colour::RGB::RGB<std::uint16_t>>& c) {
  if (!c) return "none";
  return std::to_string(c->channelRed) + " " + std::to_string(c->channelGreen) + " " + std::to_string(c->channelBlue);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  std::ofstream out(argv[2]);
  // The modes are set before the snapshot below, so a query has to return to these modes and not
  // to the cooked ones.
  if (mode.rfind("modes-", 0) == 0 && !setModes(mode.substr(6))) return 2;
  // Keys left after a query are read one by one.
  if (mode == "keys" || mode == "fgkeys") System::IO::hSetBuffering(System::IO::stdinHandle(), System::IO::NoBuffering);
  // Taken after the buffering is set, since that can change the terminal's modes itself and must
  // not be counted as the query's doing.
  const std::string before = termiosState(), beforeAll = allModes();
  auto elapsed = [start = std::chrono::steady_clock::now()] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  if (mode == "draw") {
    A::clearScreen();
    A::setCursorPosition(2, 4);
    A::setSGR({A::SetIntensity{A::IntensityBold}, A::SetTrueColor{A::LayerForeground, Data::Colour::Internal::RGB(1.0f, 0.0f, 0.0f)}});
    System::IO::hPutStr(System::IO::stdoutHandle(), std::string_view("red"));
    A::setSGR({A::ResetAttributes{}});
    // The cursor is at row 2, column 7 after "red", counted from 0. Two down and two back put the
    // "x" at row 4, column 5.
    A::cursorDown(2);
    A::cursorBackward(2);
    System::IO::hPutStr(System::IO::stdoutHandle(), std::string_view("x"));
    A::setCursorPosition(10, 0);
    System::IO::hPutStr(System::IO::stdoutHandle(), std::string_view("erase-me"));
    // Column 5 is just behind "erase", so clearing to the end of the line leaves that word and
    // removes "-me".
    A::setCursorColumn(5);
    A::clearFromCursorToLineEnd();
    A::setSGR({A::SetNamedColor{A::LayerBackground, A::ToneNormal, A::ColorBlue}, A::SetReverse{true}});
    A::setCursorPosition(12, 0);
    System::IO::hPutStr(System::IO::stdoutHandle(), std::string_view("blue"));
    A::setSGR({});
    // The escape is dropped by the title builder, so the title arrives as "title" and the command
    // isn't cut short.
    A::setTitle("ti\x1btle");
    A::setCursorPosition(3, 1);
    System::IO::hFlush(System::IO::stdoutHandle());
  } else if (mode == "cursor") {
    out << pos(A::getCursorPosition());
  } else if (mode == "typed" || mode.rfind("modes-", 0) == 0) {
    out << pos(A::getCursorPosition());
  } else if (mode == "keys") {
    // The query has to finish before `rest` reads, so that what `rest` finds is only what the
    // query left behind.
    const auto p = A::getCursorPosition();
    out << pos(p) << "; rest " << rest();
  } else if (mode == "fgkeys") {
    const auto c = A::getLayerColor(A::LayerForeground);
    out << colour(c) << "; rest " << rest();
  } else if (mode == "fg" || mode == "bg") {
    out << colour(A::getLayerColor(mode == "fg" ? A::LayerForeground : A::LayerBackground));
  } else if (mode == "size") {
    // The "ab" is not flushed here. The "c" written after the query joins it on the screen only if
    // the cursor is back just behind "ab" by then.
    System::IO::hPutStr(System::IO::stdoutHandle(), std::string_view("ab"));
    out << pos(A::getTerminalSize());
    System::IO::hPutStr(System::IO::stdoutHandle(), std::string_view("c"));
    System::IO::hFlush(System::IO::stdoutHandle());
  } else if (mode == "underline") {
    try {
      (void)A::getLayerColor(A::LayerUnderline);
      out << "no error";
    } catch (const Kern::ErrorCall& e) {
      out << e.what();
    }
  } else if (mode == "kill") {
    // A query killed while it waits for the reply restores the terminal.
    auto done = Kern::Conc::newEmptyMVar<std::string>();
    auto t = Kern::Conc::forkIO([done] {
      try {
        (void)A::getCursorPosition();
        Kern::Conc::putMVar(done, std::string("finished"));
      } catch (const Kern::ThreadKilled&) {
        Kern::Conc::putMVar(done, std::string("killed"));
      }
    });
    // Gives the thread time to send its query and change the modes, so that `during` shows the
    // terminal while the reply is awaited. If the query ends sooner, the result reads "finished".
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::string during = termiosState();
    Kern::Conc::killThread(t);
    // Taking the result waits until the thread has left the query, by return or by exception, so
    // the modes read below are those after its unwinding.
    out << Kern::Conc::takeMVar(done) << "; during " << during << "; ";
  } else if (mode == "pipe") {
    // Standard input is a pipe: nothing is read, so its data stays.
    const auto p = A::getCursorPosition();
    // `std::cin` gets the whole first line only if the query took none of it from the pipe.
    std::string rest;
    std::getline(std::cin, rest);
    out << pos(p) << "; " << rest;
  } else {
    return 2;
  }
  const std::string after = termiosState(), afterAll = allModes();
  const bool same = after == before && afterAll == beforeAll;
  // The verdict is left out for drawing, which makes no query, and for the pipe, which has no
  // modes to compare. On a mismatch the full modes are written to show what differs.
  out << (mode == "draw" || mode == "pipe" ? "" : (same ? "; restored" : "; changed to " + after + " (" + afterAll + ")"))
      << "; "
      << elapsed() << " ms";
  return 0;
}
