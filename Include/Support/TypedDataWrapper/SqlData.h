// Holder of one SQL value: its type description, length and NULL flag, and the value's bytes
// inside the holder (fixed-size types) or in a buffer (character and binary types).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATA_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATA_H

#include <cstdint>

namespace Orvex { namespace Support {

class IWarningListener;
class SqlCData;
class SqlTypeMetadata;

class SqlData
{
public:
    SqlData(const SqlData&) = delete;
    SqlData& operator=(const SqlData&) = delete;
    virtual ~SqlData();

    // The value's bytes.
    virtual unsigned char* GetBuffer() = 0;
    // The base ignores it.
    virtual void SetLength(std::uint32_t in_length);
    // Only the attached holder accepts a buffer: the others raise "InvalidOperation".
    virtual void AttachBuffer(unsigned char* in_buffer, std::uint32_t in_length);

    // Converts the application value into this holder through the process-wide converter
    // factory; a warning goes to the listener, an error is thrown.
    void Convert(SqlCData& in_source, IWarningListener* in_warningListener);

    // Borrowed; it outlives the holder.
    const SqlTypeMetadata* GetMetadata() const { return m_metadata; }
    // Data length in bytes.
    std::uint32_t GetLength() const { return m_length; }
    // The full length of the last conversion into the holder, before any truncation.
    std::uint32_t GetConvertedLength() const { return m_convertedLength; }
    void SetConvertedLength(std::uint32_t in_length) { m_convertedLength = in_length; }
    // NULL is a flag of its own: setting it leaves the stored value unchanged.
    bool IsNull() const { return m_isNull; }
    void SetNull(bool in_isNull) { m_isNull = in_isNull; }

protected:
    explicit SqlData(const SqlTypeMetadata* in_metadata);

    void StoreLength(std::uint32_t in_length) { m_length = in_length; }

    // Where the value (or the pointer to it) lies within the holder, counted from this base.
    unsigned char* GetAddressAtBufferOffset()
    {
        return reinterpret_cast<unsigned char*>(this) + m_bufferOffset;
    }
    // Records the offset of a member of the holder.
    void SetBufferOffset(const void* in_member);

private:
    const SqlTypeMetadata* m_metadata;
    std::uint32_t m_length;
    std::uint32_t m_convertedLength;
    bool m_isNull;
    std::uint8_t m_bufferOffset;
};

}} // namespace Orvex::Support

#endif
