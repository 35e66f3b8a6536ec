// Must not compile: a POSIX path holds no NUL.
#include <System/OsPath/Posix.hpp>
using namespace System::OsPath::Posix::Literals;
auto p = "a\0b"_pstr;
