#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include "Support/BadPrecisionException.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"

#include <sqlext.h>

namespace Orvex { namespace Support {

SqlCTypeMetadata::SqlCTypeMetadata(std::int16_t in_cType)
    : m_cType(in_cType), m_fixedCapacity(0), m_octetLength(0), m_precision(0), m_scale(0), m_isFixedLength(false)
{
}

SqlCTypeMetadata::~SqlCTypeMetadata() {}

void SqlCTypeMetadata::CheckValidity() const
{
    if ((SQL_C_NUMERIC == m_cType) && (m_precision < 0))
    {
        ORVEX_THROW(BadPrecisionException(SupportError(OV_ERR_PREC_LESS_THAN_ZERO)));
    }
}

}} // namespace Orvex::Support
