// The whole public face of libchroma.
#pragma once

#include <Data/Colour.hpp>
#include <Data/Colour/CIE.hpp>
#include <Data/Colour/CIE/Chromaticity.hpp>
#include <Data/Colour/CIE/Chromaticity/Read.hpp>
#include <Data/Colour/CIE/Illuminant.hpp>
#include <Data/Colour/Chan.hpp>
#include <Data/Colour/Matrix.hpp>
#include <Data/Colour/Names.hpp>
#include <Data/Colour/RGB.hpp>
#include <Data/Colour/RGB/Read.hpp>
#include <Data/Colour/RGBSpace.hpp>
#include <Data/Colour/RGBSpace/HSL.hpp>
#include <Data/Colour/RGBSpace/HSV.hpp>
#include <Data/Colour/Read.hpp>
#include <Data/Colour/SRGB.hpp>
#include <Data/Colour/SRGB/Linear.hpp>
