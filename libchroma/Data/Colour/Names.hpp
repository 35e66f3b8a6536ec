// The 147 colour keywords of SVG 1.1 (black is the core module's), each
// made at the caller's channel type on every use from its three sRGB
// bytes, and readColourName, the lookup by exact name in a result context
// of the caller's choice.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <Data/Colour/Internal.hpp>
#include <Data/Colour/SRGB.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>

namespace Data::Colour::Names {

using Internal::black;
using Internal::Colour;

// One keyword and its bytes; the table is in ascending character-code order.
struct NamedColour {
  // A view, not a copy: the characters it points at must outlive the entry. It is narrow text,
  // while lookups take a Kern::StringView.
  std::string_view name;
  // The gamma-encoded sRGB bytes, 0 to 255, not the linear channels a Colour holds; readColourName
  // passes them to sRGB24 in this order.
  std::uint8_t red, green, blue;
};
// The span refers to the entries without owning or copying them, and they are const through it.
[[nodiscard]] std::span<const NamedColour> colourNameTable() noexcept;

namespace detail {
// Gives a null pointer when no keyword matches, which readColourName tests before it reads the
// entry.
[[nodiscard]] const NamedColour* lookupColourName(Kern::StringView name) noexcept;
// "Data.Colour.Names.readColourName: Unknown colour name " and the name's string literal.
[[nodiscard]] std::string unknownColourName(Kern::StringView name);
}  // namespace detail

// What readColourName gives: success and failure of the context.
template <class Ctx>
struct NameContext;
// Absent on failure.
template <class T>
struct NameContext<std::optional<Colour<T>>> {
  using Channel = T;
  // The return wraps the colour in an engaged optional.
  static std::optional<Colour<T>> ret(Colour<T> c) { return c; }
  // The message is dropped, so a caller who needs to report the bad name should choose the Either
  // context instead. The text has still been built by then, because readColourName forms it as the
  // argument of this call.
  static std::optional<Colour<T>> fail(const std::string&) { return std::nullopt; }
};
// The failure's text on the left.
template <class T>
struct NameContext<Kern::Either<std::string, Colour<T>>> {
  using Channel = T;
  // Right is the success side, so the colour and the error text stay apart by position and not
  // just by type.
  static Kern::Either<std::string, Colour<T>> ret(Colour<T> c) { return Kern::Right(std::move(c)); }
  // The message is kept whole, including the offending name as unknownColourName rendered it.
  static Kern::Either<std::string, Colour<T>> fail(const std::string& m) { return Kern::Left(m); }
};
// ErrorCall with the failure's text.
template <class T>
struct NameContext<Colour<T>> {
  using Channel = T;
  // With a bare Colour as the context there is no wrapper to inspect: a normal return means that
  // the name was found.
  static Colour<T> ret(Colour<T> c) { return c; }
  // The declared result type is there so that readColourName can write the same return statement
  // for every context; no value comes back, as Kern::error leaves by raising.
  [[noreturn]] static Colour<T> fail(const std::string& m) { Kern::error(m); }
};

// The keyword's colour, compared exactly (case and blanks count).
template <FloatingChannel T, class Ctx = std::optional<Colour<T>>>
[[nodiscard]] Ctx readColourName(Kern::StringArg name) {
  // T must be given explicitly, and Ctx must hold Colour<T> for the same T, since ret is handed a
  // Colour<T>. A context without a NameContext specialization does not compile, because the
  // primary template is declared but not defined.
  const NamedColour* c = detail::lookupColourName(name);
  // This test must come before the uses of c below, which dereference it. The error text is built
  // on this path alone, so a successful lookup does not pay for it.
  if (!c) return NameContext<Ctx>::fail(detail::unknownColourName(name));
  // The test is on the table's own name, not on the argument. For black the answer is the core
  // constant, three channels of fromInteger(0), with no byte conversion involved.
  if (c->name == "black") return NameContext<Ctx>::ret(black<T>());
  // The colour is built from the table's bytes, not by calling the function of the same name
  // below. A keyword's bytes therefore have to agree in both places, or readColourName and the
  // function would give different colours.
  return NameContext<Ctx>::ret(SRGB::sRGB24<T>(c->red, c->green, c->blue));
}


// The keyword functions from here on share one shape: T is named by the caller, as in
// aliceblue<double>(), and the colour is converted anew on each call, so code that needs one
// repeatedly may want to keep the result. FloatingChannel shuts out Rational, which has no power
// operation. black is the exception: it comes from Internal by the using declaration above and
// accepts Rational too.
template <FloatingChannel T>
[[nodiscard]] Colour<T> aliceblue() {
  return SRGB::sRGB24<T>(240, 248, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> antiquewhite() {
  return SRGB::sRGB24<T>(250, 235, 215);
}
// cyan forwards here, so a change to these bytes changes both keywords.
template <FloatingChannel T>
[[nodiscard]] Colour<T> aqua() {
  return SRGB::sRGB24<T>(0, 255, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> aquamarine() {
  return SRGB::sRGB24<T>(127, 255, 212);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> azure() {
  // Close to aliceblue (240, 248, 255) and honeydew (240, 255, 240); these pale tints differ by a
  // few bytes, so a slip is hard to see on screen.
  return SRGB::sRGB24<T>(240, 255, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> beige() {
  return SRGB::sRGB24<T>(245, 245, 220);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> bisque() {
  // bisque, mistyrose and moccasin share red 255 and green 228 and differ in blue alone: 196, 225
  // and 181.
  return SRGB::sRGB24<T>(255, 228, 196);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> blanchedalmond() {
  return SRGB::sRGB24<T>(255, 235, 205);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> blue() {
  // The top byte of the blues with no red or green; mediumblue has 205, darkblue 139 and navy 128.
  return SRGB::sRGB24<T>(0, 0, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> blueviolet() {
  return SRGB::sRGB24<T>(138, 43, 226);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> brown() {
  return SRGB::sRGB24<T>(165, 42, 42);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> burlywood() {
  return SRGB::sRGB24<T>(222, 184, 135);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> cadetblue() {
  return SRGB::sRGB24<T>(95, 158, 160);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> chartreuse() {
  // Nearly the same as lawngreen (124, 252, 0), yet the two are distinct keywords and compare
  // unequal.
  return SRGB::sRGB24<T>(127, 255, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> chocolate() {
  return SRGB::sRGB24<T>(210, 105, 30);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> coral() {
  return SRGB::sRGB24<T>(255, 127, 80);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> cornflowerblue() {
  return SRGB::sRGB24<T>(100, 149, 237);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> cornsilk() {
  return SRGB::sRGB24<T>(255, 248, 220);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> crimson() {
  return SRGB::sRGB24<T>(220, 20, 60);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> cyan() {
  // An alias by call, so the bytes are written once and cyan and aqua compare equal at a given T.
  return aqua<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkblue() {
  // Despite the name this is not the darkest blue keyword: navy, at 128, is darker than 139.
  return SRGB::sRGB24<T>(0, 0, 139);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkcyan() {
  // Slightly brighter than teal (0, 128, 128).
  return SRGB::sRGB24<T>(0, 139, 139);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkgoldenrod() {
  return SRGB::sRGB24<T>(184, 134, 11);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkgray() {
  // Lighter than gray: 169 against 128. The grey keywords run, from dark to light, dimgray 105,
  // gray 128, darkgray 169, silver 192, lightgray 211, gainsboro 220 and whitesmoke 245, so the
  // names do not give the order.
  return SRGB::sRGB24<T>(169, 169, 169);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkgreen() {
  return SRGB::sRGB24<T>(0, 100, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkgrey() {
  // The -grey spellings forward to the -gray ones, which hold the bytes.
  return darkgray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkkhaki() {
  return SRGB::sRGB24<T>(189, 183, 107);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkmagenta() {
  // Brighter than purple (128, 0, 128), in spite of its name.
  return SRGB::sRGB24<T>(139, 0, 139);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkolivegreen() {
  return SRGB::sRGB24<T>(85, 107, 47);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkorange() {
  // Between orange (green 165) and orangered (green 69); the three have the same red and blue.
  return SRGB::sRGB24<T>(255, 140, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkorchid() {
  return SRGB::sRGB24<T>(153, 50, 204);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkred() {
  // Brighter than maroon, whose red is 128.
  return SRGB::sRGB24<T>(139, 0, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darksalmon() {
  return SRGB::sRGB24<T>(233, 150, 122);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkseagreen() {
  return SRGB::sRGB24<T>(143, 188, 143);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkslateblue() {
  return SRGB::sRGB24<T>(72, 61, 139);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkslategray() {
  // Green and blue are equal here, unlike slategray and lightslategray, where blue is the largest
  // byte.
  return SRGB::sRGB24<T>(47, 79, 79);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkslategrey() {
  return darkslategray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkturquoise() {
  return SRGB::sRGB24<T>(0, 206, 209);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> darkviolet() {
  return SRGB::sRGB24<T>(148, 0, 211);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> deeppink() {
  return SRGB::sRGB24<T>(255, 20, 147);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> deepskyblue() {
  return SRGB::sRGB24<T>(0, 191, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> dimgray() {
  // Darker than gray, at 105 against 128.
  return SRGB::sRGB24<T>(105, 105, 105);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> dimgrey() {
  return dimgray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> dodgerblue() {
  return SRGB::sRGB24<T>(30, 144, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> firebrick() {
  return SRGB::sRGB24<T>(178, 34, 34);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> floralwhite() {
  // Shares red 255 and green 250 with lemonchiffon and snow; blue tells them apart, at 240, 205
  // and 250.
  return SRGB::sRGB24<T>(255, 250, 240);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> forestgreen() {
  return SRGB::sRGB24<T>(34, 139, 34);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> fuchsia() {
  // magenta forwards here, as cyan does to aqua.
  return SRGB::sRGB24<T>(255, 0, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> gainsboro() {
  return SRGB::sRGB24<T>(220, 220, 220);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> ghostwhite() {
  return SRGB::sRGB24<T>(248, 248, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> gold() {
  return SRGB::sRGB24<T>(255, 215, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> goldenrod() {
  return SRGB::sRGB24<T>(218, 165, 32);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> gray() {
  // The byte is about half of 255, but the stored channel is linear: under the sRGB curve 128/255,
  // about 0.502, becomes roughly 0.216. Code that needs a linear 0.5 should build the colour from
  // linear channels instead.
  return SRGB::sRGB24<T>(128, 128, 128);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> green() {
  // Half-range green, not the full primary: that one is lime (0, 255, 0). Taking green for the
  // counterpart of red and blue is an easy mistake.
  return SRGB::sRGB24<T>(0, 128, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> greenyellow() {
  return SRGB::sRGB24<T>(173, 255, 47);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> grey() {
  // Forwards to gray, so both spellings keep the same value after an edit.
  return gray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> honeydew() {
  return SRGB::sRGB24<T>(240, 255, 240);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> hotpink() {
  return SRGB::sRGB24<T>(255, 105, 180);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> indianred() {
  // Green and blue are equal, which keeps the hue at pure red, only paler.
  return SRGB::sRGB24<T>(205, 92, 92);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> indigo() {
  return SRGB::sRGB24<T>(75, 0, 130);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> ivory() {
  return SRGB::sRGB24<T>(255, 255, 240);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> khaki() {
  return SRGB::sRGB24<T>(240, 230, 140);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lavender() {
  return SRGB::sRGB24<T>(230, 230, 250);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lavenderblush() {
  return SRGB::sRGB24<T>(255, 240, 245);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lawngreen() {
  // Three less than chartreuse in both red and green.
  return SRGB::sRGB24<T>(124, 252, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lemonchiffon() {
  return SRGB::sRGB24<T>(255, 250, 205);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightblue() {
  return SRGB::sRGB24<T>(173, 216, 230);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightcoral() {
  return SRGB::sRGB24<T>(240, 128, 128);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightcyan() {
  return SRGB::sRGB24<T>(224, 255, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightgoldenrodyellow() {
  return SRGB::sRGB24<T>(250, 250, 210);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightgray() {
  // Lighter than silver, at 211 against 192.
  return SRGB::sRGB24<T>(211, 211, 211);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightgreen() {
  return SRGB::sRGB24<T>(144, 238, 144);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightgrey() {
  return lightgray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightpink() {
  return SRGB::sRGB24<T>(255, 182, 193);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightsalmon() {
  return SRGB::sRGB24<T>(255, 160, 122);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightseagreen() {
  return SRGB::sRGB24<T>(32, 178, 170);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightskyblue() {
  // Differs from skyblue in blue alone, 250 against 235.
  return SRGB::sRGB24<T>(135, 206, 250);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightslategray() {
  // Each byte is a little above that of slategray (112, 128, 144).
  return SRGB::sRGB24<T>(119, 136, 153);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightslategrey() {
  return lightslategray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightsteelblue() {
  return SRGB::sRGB24<T>(176, 196, 222);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lightyellow() {
  return SRGB::sRGB24<T>(255, 255, 224);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> lime() {
  // The green primary at its top byte; the keyword green is only 128.
  return SRGB::sRGB24<T>(0, 255, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> limegreen() {
  return SRGB::sRGB24<T>(50, 205, 50);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> linen() {
  return SRGB::sRGB24<T>(250, 240, 230);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> magenta() {
  // Forwards to fuchsia, so the two names cannot drift apart.
  return fuchsia<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> maroon() {
  // Red at 128, darker than darkred's 139.
  return SRGB::sRGB24<T>(128, 0, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumaquamarine() {
  return SRGB::sRGB24<T>(102, 205, 170);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumblue() {
  return SRGB::sRGB24<T>(0, 0, 205);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumorchid() {
  return SRGB::sRGB24<T>(186, 85, 211);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumpurple() {
  // The bytes of palevioletred (219, 112, 147) with red and blue exchanged, so swapping those two
  // arguments would turn one keyword into the other.
  return SRGB::sRGB24<T>(147, 112, 219);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumseagreen() {
  return SRGB::sRGB24<T>(60, 179, 113);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumslateblue() {
  return SRGB::sRGB24<T>(123, 104, 238);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumspringgreen() {
  // Not a scaled springgreen (0, 255, 127): green is slightly lower while blue is higher.
  return SRGB::sRGB24<T>(0, 250, 154);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumturquoise() {
  return SRGB::sRGB24<T>(72, 209, 204);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mediumvioletred() {
  return SRGB::sRGB24<T>(199, 21, 133);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> midnightblue() {
  return SRGB::sRGB24<T>(25, 25, 112);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mintcream() {
  return SRGB::sRGB24<T>(245, 255, 250);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> mistyrose() {
  return SRGB::sRGB24<T>(255, 228, 225);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> moccasin() {
  return SRGB::sRGB24<T>(255, 228, 181);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> navajowhite() {
  return SRGB::sRGB24<T>(255, 222, 173);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> navy() {
  // The darkest of the pure blues, below darkblue's 139.
  return SRGB::sRGB24<T>(0, 0, 128);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> oldlace() {
  return SRGB::sRGB24<T>(253, 245, 230);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> olive() {
  // Red and green at 128, the half-range counterpart of yellow.
  return SRGB::sRGB24<T>(128, 128, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> olivedrab() {
  return SRGB::sRGB24<T>(107, 142, 35);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> orange() {
  return SRGB::sRGB24<T>(255, 165, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> orangered() {
  return SRGB::sRGB24<T>(255, 69, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> orchid() {
  return SRGB::sRGB24<T>(218, 112, 214);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> palegoldenrod() {
  return SRGB::sRGB24<T>(238, 232, 170);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> palegreen() {
  return SRGB::sRGB24<T>(152, 251, 152);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> paleturquoise() {
  return SRGB::sRGB24<T>(175, 238, 238);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> palevioletred() {
  // The red and blue exchange of mediumpurple; argument order is what separates them.
  return SRGB::sRGB24<T>(219, 112, 147);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> papayawhip() {
  return SRGB::sRGB24<T>(255, 239, 213);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> peachpuff() {
  return SRGB::sRGB24<T>(255, 218, 185);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> peru() {
  return SRGB::sRGB24<T>(205, 133, 63);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> pink() {
  return SRGB::sRGB24<T>(255, 192, 203);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> plum() {
  return SRGB::sRGB24<T>(221, 160, 221);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> powderblue() {
  return SRGB::sRGB24<T>(176, 224, 230);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> purple() {
  // The half-range counterpart of fuchsia, with 128 where that has 255.
  return SRGB::sRGB24<T>(128, 0, 128);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> red() {
  // Together with lime and blue this is one of the three single-channel keywords at the top byte.
  return SRGB::sRGB24<T>(255, 0, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> rosybrown() {
  return SRGB::sRGB24<T>(188, 143, 143);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> royalblue() {
  return SRGB::sRGB24<T>(65, 105, 225);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> saddlebrown() {
  return SRGB::sRGB24<T>(139, 69, 19);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> salmon() {
  return SRGB::sRGB24<T>(250, 128, 114);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> sandybrown() {
  return SRGB::sRGB24<T>(244, 164, 96);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> seagreen() {
  return SRGB::sRGB24<T>(46, 139, 87);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> seashell() {
  return SRGB::sRGB24<T>(255, 245, 238);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> sienna() {
  return SRGB::sRGB24<T>(160, 82, 45);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> silver() {
  return SRGB::sRGB24<T>(192, 192, 192);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> skyblue() {
  // Blue is 235 here and 250 in lightskyblue; red and green are the same.
  return SRGB::sRGB24<T>(135, 206, 235);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> slateblue() {
  return SRGB::sRGB24<T>(106, 90, 205);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> slategray() {
  return SRGB::sRGB24<T>(112, 128, 144);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> slategrey() {
  // The last of the -grey spellings that forward; slategray holds the bytes.
  return slategray<T>();
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> snow() {
  return SRGB::sRGB24<T>(255, 250, 250);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> springgreen() {
  return SRGB::sRGB24<T>(0, 255, 127);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> steelblue() {
  return SRGB::sRGB24<T>(70, 130, 180);
}
// Shares its name with the tangent function. Inside this namespace an unqualified tan finds this
// template and hides a global one, so the mathematical function must be written std::tan.
template <FloatingChannel T>
[[nodiscard]] Colour<T> tan() {
  return SRGB::sRGB24<T>(210, 180, 140);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> teal() {
  // The half-range counterpart of aqua.
  return SRGB::sRGB24<T>(0, 128, 128);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> thistle() {
  return SRGB::sRGB24<T>(216, 191, 216);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> tomato() {
  return SRGB::sRGB24<T>(255, 99, 71);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> turquoise() {
  return SRGB::sRGB24<T>(64, 224, 208);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> violet() {
  return SRGB::sRGB24<T>(238, 130, 238);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> wheat() {
  return SRGB::sRGB24<T>(245, 222, 179);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> white() {
  // All three bytes at their top value, the opposite end from black.
  return SRGB::sRGB24<T>(255, 255, 255);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> whitesmoke() {
  // The lightest grey keyword short of white.
  return SRGB::sRGB24<T>(245, 245, 245);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> yellow() {
  return SRGB::sRGB24<T>(255, 255, 0);
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> yellowgreen() {
  return SRGB::sRGB24<T>(154, 205, 50);
}

}  // namespace Data::Colour::Names
