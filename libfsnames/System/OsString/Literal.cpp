#include <System/OsString/Literal.hpp>

namespace System::OsString::Literal {
// Never called at run time: the literals reach them only while compiling.
void cannot_decode_input() {}
void filepath_not_valid() {}
}  // namespace System::OsString::Literal
