// The base of the environment, connection and statement attribute stores: typed values by
// attribute number, change listeners, and the store's recursive lock.
#ifndef ORVEX_ODBC_ATTRIBUTES_H
#define ORVEX_ODBC_ATTRIBUTES_H

#include "Attributes/IAttributeChangedListener.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/IWarningListener.h"
#include "Support/orvex_wstring.h"

#include <sql.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace ODBC {

// The message key of HY092 for an attribute number a store does not know.
extern const Support::orvex_wstring OdbcErrInvalidAttrIdent;

class Attributes : public IAttributeChangedListener
{
public:
    explicit Attributes(Support::IWarningListener* in_warningListener);
    ~Attributes() override;

    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    virtual void GetAttribute(
        SQLINTEGER in_attribute,
        SQLPOINTER out_value,
        SQLINTEGER in_bufferLength,
        SQLINTEGER* out_stringLength) = 0;

    virtual void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength) = 0;

    void RegisterListener(IAttributeChangedListener* in_listener);
    virtual void UnregisterListener(IAttributeChangedListener* in_listener);

    // Writes a stored value into the application's buffer.
    static void ExtractAttrData(
        Support::IWarningListener* in_warningListener,
        const Support::AttributeData* in_data,
        SQLINTEGER in_bufferLength,
        SQLPOINTER out_value,
        SQLINTEGER* out_stringLength);

    // A new owned value of the wanted type from the application's argument.
    static Support::AttributeData* MakeNewAttrData(
        SQLPOINTER in_value,
        Support::AttributeType in_type,
        SQLINTEGER in_stringLength);

protected:
    typedef std::map<SQLINTEGER, Support::AttributeData*> AttributeMap;

    // An information value, property or attribute read as an unsigned number; 0 when absent.
    static std::uint64_t ReadNumber(const Support::AttributeData* in_value);

    // Switching async execution on while it is off driver-wide (the 'DisableOdbcAsyncExecution'
    // setting) is logged under in_logClass and refused with HYC00 "SetAsyncEnabNotSupported".
    static void RefuseAsyncWhenDisabled(Support::ILogger* in_log, const char* in_logClass);

    // Stores the value; when that fails, runs in_undo (when set) before the error propagates.
    void StoreOrUndo(SQLINTEGER in_attribute, Support::AutoPtr<Support::AttributeData>& io_value,
        const std::function<void()>& in_undo);

    void NotifyAttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);

    // Takes ownership; destroys a value stored before for the number.
    void StoreAttribute(SQLINTEGER in_attribute, Support::AttributeData* in_data);

    // The stored value or null.
    Support::AttributeData* FindAttribute(SQLINTEGER in_attribute) const;

    AttributeMap m_attributes;
    std::vector<IAttributeChangedListener*> m_listeners;
    Support::IWarningListener* m_warningListener;
    mutable Support::CriticalSection m_lock;
};

} // namespace ODBC
} // namespace Orvex

#endif
