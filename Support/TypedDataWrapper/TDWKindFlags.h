/*
 * Packs ten yes/no type properties into one unsigned value and unpacks it onto a TypeMetadata
 * through its setters.
 */
#pragma once

// The kind flags of a type description as one bit set, for the defaults tables.

#include "Support/TypedDataWrapper/TypeMetadata.h"

namespace Orvex { namespace Support { namespace TDWKindFlags {

// Each flag owns a separate bit, so flags combine with |. A new flag needs its own bit and a
// matching line in SetKindFlags.
enum KindFlag : unsigned
{
    K_NONE = 0,
    K_APPROX = 1u << 0,
    K_BINARY = 1u << 1,
    K_CHAR = 1u << 2,
    K_DATETIME = 1u << 3,
    K_EXACT = 1u << 4,
    K_INTEGER = 1u << 5,
    K_INTERVAL = 1u << 6,
    K_LOB = 1u << 7,
    K_TIME = 1u << 8,
    K_WCHAR = 1u << 9
};

// Replaces the ten properties rather than adding to them: a clear bit sets its property to false,
// so K_NONE turns them all off.
inline void SetKindFlags(TypeMetadata& io_metadata, unsigned in_flags)
{
    io_metadata.SetIsApproximateNumericType(0 != (in_flags & K_APPROX));
    io_metadata.SetIsBinaryType(0 != (in_flags & K_BINARY));
    io_metadata.SetIsCharacterType(0 != (in_flags & K_CHAR));
    io_metadata.SetIsDatetimeType(0 != (in_flags & K_DATETIME));
    io_metadata.SetIsExactNumericType(0 != (in_flags & K_EXACT));
    io_metadata.SetIsIntegerType(0 != (in_flags & K_INTEGER));
    io_metadata.SetIsIntervalType(0 != (in_flags & K_INTERVAL));
    io_metadata.SetIsLOBType(0 != (in_flags & K_LOB));
    io_metadata.SetIsTimeType(0 != (in_flags & K_TIME));
    io_metadata.SetIsWideCharacterType(0 != (in_flags & K_WCHAR));
}

}}} // namespace Orvex::Support::TDWKindFlags
