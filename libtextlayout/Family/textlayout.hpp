// libtextlayout's whole public face.
#pragma once

#include <Text/PrettyPrint/Boxes.hpp>
#include <Text/PrettyPrint/Boxes/Read.hpp>
