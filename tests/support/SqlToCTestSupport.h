// Runs SQL-to-C conversions through the converter factory for the tests.
#ifndef ORVEX_TESTS_SQLTOCTESTSUPPORT_H
#define ORVEX_TESTS_SQLTOCTESTSUPPORT_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/orvex_wstring.h"

#include "ConversionTestSupport.h"

namespace SqlToCTest
{
    using namespace Orvex::Support;

    template <typename T>
    std::string B(T in_value)
    {
        return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
    }

    inline std::string Hex(const std::string& in_bytes)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : in_bytes)
        {
            out += digits[c >> 4];
            out += digits[c & 15];
            out += ' ';
        }
        return out;
    }

    // The images of the ODBC structures and of the value types.
    inline std::string Interval(std::int32_t in_code, std::int16_t in_sign, std::uint32_t in_f1, std::uint32_t in_f2,
        std::uint32_t in_f3, std::uint32_t in_f4, std::uint32_t in_f5)
    {
        return B(in_code) + B(in_sign) + B(std::int16_t(0)) + B(in_f1) + B(in_f2) + B(in_f3) + B(in_f4) + B(in_f5);
    }
    inline std::string Numeric(std::uint8_t in_precision, std::int8_t in_scale, std::uint8_t in_sign, std::uint64_t in_low)
    {
        return B(in_precision) + B(in_scale) + B(in_sign) + B(in_low) + B(std::uint64_t(0));
    }
    inline std::string Date(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
    {
        return B(in_year) + B(in_month) + B(in_day);
    }
    // The SQL time value: the C structure's fields and the fraction after two bytes of padding.
    inline std::string Time(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
        std::uint32_t in_fraction)
    {
        return B(in_hour) + B(in_minute) + B(in_second) + B(std::uint16_t(0)) + B(in_fraction);
    }
    inline std::string Stamp(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
        std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction)
    {
        return Date(in_year, in_month, in_day) + B(in_hour) + B(in_minute) + B(in_second) + B(in_fraction);
    }
    inline std::string E(const char* in_text)
    {
        const TDWExactNumericType value(in_text, true);
        return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    // An exact number's image with its alignment bytes, after the word count (bytes 62 and 63) and
    // after the sign and the invalid mark (66 and 67), set to in_byte.
    inline std::string Padded(std::string in_image, char in_byte)
    {
        for (std::size_t at : {62, 63, 66, 67})
        {
            in_image[at] = in_byte;
        }
        return in_image;
    }
    const std::string GUID_VALUE("\x67\x45\x23\x01\xAB\x89\xEF\xCD\x01\x23\x45\x67\x89\xAB\xCD\xEF", 16);
    const std::string GUID_TEXT = "01234567-89AB-CDEF-0123-456789ABCDEF";
    // ASCII text as UTF-16LE.
    inline std::string U16(const std::string& in_ascii)
    {
        std::string out;
        for (char c : in_ascii)
        {
            out += c;
            out += '\0';
        }
        return out;
    }

    struct Outcome
    {
        bool built = false;
        // The buffer after the call, capacity and guard.
        std::string buffer;
        SQLLEN length = 0;
        std::string state;
        bool isNull = false;
        bool guardIntact = true;
    };

    // The ODBC codes of a SQL type value, and whether it is the unsigned form.
    inline std::int16_t SqlCode(TDWType in_sql, bool& out_isUnsigned)
    {
        out_isUnsigned = false;
        switch (in_sql)
        {
#define ORVEX_TEST_SQL_CODE(e, code, name, defaultC) case e: return static_cast<std::int16_t>(code);
            ORVEX_TDW_SQL_TYPES(ORVEX_TEST_SQL_CODE)
#undef ORVEX_TEST_SQL_CODE
            default: return 0;
        }
    }
    inline std::int16_t SqlCodeOf(TDWType in_sql, bool& out_isUnsigned)
    {
        out_isUnsigned = (TDW_SQL_UTINYINT == in_sql) || (TDW_SQL_USMALLINT == in_sql) ||
            (TDW_SQL_UINTEGER == in_sql) || (TDW_SQL_UBIGINT == in_sql);
        if ((in_sql >= TDW_SQL_INTERVAL_DAY) && (in_sql <= TDW_SQL_INTERVAL_YEAR_TO_MONTH))
        {
            static const std::int16_t codes[] = {SQL_INTERVAL_DAY, SQL_INTERVAL_DAY_TO_HOUR,
                SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_HOUR,
                SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE,
                SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_MONTH, SQL_INTERVAL_SECOND, SQL_INTERVAL_YEAR,
                SQL_INTERVAL_YEAR_TO_MONTH};
            return codes[in_sql - TDW_SQL_INTERVAL_DAY];
        }
        bool ignored = false;
        return SqlCode(in_sql, ignored);
    }
    inline std::int16_t CCodeOf(TDWType in_c)
    {
        switch (in_c)
        {
#define ORVEX_TEST_C_CODE(e, code, name) case e: return static_cast<std::int16_t>(code);
            ORVEX_TDW_C_TYPES(ORVEX_TEST_C_CODE)
#undef ORVEX_TEST_C_CODE
            default: return 0;
        }
    }

    // Keeps the C description's own scale.
    constexpr std::int16_t KEEP_SCALE = -32768;

    class SqlToCFixture : public ConversionTest::ConversionFixture
    {
    protected:
        void SetUp() override
        {
            ConversionTest::ConversionFixture::SetUp();
            m_savedDriverManagerEncoding = orvex_wstring::s_driverManagerEncoding;
            orvex_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
        }
        void TearDown() override
        {
            orvex_wstring::s_driverManagerEncoding = m_savedDriverManagerEncoding;
            ConversionTest::ConversionFixture::TearDown();
        }

        // Converts the source bytes (none: the holder's initial value) into a buffer of the C type
        // with the capacity (fixed-size types: their own) followed by 64 guard bytes of EE.
        Outcome Run(ConversionTest::SqlValue& io_source, SqlCData& io_target, SQLLEN in_capacity, bool in_withBuffer)
        {
            Outcome outcome;
            SqlCTypeMetadata& meta = *io_target.GetMetadata();
            if (!meta.IsFixedLength())
            {
                meta.SetOctetLength(in_capacity);
            }
            const std::size_t capacity = static_cast<std::size_t>(meta.GetCapacity());
            std::vector<unsigned char> buffer(capacity + 64, 0xEE);
            io_target.SetBuffer(buffer.data());
            io_target.SetBufferValid(in_withBuffer);
            io_target.SetProducedLength(-7);
            AutoPtr<ISqlToCConverter> converter =
                m_factory.CreateNewSqlToCConverter(*io_source.data, io_target, &m_listener);
            outcome.built = nullptr != converter.Get();
            m_listener.m_posts.clear();
            AutoPtr<ConversionResult> result = converter->Convert(*io_source.data, io_target);
            if (nullptr != result.Get())
            {
                result->Check(m_listener, 1, 1, false);
                outcome.state = m_listener.m_posts.empty() ? "?" : m_listener.m_posts.back().sqlState;
            }
            outcome.buffer.assign(buffer.begin(), buffer.end());
            outcome.length = io_target.GetProducedLength();
            outcome.isNull = io_target.IsNull();
            for (std::size_t i = capacity; i < buffer.size(); ++i)
            {
                outcome.guardIntact = outcome.guardIntact && (0xEE == buffer[i]);
            }
            return outcome;
        }

        void SetValue(ConversionTest::SqlValue& io_source, const std::string& in_bytes)
        {
            const SqlTypeMetadata& meta = *io_source.metadata;
            if (meta.IsAnyCharacterType() || meta.IsBinaryType())
            {
                io_source.data->SetLength(static_cast<std::uint32_t>(in_bytes.size()));
            }
            if (!in_bytes.empty())
            {
                std::memcpy(io_source.data->GetBuffer(), in_bytes.data(), in_bytes.size());
            }
        }

        Outcome Convert(std::int16_t in_sql, bool in_isUnsigned, const std::string& in_source, std::int16_t in_c,
            SQLLEN in_capacity, std::int16_t in_precision = -1, std::int16_t in_scale = KEEP_SCALE,
            std::int32_t in_leading = -1, std::int16_t in_sqlPrecision = -1)
        {
            ConversionTest::SqlValue source = MakeSql(in_sql, in_isUnsigned);
            if (in_sqlPrecision >= 0)
            {
                source.metadata->SetPrecision(in_sqlPrecision);
            }
            SetValue(source, in_source);
            SqlCData target(m_cMetadataFactory, in_c);
            if (in_precision >= 0)
            {
                target.GetMetadata()->SetPrecision(in_precision);
            }
            if (in_scale != KEEP_SCALE)
            {
                target.GetMetadata()->SetScale(in_scale);
            }
            if (in_leading >= 0)
            {
                target.GetMetadata()->SetIntervalPrecision(in_leading);
            }
            return Run(source, target, in_capacity, true);
        }

        // One cell with the holder's initial value (character and binary sources: "1").
        Outcome ConvertCell(TDWType in_sql, TDWType in_c, bool in_isNull, bool in_withBuffer)
        {
            bool isUnsigned = false;
            const std::int16_t code = SqlCodeOf(in_sql, isUnsigned);
            ConversionTest::SqlValue source = MakeSql(code, isUnsigned);
            if (source.metadata->GetTDWType() != in_sql)
            {
                ADD_FAILURE() << "no description for SQL type " << in_sql;
                return Outcome();
            }
            if (source.metadata->IsWideCharacterType())
            {
                SetValue(source, std::string("1\0", 2));
            }
            else if (source.metadata->IsCharacterType() || source.metadata->IsBinaryType())
            {
                SetValue(source, "1");
            }
            source.data->SetNull(in_isNull);
            SqlCData target(m_cMetadataFactory, CCodeOf(in_c));
            target.GetMetadata()->SetTDWType(in_c);
            return Run(source, target, 64, in_withBuffer);
        }

        SqlConverterFactory m_factory;
        EncodingType m_savedDriverManagerEncoding = ENC_UTF16_LE;
    };
}

#endif
