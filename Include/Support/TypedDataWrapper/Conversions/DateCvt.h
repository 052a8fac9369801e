// Dates, times and timestamps: read from narrow or wide text (CharToDateCvt, CharToTimeCvt,
// CharToTimestampCvt over char* or wchar_t*, escape clauses "{d '...'}", "{t '...'}" and
// "{ts '...'}" accepted), written as text (DateCvt, TimeCvt, TimestampCvt over char* or
// wchar_t*), and cast into one another (over the target's value type). A fraction is cut to the
// precision at hand, never rounded, with 01S07; text that is no date-time is 22018, an invalid
// source value 22008.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DATECVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DATECVT_H

#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

#define ORVEX_SQLTOSQL_DATETIME_READER_CLASS(Name)                                                \
    template <typename T>                                                                         \
    class Name final : public ISqlToSqlConverter                                                  \
    {                                                                                             \
    public:                                                                                       \
        AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;       \
    };
ORVEX_SQLTOSQL_DATETIME_READER_CLASS(CharToDateCvt)
ORVEX_SQLTOSQL_DATETIME_READER_CLASS(CharToTimeCvt)
ORVEX_SQLTOSQL_DATETIME_READER_CLASS(CharToTimestampCvt)
ORVEX_SQLTOSQL_DATETIME_READER_CLASS(DateCvt)
#undef ORVEX_SQLTOSQL_DATETIME_READER_CLASS

// Text targets keep a zero fraction when the builder's flags source asks for it.
#define ORVEX_SQLTOSQL_DATETIME_WRITER_CLASS(Name, Question)                                      \
    template <typename T>                                                                         \
    class Name final : public ISqlToSqlConverter                                                  \
    {                                                                                             \
    public:                                                                                       \
        AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;       \
                                                                                                  \
        template <typename U = T,                                                                 \
            typename std::enable_if<std::is_same<U, char*>::value || std::is_same<U, wchar_t*>::value, int>::type = 0> \
        void SetConversionFlagsSource(IConversionFlagsSource* in_flagsSource)                     \
        {                                                                                         \
            m_keepZeroFraction = SqlToSqlImpl::AskFlag(in_flagsSource, &IConversionFlagsSource::Question); \
        }                                                                                         \
                                                                                                  \
    private:                                                                                      \
        bool m_keepZeroFraction = false;                                                          \
    };
ORVEX_SQLTOSQL_DATETIME_WRITER_CLASS(TimeCvt, IsKeepTimeZeroFraction)
ORVEX_SQLTOSQL_DATETIME_WRITER_CLASS(TimestampCvt, IsKeepTimestampZeroFraction)
#undef ORVEX_SQLTOSQL_DATETIME_WRITER_CLASS

}} // namespace Orvex::Support

#endif
