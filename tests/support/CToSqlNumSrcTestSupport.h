// Calls one C-to-SQL functor of the number and interval families the way the converter does
// (maximum target size, a holder of the SQL type sized to it, the functor's own call form) and
// records the value written and the last posted result.
#ifndef ORVEX_TESTS_CTOSQLNUMSRCTESTSUPPORT_H
#define ORVEX_TESTS_CTOSQLNUMSRCTESTSUPPORT_H

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include "SqlToCTestSupport.h"

namespace CToSqlNumSrcTest
{
    using namespace Orvex::Support;

    // Marks a precision or scale that a test leaves alone. A scale can be negative (the
    // number-to-text tests use -3), so -1 could not serve as the marker here.
    constexpr std::int16_t KEEP = -32768;

    // Copies the object's memory as it stands, in the byte order of the host. A struct should be
    // cleared before it is filled, or its padding bytes would be unpredictable.
    template <typename T>
    std::string Bytes(T in_value)
    {
        return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
    }

    // "" for no result; else the SQLSTATE and, where it matters, the specifier or the key:
    // "22003 LARGE", "22003 SMALL", "22003 INVALID", "01S07 UP", "01S07 DOWN", "22015 LARGE",
    // "22015 SMALL", "22015 INVALID", "22015 LEADING", "22015 FRACTION", "01004", "22001".
    inline std::string Describe(const ConversionResult& in_result)
    {
        // Both tables are indexed by the numeric value of the specifier, so the names must stay in
        // the order of the enumerators.
        static const char* const overflow[] = {"LARGE", "SMALL", "INVALID"};
        static const char* const fraction[] = {"UP", "DOWN", "INVALID"};
        const int o = static_cast<int>(in_result.GetOverflowSpecifier());
        const int f = static_cast<int>(in_result.GetFractionalTruncationSpecifier());
        const std::string key = in_result.GetMessageKey().GetAsUTF8();
        switch (in_result.GetConversionState())
        {
            case CONV_NUMERIC_OUT_OF_RANGE: return std::string("22003 ") + overflow[o];
            case CONV_FRACTIONAL_TRUNCATION: return std::string("01S07 ") + fraction[f];
            case CONV_INTERVAL_FIELD_OVERFLOW:
                // Both precision failures share the state of a field overflow, so the message key
                // is looked at first and the specifier is used only when neither key matches.
                if ("InvalidLeadingPrecision" == key) return "22015 LEADING";
                if ("InvalidFractionalPrecision" == key) return "22015 FRACTION";
                return std::string("22015 ") + overflow[o];
            case CONV_STRING_TRUNCATION: return "01004";
            case CONV_STRING_TRUNCATION_ERR: return "22001";
            // A state not listed above is shown by number and key, so that a failed comparison
            // still tells what was posted.
            default: return "state " + std::to_string(static_cast<int>(in_result.GetConversionState())) + " " + key;
        }
    }

    // Keeps the last post, as the converter's listener does, and counts them.
    class LastPost : public IConversionListener
    {
    public:
        void Post(const ConversionResult& in_result) override
        {
            m_last = Describe(in_result);
            ++m_count;
        }
        // Stays empty until the first post, which is how a test sees that a conversion reported
        // nothing.
        std::string m_last;
        int m_count = 0;
    };

    // The fields can be changed between runs, because each run hands the source to a newly built
    // functor.
    class Flags : public IConversionFlagsSource
    {
    public:
        bool m_keepLeadingZero = false;
        bool m_truncateZero = false;
        bool m_pad = false;
        bool ShouldNumericToStringKeepLeadingZero() override { return m_keepLeadingZero; }
        bool ShouldNumericToStringTruncateZero() override { return m_truncateZero; }
        bool IsPaddingIntervalLeadingField() override { return m_pad; }
        bool IsKeepTimestampZeroFraction() override { return false; }
        bool IsKeepTimeZeroFraction() override { return false; }
    };

    // What the two descriptions say (KEEP or -1: the default of the description).
    struct Desc
    {
        std::int16_t cPrecision = KEEP;
        std::int16_t cScale = KEEP;
        // Zero counts as a given value for this field, as it does for the column size and the SQL
        // leading precision; only a negative number leaves the default.
        std::int32_t cLeading = -1;
        std::int64_t columnSize = -1;
        std::int16_t sqlPrecision = KEEP;
        std::int16_t sqlScale = KEEP;
        std::int32_t sqlLeading = -1;
        EncodingType sqlEncoding = ENC_INVALID;
    };

    struct Outcome
    {
        // The target's bytes, as many as the produced length says (at most the prepared size).
        std::string bytes;
        // The room in bytes that the functor asked for, which is also the length given to the
        // holder.
        std::int32_t maxTargetSize = 0;
        // The length exactly as the functor left it, before it is normalized to pick the bytes
        // shown.
        std::int32_t length = 0;
        std::string result;
        int posts = 0;
        // The exact value's text, for NUMERIC and DECIMAL targets.
        std::string exact;
    };

    // An interval value's fields as text: "-" when negative, then the 32-bit fields in order.
    inline std::string IntervalFields(const std::string& in_bytes)
    {
        // The last four bytes are set aside for the sign. A value of 24 bytes therefore gives five
        // fields, with the sign read at byte 20.
        const std::size_t count = in_bytes.size() / 4 - 1;
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
        {
            std::uint32_t field = 0;
            std::memcpy(&field, in_bytes.data() + 4 * i, 4);
            text += (i ? " " : "") + std::to_string(field);
        }
        const bool negative = (in_bytes.size() > 4 * count) && (0 != in_bytes[4 * count]);
        return (negative ? "-" : "") + text;
    }

    // Tells at compile time whether a pair has a functor: sizeof is valid only for a complete
    // type, so a pair without a definition falls back to this false case. The header defining a
    // functor must come before the first use of its pair, because the answer is fixed at that
    // point.
    template <TDWType C, TDWType SQL, typename = void>
    struct HasFunctor : std::false_type {};
    template <TDWType C, TDWType SQL>
    struct HasFunctor<C, SQL, decltype(void(sizeof(CToSqlFunctor<C, SQL>)))> : std::true_type {};

    class NumSrcFixture : public ConversionTest::ConversionFixture
    {
    protected:
        // Run when the pair has a functor (the same-type copies of a list have none here).
        template <TDWType C, TDWType SQL>
        bool TryRun(TDWType in_sql, const std::string& in_source, const Desc& in_desc, IConversionFlagsSource* in_flags,
            Outcome& out_outcome)
        {
            // For a pair without a functor the branch is discarded and Run is not instantiated; an
            // ordinary if would not compile.
            if constexpr (HasFunctor<C, SQL>::value)
            {
                if (in_sql == SQL)
                {
                    out_outcome = Run<C, SQL>(in_source, in_desc, in_flags);
                    return true;
                }
            }
            return false;
        }

        // Run for a target chosen at run time among SQLs.
        template <TDWType C, TDWType... SQLs>
        Outcome RunFor(TDWType in_sql, const std::string& in_source, const Desc& in_desc = Desc(),
            IConversionFlagsSource* in_flags = nullptr)
        {
            Outcome outcome;
            // The fold tries the listed types in order and stops at the first match, so at most
            // one conversion runs. A type that matches but has no functor counts as not found.
            const bool found = (TryRun<C, SQLs>(in_sql, in_source, in_desc, in_flags, outcome) || ...);
            // This has to be an EXPECT, since the fatal form cannot be used in a function that
            // returns a value. After a failure the caller gets an outcome with its default values.
            EXPECT_TRUE(found) << "no case for SQL type " << in_sql;
            return outcome;
        }

        // Takes one value through the whole path: describe both sides, create the holder, build
        // the functor, ask for the room, convert, record. Both descriptions are completed before
        // the holder and the functor are made from them.
        template <TDWType C, TDWType SQL>
        Outcome Run(const std::string& in_source, const Desc& in_desc = Desc(), IConversionFlagsSource* in_flags = nullptr)
        {
            SqlCData source(m_cMetadataFactory, SqlToCTest::CCodeOf(C));
            SqlCTypeMetadata& cMeta = *source.GetMetadata();
            cMeta.SetTDWType(C);
            if (KEEP != in_desc.cPrecision) cMeta.SetPrecision(in_desc.cPrecision);
            if (KEEP != in_desc.cScale) cMeta.SetScale(in_desc.cScale);
            if (in_desc.cLeading >= 0) cMeta.SetIntervalPrecision(in_desc.cLeading);

            bool isUnsigned = false;
            const std::int16_t code = SqlToCTest::SqlCodeOf(SQL, isUnsigned);
            AutoPtr<SqlTypeMetadata> sqlMeta = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(code, isUnsigned);
            // The functor is chosen by the template argument but the holder by the metadata, so
            // the two must name the same type.
            EXPECT_EQ(SQL, sqlMeta->GetTDWType());
            if (in_desc.columnSize >= 0)
            {
                sqlMeta->SetLength(static_cast<std::uint64_t>(in_desc.columnSize));
                sqlMeta->SetColumnSize(static_cast<std::uint64_t>(in_desc.columnSize));
            }
            if (KEEP != in_desc.sqlPrecision) sqlMeta->SetPrecision(in_desc.sqlPrecision);
            if (KEEP != in_desc.sqlScale) sqlMeta->SetScale(in_desc.sqlScale);
            if (in_desc.sqlLeading >= 0) sqlMeta->SetIntervalPrecision(in_desc.sqlLeading);
            if (ENC_INVALID != in_desc.sqlEncoding) sqlMeta->SetEncoding(in_desc.sqlEncoding);
            AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*sqlMeta);

            CToSqlFunctor<C, SQL> functor(cMeta, *sqlMeta, in_flags);
            std::string buffer(in_source);
            // A zero byte follows the source in the buffer but is not counted in the length
            // computed next.
            buffer.push_back('\0');
            const std::int32_t sourceLength = static_cast<std::int32_t>(in_source.size());
            Outcome outcome;
            outcome.maxTargetSize = CToSqlMaxTargetSize(functor, sourceLength);
            target->SetLength(static_cast<std::uint32_t>(outcome.maxTargetSize));
            // The length goes in as the room available and comes back as the length produced.
            std::int32_t length = outcome.maxTargetSize;
            LastPost listener;
            CToSqlCallFunctor(functor, buffer.data(), sourceLength, target->GetBuffer(), length, listener);
            outcome.length = length;
            outcome.result = listener.m_last;
            outcome.posts = listener.m_count;
            // The produced length may be larger than the room, so the copy below is capped at the
            // prepared size and stays inside the holder.
            const std::int32_t shown = CToSqlNormalizeLength(length);
            outcome.bytes.assign(reinterpret_cast<const char*>(target->GetBuffer()),
                static_cast<std::size_t>((shown < outcome.maxTargetSize) ? shown : outcome.maxTargetSize));
            if ((TDW_SQL_NUMERIC == SQL) || (TDW_SQL_DECIMAL == SQL))
            {
                // For these two targets the holder's buffer contains an exact numeric object,
                // which is read in place to get its text.
                outcome.exact = reinterpret_cast<const TDWExactNumericType*>(target->GetBuffer())->ToString(true);
            }
            return outcome;
        }
    };

    // UTF-16LE (or other width) code units of ASCII text.
    inline std::string Widen(const std::string& in_text, int in_width, bool in_bigEndian)
    {
        std::string out;
        for (char c : in_text)
        {
            for (int i = 0; i < in_width; ++i)
            {
                // One byte of each unit carries the character: the first in little endian, the
                // last in big endian. The digit 1 with a width of 2 is 31 00 or 00 31 in
                // hexadecimal. This holds for ASCII text only, as the other bytes are plain zeros.
                const bool low = in_bigEndian ? (i == in_width - 1) : (0 == i);
                out.push_back(low ? c : '\0');
            }
        }
        return out;
    }
}

#endif
