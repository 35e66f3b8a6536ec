// The terminal attribute types: graphic-rendition commands and the small
// types they use, their alternatives in the fixed ECMA-48 orders.
#pragma once

#include <cstdint>
#include <variant>

#include <Data/Colour/Internal.hpp>

namespace System::Console::ANSI::Types {

// The enumerators are unscoped and land in the enclosing namespace, which Codes imports whole, so
// their names must stay distinct across these enums. LayerUnderline has no colour query:
// getReportedLayerColor raises an error for it.
enum Layer : std::uint8_t { LayerForeground, LayerBackground, LayerUnderline };
enum ColorTone : std::uint8_t { ToneNormal, ToneBright };
// The order is part of the output: colorToCode casts the enumerator straight to its number, so
// ColorBlack gives 0, ColorYellow 3 and ColorWhite 7. Reordering would change those numbers.
enum Color : std::uint8_t { ColorBlack, ColorRed, ColorGreen, ColorYellow, ColorBlue, ColorMagenta, ColorCyan, ColorWhite };
enum Intensity : std::uint8_t { IntensityBold, IntensityFaint, IntensityNormal };
// UnderlineNone comes last, so a value-initialised Underline is UnderlineSingle, not the absence
// of a line.
enum Underline : std::uint8_t {
  UnderlineSingle,
  UnderlineDouble,
  UnderlineCurly,
  UnderlineDotted,
  UnderlineDashed,
  UnderlineNone
};
enum Blink : std::uint8_t { BlinkSlow, BlinkRapid, BlinkOff };

// The alternatives of SGR, in order.
struct ResetAttributes {
  friend bool operator==(const ResetAttributes&, const ResetAttributes&) = default;
};
struct SetIntensity {
  Intensity intensity;
  friend bool operator==(const SetIntensity&, const SetIntensity&) = default;
};
struct SetItalic {
  bool on;
  friend bool operator==(const SetItalic&, const SetItalic&) = default;
};
struct SetUnderline {
  Underline underline;
  friend bool operator==(const SetUnderline&, const SetUnderline&) = default;
};
struct SetBlink {
  Blink blink;
  friend bool operator==(const SetBlink&, const SetBlink&) = default;
};
struct SetVisibility {
  bool visible;
  friend bool operator==(const SetVisibility&, const SetVisibility&) = default;
};
// Has the same shape as SetItalic but stays a separate type, so within SGR the two compare unequal
// even with equal flags.
struct SetReverse {
  bool on;
  friend bool operator==(const SetReverse&, const SetReverse&) = default;
};
struct SetNamedColor {
  Layer layer;
  ColorTone tone;
  Color color;
  friend bool operator==(const SetNamedColor&, const SetNamedColor&) = default;
};
// A linear-RGB colour with single-precision channels.
struct SetTrueColor {
  Layer layer;
  Data::Colour::Internal::Colour<float> colour;
  friend bool operator==(const SetTrueColor&, const SetTrueColor&) = default;
};
struct SetIndexedColor {
  Layer layer;
  // The type limits the index to 0 through 255; a wider run-time value wraps when converted, so
  // 256 becomes 0.
  std::uint8_t index;
  friend bool operator==(const SetIndexedColor&, const SetIndexedColor&) = default;
};
// Carries a layer, unlike ResetAttributes, so one layer can be named without the others.
struct RestoreDefaultColor {
  Layer layer;
  friend bool operator==(const RestoreDefaultColor&, const RestoreDefaultColor&) = default;
};

using SGR = std::variant<ResetAttributes, SetIntensity, SetItalic, SetUnderline, SetBlink, SetVisibility, SetReverse,
                         SetNamedColor, SetTrueColor, SetIndexedColor, RestoreDefaultColor>;

}  // namespace System::Console::ANSI::Types
