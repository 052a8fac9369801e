// A character or binary SQL value in a growable buffer that the holder owns.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHOWNEDTYPE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHOWNEDTYPE_H

#include <cstdint>

#include "Support/AutoArrayPtr.h"
#include "Support/TypedDataWrapper/SqlDataTrivalGetBufferBase.h"

namespace Orvex { namespace Support {

class SqlDataFactory;

class SqlVarLengthOwnedType : public SqlDataTrivalGetBufferBase
{
public:
    // The description's ownership must be TDW_BUFFER_OWNED. Starts with a zeroed buffer of the
    // octet length, at most 256 bytes, and that length.
    explicit SqlVarLengthOwnedType(const SqlTypeMetadata& in_metadata);
    ~SqlVarLengthOwnedType() override;

    // Grows the buffer when needed, keeping its contents; it never shrinks. Up to 65,535 bytes
    // the capacity grows by 1.5 at a time, above that to exactly the length.
    void SetLength(std::uint32_t in_length) override;
    // Takes the array in place of the buffer; the length is cut to the array's capacity.
    virtual void SetBuffer(AutoArrayPtr<unsigned char> in_buffer, std::uint32_t in_length);
    // Hands the buffer out; the holder is left empty with length 0.
    virtual AutoArrayPtr<unsigned char> TakeBuffer();

    // Capacity of the buffer in use.
    std::uint32_t GetCapacity() const { return m_bufferInUse->GetLength(); }

protected:
    // Makes another holder's buffer the one in use; the length becomes 0.
    void OverrideDataBuffer(AutoArrayPtr<unsigned char>& io_buffer);
    // Back to the own buffer; the length becomes 0.
    void StopOverridingDataBuffer();
    // Re-reads the data pointer from the buffer in use.
    void UpdateBufferInUse() { m_data = m_bufferInUse->Get(); }

private:
    friend class SqlDataFactory;

    AutoArrayPtr<unsigned char>& GetOwnedBuffer() { return *m_bufferInUse; }

    AutoArrayPtr<unsigned char> m_ownBuffer;
    // The own buffer, or another holder's while overridden; growth acts on this one.
    AutoArrayPtr<unsigned char>* m_bufferInUse;
    // Always the array of the buffer in use.
    unsigned char* m_data;
};

}} // namespace Orvex::Support

#endif
