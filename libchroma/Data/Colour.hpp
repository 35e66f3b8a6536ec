// The colour library's main module: colours and colours with opacity, their
// compositing, blending and conversion, and their text forms
// "Data.Colour.SRGB.Linear.rgb 1.0 0.5 0.0", "... `withOpacity` 0.5" and
// "transparent" (readers: Data/Colour/Read.hpp).
#pragma once

#include <Data/Colour/Internal.hpp>

namespace Data::Colour {

using Internal::AlphaColour;
using Internal::Colour;

using Internal::alphaChannel;
using Internal::alphaColourConvert;
using Internal::atop;
using Internal::black;
using Internal::colourConvert;
using Internal::dissolve;
using Internal::opaque;
using Internal::transparent;
using Internal::withOpacity;

using Internal::ColourOps;
using Internal::darken;
using Internal::over;

using Internal::affineCombo;
using Internal::blend;

using Internal::mappend;
using Internal::mconcat;
using Internal::sconcat;
using Internal::stimes;

}  // namespace Data::Colour
