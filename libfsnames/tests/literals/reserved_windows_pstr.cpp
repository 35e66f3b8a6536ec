// Must not compile: a reserved device name under the Windows rules.
#include <System/OsPath/Windows.hpp>
using namespace System::OsPath::Windows::Literals;
auto p = "dir\\nul .txt"_pstr;
