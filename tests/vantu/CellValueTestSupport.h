// What the cell tests of both roads (pages and the storage read path) share: the type singletons
// that the conversions need, and a delivered value written as the text of their tables.
#pragma once

#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace VantuTest {

// The instances are reached through static calls, so they are shared by the whole process. gtest
// runs SetUp and TearDown around each test, which gives every test new instances. A derived
// fixture that overrides either method must call this one too.
class TypeSingletons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace Orvex::Support;
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
    }

    // Takes the instances down in the reverse of the order in which SetUp put them in, so the
    // metadata factory goes before the utilities installed ahead of it.
    void TearDown() override
    {
        using namespace Orvex::Support;
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }
};

// Writes two digits for each byte, high half first, so 0x2F becomes "2F" and a length of zero
// gives an empty string. The bytes must be unsigned: a negative char shifted right would index
// before the digits.
inline std::string Hex(const unsigned char* in_bytes, std::size_t in_length)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < in_length; ++i)
    {
        out += digits[in_bytes[i] >> 4];
        out += digits[in_bytes[i] & 15];
    }
    return out;
}

// The value of a cell as the text of the table.
inline std::string ValueText(std::int16_t in_type, Orvex::Support::SqlData& in_data)
{
    using namespace Orvex::Support;
    unsigned char* const buffer = in_data.GetBuffer();
    switch (in_type)
    {
        case SQL_BIT:
            return std::to_string(static_cast<int>(*buffer));
        case SQL_BIGINT:
        {
            std::int64_t value = 0;
            // Copying the bytes out avoids reading the byte buffer through a pointer of another
            // type, which would depend on its alignment.
            std::memcpy(&value, buffer, sizeof(value));
            return std::to_string(value);
        }
        case SQL_NUMERIC:
            return reinterpret_cast<TDWExactNumericType*>(buffer)->ToString(true);
        case SQL_TYPE_DATE:
            return reinterpret_cast<TDWDate*>(buffer)->ToString();
        case SQL_TYPE_TIME:
            return reinterpret_cast<TDWTime*>(buffer)->ToString(6, true);
        case SQL_TYPE_TIMESTAMP:
            return reinterpret_cast<TDWTimestamp*>(buffer)->ToString(9, true);
        case SQL_DOUBLE:
        {
            double value = 0;
            std::memcpy(&value, buffer, sizeof(value));
            char text[64];
            // Seventeen significant digits tell any two doubles apart, but they also show the
            // rounding: 0.1 prints as 0.10000000000000001, and a table has to spell it that way.
            std::snprintf(text, sizeof(text), "%.17g", value);
            return text;
        }
        case SQL_VARBINARY:
            return Hex(buffer, in_data.GetLength());
        default:
            // Types without a case of their own are taken as narrow text. The length comes from
            // the data, so no terminator is needed and a zero byte inside the value is kept.
            return std::string(reinterpret_cast<const char*>(buffer), in_data.GetLength());
    }
}

} // namespace VantuTest
