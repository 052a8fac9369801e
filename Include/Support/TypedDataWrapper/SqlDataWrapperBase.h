// The binding of a pass-through holder to its target of shape W.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATAWRAPPERBASE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATAWRAPPERBASE_H

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

namespace Orvex { namespace Support {

template <class W>
class SqlDataWrapperBase : public SqlDataFactory::WrappedSqlDataSetter
{
public:
    // The target must have the wrapped shape.
    void SetWrappedSqlData(SqlData& io_target) override
    {
        W* const target = dynamic_cast<W*>(&io_target);
        ORVEX_ASSERT_THROW(target);
        m_wrapped = target;
    }

protected:
    SqlDataWrapperBase() : m_wrapped(nullptr) {}
    ~SqlDataWrapperBase() {}

    // Not owned; null while unbound.
    W* m_wrapped;
};

}} // namespace Orvex::Support

#endif
