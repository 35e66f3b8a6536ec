// 128-bit machine integers. Both compilers have them as an extension, which
// -Wpedantic reports in a user's build (headers included with plain -I);
// declared once here with __extension__, every header names them so.
#pragma once

namespace Kern {

__extension__ using Int128 = __int128;
__extension__ using Word128 = unsigned __int128;

}  // namespace Kern
