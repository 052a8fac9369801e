// A SQL value holder whose fixed-size value lives inside the holder object.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLFIXEDLENGTHTYPEBASE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLFIXEDLENGTHTYPEBASE_H

#include <cstdint>

#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex { namespace Support {

class SqlFixedLengthTypeBase : public SqlData
{
public:
    // The holder's own address plus the value's offset; no allocation.
    unsigned char* GetBuffer() override;

protected:
    // The length is the value's size.
    SqlFixedLengthTypeBase(std::uint32_t in_valueSize, const SqlTypeMetadata& in_metadata);
};

}} // namespace Orvex::Support

#endif
