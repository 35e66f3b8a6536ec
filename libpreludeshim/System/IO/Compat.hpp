// System.IO.Compat: the same names whatever the platform's release:
// Handle, IOMode, BufferMode, openFile, hClose, hFlush, hGetLine, hGetChar, hGetContents, hPutStr,
// hPutStrLn, hIsEOF, hSetBuffering, hGetBuffering, hSetEcho, hGetEcho, stdin_, stdout_, stderr_
#pragma once

#include <System/IO.hpp>

namespace System::IO::Compat {

using ::System::IO::Handle;
using ::System::IO::IOMode;
using ::System::IO::BufferMode;
using ::System::IO::openFile;
using ::System::IO::hClose;
using ::System::IO::hFlush;
using ::System::IO::hGetLine;
using ::System::IO::hGetChar;
using ::System::IO::hGetContents;
using ::System::IO::hPutStr;
using ::System::IO::hPutStrLn;
using ::System::IO::hIsEOF;
using ::System::IO::hSetBuffering;
using ::System::IO::hGetBuffering;
using ::System::IO::hSetEcho;
using ::System::IO::hGetEcho;
using ::System::IO::stdin_;
using ::System::IO::stdout_;
using ::System::IO::stderr_;

}  // namespace System::IO::Compat
