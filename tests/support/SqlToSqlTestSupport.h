// Runs SQL-to-SQL conversions through the converter factory for the tests, and writes their
// outcomes in the plain forms that the independent model of tests/support/sqltosql_oracle.py
// writes: values field by field (padding never compared), results as SQLSTATE and specifier.
#ifndef ORVEX_TESTS_SQLTOSQLTESTSUPPORT_H
#define ORVEX_TESTS_SQLTOSQLTESTSUPPORT_H

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Support/ErrorException.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/ConversionFunctors/IntervalKind.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include "SqlToCTestSupport.h"

namespace SqlToSqlTest
{
    using namespace Orvex::Support;

    // "CHAR", "SINTEGER", "INTERVAL_DAY_TO_SECOND": the type values without their prefix.
    inline const std::map<std::string, TDWType>& TypesByName()
    {
        static const std::map<std::string, TDWType> types = [] {
            std::map<std::string, TDWType> names;
#define ORVEX_TEST_SQL_NAME(e, code, suffix, defaultC) names[std::string(#e).substr(8)] = e;
            ORVEX_TDW_SQL_TYPES(ORVEX_TEST_SQL_NAME)
#undef ORVEX_TEST_SQL_NAME
            return names;
        }();
        return types;
    }

    inline std::string NameOf(TDWType in_type)
    {
        for (const auto& entry : TypesByName())
        {
            if (entry.second == in_type)
            {
                return entry.first;
            }
        }
        return "?";
    }

    // Answers every flag from its own switches.
    class Flags : public IConversionFlagsSource
    {
    public:
        bool keepLeadingZero = false;
        bool truncateZero = false;
        bool padLeadingField = false;
        bool keepTimestampZeroFraction = false;
        bool keepTimeZeroFraction = false;

        bool ShouldNumericToStringKeepLeadingZero() override { return keepLeadingZero; }
        bool ShouldNumericToStringTruncateZero() override { return truncateZero; }
        bool IsPaddingIntervalLeadingField() override { return padLeadingField; }
        bool IsKeepTimestampZeroFraction() override { return keepTimestampZeroFraction; }
        bool IsKeepTimeZeroFraction() override { return keepTimeZeroFraction; }
    };

    // What a description says beyond its type; -1 keeps the default.
    struct Params
    {
        std::int16_t precision = -1;
        std::int16_t scale = -1;
        std::int32_t leading = -1;
        std::int32_t encoding = -1;
    };

    inline std::string Hex(const unsigned char* in_bytes, std::size_t in_length)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (std::size_t i = 0; i < in_length; ++i)
        {
            out += digits[in_bytes[i] >> 4];
            out += digits[in_bytes[i] & 15];
        }
        return out;
    }

    inline std::string Unhex(const std::string& in_hex)
    {
        std::string out;
        for (std::size_t i = 0; i + 1 < in_hex.size(); i += 2)
        {
            out += static_cast<char>(std::stoi(in_hex.substr(i, 2), nullptr, 16));
        }
        return out;
    }

    // The exact value as sign, digits and exponent ("-1250e-2"), "!" when it is marked invalid;
    // zero has no sign.
    inline std::string RenderExact(const TDWExactNumericType& in_value)
    {
        const std::string digits = in_value.GetMagnitude().ToString();
        const bool negative = (in_value.GetSign() < 0) && ("0" != digits);
        return (negative ? "-" : "") + digits + "e" + std::to_string(in_value.GetExponent()) +
            (in_value.IsValid() ? "" : "!");
    }

    // The holder's value in the model's form.
    inline std::string Render(SqlData& in_data)
    {
        const SqlTypeMetadata& meta = *in_data.GetMetadata();
        const TDWType type = meta.GetTDWType();
        unsigned char* buffer = in_data.GetBuffer();
        char text[96];
        if (meta.IsAnyCharacterType() || meta.IsBinaryType())
        {
            return Hex(buffer, in_data.GetLength());
        }
        if (meta.IsExactNumericType())
        {
            return RenderExact(*reinterpret_cast<const TDWExactNumericType*>(buffer));
        }
        switch (type)
        {
            case TDW_SQL_TYPE_DATE:
            {
                const TDWDate& d = *reinterpret_cast<const TDWDate*>(buffer);
                std::snprintf(text, sizeof(text), "%d-%u-%u", d.Year, d.Month, d.Day);
                return text;
            }
            case TDW_SQL_TYPE_TIME:
            {
                const TDWTime& t = *reinterpret_cast<const TDWTime*>(buffer);
                std::snprintf(text, sizeof(text), "%u:%u:%u.%" PRIu32, t.Hour, t.Minute, t.Second, t.Fraction);
                return text;
            }
            case TDW_SQL_TYPE_TIMESTAMP:
            {
                const TDWTimestamp& s = *reinterpret_cast<const TDWTimestamp*>(buffer);
                std::snprintf(text, sizeof(text), "%d-%u-%u %u:%u:%u.%" PRIu32, s.Year, s.Month, s.Day, s.Hour,
                    s.Minute, s.Second, s.Fraction);
                return text;
            }
            case TDW_SQL_GUID:
            {
                const TDWGuid& g = *reinterpret_cast<const TDWGuid*>(buffer);
                return Hex(buffer, 16) + (g.IsValid() ? "" : "!");
            }
            default: break;
        }
        if (meta.IsIntervalType())
        {
            const Impl::IntervalKind kind = Impl::SqlIntervalKind(type);
            const Impl::IntervalFields fields = Impl::ReadSqlInterval(buffer, kind);
            std::string out;
            for (std::int32_t i = kind.first; i <= kind.last; ++i)
            {
                out += std::to_string(fields.field[i]) + ",";
            }
            if (Impl::HasSeconds(kind))
            {
                out += std::to_string(fields.fraction) + ",";
            }
            out.back() = fields.isNegative ? '-' : '+';
            return out;
        }
        return Hex(buffer, in_data.GetLength());
    }

    // "-" for none, else the SQLSTATE the result posts as, with the specifier where it has one
    // (":LEADING" for the leading-precision form of 22015).
    inline std::string RenderResult(const ConversionResult* in_result)
    {
        if (nullptr == in_result)
        {
            return "-";
        }
        ConversionTest::RecordingWarningListener listener;
        in_result->Check(listener, 1, 1, false);
        std::string out = listener.m_posts.empty() ? "?" : listener.m_posts.back().sqlState;
        static const char* const overflow[] = {"TOO_LARGE", "TOO_SMALL", "INVALID"};
        static const char* const truncation[] = {"ROUNDED_UP", "ROUNDED_DOWN", "INVALID"};
        const std::string key = in_result->GetMessageKey().GetAsUTF8();
        if ("InvalidLeadingPrecision" == key)
        {
            out += ":LEADING";
        }
        else if (("22003" == out) || ("22015" == out))
        {
            out += std::string(":") + overflow[static_cast<int>(in_result->GetOverflowSpecifier())];
        }
        else if ("01S07" == out)
        {
            out += std::string(":") + truncation[static_cast<int>(in_result->GetFractionalTruncationSpecifier())];
        }
        return out;
    }

    // Today's date as the timestamp fields render it.
    inline std::string Today()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local = {};
        localtime_r(&now, &local);
        return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
            std::to_string(local.tm_mday);
    }

    // The factory's tables, the process platform (the re-encoders' stream converters), and
    // descriptions and holders of any SQL type.
    class SqlToSqlFixture : public SqlToCTest::SqlToCFixture
    {
    protected:
        void SetUp() override
        {
            SqlToCTest::SqlToCFixture::SetUp();
            Platform::InitializePlatform(false, Platform::ODBC);
            // The parameters of a refused text are wide strings.
            orvex_wstring::InitializeAppCharEncoding();
            m_factory.AssociateConversionFlagsSource(m_flags);
        }
        void TearDown() override
        {
            Platform::UninitializePlatform();
            SqlToCTest::SqlToCFixture::TearDown();
        }

        ConversionTest::SqlValue Make(TDWType in_type, const Params& in_params = Params())
        {
            bool isUnsigned = false;
            const std::int16_t code = SqlToCTest::SqlCodeOf(in_type, isUnsigned);
            ConversionTest::SqlValue value;
            value.metadata = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(code, isUnsigned);
            SqlTypeMetadata& meta = *value.metadata;
            if (meta.IsAnyCharacterType() || meta.IsBinaryType())
            {
                meta.SetLength(64);
                meta.SetColumnSize(64);
                meta.SetOctetLength(260);
            }
            if (in_params.precision >= 0)
            {
                meta.SetPrecision(in_params.precision);
            }
            if (in_params.scale >= 0)
            {
                meta.SetScale(in_params.scale);
            }
            if (in_params.leading >= 0)
            {
                meta.SetIntervalPrecision(in_params.leading);
            }
            if (in_params.encoding >= 0)
            {
                meta.SetEncoding(static_cast<EncodingType>(in_params.encoding));
            }
            value.data = m_dataFactory.CreateNewSqlData(meta);
            return value;
        }

        // Raw bytes into the holder: its whole length for text and binary, the value's bytes else.
        static void Store(SqlData& io_data, const std::string& in_bytes)
        {
            const SqlTypeMetadata& meta = *io_data.GetMetadata();
            if (meta.IsAnyCharacterType() || meta.IsBinaryType())
            {
                io_data.SetLength(static_cast<std::uint32_t>(in_bytes.size()));
            }
            if (!in_bytes.empty())
            {
                std::memcpy(io_data.GetBuffer(), in_bytes.data(), in_bytes.size());
            }
        }

        AutoPtr<ISqlToSqlConverter> Converter(SqlData& in_source, SqlData& in_target)
        {
            return m_factory.CreateNewSqlToSqlConverter(in_source, in_target, &m_listener);
        }

        Flags m_flags;
    };
}

#endif
