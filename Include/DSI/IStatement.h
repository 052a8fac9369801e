#pragma once

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IWarningSource.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

#include <map>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support

namespace DSI {

class IConnection;
class IDataEngine;

typedef std::map<DSIStmtPropertyKey, Support::AttributeData*> DSIStmtPropertyValueMap;

// The data-store side of one ODBC statement handle: its properties (the data-store side of
// SQLSetStmtAttr and SQLGetStmtAttr), its data engine, its cursor name and cancellation.
class IStatement : public IWarningSource
{
public:
    IStatement() {}
    ~IStatement() override {}

    IStatement(const IStatement&) = delete;
    IStatement& operator=(const IStatement&) = delete;

    // Frees every value in io_map and empties it, then fills it with copies of the properties.
    virtual void ClonePropertyMap(DSIStmtPropertyValueMap& io_map) = 0;

    // A new data engine, owned by the caller.
    virtual Support::AutoPtr<IDataEngine> CreateDataEngine() = 0;

    virtual Support::AttributeData* GetCustomProperty(int in_key) = 0;

    virtual Support::AttributeType GetCustomPropertyType(int in_key) = 0;

    virtual Support::ILogger* GetLog() = 0;

    // A value to use in place of an unsupported one, owned by the caller; null when there is
    // none.
    virtual Support::AttributeData* GetNewSimilarValue(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) = 0;

    virtual IConnection* GetParentConnection() = 0;

    // The stored value, still owned by the statement.
    virtual Support::AttributeData* GetProperty(DSIStmtPropertyKey in_key) = 0;

    virtual bool IsCustomProperty(int in_key) = 0;

    // Whether the value may be stored; the value is only read.
    virtual bool IsValueSupported(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) = 0;

    virtual void NotifyCursorNameChange(const Support::orvex_wstring& in_cursorName) = 0;

    // Takes ownership of the value, also when it fails.
    virtual void SetCustomProperty(int in_key, Support::AttributeData* in_value) = 0;

    // Takes ownership of the value.
    virtual void SetProperty(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) = 0;

    // The application cancelled the running function; and the next cancelable function begins.
    virtual void OnCancel() = 0;
    virtual void ClearCancel() = 0;
};

} // namespace DSI
} // namespace Orvex
