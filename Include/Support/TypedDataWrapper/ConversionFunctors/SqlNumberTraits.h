// The C++ types of the SQL number values and of the C number buffers.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLNUMBERTRAITS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLNUMBERTRAITS_H

#include <cstdint>

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support { namespace Impl {

// Maps the type codes of SQL numbers and of C number buffers to fixed-width C++ types at compile
// time, so the functors can take sizes, copies and limits from one place. The primary templates
// are declared but not defined, so using a code without a specialization, such as TDW_C_BIT or
// TDW_C_NUMERIC, does not compile; callers give those a branch of their own.
template <TDWType T>
struct SqlNumberType;
template <> struct SqlNumberType<TDW_SQL_STINYINT> { typedef std::int8_t type; };
template <> struct SqlNumberType<TDW_SQL_UTINYINT> { typedef std::uint8_t type; };
template <> struct SqlNumberType<TDW_SQL_SSMALLINT> { typedef std::int16_t type; };
template <> struct SqlNumberType<TDW_SQL_USMALLINT> { typedef std::uint16_t type; };
template <> struct SqlNumberType<TDW_SQL_SINTEGER> { typedef std::int32_t type; };
template <> struct SqlNumberType<TDW_SQL_UINTEGER> { typedef std::uint32_t type; };
template <> struct SqlNumberType<TDW_SQL_SBIGINT> { typedef std::int64_t type; };
template <> struct SqlNumberType<TDW_SQL_UBIGINT> { typedef std::uint64_t type; };
template <> struct SqlNumberType<TDW_SQL_REAL> { typedef float type; };
// SQL FLOAT is a double here, like SQL DOUBLE; only REAL is single precision. TDW_C_FLOAT below is
// a float, so the two FLOAT codes differ in width.
template <> struct SqlNumberType<TDW_SQL_FLOAT> { typedef double type; };
template <> struct SqlNumberType<TDW_SQL_DOUBLE> { typedef double type; };

template <TDWType T>
struct CNumberType;
template <> struct CNumberType<TDW_C_STINYINT> { typedef std::int8_t type; };
// The plain code is signed here, the same as TDW_C_STINYINT.
template <> struct CNumberType<TDW_C_TINYINT> { typedef std::int8_t type; };
template <> struct CNumberType<TDW_C_UTINYINT> { typedef std::uint8_t type; };
template <> struct CNumberType<TDW_C_SSHORT> { typedef std::int16_t type; };
template <> struct CNumberType<TDW_C_SHORT> { typedef std::int16_t type; };
template <> struct CNumberType<TDW_C_USHORT> { typedef std::uint16_t type; };
template <> struct CNumberType<TDW_C_SLONG> { typedef std::int32_t type; };
// Fixed at 32 bits, whatever the width of the platform's own long.
template <> struct CNumberType<TDW_C_LONG> { typedef std::int32_t type; };
template <> struct CNumberType<TDW_C_ULONG> { typedef std::uint32_t type; };
template <> struct CNumberType<TDW_C_SBIGINT> { typedef std::int64_t type; };
template <> struct CNumberType<TDW_C_UBIGINT> { typedef std::uint64_t type; };
template <> struct CNumberType<TDW_C_FLOAT> { typedef float type; };
template <> struct CNumberType<TDW_C_DOUBLE> { typedef double type; };

}}} // namespace Orvex::Support::Impl

#endif
