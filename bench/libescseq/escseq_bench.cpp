// Control sequences side by side: a graphic rendition of five attributes
// (bold, italic, underline, a bright named foreground, a true-colour
// background) and a cursor move, against {fmt}'s text styles and ncurses'
// tiparm over the xterm-256color entry (its palette background in place of
// true colour, which terminfo has no standard capability for).
#include <System/Console/ANSI/Codes.hpp>

#include <fmt/color.h>
#include <fmt/format.h>
#include <term.h>

#include "ratio.hpp"

namespace {

namespace C = System::Console::ANSI::Codes;

void family_sgr(benchmark::State& st) {
  const std::vector<C::SGR> sgrs{C::SetIntensity{C::IntensityBold}, C::SetItalic{true}, C::SetUnderline{C::UnderlineSingle},
                                 C::SetNamedColor{C::LayerForeground, C::ToneBright, C::ColorRed},
                                 C::SetIndexedColor{C::LayerBackground, 24}};
  for (auto _ : st) benchmark::DoNotOptimize(C::setSGRCode(sgrs));
}

// The same five with a true-colour background: the family converts a
// linear colour to 8-bit sRGB, {fmt} takes the bytes.
void family_sgr_true(benchmark::State& st) {
  const std::vector<C::SGR> sgrs{C::SetIntensity{C::IntensityBold}, C::SetItalic{true}, C::SetUnderline{C::UnderlineSingle},
                                 C::SetNamedColor{C::LayerForeground, C::ToneBright, C::ColorRed},
                                 C::SetTrueColor{C::LayerBackground, Data::Colour::Internal::RGB(0.0f, 0.1144f, 0.2423f)}};
  for (auto _ : st) benchmark::DoNotOptimize(C::setSGRCode(sgrs));
}

void fmt_sgr(benchmark::State& st) {
  const auto style = fmt::emphasis::bold | fmt::emphasis::italic | fmt::emphasis::underline |
                     fmt::fg(fmt::terminal_color::bright_red) | fmt::bg(fmt::terminal_color::blue);
  for (auto _ : st) benchmark::DoNotOptimize(fmt::format(style, ""));
}
void fmt_sgr_true(benchmark::State& st) {
  const auto style = fmt::emphasis::bold | fmt::emphasis::italic | fmt::emphasis::underline |
                     fmt::fg(fmt::terminal_color::bright_red) | fmt::bg(fmt::rgb(0, 95, 135));
  for (auto _ : st) benchmark::DoNotOptimize(fmt::format(style, ""));
}

bool terminfo() {
  static const bool ok = [] {
    int err = 0;
    return setupterm("xterm-256color", -1, &err) == 0;
  }();
  return ok;
}

void tiparm_sgr(benchmark::State& st) {
  if (!terminfo()) return st.SkipWithError("no xterm-256color terminfo entry");
  for (auto _ : st) {
    std::string s = enter_bold_mode;
    s += enter_italics_mode;
    s += enter_underline_mode;
    s += tiparm(set_a_foreground, 9);
    s += tiparm(set_a_background, 24);
    benchmark::DoNotOptimize(s);
  }
}

void family_move(benchmark::State& st) {
  std::int64_t r = 0;
  for (auto _ : st) benchmark::DoNotOptimize(C::setCursorPositionCode(r++ & 63, 40));
}
void fmt_move(benchmark::State& st) {
  std::int64_t r = 0;
  for (auto _ : st) benchmark::DoNotOptimize(fmt::format("\x1b[{};{}H", (r++ & 63) + 1, 41));
}
void tiparm_move(benchmark::State& st) {
  if (!terminfo()) return st.SkipWithError("no xterm-256color terminfo entry");
  int r = 0;
  for (auto _ : st) benchmark::DoNotOptimize(std::string(tiparm(cursor_address, r++ & 63, 40)));
}

void registerAll() {
  benchmark::RegisterBenchmark("family:setSGRCode/5", family_sgr)->UseRealTime();
  benchmark::RegisterBenchmark("fmt:setSGRCode/5", fmt_sgr)->UseRealTime();
  benchmark::RegisterBenchmark("tiparm:setSGRCode/5", tiparm_sgr)->UseRealTime();
  benchmark::RegisterBenchmark("family:setSGRCode_true_colour/5", family_sgr_true)->UseRealTime();
  benchmark::RegisterBenchmark("fmt:setSGRCode_true_colour/5", fmt_sgr_true)->UseRealTime();
  benchmark::RegisterBenchmark("family:cursor_move/1", family_move)->UseRealTime();
  benchmark::RegisterBenchmark("fmt:cursor_move/1", fmt_move)->UseRealTime();
  benchmark::RegisterBenchmark("tiparm:cursor_move/1", tiparm_move)->UseRealTime();
}

const int registered = (registerAll(), 0);

}  // namespace

FAMILY_BENCH_MAIN();
