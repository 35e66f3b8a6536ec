#include <Data/Primitive/PrimVar.hpp>
