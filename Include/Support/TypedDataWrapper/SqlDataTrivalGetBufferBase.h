// A SQL value holder whose value's bytes lie elsewhere: the holder keeps a pointer to them.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATATRIVALGETBUFFERBASE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATATRIVALGETBUFFERBASE_H

#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex { namespace Support {

class SqlDataTrivalGetBufferBase : public SqlData
{
public:
    // The pointer stored at the buffer offset.
    unsigned char* GetBuffer() override;

protected:
    explicit SqlDataTrivalGetBufferBase(const SqlTypeMetadata& in_metadata);
};

}} // namespace Orvex::Support

#endif
