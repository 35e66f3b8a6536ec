// Data.Stream.Monadic: pull streams in any context, each a step function
// over a private state that yields an element, skips or ends, with the
// operations fused vector code is built on.
//
// The parts: Core (streams, steps, boxes, contexts, map, mapM, trans, ...),
// Access (head, last, at, take, drop, cons, append, ...), Folds, Construct
// (unfolds, lists, generators), Enum (ranges), Scans, Filter (filters,
// dropWhile, uniq, flatten, concatMap), Zips (zips, indexed), Any (erased
// streams). The type-constructor interfaces of Box, Step and erased streams
// are in Data/Stream/Monadic/Instances.hpp.
#pragma once

#include <Data/Stream/Monadic/Access.hpp>
#include <Data/Stream/Monadic/Any.hpp>
#include <Data/Stream/Monadic/Construct.hpp>
#include <Data/Stream/Monadic/Core.hpp>
#include <Data/Stream/Monadic/Enum.hpp>
#include <Data/Stream/Monadic/Errors.hpp>
#include <Data/Stream/Monadic/Filter.hpp>
#include <Data/Stream/Monadic/Folds.hpp>
#include <Data/Stream/Monadic/Scans.hpp>
#include <Data/Stream/Monadic/Zips.hpp>
