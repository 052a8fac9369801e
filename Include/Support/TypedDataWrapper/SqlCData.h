// One application buffer for one conversion: where the bytes are, the bind offset, the lengths,
// the NULL and buffer-valid flags and the buffer's C type. The bytes belong to the application.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCDATA_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCDATA_H

#include <cstdint>

#include <sqltypes.h>

namespace Orvex { namespace Support {

class IWarningListener;
class SqlCTypeMetadata;
class SqlCTypeMetadataFactory;
class SqlData;

class SqlCData
{
public:
    // Owns a new description of the code made by the factory.
    SqlCData(SqlCTypeMetadataFactory& in_factory, std::int16_t in_cType);
    // Borrows the description.
    SqlCData(SqlCTypeMetadataFactory& in_factory, SqlCTypeMetadata& in_metadata);
    SqlCData(const SqlCData&) = delete;
    SqlCData& operator=(const SqlCData&) = delete;
    ~SqlCData();

    // Re-types the holder for a new use: ClearFields, then an owned description of the code
    // reset to its defaults (kept when it already has that code).
    void SetSqlCType(std::int16_t in_cType);
    // Buffer detached, offset and produced length 0, not NULL, buffer valid; the source length
    // and the description stay.
    void ClearFields()
    {
        m_buffer = nullptr;
        m_offset = 0;
        m_producedLength = 0;
        m_isNull = false;
        m_isBufferValid = true;
    }
    void DetachBuffer() { m_buffer = nullptr; }

    // Converts the SQL value into this buffer through the process-wide converter factory; a
    // warning goes to the listener, an error is thrown.
    void Convert(SqlData& in_source, IWarningListener* in_warningListener);

    SqlCTypeMetadata* GetMetadata() const { return m_metadata; }
    SqlCTypeMetadataFactory& GetFactory() const { return m_factory; }

    unsigned char* GetBuffer() const { return m_buffer; }
    void SetBuffer(unsigned char* in_buffer) { m_buffer = in_buffer; }
    // The bytes to use; null when detached.
    unsigned char* GetBufferAtOffset() const { return (nullptr == m_buffer) ? nullptr : m_buffer + m_offset; }
    SQLULEN GetOffset() const { return m_offset; }
    void SetOffset(SQLULEN in_offset) { m_offset = in_offset; }

    // Bytes of application data, the input of a C-to-SQL conversion.
    SQLLEN GetSourceLength() const { return m_sourceLength; }
    void SetSourceLength(SQLLEN in_length) { m_sourceLength = in_length; }
    // The length the last SQL-to-C conversion reported.
    SQLLEN GetProducedLength() const { return m_producedLength; }
    void SetProducedLength(SQLLEN in_length) { m_producedLength = in_length; }

    bool IsNull() const { return m_isNull; }
    void SetNull(bool in_isNull) { m_isNull = in_isNull; }
    // When false a conversion only computes the length.
    bool IsBufferValid() const { return m_isBufferValid; }
    void SetBufferValid(bool in_isValid) { m_isBufferValid = in_isValid; }

    bool OwnsMetadata() const { return m_ownsMetadata; }

private:
    SqlCTypeMetadataFactory& m_factory;
    SqlCTypeMetadata* m_metadata;
    unsigned char* m_buffer;
    SQLLEN m_sourceLength;
    SQLULEN m_offset;
    SQLLEN m_producedLength;
    bool m_isNull;
    bool m_isBufferValid;
    bool m_ownsMetadata;
};

}} // namespace Orvex::Support

#endif
