// A character or binary SQL value in a buffer that belongs to the caller.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHATTACHEDTYPE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHATTACHEDTYPE_H

#include <cstdint>

#include "Support/TypedDataWrapper/SqlDataTrivalGetBufferBase.h"

namespace Orvex { namespace Support {

class SqlVarLengthAttachedType : public SqlDataTrivalGetBufferBase
{
public:
    // The description's ownership must be TDW_BUFFER_ATTACHED. No buffer, length 0.
    explicit SqlVarLengthAttachedType(const SqlTypeMetadata& in_metadata);
    ~SqlVarLengthAttachedType() override;

    // Raises "InvalidOperation": the caller's buffer cannot grow.
    void SetLength(std::uint32_t in_length) override;
    // Stores pointer and length; nothing is copied and the caller keeps the bytes.
    void AttachBuffer(unsigned char* in_buffer, std::uint32_t in_length) override;

private:
    unsigned char* m_data;
};

}} // namespace Orvex::Support

#endif
