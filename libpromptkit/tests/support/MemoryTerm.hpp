// An in-memory terminal backend: fills TermOps and FileOps, takes its input
// from scripted bursts through the real event channel and key-reader thread,
// and keeps a log of what was drawn.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <Kern/Exception.hpp>
#include <System/Console/Promptly/Term.hpp>

namespace promptkit_test {

namespace T = System::Console::Promptly::Term;
namespace L = System::Console::Promptly::LineState;
using System::Console::Promptly::Key::Key;

// Goes through UTF-8, so a test compares plain byte strings rather than graphemes.
inline std::string text(const L::Graphemes& gs) { return Kern::toUtf8(L::graphemesToString(gs)); }
// The bar marks where the two halves meet: first "ab" and second "c" give "ab|c". A bar typed into
// the line is not escaped.
inline std::string text(const L::LineChars& c) { return text(c.first) + "|" + text(c.second); }

// The ops built below capture this object by pointer, so it has to outlive each RunTerm made from
// it. The mutex member also keeps it from being copied or moved.
struct MemoryTerm {
  // Guards bursts and log; the other fields are used without it.
  std::mutex m;
  std::deque<std::vector<T::Event>> bursts;  // what the key reader reads, one burst a read
  std::vector<std::string> log;              // "draw a|b", "bell", "print x", "next", "clear", ...
  std::vector<Key> saved;                    // the last keys handed back
  std::string screen;                        // the line as last drawn
  T::Layout size{80, 24};
  // Shared by the key reader, saveUnusedKeys and externalPrint. As a member it outlasts a single
  // withGetEvent, so keys handed back are there for the next one.
  T::EventChan chan = Control::Concurrent::STM::newTChanIO<T::Event>();
  std::vector<std::string> out;              // putStrOut
  std::deque<Kern::String> fileLines;        // the file form's input
  std::deque<Kern::Char> fileChars;
  int echoOff = 0;

  // All the keys form one event in one burst, so one read returns them together; two calls give
  // two reads.
  void type(std::vector<Key> keys) {
    std::lock_guard lk(m);
    bursts.push_back({T::Event::KeyInput(std::move(keys))});
  }
  void push(T::Event e) {
    std::lock_guard lk(m);
    bursts.push_back({std::move(e)});
  }
  // Takes the lock itself and the mutex is not recursive, so a caller must not hold it.
  void note(std::string s) {
    std::lock_guard lk(m);
    log.push_back(std::move(s));
  }
  // Leaves the log empty, so the next call returns only what was noted since.
  [[nodiscard]] std::vector<std::string> takeLog() {
    std::lock_guard lk(m);
    return std::exchange(log, {});
  }

  // Does not wait for a later type() or push(): an empty queue ends the input at once, so the
  // bursts must be scripted beforehand.
  std::vector<T::Event> read() {
    std::unique_lock lk(m);
    if (bursts.empty()) throw Kern::IOError(Kern::IOError::Kind::EOF_, "memory terminal", "no more input");
    std::vector<T::Event> b = std::move(bursts.front());
    bursts.pop_front();
    return b;
  }

  T::TermOps termOps() {
    T::TermOps ops;
    ops.getLayout = [this] { return size; };
    ops.withGetEvent = [this](const std::function<void(const T::EventWait&)>& body) {
      body([this] { return T::keyEventLoop([this] { return read(); }, chan); });
    };
    ops.evalTerm.reposition = [this](const T::Layout& old, const L::LineChars&) {
      note("reposition " + std::to_string(old.width));
    };
    ops.evalTerm.moveToNextLine = [this](const L::LineChars&) { note("next"); };
    ops.evalTerm.printLines = [this](const std::vector<Kern::String>& ls) {
      for (const auto& l : ls) note("print " + Kern::toUtf8(l));
    };
    ops.evalTerm.drawLineDiff = [this](const L::LineChars& from, const L::LineChars& to) {
      (void)from;
      // The whole new line is recorded, not the difference: from "a|" to "ab|" logs "draw ab|".
      screen = text(to);
      note("draw " + screen);
    };
    ops.evalTerm.clearLayout = [this] { note("clear"); };
    ops.evalTerm.ringBell = [this](bool audible) { note(audible ? "bell" : "flash"); };
    ops.saveUnusedKeys = [this](const std::vector<Key>& ks) {
      saved = ks;
      // An empty list still overwrites saved but puts nothing in the channel.
      if (!ks.empty()) T::saveKeys(chan, ks);
    };
    ops.externalPrint = [this](const Kern::String& s) {
      Kern::STM::atomically(
          [&](Kern::STM::Tx& tx) { Control::Concurrent::STM::writeTChan(tx, chan, T::Event::ExternalPrint(s)); });
    };
    return ops;
  }

  T::FileOps fileOps() {
    T::FileOps ops;
    ops.withoutInputEcho = [this](const std::function<void()>& f) {
      ++echoOff;
      // The destructor lowers the count even when f throws; nested calls count up to 2 and back to
      // 0.
      struct Back {
        int& n;
        ~Back() { --n; }
      } back{echoOff};
      f();
    };
    ops.wrapFileInput = [](const std::function<void()>& f) { f(); };
    ops.getLocaleLine = [this]() -> std::optional<Kern::String> {
      if (fileLines.empty()) return std::nullopt;
      Kern::String l = fileLines.front();
      fileLines.pop_front();
      return l;
    };
    ops.getLocaleChar = [this]() -> std::optional<Kern::Char> {
      if (fileChars.empty()) return std::nullopt;
      Kern::Char c = fileChars.front();
      fileChars.pop_front();
      return c;
    };
    ops.maybeReadNewline = [this] {
      // Drops at most one newline: two waiting leave one, and another character stays.
      if (!fileChars.empty() && fileChars.front() == U'\n') fileChars.pop_front();
    };
    return ops;
  }

  T::RunTerm runTerm(bool terminal) {
    T::RunTerm r;
    r.putStrOut = [this](const Kern::String& s) { out.push_back(Kern::toUtf8(s)); };
    if (terminal)
      r.termOps = termOps();
    else
      r.termOps = fileOps();
    r.wrapInterrupt = [](const std::function<void()>& f) { f(); };
    r.closeTerm = [this] { note("closed"); };
    return r;
  }
};

}  // namespace promptkit_test
