// Description of one application (C) buffer type.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATA_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATA_H

#include <cstdint>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/TypeMetadata.h"

namespace Orvex { namespace Support {

class SqlCTypeMetadata : public TypeMetadata
{
public:
    // TDW_C_NOTYPE, invalid encoding, everything else 0 or false; the factory fills it.
    explicit SqlCTypeMetadata(std::int16_t in_cType);
    ~SqlCTypeMetadata() override;

    // SQL_C_NUMERIC refuses a negative precision.
    void CheckValidity() const override;

    std::int16_t GetCType() const { return m_cType; }

    // The size of a fixed-size type; it becomes the buffer's capacity.
    void SetFixedCapacity(std::int32_t in_capacity)
    {
        m_fixedCapacity = in_capacity;
        m_isFixedLength = true;
    }
    // Back to a variable size (capacity from the octet length).
    void ClearFixedCapacity()
    {
        m_fixedCapacity = 0;
        m_isFixedLength = false;
    }
    std::int32_t GetFixedCapacity() const { return m_fixedCapacity; }
    bool IsFixedLength() const { return m_isFixedLength; }

    // The buffer length the application gave, for types without a fixed size.
    SQLLEN GetOctetLength() const { return m_octetLength; }
    void SetOctetLength(SQLLEN in_length) { m_octetLength = in_length; }

    // The bytes a conversion may write: the fixed capacity, else the octet length.
    SQLLEN GetCapacity() const { return m_isFixedLength ? m_fixedCapacity : m_octetLength; }

    std::int16_t GetPrecision() const { return m_precision; }
    void SetPrecision(std::int16_t in_precision) { m_precision = in_precision; }
    std::int16_t GetScale() const { return m_scale; }
    void SetScale(std::int16_t in_scale) { m_scale = in_scale; }

private:
    std::int16_t m_cType;
    std::int32_t m_fixedCapacity;
    SQLLEN m_octetLength;
    std::int16_t m_precision;
    std::int16_t m_scale;
    bool m_isFixedLength;
};

}} // namespace Orvex::Support

#endif
