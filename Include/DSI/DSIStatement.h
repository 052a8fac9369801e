#pragma once

#include "DSI/IStatement.h"
#include "Support/AutoValueMap.h"

namespace Orvex {
namespace DSI {

// The base of every data store's statement: the typed property map with its defaults and limits,
// the parent connection and the warning listener. A data store adds CreateDataEngine.
class DSIStatement : public IStatement
{
public:
    // With in_setDefaults the map gets every default and limit; otherwise the data store stores
    // every property it will be asked for.
    DSIStatement(IConnection* in_parentConnection, bool in_setDefaults);
    ~DSIStatement() override;

    // The parent connection's.
    Support::SharedPtr<IMessageSource> GetMessageSource() override;
    Support::IWarningListener* GetWarningListener() override;
    // Not owned.
    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    void ClonePropertyMap(DSIStmtPropertyValueMap& io_map) override;

    // "CustomPropNotFound" (HY092) with the key in decimal.
    Support::AttributeData* GetCustomProperty(int in_key) override;
    Support::AttributeType GetCustomPropertyType(int in_key) override;
    // Frees the value, then raises "CustomPropNotFound" (HY000).
    void SetCustomProperty(int in_key, Support::AttributeData* in_value) override;
    bool IsCustomProperty(int in_key) override;

    // The parent connection's log.
    Support::ILogger* GetLog() override;

    // The stored limit the value breaks (a copy), or null when the property has no limits, when
    // only one value is allowed or when the value breaks none.
    Support::AttributeData* GetNewSimilarValue(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) override;

    IConnection* GetParentConnection() override;

    // "DSIStmtPropNotFound" (HY000) with the key in decimal for a key without a value.
    Support::AttributeData* GetProperty(DSIStmtPropertyKey in_key) override;

    // DSI_STMT_RETRIEVE_DATA and DSI_STMT_NOSCAN take 0 and 1; a limited property takes the values
    // between its stored limits (a maximum of 0 is none; equal limits allow that one value);
    // "DSIStmtPropLimitNotFound" for any other key.
    bool IsValueSupported(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) override;

    // Does nothing.
    void NotifyCursorNameChange(const Support::orvex_wstring& in_cursorName) override;

    // Replaces any stored value; no check is made here.
    void SetProperty(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) override;

    // Do nothing.
    void OnCancel() override;
    void ClearCancel() override;

protected:
    // Copies of every default and limit into the map; on failure the map is emptied.
    void SetDefaultPropertyValuesAndLimitations();

    // Frees every value and empties the map.
    void ClearPropertyValues();

private:
    // The stored limits of a property; a maximum of 0 is no maximum.
    struct Limits
    {
        Support::AttributeData::UIntNative m_max;
        bool m_hasMax;
        Support::AttributeData* m_min;
    };
    // False when the property has no limits.
    bool ReadLimits(DSIStmtPropertyKey in_key, Limits& out_limits, Support::AttributeData*& out_max);

    Support::AutoValueMap<DSIStmtPropertyKey, Support::AttributeData> m_properties;
    Support::IWarningListener* m_warningListener;
    IConnection* m_parentConnection;
};

} // namespace DSI
} // namespace Orvex
