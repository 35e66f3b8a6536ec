#include <Data/Primitive/Ptr.hpp>
