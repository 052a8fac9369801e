// The fixed-size holder of one value type T.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLFIXEDLENGTHTYPE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLFIXEDLENGTHTYPE_H

#include "Support/TypedDataWrapper/SqlFixedLengthTypeBase.h"

namespace Orvex { namespace Support {

template <class T>
class SqlFixedLengthType : public SqlFixedLengthTypeBase
{
public:
    typedef T ValueType;

    // T's default value; 1900-01-01 for dates and timestamps.
    explicit SqlFixedLengthType(const SqlTypeMetadata& in_metadata)
        : SqlFixedLengthTypeBase(sizeof(T), in_metadata), m_value()
    {
        SetBufferOffset(&m_value);
    }

    T& GetValue() { return m_value; }
    const T& GetValue() const { return m_value; }

private:
    T m_value;
};

}} // namespace Orvex::Support

#endif
