// Where one output value comes from: a result cell read in parts or an output parameter's value.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC {

class OutputDataSourceAdaptor
{
public:
    virtual ~OutputDataSourceAdaptor();

    // Reads up to in_maxSize bytes (-1 for all) of the value from the byte offset.
    virtual Support::SqlData* GetData(std::int64_t in_offset, std::int32_t in_maxSize) = 0;
    virtual void ResetSqlData(Support::SqlData* in_data) = 0;
    // The whole value in the holder's encoding where the source holds it in place, for a value of
    // which nothing is retrieved yet; null where it must be read (NULL among them). The bytes stay
    // valid until the source moves on.
    virtual const unsigned char* GetWholeInPlace(std::int32_t& out_length) { return nullptr; }

    // Prepares for a new value: remaining length not known, nothing retrieved.
    void Reset()
    {
        m_remainingLength = -4;
        m_retrieved = false;
    }

    bool DataRemaining() const { return 0 != m_remainingLength; }
    // Bytes after the part last retrieved; -4 (SQL_NO_TOTAL) when not known.
    std::int64_t GetRemainingLength() const { return m_remainingLength; }
    bool IsRemainingLengthKnown() const { return m_remainingLength >= 0; }
    bool HasRetrieved() const { return m_retrieved; }

    Support::SqlData* GetSqlData() const { return m_data; }
    const Support::SqlTypeMetadata* GetMetadata() const { return m_metadata; }
    std::uint16_t GetColumn() const { return m_column; }

protected:
    OutputDataSourceAdaptor(Support::SqlData* in_data, const Support::SqlTypeMetadata* in_metadata,
        std::uint16_t in_column);

    Support::SqlData* m_data;
    const Support::SqlTypeMetadata* m_metadata;
    std::uint16_t m_column;
    std::int64_t m_remainingLength;
    bool m_retrieved;
};

} // namespace ODBC
} // namespace Orvex
