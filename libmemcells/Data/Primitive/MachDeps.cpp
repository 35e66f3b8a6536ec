#include <Data/Primitive/MachDeps.hpp>
