// libbytewriter: bounded writes, builder runners, integer and character
// writes, HTML escaping and chunked HTTP framing.
#pragma once

#include <Flare/ByteString/Builder.hpp>
#include <Flare/ByteString/Builder/ByteString.hpp>
#include <Flare/ByteString/Builder/Char/Utf8.hpp>
#include <Flare/ByteString/Builder/Char8.hpp>
#include <Flare/ByteString/Builder/Compat/Write.hpp>
#include <Flare/ByteString/Builder/HTTP.hpp>
#include <Flare/ByteString/Builder/Html/Utf8.hpp>
#include <Flare/ByteString/Builder/Html/Word.hpp>
#include <Flare/ByteString/Builder/Int.hpp>
#include <Flare/ByteString/Builder/Internal/Write.hpp>
#include <Flare/ByteString/Builder/Word.hpp>
