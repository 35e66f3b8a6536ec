// Must not compile: the bytes of a surrogate are no UTF-8.
#include <System/OsString.hpp>
using namespace System::OsString::Literals;
auto s = "\xED\xA0\x80"_osstr;
