// SQL character text to the ODBC date, time and timestamp structures: escapes {d '...'},
// {t '...'} and {ts '...'} or plain text read by the timestamp value's parser; fraction digits
// beyond the target's precision are cut with 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTEXTTODATETIMEFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTEXTTODATETIMEFUNCTOR_H

#include <string>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

namespace Orvex { namespace Support { namespace Impl { namespace StringTypesConversion {

// Each answers false after posting the result that refuses the text.
bool StringToDate(const char* in_text, std::int32_t in_length, DATE_STRUCT& out_date, IConversionListener& in_listener);
// The precision limits the fraction digits that may be kept. The caller below passes 0, as
// TIME_STRUCT has no fraction member.
bool StringToTime(const char* in_text, std::int32_t in_length, std::int32_t in_precision, TIME_STRUCT& out_time,
    IConversionListener& in_listener);
bool StringToTimestamp(const char* in_text, std::int32_t in_length, std::int32_t in_precision,
    TDWTimestamp& out_timestamp, IConversionListener& in_listener);

} // namespace StringTypesConversion

// The text is narrowed if it is wide, then parsed into a local structure and copied to the target
// after the parser has accepted it, so refused text leaves the target as it was.
template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::CHAR_TO_DATETIME, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource*)
        : m_sourceEncoding(in_sqlMetadata.GetEncoding()), m_cSecondsPrecision(in_cMetadata.GetPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        using namespace StringTypesConversion;
        // The timestamp structure is six two-byte fields and a four-byte fraction, 16 bytes; date
        // and time are three two-byte fields, 6 bytes. The length is set before parsing and so
        // stands for refused text too.
        io_targetLength = (TDW_C_TYPE_TIMESTAMP == C) ? 16 : 6;
        const char* text = static_cast<const char*>(in_source);
        std::int32_t length = in_sourceLength;
        // Declared outside the wide branch because text points into it until parsing is done.
        // Moving it inside would leave that pointer dangling.
        std::string narrowed;
        if constexpr (SqlToCTypes::IsWideChar(SQL))
        {
            if (!NarrowToAscii(in_source, in_sourceLength, m_sourceEncoding, narrowed))
            {
                in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
                return;
            }
            // Pointer and length must change together: the narrowed text has one byte per code
            // unit, so 20 bytes of two-byte units become 10 characters.
            text = narrowed.data();
            length = static_cast<std::int32_t>(narrowed.size());
        }
        if constexpr (TDW_C_TYPE_DATE == C)
        {
            DATE_STRUCT date;
            // Parsing stands before the null test so that errors in the text are posted even when
            // no target was given.
            if (StringToDate(text, length, date, in_listener) && (nullptr != in_target))
            {
                std::memcpy(in_target, &date, sizeof(date));
            }
        }
        else if constexpr (TDW_C_TYPE_TIME == C)
        {
            TIME_STRUCT time;
            if (StringToTime(text, length, 0, time, in_listener) && (nullptr != in_target))
            {
                std::memcpy(in_target, &time, sizeof(time));
            }
        }
        else
        {
            TDWTimestamp stamp;
            // The target's seconds precision goes to the parser, which cuts surplus fraction
            // digits, so the stamp is already at its final precision when it is copied.
            if (StringToTimestamp(text, length, m_cSecondsPrecision, stamp, in_listener) && (nullptr != in_target))
            {
                // The initialiser follows the member order of the ODBC structure, with the
                // fraction last and passed on unscaled. Building it locally also avoids assuming
                // that the target is aligned.
                const TIMESTAMP_STRUCT value = {stamp.Year, stamp.Month, stamp.Day, stamp.Hour, stamp.Minute,
                    stamp.Second, stamp.Fraction};
                std::memcpy(in_target, &value, sizeof(value));
            }
        }
    }

private:
    // Read just for wide source types; narrow text goes to the parsers as it stands.
    EncodingType m_sourceEncoding;
    std::int16_t m_cSecondsPrecision;
};

}}} // namespace Orvex::Support::Impl

#endif
