#include <Data/Primitive/MutVar.hpp>
