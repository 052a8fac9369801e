// Makes the converters that move whole column segments of SQL values into application buffers.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"

namespace Orvex {
namespace Support {
class IWarningListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class ISqlToCBulkConverterFactory
{
public:
    virtual ~ISqlToCBulkConverterFactory() {}

    // A new converter for the pair of the two descriptions, owned by the caller, or none when the
    // pair has no column-at-a-time converter (no error). The listener is not used.
    virtual Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_sqlMetadata,
        const Support::SqlCTypeMetadata& in_cMetadata, Support::IWarningListener& in_listener) const = 0;
};

} // namespace DSI
} // namespace Orvex
