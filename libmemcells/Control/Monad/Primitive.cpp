#include <Control/Monad/Primitive.hpp>
