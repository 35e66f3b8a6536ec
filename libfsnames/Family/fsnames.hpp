// The whole public face of libfsnames: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <System/FilePath/Posix.hpp>
#include <System/FilePath/Windows.hpp>
#include <System/OsPath.hpp>
#include <System/OsPath/Data/ByteString/Short.hpp>
#include <System/OsPath/Data/ByteString/Short/Word16.hpp>
#include <System/OsPath/Filesystem.hpp>
#include <System/OsPath/Posix.hpp>
#include <System/OsPath/Windows.hpp>
#include <System/OsString.hpp>
#include <System/OsString/Literal.hpp>
#include <System/OsString/Posix.hpp>
#include <System/OsString/Windows.hpp>
