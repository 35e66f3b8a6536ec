#include <Data/Primitive/MVar.hpp>
