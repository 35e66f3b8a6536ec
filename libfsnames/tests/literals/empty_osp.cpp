// Must not compile: the empty path is invalid.
#include <System/OsPath.hpp>
using namespace System::OsPath::Literals;
auto p = ""_osp;
