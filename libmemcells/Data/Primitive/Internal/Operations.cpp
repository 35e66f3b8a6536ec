#include <Data/Primitive/Internal/Operations.hpp>
