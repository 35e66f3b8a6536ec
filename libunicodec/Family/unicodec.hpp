// libunicodec: UTF-8 over character and byte lists, strict and lazy byte strings.
#pragma once

#include <Codec/Binary/UTF8/Generic.hpp>
#include <Codec/Binary/UTF8/String.hpp>
#include <Data/ByteString/Lazy/UTF8.hpp>
#include <Data/ByteString/UTF8.hpp>
#include <Data/String/UTF8.hpp>
