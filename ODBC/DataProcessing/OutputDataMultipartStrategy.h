// Delivers one long value into the application buffer part by part.
#pragma once

#include <sqltypes.h>

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlCData;
} // namespace Support

namespace ODBC {

class OutputDataMultipartConverter;
class OutputDataSourceAdaptor;

class OutputDataMultipartStrategy
{
public:
    virtual ~OutputDataMultipartStrategy();

    // Fills the target as far as it goes; returns an OutputConversionOutcome. The two pointers
    // may be null or the same; the indicator is written before the length.
    virtual int Convert(SQLLEN* out_length, SQLLEN* out_indicator) = 0;
    virtual void ChildReInitialize() {}

    // Prepares for a new value.
    void Reset();

    Support::SqlCData* GetTarget() const { return m_target; }
    void SetTarget(Support::SqlCData* in_target) { m_target = in_target; }
    std::int16_t GetTargetType() const { return m_targetType; }
    bool HasMoreData() const { return m_hasMoreData; }
    std::uint32_t GetRetrievedLength() const { return m_retrievedLength; }
    bool GetFetchExtraDataForLength() const { return m_fetchExtraDataForLength; }
    void SetFetchExtraDataForLength(bool in_fetch) { m_fetchExtraDataForLength = in_fetch; }

protected:
    OutputDataMultipartStrategy(OutputDataMultipartConverter& in_converter, OutputDataSourceAdaptor& in_adaptor,
        std::int16_t in_targetType, bool in_fetchExtraDataForLength);

    // Sums that would exceed 2147483647 give SQL_NO_TOTAL.
    static SQLLEN CapLength(std::int64_t in_length);

    OutputDataMultipartConverter* m_converter;
    OutputDataSourceAdaptor* m_adaptor;
    Support::SqlCData* m_target;
    std::int16_t m_targetType;
    std::uint32_t m_retrievedLength;
    bool m_hasMoreData;
    bool m_needsChildReInitialize;
    bool m_fetchExtraDataForLength;
};

} // namespace ODBC
} // namespace Orvex
